/*
 * Serves one grid of a section as a Qt table whose edits go straight to the database. Loading
 * fills the rows, cell lists, pictures and row names together, and later queries for text, state
 * and headers answer from that copy in memory. Typed text, a chosen code or a number ends in
 * storeValue, which hands one cell to storeValues; the writeCell, showCell and tellWritten
 * overrides write the database, update memory and signal views. Typing needs both an editable cell
 * and m_db, so it is refused before load and after clear.
 */
#include "entry/SectionDataModel.h"

#include "entry/CellDescription.h"

#include "data/Connection.h"
#include "data/ValueColumns.h"
#include "data/ValueRows.h"
#include "entry/NumberPicture.h"
#include "entry/TypedValue.h"
#include "platform/Error.h"

#include <algorithm>

namespace zorv::entry {

SectionDataModel::SectionDataModel(GridTemplate grid, int section, bool appendix, QObject* parent)
    : QAbstractTableModel(parent)
    , m_grid(std::move(grid))
    , m_section(section)
    , m_appendix(appendix)
{
}

// The key is the zero-based model column, not the form's column number or GRn. Only the pointer is
// stored, so the list must live as long as the model uses it.
void SectionDataModel::setCodeColumn(int column, const CodeList* codes)
{
    m_codes.insert(column, codes);
}

void SectionDataModel::load(data::Connection& db, qlonglong organisation, int formId)
{
    // Everything is read first, so that a failing query leaves the model as it was.
    const CellLists cells = m_appendix ? CellLists{} : readCellLists(db, formId, m_section);
    const QHash<QString, FieldPictures> pictures = readFieldPictures(db, formId, m_section, m_appendix);
    const RowLookup lookup = readRowLookup(db, formId, m_section);
    const QList<DataRow> rows = readRows(db, organisation, formId);

    beginResetModel();
    m_db = &db;
    m_organisation = organisation;
    m_formId = formId;
    m_rows = rows;
    m_cells = cells;
    m_lookup = lookup;
    applyFieldPictures(m_grid.columns, pictures);
    endResetModel();
    noteDataVersion(db);
}

QList<SectionDataModel::DataRow> SectionDataModel::readRows(data::Connection& db, qlonglong organisation,
                                                            int formId) const
{
    QList<DataRow> rows;
    data::Statement query = data::readOrganisationRows(db, organisation, formId, m_section);
    while (query.next()) {
        const data::ValueRow stored = data::valueRowOf(query);
        // The query is the same for both grids of a section; this range test picks out the rows
        // that belong to this one.
        if (m_grid.rows.contains(stored.row))
            rows.append(DataRow{stored.row, stored.kind, stored.values});
    }
    return rows;
}

// Refreshes values in place without adding, removing or reordering rows, so dataChanged is enough
// and no reset is needed. Rows are matched by idRow and dicVal together; a row that is no longer
// stored keeps its last values.
void SectionDataModel::rereadValues(data::Connection& db)
{
    const QList<DataRow> stored = readRows(db, m_organisation, m_formId);
    for (DataRow& row : m_rows) {
        const auto same = std::find_if(stored.cbegin(), stored.cend(), [&](const DataRow& other) {
            return other.idRow == row.idRow && other.dicVal == row.dicVal;
        });
        if (same != stored.cend())
            row.values = same->values;
    }
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// Dropping m_db makes isLoaded false and closes typing. The marks, row names and organisation
// number are left as they were.
void SectionDataModel::clear()
{
    beginResetModel();
    m_db = nullptr;
    m_rows.clear();
    m_cells = {};
    endResetModel();
}

// Searches in order, so when several rows share an ID_ROW and differ in dicVal, the first one is
// returned.
int SectionDataModel::rowOf(int rowNumber) const
{
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows[row].idRow == rowNumber)
            return row;
    }
    return -1;
}

int SectionDataModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int SectionDataModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_grid.columns.size());
}

bool SectionDataModel::isValueCell(const QModelIndex& index) const
{
    return m_grid.columns[index.column()].valueColumn() != 0;
}

// The array starts at data::FirstValueColumn, so GRn lies at n minus that number. A column without
// a value field gives 0.0 instead of being used as an index.
double SectionDataModel::valueAt(int row, int column) const
{
    const int n = m_grid.columns.at(column).valueColumn();
    return n ? m_rows.at(row).values[n - data::FirstValueColumn] : 0.0;
}

