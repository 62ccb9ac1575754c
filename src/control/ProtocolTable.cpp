/*
 * Stores the control protocol in T_ERROR and manages the transaction around it. ProtocolWriteScope
 * gathers rows in memory and hands them over in one go to ProtocolTable::replace(), which first
 * compares them with the stored rows and rewrites the table only when they differ. Comparison and
 * reading share one query, so both see the rows in the order they were inserted.
 */
#include "control/ProtocolTable.h"

#include "data/Connection.h"

namespace zorv::control {

namespace {

constexpr qsizetype TextFieldSize = 255;

QString storedText(const QString& text)
{
    return text.left(TextFieldSize);
}

// Whether the current row of the stored protocol is this row, value for value and of the same kinds (a NULL
// is not a 0, a number is not a text).
bool isStored(const data::Statement& stored, const ProtocolRow& row)
{
    // The new texts are cut to the stored length before comparing; otherwise a message over 255
    // characters would differ from its own stored copy on every run.
    return stored.holdsInteger(0, row.id) && stored.holdsInteger(1, row.formId) &&
           stored.holdsInteger(2, row.sectionId) && stored.holdsInteger(3, row.strk) &&
           stored.holdsText(4, QStringView(row.name).left(TextFieldSize)) &&
           stored.holdsText(5, QStringView(row.err).left(TextFieldSize));
}

// SQL promises no order without ORDER BY; rowid gives the order of insertion here, as the table is
// emptied before it is refilled.
const QString ReadSql = QStringLiteral("SELECT ID, Form_ID, Section_ID, STRK, Name, ERR FROM T_ERROR ORDER BY rowid");

bool holds(data::Connection& connection, const std::vector<ProtocolRow>& rows)
{
    data::Statement stored = connection.prepare(ReadSql);
    std::size_t count = 0;
    for (; stored.next(); ++count) {
        // The count is tested first, so a table with more rows than the list never leads to an
        // index past its end.
        if (count == rows.size() || !isStored(stored, rows[count]))
            return false;
    }
    // Fewer stored rows than new ones also count as a difference.
    return count == rows.size();
}

} // namespace

namespace ProtocolTable {

void replace(data::Connection& connection, const std::vector<ProtocolRow>& rows)
{
    if (holds(connection, rows))
        return;
    // The deletion comes before the test for an empty list, so a control without findings still
    // clears the old protocol.
    connection.exec(QStringLiteral("DELETE FROM T_ERROR;"));
    if (rows.empty())
        return;
    data::Statement insert = connection.prepare(
        QStringLiteral("INSERT INTO T_ERROR (ID, Form_ID, Section_ID, STRK, Name, ERR) VALUES (?, ?, ?, ?, ?, ?)"));
    for (const ProtocolRow& row : rows) {
        // SQLite accepts new values for a statement that has already run only after a reset.
        insert.reset();
        insert.bindAll({row.id, row.formId, row.sectionId, row.strk, storedText(row.name), storedText(row.err)});
        insert.exec();
    }
}

std::vector<ProtocolRow> read(data::Connection& connection)
{
    std::vector<ProtocolRow> rows;
    data::Statement query = connection.prepare(ReadSql);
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
    // m_open is set only for a transaction begun here, so one opened by the caller is left for the
    // caller to end. IMMEDIATE takes the write lock at the start instead of at the first write.
    if (!connection.inTransaction()) {
        connection.execScript(QStringLiteral("BEGIN IMMEDIATE"));
        m_open = true;
    }
}

ProtocolWriteScope::~ProtocolWriteScope()
{
    // Only reached unwritten when an exception passes; its error is the one to report, so a failing write or
    // commit is left unreported here.
    try {
        if (!m_written)
            write();
        if (m_open && m_connection.inTransaction())
            m_connection.execScript(QStringLiteral("COMMIT"));
    } catch (...) {
    }
}

void ProtocolWriteScope::add(const std::vector<ProtocolRow>& rows)
{
    m_rows.insert(m_rows.end(), rows.begin(), rows.end());
}

void ProtocolWriteScope::write()
{
    m_written = true;
    ProtocolTable::replace(m_connection, m_rows);
}

std::vector<ProtocolRow> ProtocolWriteScope::commit()
{
    write();
    if (m_open) {
        m_open = false;
        m_connection.execScript(QStringLiteral("COMMIT"));
    }
    // The rows are moved out, so the scope holds none afterwards and commit() is meant as its last
    // call.
    return std::move(m_rows);
}

} // namespace zorv::control
