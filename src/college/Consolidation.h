#pragma once

#include "data/Organisations.h"
#include "data/ValueColumns.h"
#include "entry/CodeLists.h"

#include <QList>

#include <array>
#include <optional>

namespace zorv::data {
class Connection;
}

namespace zorv::college {

// One number per value column, in order.
using ColumnValues = std::array<double, data::ValueColumnCount>;

// What one organisation holds in a cell of the college's summed figures.
struct Contribution
{
    qlonglong organisation = 0;
    double value = 0;
};

struct ConsolidatedCell
{
    // Non-null for a cell holding a code, which is not added up: `sum` stays 0 and `contributions` lists each
    // organisation's code. A number cell lists the organisations whose value is not 0.
    const entry::CodeList* codes = nullptr;
    double sum = 0;
    QList<Contribution> contributions;
};

// A row of the form summed over the organisations that hold it.
struct ConsolidatedRow
{
    int section = 0;
    int row = 0;
    qlonglong dicVal = 0;
    std::array<ConsolidatedCell, data::ValueColumnCount> cells; // the value columns in order
};

// A building of one organisation: the buildings are listed, never added up.
struct ConsolidatedBuilding
{
    qlonglong organisation = 0;
    int row = 0; // 1 teaching and laboratory buildings, 2 dormitories
    qlonglong kind = 0;
    QString kindName;
    ColumnValues values{}; // the value columns in order
};

// The figures of form 447 of a head organisation and all its branches, read with one query.
class Consolidation
{
public:
    // `section` limits the reading to one section of the form.
    static Consolidation read(data::Connection& db, qlonglong headId, int formId, std::optional<int> section = {});

    // The head organisation first, then its branches by ascending ID.
    const QList<data::NamedOrganisation>& organisations() const { return m_organisations; }
    QString nameOf(qlonglong organisation) const;

    // Every row some organisation holds, buildings apart, by section, row and Dic_Val.
    const QList<ConsolidatedRow>& rows() const { return m_rows; }
    const ConsolidatedRow* find(int section, int row, qlonglong dicVal = 0) const;
    // The buildings by row, organisation (head first) and kind.
    const QList<ConsolidatedBuilding>& buildings() const { return m_buildings; }

private:
    QList<data::NamedOrganisation> m_organisations;
    QList<ConsolidatedRow> m_rows;
    QList<ConsolidatedBuilding> m_buildings;
};

} // namespace zorv::college
