#pragma once

#include <QString>

#include <vector>

namespace zorv::data {
class Connection;
}

namespace zorv::control {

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

    bool operator==(const ProtocolRow&) const = default;
};

namespace ProtocolTable {

// Empties the whole protocol, of every organisation and form.
void clear(data::Connection& connection);
// Appends rows in this order. Texts longer than the table's 255 characters are cut, so that an absurd value
// still gives its protocol row instead of stopping the control.
void append(data::Connection& connection, const std::vector<ProtocolRow>& rows);
// Every row in the order written (rule stays 0).
std::vector<ProtocolRow> read(data::Connection& connection);

} // namespace ProtocolTable

// Protocol rows are written inside one transaction, which makes a control run fast. A run that fails midway
// still keeps the rows it wrote up to that point: leaving the scope commits, also while an exception passes.
// Inside a transaction of the caller it does nothing.
class ProtocolWriteScope
{
public:
    explicit ProtocolWriteScope(data::Connection& connection);
    ~ProtocolWriteScope();
    ProtocolWriteScope(const ProtocolWriteScope&) = delete;
    ProtocolWriteScope& operator=(const ProtocolWriteScope&) = delete;

    // Commits now; a failure throws.
    void commit();

private:
    data::Connection& m_connection;
    bool m_open = false;
};

} // namespace zorv::control
