#include "platform/UserProgramFolder.h"

#include "platform/DatabaseFileNames.h"
#include "platform/Error.h"
#include "platform/MessageService.h"
#include "platform/ProgramVersion.h"
#include "platform/Settings.h"
#include "platform/SystemErrorText.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QVersionNumber>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zorv::platform {

namespace {

// The executable whose version stands for the version of a program folder.
const QString ProgramExecutable = QStringLiteral("zorv");

// What the clerk's work lives in: a newer program never replaces them.
bool isClerkFile(const QString& relativePath)
{
    return relativePath == DatabaseFileName || relativePath == Settings::FileName;
}

QString versionOfFolder(const QString& folder)
{
    return fileVersionOf(QDir(folder).filePath(ProgramExecutable));
}

QString readRecord(const QString& userFolder)
{
    QFile record(QDir(userFolder).filePath(CopyRecordName));
    return record.open(QIODevice::ReadOnly) ? QString::fromUtf8(record.readAll()).trimmed() : QString();
}

// The user's copy is theirs alone: other accounts of the computer may not read the clerk's figures.
constexpr mode_t FolderMode = 0700;

[[noreturn]] void copyFailed(const QString& source, const QString& target, const QString& reason)
{
    throw Error(QStringLiteral("Не удалось скопировать файл %1 в %2: %3.")
                    .arg(QDir::toNativeSeparators(source), QDir::toNativeSeparators(target), reason));
}

void makeOwnFolder(const QString& folder)
{
    if (!QDir().mkpath(folder) || ::chmod(QFile::encodeName(folder).constData(), FolderMode) != 0)
        throw Error(QStringLiteral("Не удалось создать папку %1.").arg(QDir::toNativeSeparators(folder)));
}

// Writes the file by `write` under a temporary name of this process's own and renames it into place, so that
// an interrupted copy leaves no half file and two starts at once never share a file. `source` names what
// is copied in the message of a failure.
void placeWhole(const QString& target, const std::function<bool(QFile&)>& write, const QString& source,
                QFile::Permissions permissions)
{
    const QString folder = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(folder))
        copyFailed(source, target, systemErrorText(errno));
    ::chmod(QFile::encodeName(folder).constData(), FolderMode);
    QTemporaryFile part(QDir(folder).filePath(QStringLiteral(".%1.XXXXXX").arg(QFileInfo(target).fileName())));
    errno = 0;
    if (!part.open() || !write(part) || !part.flush() || ::fsync(part.handle()) != 0)
        copyFailed(source, target, systemErrorText(errno != 0 ? errno : ENOSPC));
    part.setPermissions(permissions);
    part.close();
    if (std::rename(QFile::encodeName(part.fileName()).constData(), QFile::encodeName(target).constData()) != 0)
        copyFailed(source, target, systemErrorText(errno));
    part.setAutoRemove(false);
}

void copyWhole(const QString& source, const QString& target)
{
    QFile from(source);
    errno = 0;
    if (!from.open(QIODevice::ReadOnly))
        copyFailed(source, target, systemErrorText(errno != 0 ? errno : EACCES));
    // Program files stay programs; every file is the user's alone.
    const QFile::Permissions permissions = QFileInfo(source).isExecutable()
                                               ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                               : QFile::ReadOwner | QFile::WriteOwner;
    placeWhole(
        target,
        [&from](QFile& to) {
            char buffer[1 << 16];
            for (;;) {
                const qint64 got = from.read(buffer, sizeof buffer);
                if (got < 0)
                    return false;
                if (got == 0)
                    return true;
                if (to.write(buffer, got) != got)
                    return false;
            }
        },
        source, permissions);
}

// Held while a start prepares the copy: a second start at the same time waits, then finds the work done.
class FolderLock
{
public:
    explicit FolderLock(const QString& folder)
        : m_fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (m_fd < 0)
            throw Error(QStringLiteral("Не удалось открыть папку %1.").arg(QDir::toNativeSeparators(folder)));
        while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~FolderLock() { ::close(m_fd); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int m_fd;
};

} // namespace

QString userProgramFolder()
{
    // A relative XDG_DATA_HOME is invalid and ignored, as the XDG rules say: it would put the copy
    // under whatever folder the program was started from.
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty() || QDir::isRelativePath(dataHome))
        dataHome = QDir(QDir::homePath()).filePath(QStringLiteral(".local/share"));
    return QDir(dataHome).filePath(QStringLiteral("zorv"));
}

bool isInstalledFolder(const QString& folder)
{
    return QFileInfo(QDir(folder).filePath(InstalledFolderMarker)).isFile();
}

void prepareUserFolder(const QString& installedFolder, const QString& userFolder)
{
    makeOwnFolder(userFolder);
    const FolderLock lock(userFolder);
    // A refresh is finished only once its record is written, after every file: one that was interrupted,
    // at whatever file, is done again by the next start. A copy the updater made newer stays as it is.
    const QString installedVersion = versionOfFolder(installedFolder);
    const bool refresh =
        readRecord(userFolder) != installedVersion &&
        QVersionNumber::fromString(installedVersion) >= QVersionNumber::fromString(versionOfFolder(userFolder));
    const QDir installed(installedFolder);
    QDirIterator files(installedFolder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString source = files.next();
        const QString relative = installed.relativeFilePath(source);
        if (relative == InstalledFolderMarker)
            continue;
        const QString target = QDir(userFolder).filePath(relative);
        if (QFileInfo::exists(target) && !(refresh && !isClerkFile(relative)))
            continue;
        copyWhole(source, target);
    }
    if (refresh) {
        const QByteArray record = installedVersion.toUtf8();
        placeWhole(
            QDir(userFolder).filePath(CopyRecordName),
            [&record](QFile& file) { return file.write(record) == record.size(); }, installedFolder,
            QFile::ReadOwner | QFile::WriteOwner);
    }
}

QString programFolderOf(const QString& executableLink)
{
    // A running executable that was replaced or removed meanwhile is named with this mark.
    const QString deleted = QStringLiteral(" (deleted)");
    QString path = executableLink;
    if (path.endsWith(deleted))
        path.chop(deleted.size());
    if (!QDir::isAbsolutePath(path))
        return {};
    return QFileInfo(path).absolutePath();
}

QString ownProgramFolder()
{
    const QString folder = programFolderOf(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")));
    if (folder.isEmpty())
        throw Error(QStringLiteral("Не удалось определить папку программы: запускаемый файл программы не найден."));
    return folder;
}

QString continueInUserProgramFolder(char** argv)
{
    const QFileInfo executable(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath());
    const QString ownFolder = executable.absolutePath();
    if (!isInstalledFolder(ownFolder))
        return {};
    const QString userFolder = userProgramFolder();
    if (QFileInfo(userFolder).canonicalFilePath() == ownFolder)
        return {};
    try {
        prepareUserFolder(ownFolder, userFolder);
    } catch (const Error& error) {
        return error.message();
    }
    const QByteArray target = QFile::encodeName(QDir(userFolder).filePath(executable.fileName()));
    ::execv(target.constData(), argv);
    return QStringLiteral("Не удалось запустить %1: %2").arg(QFile::decodeName(target), systemErrorText(errno));
}

std::optional<QString> startingProgramFolder(const QString& notContinued)
{
    if (!notContinued.isEmpty()) {
        showMessage(captions::Error, notContinued, MessageIcon::Error);
        return std::nullopt;
    }
    try {
        return ownProgramFolder();
    } catch (const Error& error) {
        showMessage(captions::Error, error.message(), MessageIcon::Error);
        return std::nullopt;
    }
}

} // namespace zorv::platform
