/*
 * Builds the summed figures of a head organisation and its branches from their stored value rows.
 * The rows come from one query, are put into the organisations' order and then part ways: building
 * rows are copied as they stand, the others are added up in a map keyed by section, row and
 * dicVal. Walking that map leaves m_rows in ascending key order, and find() depends on this order
 * for its binary search.
 */
#include "college/Consolidation.h"

#include "data/Connection.h"
#include "data/ValueColumns.h"
#include "data/ValueRows.h"

#include <QHash>

#include <algorithm>
#include <map>
#include <tuple>

namespace zorv::college {

namespace {

QHash<qlonglong, QString> buildingKindNames(data::Connection& db)
{
    QHash<qlonglong, QString> names;
    data::Statement kinds = db.prepare(QStringLiteral("SELECT ID_DIC, NAME FROM T_DIC_Building"));
    while (kinds.next())
        names.insert(kinds.value(0).toLongLong(), kinds.value(1).toString());
    return names;
}

// Adds one stored row of one organisation to its summed row, so it runs once per organisation and
// key. A code cell records even a 0, while a number cell skips it: values 5, 0 and 2 from three
// organisations give a sum of 7 with two contributions.
void add(ConsolidatedRow& row, qlonglong organisation, const ColumnValues& values)
{
    for (int i = 0; i < data::ValueColumnCount; ++i) {
        ConsolidatedCell& cell = row.cells[i];
        cell.codes = entry::codesOfCell(row.section, row.row, data::FirstValueColumn + i);
        if (cell.codes) {
            cell.contributions.append({organisation, values[i]});
        } else if (values[i] != 0) {
            cell.sum += values[i];
            cell.contributions.append({organisation, values[i]});
        }
    }
}

} // namespace

Consolidation Consolidation::read(data::Connection& db, qlonglong headId, int formId, std::optional<int> section)
{
    Consolidation result;
    result.m_organisations = data::headAndBranches(db, headId);
    if (result.m_organisations.isEmpty())
        return result;
    // Maps an organisation's ID to its place in the list, the head getting 0, and serves both
    // sorts below.
    QHash<qlonglong, int> position;
    for (const data::NamedOrganisation& organisation : std::as_const(result.m_organisations))
        position.insert(organisation.id, static_cast<int>(position.size()));
    data::Statement query = data::readFamilyRows(db, headId, formId, section);

    // Read in the organisations' order, so that every cell lists its contributions head first.
    struct Stored
    {
        qlonglong organisation;
        int section;
        int row;
        qlonglong dicVal;
        ColumnValues values;
    };
    QList<Stored> stored;
    while (query.next()) {
        const data::ValueRow row = data::valueRowOf(query);
        stored.append(Stored{query.value(data::rowColumn::Organisation).toLongLong(), row.section, row.row, row.kind,
                             row.values});
    }
    // The sort is stable, so the rows of one organisation keep the order in which the query gave
    // them.
    std::ranges::stable_sort(stored, {}, [&](const Stored& row) { return position.value(row.organisation); });

    // The names are needed only when the reading can meet building rows, so another single section
    // saves the query.
    const bool withBuildings = !section || *section == data::BuildingsSection;
    const QHash<qlonglong, QString> kindNames = withBuildings ? buildingKindNames(db) : QHash<qlonglong, QString>();
    std::map<std::tuple<int, int, qlonglong>, ConsolidatedRow> rows;
    for (const Stored& row : std::as_const(stored)) {
        if (row.section == data::BuildingsSection) {
            result.m_buildings.append({row.organisation, row.row, row.dicVal, kindNames.value(row.dicVal), row.values});
            continue;
        }
        // The first organisation holding this key creates the row with zero sums; later ones find
        // it and add to it.
        ConsolidatedRow& summed = rows[{row.section, row.row, row.dicVal}];
        summed.section = row.section;
        summed.row = row.row;
        summed.dicVal = row.dicVal;
        add(summed, row.organisation, row.values);
    }
    for (auto& [key, row] : rows)
        result.m_rows.append(std::move(row));
    std::ranges::stable_sort(result.m_buildings, {}, [&](const ConsolidatedBuilding& building) {
        return std::tuple(building.row, position.value(building.organisation), building.kind);
    });
    return result;
}

QString Consolidation::nameOf(qlonglong organisation) const
{
    for (const data::NamedOrganisation& named : m_organisations) {
        if (named.id == organisation)
            return named.name;
    }
    return {};
}

const ConsolidatedRow* Consolidation::find(int section, int row, qlonglong dicVal) const
{
    const auto key = [](const ConsolidatedRow& summed) {
        return std::tuple(summed.section, summed.row, summed.dicVal);
    };
    // The lower bound is the first row whose key is not less than the wanted one, which may be a
    // later key, hence the equality test. The returned pointer is into m_rows and lasts no longer
    // than this object.
    const auto found = std::ranges::lower_bound(m_rows, std::tuple(section, row, dicVal), {}, key);
    return found != m_rows.end() && key(*found) == std::tuple(section, row, dicVal) ? &*found : nullptr;
}

} // namespace zorv::college
