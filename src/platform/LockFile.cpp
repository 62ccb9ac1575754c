#include "platform/LockFile.h"

#include "platform/Error.h"
#include "platform/SystemErrorText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zorv::platform {

namespace {

constexpr int LockAttempts = 100;

// Compares device and inode, since a removed and recreated file has the same path but another
// inode. A path that no longer exists counts as different, which sends the caller into another
// attempt.
bool sameFile(int fd, const QByteArray& path)
{
    struct stat opened
    {
    };
    struct stat named
    {
    };
    if (fstat(fd, &opened) != 0 || stat(path.constData(), &named) != 0)
        return false;
    return opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

int openLockFile(const QByteArray& name)
{
    // Non-blocking, so that a FIFO put in the file's place cannot hang the program.
    return ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
}

} // namespace

LockFile::LockFile(const QString& path, int fd)
    : m_path(path)
    , m_fd(fd)
{
}

LockFile::LockFile(const QString& path)
    : m_path(path)
{
    const QByteArray name = QFile::encodeName(path);
    // A closing holder may remove the file between our open and our lock; then the lock would be on a
    // file that no longer has a name. Lock, check that the name still leads to the locked file, else retry.
    for (int attempt = 0; attempt < LockAttempts; ++attempt) {
        const int fd = openLockFile(name);
        if (fd < 0) {
            const int error = errno;
            // Why, as the refusals of backup and restore say it: a file of another account, a folder that may
            // not be written.
            const QString why = whyUnusable(path);
            throw Error(why.isEmpty() ? QStringLiteral("не удалось создать файл блокировки %1: %2")
                                            .arg(QDir::toNativeSeparators(path), systemErrorText(error))
                                      : why);
        }
        int locked;
        do
            locked = ::flock(fd, LOCK_SH);
        while (locked != 0 && errno == EINTR);
        if (locked != 0) {
            const QString error = systemErrorText(errno);
            ::close(fd);
            throw Error(
                QStringLiteral("не удалось заблокировать файл %1: %2").arg(QDir::toNativeSeparators(path), error));
        }
        if (sameFile(fd, name)) {
            m_fd = fd;
            return;
        }
        ::close(fd);
    }
    throw Error(QStringLiteral("не удалось заблокировать файл ") + QDir::toNativeSeparators(path));
}

std::unique_ptr<LockFile> LockFile::tryExclusive(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    for (int attempt = 0; attempt < LockAttempts; ++attempt) {
        const int fd = openLockFile(name);
        if (fd < 0)
            return nullptr;
        // LOCK_NB makes a single holder, shared or exclusive, end the attempt at once instead of
        // waiting.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return nullptr;
        }
        if (sameFile(fd, name))
            return std::unique_ptr<LockFile>(new LockFile(path, fd));
        ::close(fd);
    }
    return nullptr;
}

// The name is removed while the exclusive lock is still held. An opener waiting on the old file
// gets its lock only after the close, finds in sameFile that the name is gone, and retries with a
// new file.
LockFile::~LockFile()
{
    if (m_fd < 0)
        return;
    // An exclusive lock succeeds only when no other connection holds the file: then we are the last one.
    if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0 && sameFile(m_fd, QFile::encodeName(m_path)))
        ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_fd);
}

QString LockFile::whyUnusable(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    // Without O_CREAT, so that asking does not leave a lock file behind.
    const int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
    if (fd >= 0) {
        ::close(fd);
        return {};
    }
    if (errno == ENOENT) {
        const QString folder = QFileInfo(path).absolutePath();
        if (::access(QFile::encodeName(folder).constData(), W_OK) == 0)
            return {};
        return QStringLiteral("нельзя создать файл блокировки в папке %1: %2")
            .arg(QDir::toNativeSeparators(folder), systemErrorText(errno));
    }
    // Kept because the stat below may change errno before the message is made.
    const int error = errno;
    struct stat file
    {
    };
    if ((error == EACCES || error == EPERM) && ::stat(name.constData(), &file) == 0 && file.st_uid != ::geteuid())
        return QStringLiteral("файл блокировки %1 принадлежит другой учётной записи компьютера и недоступен")
            .arg(QDir::toNativeSeparators(path));
    return QStringLiteral("нельзя открыть файл блокировки %1: %2")
        .arg(QDir::toNativeSeparators(path), systemErrorText(error));
}

bool LockFile::isHeld(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno != ENOENT;
    // The probe lock goes with the close. flock locks belong to the open file, not the process, so
    // a LockFile of this same process also counts as a holder.
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

} // namespace zorv::platform
