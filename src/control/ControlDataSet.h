#pragma once

#include "data/ValueColumns.h"

#include <QHash>
#include <QString>

#include <array>
#include <bitset>
#include <vector>

namespace zorv::data {
class Connection;
}

namespace zorv::control {

// One record of the control data set: a row of values of the organisation. In the buildings section (1.2)
// each record is one building and `kind` is its building-kind name.
struct ControlRecord
{
    int section = 0;
    int row = 0;
    QString kind;
    std::array<double, data::ValueColumnCount> values{}; // from the first value column

    // The value of a value column by its number; another column number is a fault of the rule tables and throws.
    double value(int column) const;
};

// The organisation's values of one form, read with one query and indexed by (section, row) in memory, so
// that the rules of all sections run without going back to the database.
class ControlDataSet
{
public:
    // The query text, its lines joined by line breaks; parameters :ID and :ID_FORM bound by position.
    static QString sql();

    static ControlDataSet read(data::Connection& connection, qlonglong organisationId, int formId);
    // The set of records read elsewhere (the figures of a data file), put in the set's order: by section, row
    // and building kind.
    static ControlDataSet fromRecords(std::vector<ControlRecord> records);

    // The first record of the row in the set's order, or nullptr when the row is absent.
    const ControlRecord* find(int section, int row) const;
    // The records of one section in the set's order (for the buildings: by row, then building kind).
    std::vector<const ControlRecord*> recordsOf(int section) const;

    const std::vector<ControlRecord>& records() const { return m_records; }

    // Whether a record of the section, or of any section, is filled by the rows' condition (the sum of its
    // values above zero). The set leaves out buildings of a kind the dictionary lacks, so "no" is the set's
    // answer only, not the database's.
    bool hasFilledRecord(int section) const { return m_filledSections.test(static_cast<std::size_t>(section)); }
    bool hasFilledRecord() const { return m_filledSections.any(); }
    // Whether some value is above zero, and whether none is below.
    bool hasPositiveValue() const { return m_hasPositive; }
    bool hasNoNegativeValue() const { return !m_hasNegative; }

private:
    void add(ControlRecord record);

    std::vector<ControlRecord> m_records;
    std::bitset<256> m_filledSections; // sections are numbered 0 to 255
    bool m_hasPositive = false;
    bool m_hasNegative = false;
    QHash<int, int> m_firstOfRow; // section·256 + row → index in m_records
};

} // namespace zorv::control
