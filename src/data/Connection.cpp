#include "data/Connection.h"

#include "data/DbError.h"
#include "data/EngineError.h"
#include "data/EngineKey.h"
#include "data/ReportDatabase.h"
#include "data/SqlFunctions.h"
#include "data/StatementCache.h"
#include "platform/LockFile.h"

#include <sqlcipher/sqlite3.h>

#include <QDir>
#include <QFileInfo>

// The saved queries need at least the SQL of SQLite 3.15. That the engine is SQLCipher's (plain SQLite would
// write the file unencrypted without a word) is checked when a connection opens.
static_assert(SQLITE_VERSION_NUMBER >= 3015002, "the report database needs SQLCipher 3.4 (SQLite 3.15.2) or later");

namespace zorv::data {

namespace {

[[noreturn]] void throwEngineError(sqlite3* db)
{
    throw engineError(db);
}

} // namespace

Connection::Connection(const QString& databasePath, const QString& password, Mode mode, Locking locking,
                       std::chrono::milliseconds busyWait)
    : m_path(databasePath)
    , m_statements(std::make_shared<StatementCache>())
{
    // The lock comes first: a restore replaces the file under its exclusive lock, and a connection opened
    // before it finished would write into the replaced file.
    if (locking == Locking::Shared) {
        try {
            m_lock = std::make_unique<platform::LockFile>(
                QFileInfo(databasePath).dir().filePath(ReportDatabase::LockFileName));
        } catch (const platform::Error& error) {
            throw DbError(error.message());
        }
    }
    // A connection is used by one thread at a time: the program works with its database on the interface
    // thread (the start opens it on a thread of its own and hands it over when done), and the only work it
    // spreads over threads (checking data files) reads no database. The engine need not lock the connection
    // around every call then, which for reading the output file's rows is millions of locks; one thread after
    // another may still use it.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (mode == Mode::CreateNew ? SQLITE_OPEN_CREATE : 0);
    if (sqlite3_open_v2(databasePath.toUtf8().constData(), &m_db, flags, nullptr) != SQLITE_OK) {
        const QString message = engineErrorText(m_db, QFileInfo(databasePath).absoluteFilePath());
        sqlite3_close(m_db);
        m_db = nullptr;
        m_lock.reset();
        throw DbError(message);
    }
    // Another program may be committing: every statement, the first one included, waits for it before
    // giving up with "busy".
    sqlite3_busy_timeout(m_db, static_cast<int>(busyWait.count()));
    try {
        QByteArray key = engineKey(databasePath, password);
        const int keyed = sqlite3_key(m_db, key.constData(), static_cast<int>(key.size()));
        wipe(key);
        if (keyed != SQLITE_OK)
            throwEngineError(m_db);
        // Installations exchange database files (backups): every engine reads and writes the file format of
        // SQLCipher 3. Later engines need to be told; SQLCipher 3 does not know the setting and passes over it.
        if (sqlite3_exec(m_db, "PRAGMA cipher_compatibility = 3", nullptr, nullptr, nullptr) != SQLITE_OK)
            throwEngineError(m_db);
        // A wrong password or a damaged file shows only at the first read.
        if (sqlite3_exec(m_db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK)
            throwEngineError(m_db);
        Statement cipher(m_db, QStringLiteral("PRAGMA cipher_version"));
        if (!cipher.next())
            throw DbError(QStringLiteral("ядро базы данных не поддерживает шифрование"));
        if (sqlite3_exec(m_db, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr) != SQLITE_OK)
            throwEngineError(m_db);
        registerSqlFunctions(m_db);
    } catch (...) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        m_lock.reset();
        throw;
    }
}

Connection::~Connection()
{
    if (m_db && !sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    // Statements still held elsewhere finalize themselves; the engine closes the file after the last.
    m_statements.reset();
    sqlite3_close_v2(m_db);
    m_lock.reset();
}

Statement Connection::prepare(const QString& sql)
{
    return Statement(m_db, sql, m_statements);
}

int Connection::exec(const QString& sql, const QVariantList& parameters)
{
    Statement statement = prepare(sql);
    statement.bindAll(parameters);
    statement.exec();
    return sqlite3_changes(m_db);
}

QVariant Connection::scalar(const QString& sql, const QVariantList& parameters)
{
    Statement statement = prepare(sql);
    statement.bindAll(parameters);
    return statement.next() ? statement.value(0) : QVariant();
}

void Connection::execScript(const QString& script)
{
    if (sqlite3_exec(m_db, script.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throwEngineError(m_db);
}

Statement Connection::openSavedQuery(const QString& name, const QVariantList& parameters)
{
    Statement lookup = prepare(QStringLiteral("SELECT SQL FROM T_QUERY WHERE NAME = ?"));
    lookup.bind(1, name);
    if (!lookup.next())
        throw DbError(QStringLiteral("не найден запрос ") + name);
    Statement statement = prepare(lookup.value(0).toString());
    statement.bindAll(parameters);
    return statement;
}

int Connection::execSavedQuery(const QString& name, const QVariantList& parameters)
{
    openSavedQuery(name, parameters).exec();
    return sqlite3_changes(m_db);
}

bool Connection::hasSavedQuery(const QString& name)
{
    Statement lookup = prepare(QStringLiteral("SELECT 1 FROM T_QUERY WHERE NAME = ?"));
    lookup.bind(1, name);
    return lookup.next();
}

Connection::DataState Connection::dataState()
{
    return {scalar(QStringLiteral("PRAGMA data_version")).toLongLong(), sqlite3_total_changes(m_db)};
}

bool Connection::inTransaction() const
{
    return !sqlite3_get_autocommit(m_db);
}

} // namespace zorv::data
