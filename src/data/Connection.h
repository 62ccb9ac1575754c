#pragma once

#include "data/Statement.h"

#include <QString>
#include <QVariantList>

#include <chrono>
#include <memory>

struct sqlite3;

namespace zorv::platform {
class LockFile;
}

namespace zorv::data {

// One open connection to an encrypted report database. Opening keys the file with the password, checks
// that it can be read, switches on the cascading deletes and holds the lock file beside it; closing (the
// destructor) releases them. Every failure throws DbError with the engine's own message. A connection is used
// by one thread at a time; the engine does not lock it against two at once.
class StatementCache;

class Connection
{
public:
    enum class Mode { OpenExisting, CreateNew };
    // Whether the connection holds the lock file itself, or its caller already holds it exclusively
    // (backup and restore, which must not wait for themselves).
    enum class Locking { Shared, HeldByCaller };
    // How long every statement waits for another program's write before it gives up.
    static constexpr std::chrono::milliseconds DefaultBusyWait{10000};

    Connection(const QString& databasePath, const QString& password, Mode mode = Mode::OpenExisting,
               Locking locking = Locking::Shared, std::chrono::milliseconds busyWait = DefaultBusyWait);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // A statement from a text in the engine's own dialect. A statement of the same text finished with earlier
    // is used again rather than compiled anew.
    Statement prepare(const QString& sql);
    // Runs one statement with positional parameters; returns the number of changed rows.
    int exec(const QString& sql, const QVariantList& parameters = {});
    // The first column of the first row, or a null value when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& parameters = {});
    // Runs a script of several statements in the engine's own dialect (used to build databases).
    void execScript(const QString& script);

    // Saved queries are kept in the database file and found by name without regard to case;
    // their parameters are positional.
    Statement openSavedQuery(const QString& name, const QVariantList& parameters = {});
    int execSavedQuery(const QString& name, const QVariantList& parameters = {});
    bool hasSavedQuery(const QString& name);

    // What tells whether the data changed since: the engine's count of commits by other connections to the
    // file, and the rows this connection changed. The same state again means the same data.
    struct DataState
    {
        qlonglong otherCommits = -1;
        qlonglong ownChanges = -1;
        bool operator==(const DataState&) const = default;
    };
    DataState dataState();

    const QString& path() const { return m_path; }
    sqlite3* handle() const { return m_db; }
    bool inTransaction() const;

private:
    QString m_path;
    sqlite3* m_db = nullptr;
    std::shared_ptr<StatementCache> m_statements;
    std::unique_ptr<platform::LockFile> m_lock;
};

} // namespace zorv::data
