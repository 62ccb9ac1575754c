#pragma once

#include <QString>

#include <memory>

namespace zorv::platform {

// The lock file "DBZORV.ldb" beside the report database. It exists exactly while some connection of any
// process is open: every open connection holds a shared lock on it, and the last one to close removes it.
// A lock file that nobody holds (left behind by a killed process) is stale: the next open takes it over.
// Backup and restore hold it exclusively while they work, so a connection opened meanwhile waits for them.
class LockFile
{
public:
    // Creates the file if needed and holds it shared, waiting while an exclusive holder works.
    // Throws platform::Error when the file cannot be created or locked.
    explicit LockFile(const QString& path);
    ~LockFile();
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    // Holds the file exclusively when no live connection of any process holds it; nullptr otherwise,
    // also when the file exists but cannot be opened (another account, permissions).
    static std::unique_ptr<LockFile> tryExclusive(const QString& path);

    // Whether a live connection of any process holds the lock file at this path. A stale file counts as
    // free; a file that exists but cannot be opened or locked counts as held.
    static bool isHeld(const QString& path);

    // Why no connection could use the lock file at this path at all: the folder may not be written (the
    // file cannot be made), or the file exists and cannot be opened (another account's file). Empty when it
    // can be used, whether or not someone holds it now.
    static QString whyUnusable(const QString& path);

private:
    LockFile(const QString& path, int fd);

    QString m_path;
    int m_fd = -1;
};

} // namespace zorv::platform
