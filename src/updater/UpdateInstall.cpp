#include "updater/UpdateInstall.h"

#include "platform/Files.h"
#include "platform/InstallationRecord.h"
#include "platform/LockFile.h"
#include "platform/ProgramVersion.h"
#include "platform/UpdateInProgress.h"
#include "platform/ZipArchive.h"
#include "updater/UpdateArchiveEntries.h"
#include "updater/UpdateSignature.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QUrl>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <unistd.h>

namespace zorv::updater {

using platform::Error;

namespace {

// Folders of the updater beside the program: the unpacked archive and the files it replaced. The process
// number in the name tells a folder of a killed updater, removed by the next one, from a running one's.
const QString WorkFolderPrefix = QStringLiteral(".update-");

QString nativePath(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString workFolderTemplate(const QString& programDir)
{
    return QDir(programDir).filePath(WorkFolderPrefix + QString::number(::getpid()) + QStringLiteral("-XXXXXX"));
}

void removeFoldersOfKilledUpdaters(const QString& programDir)
{
    const QDir folder(programDir);
    // The folders of an installation cut short hold the files that put it in order.
    if (folder.exists(platform::InstallationRecordName))
        return;
    for (const QString& name :
         folder.entryList({WorkFolderPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const qint64 pid = name.mid(WorkFolderPrefix.size()).section(QLatin1Char('-'), 0, 0).toLongLong();
        if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            QDir(folder.filePath(name)).removeRecursively();
    }
}

// The database's name comes from the update-info file: a name with a folder would lead the lock outside.
void requireBareDatabaseName(const QString& dbName)
{
    if (dbName.contains(QLatin1Char('/')) || dbName.contains(QLatin1Char('\\')) || dbName == QLatin1String(".") ||
        dbName == QLatin1String("..") || dbName.contains(QLatin1Char(':')))
        throw Error(QStringLiteral("Имя базы данных «%1» в файле с информацией для обновления должно быть именем "
                                   "файла в папке программы.")
                        .arg(dbName));
}

void requireSignature(QTemporaryFile& archive, const QString& url, const QByteArray& publicKey,
                      platform::HttpClient& client)
{
    QByteArray signature;
    try {
        signature = client.get(QUrl(url + SignatureSuffix), SignatureLimit);
    } catch (const platform::TransferCancelled&) {
        throw;
    } catch (const Error& error) {
        throw Error(QStringLiteral("Не получена подпись архива обновления: %1").arg(error.message()));
    }
    // Checked on the file as it lies on disk, without a copy of it in memory.
    const qint64 size = archive.size();
    const uchar* mapped = size > 0 ? archive.map(0, size) : nullptr;
    const bool valid = mapped && isSignedBy(QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), size),
                                            signature, publicKey);
    if (mapped)
        archive.unmap(const_cast<uchar*>(mapped));
    if (!valid)
        throw Error(QStringLiteral("Подпись архива обновления неверна: архив удалён."));
}

// A signed archive of an older release, offered again, would bring its old faults back.
void refuseOlderProgram(const QString& stagingDir)
{
    const QString program = platform::findFileIgnoringCase(stagingDir, ProgramFileName);
    if (program.isEmpty())
        throw Error(QStringLiteral("В архиве обновления нет программы %1.").arg(ProgramFileName));
    const QString offered = platform::fileVersionOf(program);
    const QString running = platform::executableVersion();
    if (isOlderVersion(offered, running))
        throw Error(QStringLiteral("Архив обновления содержит версию %1, более старую, чем установленная %2.")
                        .arg(offered, running));
}

// The permissions of the file replaced, with the new file's mark of a program.
QFile::Permissions keptPermissions(const QString& replaced, const QString& replacing)
{
    QFile::Permissions permissions = QFile::permissions(replaced);
    if (QFile::permissions(replacing) & QFile::ExeOwner) {
        permissions |= QFile::ExeOwner | QFile::ExeUser;
        if (permissions & QFile::ReadGroup)
            permissions |= QFile::ExeGroup;
        if (permissions & QFile::ReadOther)
            permissions |= QFile::ExeOther;
    }
    return permissions;
}

bool renameFile(const QString& from, const QString& to)
{
    // rename() replaces the target in one step, also a running executable.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

} // namespace

QString lockFileName(const QString& dbName)
{
    const qsizetype dot = dbName.indexOf(QLatin1Char('.'));
    return (dot < 0 ? QString() : dbName.left(dot)) + QStringLiteral(".ldb");
}

bool isOlderVersion(const QString& version, const QString& than)
{
    const QStringList mine = version.split(QLatin1Char('.'));
    const QStringList theirs = than.split(QLatin1Char('.'));
    for (qsizetype i = 0; i < std::max(mine.size(), theirs.size()); ++i) {
        const uint a = mine.value(i).toUInt();
        const uint b = theirs.value(i).toUInt();
        if (a != b)
            return a < b;
    }
    return false;
}

void replaceProgramFiles(const QString& stagingDir, const QStringList& names, const QString& programDir)
{
    QTemporaryDir replaced(workFolderTemplate(programDir));
    if (!replaced.isValid())
        throw UpdateFailed(
            QStringLiteral("Не удалось создать папку в %1: %2").arg(nativePath(programDir), replaced.errorString()),
            true);
    const QDir folder(programDir);
    platform::InstallationRecord record{
        folder.relativeFilePath(stagingDir), folder.relativeFilePath(replaced.path()), {}, {}};
    for (const QString& name : names) {
        const QString staged = QDir(stagingDir).filePath(name);
        const QString existing = platform::findFileIgnoringCase(programDir, name);
        if (!existing.isEmpty())
            QFile::setPermissions(staged, keptPermissions(existing, staged));
        record.files.append({name, existing.isEmpty() ? name : QFileInfo(existing).fileName(), !existing.isEmpty()});
    }
    try {
        // From here on a kill leaves the record, and the next program started puts the folder in order.
        platform::writeInstallationRecord(programDir, record);
    } catch (const Error& error) {
        throw UpdateFailed(error.message(), true);
    }
    try {
        for (const platform::InstallationRecord::File& file : record.files) {
            const QString target = folder.filePath(file.target);
            if (file.replaces && !renameFile(target, replaced.filePath(file.name)))
                throw Error(QStringLiteral("Не удалось заменить файл %1: %2")
                                .arg(nativePath(target), QString::fromLocal8Bit(std::strerror(errno))));
            if (!renameFile(QDir(stagingDir).filePath(file.name), target))
                throw Error(QStringLiteral("Не удалось заменить файл %1: %2")
                                .arg(nativePath(target), QString::fromLocal8Bit(std::strerror(errno))));
        }
    } catch (const Error& error) {
        try {
            platform::completeInstallation(programDir, record, platform::InstallationResolution::RollBack);
        } catch (const Error&) {
            // The record stays, with the folder of replaced files, for the next start to try again.
            replaced.setAutoRemove(false);
            throw UpdateFailed(error.message(), false);
        }
        throw UpdateFailed(error.message(), true);
    }
    try {
        platform::completeInstallation(programDir, record, platform::InstallationResolution::Finish);
    } catch (const Error&) {
        // Every file is in place; the next start removes what is left of the record.
    }
}

InstallOutcome installUpdate(const QString& programDir, const UpdateSource& source, const QByteArray& publicKey,
                             platform::HttpClient& client, qint64 archiveLimit,
                             const platform::HttpClient::Progress& progress)
{
    QString lockPath;
    std::optional<QTemporaryDir> staging;
    QStringList names;
    try {
        requireBareDatabaseName(source.dbName);
        lockPath = platform::findFileIgnoringCase(programDir, lockFileName(source.dbName));
        if (lockPath.isEmpty())
            lockPath = QDir(programDir).filePath(lockFileName(source.dbName));
        if (platform::LockFile::isHeld(lockPath))
            return InstallOutcome::DatabaseInUse;
        removeFoldersOfKilledUpdaters(programDir);

        QTemporaryFile archive(QDir::temp().filePath(QStringLiteral("zorv-update-XXXXXX.zip")));
        if (!archive.open())
            throw Error(QStringLiteral("Не удалось создать временный файл: %1").arg(archive.errorString()));
        client.download(QUrl(source.url), archive, archiveLimit, progress);
        if (!archive.flush())
            throw Error(QStringLiteral("Не удалось записать временный файл: %1").arg(archive.errorString()));
        if (!QFile::exists(archive.fileName()))
            return InstallOutcome::ArchiveMissing;
        requireSignature(archive, source.url, publicKey, client);

        // Unpacked beside the program, so that the files are moved in place, not copied, once all are there.
        staging.emplace(workFolderTemplate(programDir));
        if (!staging->isValid())
            throw Error(QStringLiteral("Не удалось создать папку в %1: %2")
                            .arg(nativePath(programDir), staging->errorString()));
        requireSafeUpdateEntries(archive.fileName(), source.dbName);
        for (const QString& path : zip::extractAll(archive.fileName(), staging->path()))
            names << QFileInfo(path).fileName();
        refuseOlderProgram(staging->path());
    } catch (const platform::TransferCancelled&) {
        throw;
    } catch (const Error& error) {
        throw UpdateFailed(error.message(), true);
    }

    const auto marked = platform::markUpdateInProgress(programDir);
    if (!marked)
        throw UpdateFailed(QStringLiteral("Обновление уже устанавливается."), true);
    // Held while the files are replaced, so that a program started meanwhile waits. A lock file left behind by
    // a killed program holds nothing and does not stop the update.
    const auto lock = platform::LockFile::tryExclusive(lockPath);
    if (!lock)
        return InstallOutcome::DatabaseInUse;
    replaceProgramFiles(staging->path(), names, programDir);
    return InstallOutcome::Installed;
}

} // namespace zorv::updater
