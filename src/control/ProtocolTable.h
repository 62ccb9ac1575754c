#pragma once

#include <QString>

#include <vector>

namespace zorv::data {
class Connection;
}

namespace zorv::control {

// A cell of the form that a finding compared. In section 1.2 (ID_SECTION 2) `building` names the building's
// kind, which is unique within its row; elsewhere it is empty.
struct FindingCell
{
    int section = 0;
    int row = 0;
    int column = 0;
    QString building;

    bool operator==(const FindingCell&) const = default;
};

// One row of the control protocol T_ERROR.
struct ProtocolRow
{
    qlonglong id = 0; // the organisation
    int formId = 0;
    int sectionId = 0; // 0 for the requisites
    int strk = 0;      // the row, 0 for rules that span rows; for the requisites the number of the check
    QString name;
    QString err;
    int rule = 0; // the control rule that wrote the row, 0 for the requisites; not stored
    // The cells the rule compared, left side first; empty for the requisites and for rows read back. Not stored.
    std::vector<FindingCell> cells;

    // Equal in what T_ERROR stores and the rule that wrote it.
    bool operator==(const ProtocolRow& other) const
    {
        return id == other.id && formId == other.formId && sectionId == other.sectionId && strk == other.strk &&
               name == other.name && err == other.err && rule == other.rule;
    }
};

namespace ProtocolTable {

// Puts these rows in place of the whole protocol, of every organisation and form, in this order. Texts longer
// than the table's 255 characters are cut, so that an absurd value still gives its protocol row instead of
// stopping the control. When T_ERROR already holds exactly these rows nothing is written: a run that finds
// what the one before it found leaves the database file untouched and commits without waiting for the disk.
void replace(data::Connection& connection, const std::vector<ProtocolRow>& rows);
// Every row in the order written (rule stays 0).
std::vector<ProtocolRow> read(data::Connection& connection);

} // namespace ProtocolTable

// The protocol of a control run, gathered in memory and put in place of T_ERROR at once. The transaction
// opens first, so that the data checked and the protocol written belong together; a run killed midway leaves
// the previous protocol whole. A run that fails midway still writes the rows gathered up to that point:
// leaving the scope while an exception passes writes and commits them. Inside a transaction of the caller it
// neither begins nor commits.
class ProtocolWriteScope
{
public:
    explicit ProtocolWriteScope(data::Connection& connection);
    ~ProtocolWriteScope();
    ProtocolWriteScope(const ProtocolWriteScope&) = delete;
    ProtocolWriteScope& operator=(const ProtocolWriteScope&) = delete;

    void add(const std::vector<ProtocolRow>& rows);
    // Writes the rows gathered in place of the protocol and commits; returns them. A failure throws.
    std::vector<ProtocolRow> commit();

private:
    void write();

    data::Connection& m_connection;
    std::vector<ProtocolRow> m_rows;
    bool m_open = false;
    bool m_written = false;
};

} // namespace zorv::control