int SectionDataModel::columnOf(int valueColumn) const
{
    for (int column = 0; column < m_grid.columns.size(); ++column) {
        if (m_grid.columns[column].valueColumn() == valueColumn)
            return column;
    }
    return -1;
}

bool SectionDataModel::takesTyping(int row, int column) const
{
    return m_db && (flags(index(row, column)) & Qt::ItemIsEditable);
}

// For a value column this formats the value passed in, which need not be the stored one. It and
// fieldText call each other, but both branch on the same valueColumn test, so the calls end after
// one step.
QString SectionDataModel::shownText(int row, int column, double value) const
{
    if (!m_grid.columns.at(column).valueColumn())
        return fieldText(index(row, column));
    if (const CodeList* codes = m_codes.value(column))
        return codeText(*codes, value);
    return formatNumber(value, m_grid.columns[column].displayPicture);
}

QString SectionDataModel::rowLabel(int row) const
{
    return m_grid.rowNumbers.textOf(m_rows.at(row).idRow);
}

// The cell lists hold ID_ROW and a column number counted from 1, so model column 0 is looked up as
// 1. A cell in both lists counts as protected, because that test comes first. An appendix grid
// loads with empty lists, so its cells are Normal.
CellState SectionDataModel::stateOf(const QModelIndex& index) const
{
    if (!isValueCell(index))
        return CellState::Normal;
    const int row = m_rows[index.row()].idRow;
    const int column = index.column() + 1;
    if (m_cells.isProtected(row, column))
        return CellState::Protected;
    if (m_cells.isCrossedOut(row, column))
        return CellState::CrossedOut;
    return CellState::Normal;
}

QString SectionDataModel::fieldText(const QModelIndex& index) const
{
    const ColumnTemplate& column = m_grid.columns[index.column()];
    const int row = m_rows[index.row()].idRow;
    if (column.valueColumn())
        return shownText(index.row(), index.column(), valueAt(index));
    return descriptiveText(m_grid, column, m_lookup, row);
}

QVariant SectionDataModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !checkIndex(index))
        return {};
    const ColumnTemplate& column = m_grid.columns[index.column()];
    switch (role) {
    case Qt::DisplayRole:
        return stateOf(index) == CellState::CrossedOut ? QStringLiteral("X") : fieldText(index);
    case FieldTextRole:
        return fieldText(index);
    case Qt::EditRole:
        if (!isValueCell(index))
            return fieldText(index);
        // A code column hands over the raw number, because storeCode works with keys; other value
        // columns give text in their edit picture, the one storeText checks against.
        if (m_codes.contains(index.column()))
            return valueAt(index);
        return formatNumber(valueAt(index), column.editPicture);
    case ValueRole:
        return isValueCell(index) ? QVariant(valueAt(index)) : QVariant();
    case CellStateRole:
        return static_cast<int>(stateOf(index));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(column.cellAlignment());
    case MarkRole:
        return column.valueColumn() ? m_marks.textAt(m_rows[index.row()].idRow, column.valueColumn()) : QString();
    case Qt::ToolTipRole:
        if (const QString mark = data(index, MarkRole).toString(); !mark.isEmpty())
            return mark;
        return column.isDescriptive() ? QVariant(fieldText(index)) : QVariant();
    case Qt::AccessibleTextRole:
        return cellSpokenValue(data(index, Qt::DisplayRole).toString());
    case Qt::AccessibleDescriptionRole: {
        const int row = m_rows[index.row()].idRow;
        return cellDescription({m_lookup.displays.value(row), m_lookup.names.value(row), column.number,
                                column.titleLevels, stateOf(index), (flags(index) & Qt::ItemIsEditable) != 0,
                                data(index, MarkRole).toString()});
    }
    default:
        return {};
    }
}

QVariant SectionDataModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical && role == Qt::AccessibleTextRole && section >= 0 && section < m_rows.size()) {
        const int row = m_rows[section].idRow;
        return rowHeading(m_lookup.displays.value(row), m_lookup.names.value(row));
    }
    if (orientation != Qt::Horizontal || section < 0 || section >= m_grid.columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return titleData(m_grid.columns[section].titleLevels, role);
}

