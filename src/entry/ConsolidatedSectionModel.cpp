/*
 * Shows one section summed over many organisations as a table whose cells can be selected but not
 * edited. A load reads the section's cell lists, pictures and lookup, merges the template's rows
 * with those of the consolidation, and swaps the result in under one model reset; the roles are
 * then answered from what the load kept. Value cells are reached through cellAt, whose null for a
 * column without values decides between a sum and looked-up text. A cell of codes shows no sum,
 * only a list of what the organisations gave.
 */
#include "entry/ConsolidatedSectionModel.h"

#include "entry/NumberPicture.h"
#include "entry/TypedCells.h"

#include <algorithm>

namespace zorv::entry {

ConsolidatedSectionModel::ConsolidatedSectionModel(GridTemplate grid, int section, bool appendix, QObject* parent)
    : QAbstractTableModel(parent)
    , m_grid(std::move(grid))
    , m_section(section)
    , m_appendix(appendix)
{
}

void ConsolidatedSectionModel::load(data::Connection& db, const Consolidation& consolidation, int formId)
{
    const CellLists cells = m_appendix ? CellLists{} : readCellLists(db, formId, m_section);
    const QHash<QString, FieldPictures> pictures = readFieldPictures(db, formId, m_section, m_appendix);
    const RowLookup lookup = readRowLookup(db, formId, m_section);
    // Every row of the template that this grid shows, and any other row an organisation holds.
    QList<int> numbers;
    for (const int key : m_grid.rowNumbers.keys) {
        if (m_grid.rows.contains(key))
            numbers << key;
    }
    // Rows with a dictionary value are left out, and a number already taken from the template is
    // not added twice. With template rows 1, 2 and 5 and an organisation holding row 3, the sorted
    // list is 1, 2, 3, 5.
    for (const ConsolidatedRow& row : consolidation.rows()) {
        if (row.section == m_section && row.dicVal == 0 && m_grid.rows.contains(row.row) && !numbers.contains(row.row))
            numbers << row.row;
    }
    std::ranges::sort(numbers);
    QList<ConsolidatedRow> rows;
    for (const int number : numbers) {
        const ConsolidatedRow* found = consolidation.find(m_section, number);
        // A row nobody filled still gets an entry, with cells that have no contributions, so the
        // grid keeps its full set of rows.
        ConsolidatedRow row = found ? *found : ConsolidatedRow{m_section, number, 0, {}};
        // The cells start at value column 3, so index 0 is column 3; cellAt subtracts the same 3.
        // A cell of numbers gets null codes here, which is what the other methods test.
        for (int i = 0; i < static_cast<int>(row.cells.size()); ++i)
            row.cells[i].codes = codesOfCell(m_section, number, i + 3);
        rows << row;
    }

    // Everything above works on local lists, so views see the old rows until this point. The
    // pictures change the columns in place and therefore belong inside the reset as well.
    beginResetModel();
    m_rows = rows;
    m_names.clear();
    for (const data::NamedOrganisation& organisation : consolidation.organisations())
        m_names.insert(organisation.id, organisation.name);
    m_cells = cells;
    m_lookup = lookup;
    applyFieldPictures(m_grid.columns, pictures);
    endResetModel();
}

int ConsolidatedSectionModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int ConsolidatedSectionModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_grid.columns.size());
}

const ConsolidatedCell* ConsolidatedSectionModel::cellAt(const QModelIndex& index) const
{
    // Zero means the column holds no value. The pointer leads into m_rows and is good only until
    // the next load; the index must be valid, since nothing is checked here.
    const int n = m_grid.columns[index.column()].valueColumn();
    return n ? &m_rows[index.row()].cells[n - 3] : nullptr;
}

bool ConsolidatedSectionModel::isCrossedOut(const QModelIndex& index) const
{
    return cellAt(index) && m_cells.isCrossedOut(m_rows[index.row()].row, index.column() + 1);
}

QString ConsolidatedSectionModel::fieldText(const QModelIndex& index) const
{
    const ColumnTemplate& column = m_grid.columns[index.column()];
    // Codes are not quantities, so their sum would mean nothing and the field stays empty.
    if (const ConsolidatedCell* cell = cellAt(index))
        return cell->codes ? QString() : formatNumber(cell->sum, column.displayPicture);
    return descriptiveText(m_grid, column, m_lookup, m_rows[index.row()].row);
}

QString ConsolidatedSectionModel::contributionsText(const QModelIndex& index) const
{
    const ConsolidatedCell* cell = cellAt(index);
    if (!cell)
        return {};
    QStringList lines;
    for (const Contribution& contribution : cell->contributions) {
        // An organisation missing from the names gives an empty name, and its line still appears
        // with the value.
        const QString name = m_names.value(contribution.organisation);
        const QString value = cell->codes
                                  ? codeText(*cell->codes, contribution.value)
                                  : formatNumber(contribution.value, m_grid.columns[index.column()].displayPicture);
        lines << name + QStringLiteral(": ") + value;
    }
    return lines.join(QLatin1Char('\n'));
}

QVariant ConsolidatedSectionModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !checkIndex(index))
        return {};
    const ColumnTemplate& column = m_grid.columns[index.column()];
    switch (role) {
    case Qt::DisplayRole:
        return isCrossedOut(index) ? QStringLiteral("X") : fieldText(index);
    case FieldTextRole:
        return fieldText(index);
    case ValueRole: {
        const ConsolidatedCell* cell = cellAt(index);
        // A cell of codes gives no value, just like a descriptive cell, so a reader of this role
        // cannot mistake added codes for a figure.
        return cell && !cell->codes ? QVariant(cell->sum) : QVariant();
    }
    case CellStateRole:
        return static_cast<int>(isCrossedOut(index) ? CellState::CrossedOut : CellState::Normal);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(column.cellAlignment());
    case ExplanationRole:
        return contributionsText(index);
    case Qt::ToolTipRole:
        // A descriptive cell repeats its whole text, which helps when the column is too narrow for
        // it. A value cell lists its contributions, and one without them returns an empty variant
        // so that no tooltip appears.
        if (column.isDescriptive())
            return fieldText(index);
        if (const QString text = contributionsText(index); !text.isEmpty())
            return text;
        return {};
    default:
        return {};
    }
}

QVariant ConsolidatedSectionModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_grid.columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return titleData(m_grid.columns[section].titleLevels, role);
}

Qt::ItemFlags ConsolidatedSectionModel::flags(const QModelIndex& index) const
{
    return index.isValid() && checkIndex(index) ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace zorv::entry
