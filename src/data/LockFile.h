#pragma once

#include <QString>

namespace zorv::data {

// The lock file "DBZORV.ldb" beside the report database. It exists exactly while some connection of any
// process is open: every open connection holds a shared lock on it, and the last one to close removes it.
// A lock file that nobody holds (left behind by a killed process) is stale: the next open takes it over.
class LockFile
{
public:
    // Creates the file if needed and holds it. Throws DbError when the file cannot be created.
    explicit LockFile(const QString& path);
    ~LockFile();
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    // Whether a live connection of any process holds the lock file at this path. A stale file counts as free.
    static bool isHeld(const QString& path);

private:
    QString m_path;
    int m_fd = -1;
};

} // namespace zorv::data
