#include "backup/Backup.h"

#include "data/Connection.h"
#include "data/ReportDatabase.h"
#include "platform/Error.h"
#include "platform/LockFile.h"
#include "platform/Settings.h"
#include "platform/ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace zorv::backup {

namespace {

using data::ReportDatabase::FileName;

std::function<void()>& beforeReplaceHook()
{
    static std::function<void()> hook;
    return hook;
}

Message notice(const QString& text, MessageIcon icon)
{
    return {captions::Notice, text, icon};
}

Message error(const QString& text)
{
    return {captions::Error, text, MessageIcon::Warning};
}

// The files the engine keeps beside a database while it writes. A hot rollback journal of one database
// must never meet another one: the engine would roll the old pages into it.
const QStringList& companionSuffixes()
{
    static const QStringList suffixes{QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};
    return suffixes;
}

void removeWithCompanions(const QString& databasePath)
{
    QFile::remove(databasePath);
    for (const QString& suffix : companionSuffixes())
        QFile::remove(databasePath + suffix);
}

// The engine's own verdict on the file: "ok", or its first complaint.
QString soundnessOf(data::Connection& connection)
{
    return connection.scalar(QStringLiteral("PRAGMA quick_check(1)")).toString();
}

// Whether the copy opens with the database password, is sound and holds form 447.
bool copyAccepted(const QString& copyPath, const QString& password, QList<Message>& messages)
{
    try {
        data::Connection copy(copyPath, password);
        data::ReportDatabase::checkSchemaVersion(copy);
        if (soundnessOf(copy) != QLatin1String("ok"))
            return false;
        data::Statement forms = copy.prepare(QStringLiteral("SELECT ID FROM T_FORMS"));
        while (forms.next()) {
            if (forms.value(0).toLongLong() == data::ReportDatabase::FormId)
                return true;
        }
        return false;
    } catch (const Error& failure) {
        messages.append(error(messages::CopyConnectionFailedPrefix + failure.message()));
        return false;
    }
}

// Opening the live database through the engine rolls back a write that a killed program left half done,
// so the file alone holds a consistent database afterwards. The caller holds the lock file exclusively.
std::unique_ptr<data::Connection> settle(const QString& live, const QString& password)
{
    return std::make_unique<data::Connection>(live, password, data::Connection::Mode::OpenExisting,
                                              data::Connection::Locking::HeldByCaller);
}

void settleLiveDatabase(const QString& live, const QString& password)
{
    const QString verdict = soundnessOf(*settle(live, password));
    if (verdict != QLatin1String("ok"))
        throw Error(QStringLiteral("База данных %1 повреждена (%2). Резервная копия не создана.")
                        .arg(QDir::toNativeSeparators(live), verdict));
}

void flushToDisk(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Puts the tested file in place of the live database by a rename, so the live file is always whole.
// The old file's journal goes first: rolled back when the old file still opens, removed in any case.
void replaceLiveDatabase(const QString& tested, const QString& live, const QString& password)
{
    try {
        settle(live, password);
    } catch (const Error&) {
        // A live file that no longer opens is what a restore is for; its journal is worthless.
    }
    for (const QString& suffix : companionSuffixes())
        QFile::remove(live + suffix);

    const QString incoming = live + QStringLiteral(".restoring");
    QFile::remove(incoming);
    if (!QFile::copy(tested, incoming)) {
        QFile::remove(incoming);
        throw Error(QStringLiteral("Не удалось записать файл %1").arg(QDir::toNativeSeparators(incoming)));
    }
    flushToDisk(incoming);
    try {
        if (beforeReplaceHook())
            beforeReplaceHook()();
    } catch (...) {
        QFile::remove(incoming);
        throw;
    }
    if (std::rename(QFile::encodeName(incoming).constData(), QFile::encodeName(live).constData()) != 0) {
        QFile::remove(incoming);
        throw Error(QStringLiteral("Не удалось заменить файл %1").arg(QDir::toNativeSeparators(live)));
    }
    flushToDisk(QFileInfo(live).absolutePath());
}

} // namespace

bool databaseInUse(const QString& programDir)
{
    return LockFile::isHeld(data::ReportDatabase::lockFilePath(programDir));
}

Outcome MakeBackup(const QString& programDir, const QString& backupFolder)
{
    Outcome outcome;
    // Held to the end: a program that opens the database meanwhile waits, so the archive is one state.
    const auto lock = LockFile::tryExclusive(data::ReportDatabase::lockFilePath(programDir));
    if (!lock) {
        outcome.messages.append(notice(messages::BackupRefused, MessageIcon::Error));
        return outcome;
    }
    const QString live = data::ReportDatabase::databasePath(programDir);
    settleLiveDatabase(live, Settings(programDir).databasePassword());
    zip::writeFile(QDir(backupFolder).filePath(BackupArchiveName), live);
    outcome.done = true;
    return outcome;
}

Outcome restoreDatabase(const QString& programDir, const QString& archivePath)
{
    Outcome outcome;
    if (!QFileInfo(archivePath).isFile()) {
        outcome.messages.append(notice(messages::NoFileChosen, MessageIcon::Information));
        return outcome;
    }
    // Held to the end: a program that opens the database meanwhile waits and then sees the restored one.
    const auto lock = LockFile::tryExclusive(data::ReportDatabase::lockFilePath(programDir));
    if (!lock) {
        outcome.messages.append(notice(messages::RestoreRefused, MessageIcon::Error));
        return outcome;
    }

    const QDir program(programDir);
    if (!program.mkpath(CopyFolderName))
        throw Error(QStringLiteral("Не удалось создать папку %1")
                        .arg(QDir::toNativeSeparators(program.filePath(CopyFolderName))));
    const QDir copyFolder(program.filePath(CopyFolderName));
    const QString copyPath = copyFolder.filePath(FileName);
    // A copy left by an earlier attempt, or its journal, must never be taken for this archive's database.
    removeWithCompanions(copyPath);
    if (zip::entryNames(archivePath).contains(FileName, Qt::CaseInsensitive))
        zip::extractEntry(archivePath, FileName, copyFolder.path());

    const bool opened = QFileInfo(copyPath).isFile();
    QList<Message> testMessages;
    const QString password = Settings(programDir).databasePassword();
    const bool accepted = opened && copyAccepted(copyPath, password, testMessages);
    if (!opened)
        testMessages.append(
            error(messages::CopyConnectionFailedPrefix + QStringLiteral("unable to open database file")));
    outcome.messages.append(testMessages);

    if (!accepted) {
        // A copy that failed to open stays for inspection; one that opened but is no report database goes.
        if (testMessages.isEmpty())
            QFile::remove(copyPath);
        outcome.messages.append(error(messages::CopyNotAccepted));
        return outcome;
    }
    replaceLiveDatabase(copyPath, data::ReportDatabase::databasePath(programDir), password);
    QFile::remove(copyPath);
    outcome.done = true;
    outcome.messages.append(notice(messages::Restored, MessageIcon::Information));
    return outcome;
}

void setBeforeReplaceHook(std::function<void()> hook)
{
    beforeReplaceHook() = std::move(hook);
}

} // namespace zorv::backup