// The flags do not depend on a loaded database, so code that stores a value must test m_db as
// well.
Qt::ItemFlags SectionDataModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || !checkIndex(index))
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Crossed-out and protected cells of a main grid refuse typing; the rest of their column stays open.
    if (isValueCell(index) && !m_grid.columns[index.column()].isDescriptive() && stateOf(index) == CellState::Normal)
        flags |= Qt::ItemIsEditable;
    return flags;
}

// Text goes through the checks of storeText; other types are taken as numbers without them. Qt
// calls this from event handling, which exceptions must not leave, so a platform::Error becomes
// false. Direct calls to storeText and storeCode let it through.
bool SectionDataModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !checkIndex(index))
        return false;
    try {
        if (value.typeId() == QMetaType::QString)
            return storeText(index, value.toString()).stored;
        if (!(flags(index) & Qt::ItemIsEditable) || !m_db)
            return false;
        storeValue(index, value.toDouble());
        return true;
    } catch (const platform::Error&) {
        return false;
    }
}

StoreResult SectionDataModel::storeText(const QModelIndex& index, const QString& text)
{
    if (!(flags(index) & Qt::ItemIsEditable) || !m_db)
        return {};
    const TypedValue typed =
        checkTypedText(text, m_section, rowNumber(index.row()), m_grid.columns[index.column()].editPicture);
    // A refused text stays in the cell for correction; nothing is stored.
    if (typed.refusal)
        return {false, true, typed.refusal};
    // The value is read only once a refusal is ruled out, relying on checkTypedText to give one or
    // the other.
    storeValue(index, *typed.value);
    return {true, false, std::nullopt};
}

void SectionDataModel::storeCode(const QModelIndex& index, int key)
{
    if ((flags(index) & Qt::ItemIsEditable) && m_db)
        storeValue(index, key);
}

const CodeList* SectionDataModel::codesOfColumn(int column) const
{
    return m_codes.value(column);
}

void SectionDataModel::storeValue(const QModelIndex& index, double value)
{
    storeValues({{index.row(), index.column(), value}});
}

std::optional<GridCell> SectionDataModel::cellOf(const CellChange& change) const
{
    const int row = rowOf(change.rowNumber);
    const int column = columnOf(change.valueColumn);
    if (row < 0 || column < 0)
        return std::nullopt;
    return GridCell{row, column};
}

// Writes the database only and leaves m_rows alone, so the old value put into the CellChange is
// still the one before the write. An empty result means nothing was written: the column has no
// value field, or the value exactly equals the current one.
std::optional<CellChange> SectionDataModel::writeCell(data::Connection& db, const CellWrite& write)
{
    const DataRow& row = m_rows.at(write.row);
    const int n = m_grid.columns.at(write.column).valueColumn();
    if (n == 0 || row.values[n - data::FirstValueColumn] == write.value)
        return std::nullopt;
    const int updated =
        data::updateValue(db, m_organisation, m_formId, {m_section, row.idRow, row.dicVal}, n, write.value);
    // An update that touches no row means the stored row is gone. Without the error the grid could
    // show a value that was not saved.
    if (updated == 0)
        throw platform::Error(QStringLiteral("Значение не записано: строки %1 раздела %2 нет в базе данных")
                                  .arg(row.idRow)
                                  .arg(m_section));
    return CellChange{row.idRow, n, row.values[n - data::FirstValueColumn], write.value};
}

// Changes memory without a signal or a check for 0, so the write must name a value column;
// tellWritten informs the views.
void SectionDataModel::showCell(const CellWrite& write)
{
    m_rows[write.row].values[m_grid.columns[write.column].valueColumn() - data::FirstValueColumn] = write.value;
}

// Whole rows are reported, not just the written columns. With edited false, valueStored is still
// sent but cellsEdited is not.
void SectionDataModel::tellWritten(int firstRow, int lastRow, const QList<CellChange>& changes, bool edited)
{
    emit dataChanged(index(firstRow, 0), index(lastRow, columnCount() - 1));
    emit valueStored();
    if (edited)
        emit cellsEdited(changes);
}

// Replacing no marks with no marks is skipped, which spares the views a needless update.
void SectionDataModel::setMarks(const QList<CellMark>& marks)
{
    if (marks.isEmpty() && m_marks.isEmpty())
        return;
    m_marks.set(marks);
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {MarkRole, Qt::ToolTipRole});
}

} // namespace zorv::entry
