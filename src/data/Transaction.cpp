#include "data/Transaction.h"

#include "data/Connection.h"

#include <sqlcipher/sqlite3.h>

namespace zorv::data {

Transaction::Transaction(Connection& connection)
    : m_connection(connection)
{
    // IMMEDIATE takes the write lock now, so a concurrent writer waits here rather than failing midway.
    connection.execScript(QStringLiteral("BEGIN IMMEDIATE"));
}

Transaction::~Transaction()
{
    if (m_open)
        sqlite3_exec(m_connection.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::commit()
{
    m_connection.execScript(QStringLiteral("COMMIT"));
    m_open = false;
}

ReadTransaction::ReadTransaction(Connection& connection)
    : m_connection(connection)
{
    if (!connection.inTransaction()) {
        connection.execScript(QStringLiteral("BEGIN DEFERRED"));
        m_open = true;
    }
}

ReadTransaction::~ReadTransaction()
{
    if (m_open)
        sqlite3_exec(m_connection.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

} // namespace zorv::data
