/*
 * Presents the buildings of a consolidation as a flat, read-only table with one line per building.
 * load() copies the building list and the organisation names, and the other methods answer from
 * those copies. The first column is the organisation's; the others are shifted by one onto the
 * columns of the buildings page, whose titles and code lists are reused. text() composes what a
 * cell shows for the display, tool tip and field text roles alike.
 */
#include "college/ConsolidatedBuildingsModel.h"

#include "data/ValueColumns.h"
#include "entry/BuildingModel.h"
#include "entry/TypedCells.h"
#include "platform/NumberText.h"

namespace zorv::college {

namespace {

constexpr int OrganisationColumn = 0;
// The buildings page's columns follow the organisation's.
int pageColumn(int column)
{
    // Gives -1 for the organisation's own column, so test for OrganisationColumn before using the
    // result as an index.
    return column - 1;
}

} // namespace

ConsolidatedBuildingsModel::ConsolidatedBuildingsModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void ConsolidatedBuildingsModel::load(const Consolidation& consolidation)
{
    beginResetModel();
    m_buildings = consolidation.buildings();
    // Names of an earlier load must not survive into this one.
    m_names.clear();
    for (const data::NamedOrganisation& organisation : consolidation.organisations())
        m_names.insert(organisation.id, organisation.name);
    endResetModel();
}

int ConsolidatedBuildingsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_buildings.size());
}

int ConsolidatedBuildingsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : entry::BuildingModel::ColumnCount + 1;
}

QString ConsolidatedBuildingsModel::text(const QModelIndex& index) const
{
    // Indexes the list unchecked: data() has already validated the index.
    const ConsolidatedBuilding& building = m_buildings[index.row()];
    const int column = pageColumn(index.column());
    if (index.column() == OrganisationColumn)
        return m_names.value(building.organisation);
    if (column == entry::BuildingModel::Bilding)
        return building.kindName;
    // Two digits, padded with zero: row 1 shows as "01".
    if (column == entry::BuildingModel::IdRow)
        return QStringLiteral("%1").arg(building.row, 2, 10, QLatin1Char('0'));
    // n is the column number on the form while values starts at column 3: Gr3 itself gives n = 3
    // and values[0], the column after it n = 4 and values[1].
    const int n = column - entry::BuildingModel::Gr3 + 3;
    const double value = building.values[n - 3];
    // Whether a value is a code depends on both the row and the column, so the list is looked up
    // for each cell.
    const entry::CodeList* codes = entry::codesOfCell(data::BuildingsSection, building.row, n);
    return codes ? entry::codeText(*codes, value) : number::fileText(value);
}

QVariant ConsolidatedBuildingsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !checkIndex(index))
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
    case entry::FieldTextRole:
        return text(index);
    case entry::CellStateRole:
        return static_cast<int>(entry::CellState::Normal);
    case Qt::TextAlignmentRole:
        // Stored as Qt::Alignment, the type the sheet writer reads back; no cell here is
        // right-aligned, so all of them print in the left-aligned class.
        return QVariant::fromValue(
            (pageColumn(index.column()) == entry::BuildingModel::IdRow ? Qt::AlignHCenter : Qt::AlignLeft) |
            Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant ConsolidatedBuildingsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    const QStringList levels = section == OrganisationColumn
                                   ? QStringList{QStringLiteral("Организация")}
                                   : entry::BuildingModel::columnTitles()[pageColumn(section)].levels;
    return entry::titleData(levels, role);
}

Qt::ItemFlags ConsolidatedBuildingsModel::flags(const QModelIndex& index) const
{
    return index.isValid() && checkIndex(index) ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace zorv::college
