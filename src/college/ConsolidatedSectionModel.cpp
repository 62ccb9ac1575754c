/*
 * Shows one grid of a section with figures summed over the organisations. load() settles which
 * rows appear, takes their sums from the consolidation, attaches code lists and swaps the result
 * in under one model reset. Afterwards each cell is resolved through cellAt(), which separates
 * value columns from descriptive ones. The shown text, the raw value, the crossed-out state and
 * the list of contributions all build on that distinction.
 */
#include "college/ConsolidatedSectionModel.h"

#include "entry/NumberPicture.h"
#include "entry/TypedCells.h"

#include <algorithm>

namespace zorv::college {

// The grid template is taken by value because load() writes the field pictures into this model's
// own columns.
ConsolidatedSectionModel::ConsolidatedSectionModel(entry::GridTemplate grid, int section, bool appendix,
                                                   QObject* parent)
    : QAbstractTableModel(parent)
    , m_grid(std::move(grid))
    , m_section(section)
    , m_appendix(appendix)
{
}

void ConsolidatedSectionModel::load(data::Connection& db, const Consolidation& consolidation, int formId)
{
    // The section's cell lists are read for the main grid only; an appendix works with empty ones.
    const entry::CellLists cells = m_appendix ? entry::CellLists{} : entry::readCellLists(db, formId, m_section);
    const QHash<QString, entry::FieldPictures> pictures = entry::readFieldPictures(db, formId, m_section, m_appendix);
    const entry::RowLookup lookup = entry::readRowLookup(db, formId, m_section);
    // Every row of the template that this grid shows, and any other row an organisation holds.
    QList<int> numbers;
    for (const int key : m_grid.rowNumbers.keys) {
        if (m_grid.rows.contains(key))
            numbers << key;
    }
    for (const ConsolidatedRow& row : consolidation.rows()) {
        // Only rows with dicVal 0 count, and each number enters once: if the template has rows 1
        // and 2 and the consolidation holds 2 and 5, the grid shows 1, 2 and 5.
        if (row.section == m_section && row.dicVal == 0 && m_grid.rows.contains(row.row) && !numbers.contains(row.row))
            numbers << row.row;
    }
    // Rows found only in the consolidation were appended last and have to move to their place by
    // number.
    std::ranges::sort(numbers);
    QList<ConsolidatedRow> rows;
    for (const int number : numbers) {
        const ConsolidatedRow* found = consolidation.find(m_section, number);
        // A template row that no organisation holds still appears, with default cells.
        ConsolidatedRow row = found ? *found : ConsolidatedRow{m_section, number, 0, {}};
        // Cell 0 belongs to value column GR3, hence i + 3. The lists are attached here so that
        // later calls can tell a code cell by its pointer alone.
        for (int i = 0; i < static_cast<int>(row.cells.size()); ++i)
            row.cells[i].codes = entry::codesOfCell(m_section, number, i + 3);
        rows << row;
    }

    // Everything read from the database went into locals first, so an exception while reading
    // leaves the previous contents whole.
    beginResetModel();
    m_rows = rows;
    m_names.clear();
    for (const data::NamedOrganisation& organisation : consolidation.organisations())
        m_names.insert(organisation.id, organisation.name);
    m_cells = cells;
    m_lookup = lookup;
    entry::applyFieldPictures(m_grid.columns, pictures);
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
    // valueColumn() is 0 for a column without values, which gives null; GR3 maps to cells[0]. The
    // pointer refers into m_rows and is valid only until the next load().
    const int n = m_grid.columns[index.column()].valueColumn();
    return n ? &m_rows[index.row()].cells[n - 3] : nullptr;
}

bool ConsolidatedSectionModel::isCrossedOut(const QModelIndex& index) const
{
    // Only value cells can be crossed out. The list counts grid columns from 1, so the position in
    // the grid is passed and not the n of GRn.
    return cellAt(index) && m_cells.isCrossedOut(m_rows[index.row()].row, index.column() + 1);
}

QString ConsolidatedSectionModel::fieldText(const QModelIndex& index) const
{
    const entry::ColumnTemplate& column = m_grid.columns[index.column()];
    // Adding codes up gives no meaningful number, so a code cell stays blank here;
    // contributionsText() lists the codes instead.
    if (const ConsolidatedCell* cell = cellAt(index))
        return cell->codes ? QString() : entry::formatNumber(cell->sum, column.displayPicture);
    return entry::descriptiveText(m_grid, column, m_lookup, m_rows[index.row()].row);
}

QString ConsolidatedSectionModel::contributionsText(const QModelIndex& index) const
{
    const ConsolidatedCell* cell = cellAt(index);
    if (!cell)
        return {};
    QStringList lines;
    for (const Contribution& contribution : cell->contributions) {
        const QString name = m_names.value(contribution.organisation);
        // Numbers go through the same picture as the sum, so the parts read like the total above
        // them.
        const QString value =
            cell->codes ? entry::codeText(*cell->codes, contribution.value)
                        : entry::formatNumber(contribution.value, m_grid.columns[index.column()].displayPicture);
        lines << name + QStringLiteral(": ") + value;
    }
    // A value cell without contributions gives an empty text, just as a descriptive cell does; the
    // tool tip role then returns nothing.
    return lines.join(QLatin1Char('\n'));
}

QVariant ConsolidatedSectionModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !checkIndex(index))
        return {};
    const entry::ColumnTemplate& column = m_grid.columns[index.column()];
    switch (role) {
    case Qt::DisplayRole:
        // The mark replaces the text only on display: the field text role still returns what lies
        // under it.
        return isCrossedOut(index) ? QStringLiteral("X") : fieldText(index);
    case entry::FieldTextRole:
        return fieldText(index);
    case entry::ValueRole: {
        const ConsolidatedCell* cell = cellAt(index);
        // An invalid variant tells a caller that the cell has no sum, which differs from a sum of
        // 0.
        return cell && !cell->codes ? QVariant(cell->sum) : QVariant();
    }
    case entry::CellStateRole:
        return static_cast<int>(isCrossedOut(index) ? entry::CellState::CrossedOut : entry::CellState::Normal);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(column.cellAlignment());
    case entry::ExplanationRole:
        return contributionsText(index);
    case Qt::ToolTipRole:
        // A descriptive cell repeats its own text as the tool tip, since it has no contributions
        // to list.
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
    return entry::titleData(m_grid.columns[section].titleLevels, role);
}

Qt::ItemFlags ConsolidatedSectionModel::flags(const QModelIndex& index) const
{
    return index.isValid() && checkIndex(index) ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace zorv::college
