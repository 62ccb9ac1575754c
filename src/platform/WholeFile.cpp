/*
 * Puts content into a locked, hidden part file beside the target and moves it to the target's name
 * in one rename. The constructor first clears the folder of left part files, then creates and
 * locks its own; write() appends to it, and commit() flushes, sets rights and renames. A
 * non-negative m_fd means that the part file still belongs to the object: fail() and the
 * destructor then remove it, and commit() gives it up by setting m_fd to -1. The lock and
 * sameFile() together let writers in several processes work in one folder without removing each
 * other's files.
 */
#include "platform/WholeFile.h"

#include "platform/Error.h"
#include "platform/SystemErrorText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zorv::platform {

namespace {

// Both the making of part names and the clean-up rest on this suffix: part files left under a
// different one would no longer be found and removed.
const QString PartSuffix = QStringLiteral(".zorv-part");

// The files the database engine keeps beside a database it opens: a part file may be a database under test.
const QStringList& engineCompanions()
{
    static const QStringList suffixes{QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};
    return suffixes;
}

// The bytes are a temporary: constData() of them may go straight into a system call but must not
// be kept past it.
QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

QString randomPart()
{
    // Six of 36 characters give about 2.2 billion names; a clash is still possible and is caught
    // by O_EXCL in the constructor. The -1 leaves out the terminating zero of the array.
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString text;
    for (int i = 0; i < 6; ++i)
        text += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))]);
    return text;
}

