#include "control/ProtocolTable.h"

#include "data/Connection.h"

namespace zorv::control {

namespace {

constexpr qsizetype TextFieldSize = 255;

} // namespace

namespace ProtocolTable {

void clear(data::Connection& connection)
{
    connection.exec(QStringLiteral("DELETE FROM T_ERROR;"));
}

void append(data::Connection& connection, const std::vector<ProtocolRow>& rows)
{
    if (rows.empty())
        return;
    data::Statement insert = connection.prepare(
        QStringLiteral("INSERT INTO T_ERROR (ID, Form_ID, Section_ID, STRK, Name, ERR) VALUES (?, ?, ?, ?, ?, ?)"));
    for (const ProtocolRow& row : rows) {
        insert.reset();
        insert.bindAll(
            {row.id, row.formId, row.sectionId, row.strk, row.name.left(TextFieldSize), row.err.left(TextFieldSize)});
        insert.exec();
    }
}

std::vector<ProtocolRow> read(data::Connection& connection)
{
    std::vector<ProtocolRow> rows;
    data::Statement query = connection.prepare(
        QStringLiteral("SELECT ID, Form_ID, Section_ID, STRK, Name, ERR FROM T_ERROR ORDER BY rowid"));
    while (query.next()) {
        rows.push_back({query.value(0).toLongLong(),
                        query.value(1).toInt(),
                        query.value(2).toInt(),
                        query.value(3).toInt(),
                        query.value(4).toString(),
                        query.value(5).toString(),
                        0,
                        {}});
    }
    return rows;
}

} // namespace ProtocolTable

ProtocolWriteScope::ProtocolWriteScope(data::Connection& connection)
    : m_connection(connection)
{
    if (!connection.inTransaction()) {
        connection.execScript(QStringLiteral("BEGIN IMMEDIATE"));
        m_open = true;
    }
}

ProtocolWriteScope::~ProtocolWriteScope()
{
    // Only reached open when an exception passes; its error is the one to report, so a failing commit is
    // left unreported here.
    if (m_open && m_connection.inTransaction()) {
        try {
            m_connection.execScript(QStringLiteral("COMMIT"));
        } catch (...) {
        }
    }
}

void ProtocolWriteScope::commit()
{
    if (m_open) {
        m_open = false;
        m_connection.execScript(QStringLiteral("COMMIT"));
    }
}

} // namespace zorv::control