// flock() locks the opened file, not its name, which may have been removed or renamed in between.
// Equal device and inode numbers show that the path still leads to the locked file; a path that is
// gone gives false.
bool sameFile(int fd, const QString& path)
{
    struct stat opened
    {
    };
    struct stat named
    {
    };
    return ::fstat(fd, &opened) == 0 && ::stat(encoded(path).constData(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

void syncFolder(const QString& folder)
{
    // The new name is an entry of the folder, so the folder needs a flush of its own to keep the
    // rename over a power cut. Failure is ignored, as the target has already been replaced.
    const int fd = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

mode_t modeOf(QFileDevice::Permissions permissions)
{
    // For example, commit()'s default permissions give 0644.
    mode_t mode = 0;
    const std::pair<QFileDevice::Permission, mode_t> bits[] = {
        {QFileDevice::ReadOwner, S_IRUSR}, {QFileDevice::WriteOwner, S_IWUSR}, {QFileDevice::ExeOwner, S_IXUSR},
        {QFileDevice::ReadGroup, S_IRGRP}, {QFileDevice::WriteGroup, S_IWGRP}, {QFileDevice::ExeGroup, S_IXGRP},
        {QFileDevice::ReadOther, S_IROTH}, {QFileDevice::WriteOther, S_IWOTH}, {QFileDevice::ExeOther, S_IXOTH}};
    for (const auto& [permission, bit] : bits) {
        if (permissions.testFlag(permission))
            mode |= bit;
    }
    return mode;
}

} // namespace

WholeFile::WholeFile(const QString& targetPath)
    : m_target(QFileInfo(targetPath).absoluteFilePath())
{
    const QFileInfo target(m_target);
    removeAbandonedPartFiles(target.absolutePath());
    for (;;) {
        m_partPath = partPathFor(m_target);
        // O_EXCL refuses a name already taken, and the loop draws another. With 0600 only the
        // owner can read the unfinished content; commit() sets the final rights.
        m_fd = ::open(encoded(m_partPath).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (m_fd < 0 && errno == EEXIST)
            continue;
        if (m_fd < 0)
            fail(errno);
        // Locked at once; one that another writer's clean-up removed in between is made again.
        if (::flock(m_fd, LOCK_EX) == 0 && sameFile(m_fd, m_partPath))
            return;
        ::close(m_fd);
        m_fd = -1;
    }
}

QString WholeFile::partPathFor(const QString& target)
{
    const QFileInfo info(target);
    // The target's own folder keeps the last rename within one file system.
    return QDir(info.absolutePath())
        .filePath(QLatin1Char('.') + info.fileName() + QLatin1Char('.') + randomPart() + PartSuffix);
}

bool WholeFile::retarget(const QString& targetPath)
{
    const QString target = QFileInfo(targetPath).absoluteFilePath();
    const QString part = partPathFor(target);
    if (std::rename(encoded(m_partPath).constData(), encoded(part).constData()) != 0) {
        if (errno == EXDEV)
            return false;
        fail(errno);
    }
    // The open descriptor and its lock belong to the file, not to its name, so writing goes on
    // after the move. The paths change only once the rename has succeeded.
    m_partPath = part;
    m_target = target;
    return true;
}

WholeFile::~WholeFile()
{
    // The name goes before the descriptor, so the lock is held until nothing is left to find.
    if (m_fd >= 0) {
        ::unlink(encoded(m_partPath).constData());
        ::close(m_fd);
    }
}

void WholeFile::write(const char* data, qint64 size)
{
    while (size > 0) {
        const ssize_t written = ::write(m_fd, data, static_cast<size_t>(size));
        // A signal came before any byte was taken: the same piece is tried again.
        if (written < 0 && errno == EINTR)
            continue;
        // A write that takes nothing without a reason is a full disk.
        if (written <= 0)
            fail(written < 0 ? errno : ENOSPC);
        // The system may take less than asked: of 10 bytes with 4 taken, the next round offers the
        // other 6.
        data += written;
        size -= written;
    }
}

void WholeFile::commit(QFileDevice::Permissions permissions)
{
    if (::fsync(m_fd) != 0 || ::fchmod(m_fd, modeOf(permissions)) != 0)
        fail(errno);
    // rename() replaces the target itself, also when it is a link, and never leaves a half file. The lock goes
    // with the descriptor only after the rename, so no clean-up takes the finished file for a left one.
    if (std::rename(encoded(m_partPath).constData(), encoded(m_target).constData()) != 0)
        fail(errno);
    // Its bytes are on the disk since the flush: closing can lose nothing more.
    ::close(m_fd);
    m_fd = -1;
    syncFolder(QFileInfo(m_target).absolutePath());
}

void WholeFile::fail(int errorNumber)
{
    // The error number was passed by value, so these calls may change errno without spoiling the
    // message.
    if (m_fd >= 0) {
        ::unlink(encoded(m_partPath).constData());
        ::close(m_fd);
        m_fd = -1;
    }
    throw Error(QStringLiteral("Не удалось записать файл %1: %2")
                    .arg(QDir::toNativeSeparators(m_target), systemErrorText(errorNumber)));
}

void writeWholeFile(const QString& path, const QByteArray& content)
{
    WholeFile file(path);
    file.write(content);
    file.commit();
}

bool isPartFileName(const QString& fileName)
{
    if (!fileName.startsWith(QLatin1Char('.')))
        return false;
    if (fileName.endsWith(PartSuffix))
        return true;
    for (const QString& companion : engineCompanions()) {
        if (fileName.endsWith(PartSuffix + companion))
            return true;
    }
    return false;
}

void removeAbandonedPartFiles(const QString& folder)
{
    const QDir dir(folder);
    // Part names begin with a dot, so without QDir::Hidden none would be listed.
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (!name.startsWith(QLatin1Char('.')) || !name.endsWith(PartSuffix))
            continue;
        const QString path = dir.filePath(name);
        const int fd = ::open(encoded(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        // A lock that cannot be had at once means a living writer, whose file is left alone.
        // sameFile() covers a writer that renamed its part file between the open and the lock.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && sameFile(fd, path)) {
            ::unlink(encoded(path).constData());
            for (const QString& companion : engineCompanions())
                ::unlink(encoded(path + companion).constData());
        }
        ::close(fd);
    }
    // Companions whose part file is gone.
    for (const QString& name : names) {
        if (isPartFileName(name) && !name.endsWith(PartSuffix)) {
            // The cut is at the last dash, since the suffix has one itself:
            // ".a.db.k3x9qa.zorv-part-wal" gives ".a.db.k3x9qa.zorv-part".
            const QString base = name.left(name.lastIndexOf(QLatin1Char('-')));
            if (!dir.exists(base))
                ::unlink(encoded(dir.filePath(name)).constData());
        }
    }
}

} // namespace zorv::platform
