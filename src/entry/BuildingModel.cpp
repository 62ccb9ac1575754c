/*
 * Presents the buildings of one organisation, form and building row as an editable table held in
 * memory, with changes written through to the database. Loading fills m_rows from a saved query
 * and names each row from the kinds read just before it. Typed text, chosen codes and setData
 * converge on storeValue, which enters the inherited block store; that calls writeCell inside a
 * transaction, then showCell and tellWritten after the commit. m_db is null until load and again
 * after clear, so the editing methods test it first. A building is matched by its kind, since its
 * position may change when the rows are read again.
 */
#include "entry/BuildingModel.h"

#include "entry/CellDescription.h"

#include "data/Connection.h"
#include "data/ValueColumns.h"
#include "data/ValueRows.h"
#include "entry/CodeLists.h"
#include "entry/TypedValue.h"
#include "platform/Error.h"
#include "platform/NumberText.h"

#include <algorithm>

#include <cmath>

namespace zorv::entry {

namespace {

using data::BuildingsSection;
using data::FirstValueColumn;

bool isYearColumn(int column)
{
    return column == BuildingModel::Gr6 || column == BuildingModel::Gr7;
}

// The value column n (GRn) of a model column from GR3 on.
int valueColumnOf(int column)
{
    // Gr3 gives FirstValueColumn itself and each later column one more; cellOf applies the reverse
    // shift, so the two must change together.
    return column - BuildingModel::Gr3 + FirstValueColumn;
}

} // namespace

bool isAcceptableYear(double value)
{
    // Zero is accepted apart from the range, so 0 and 1700 pass while 1699 fails. A fraction
    // inside the range passes too; valueRefusal tests for whole numbers separately.
    return value == 0 || (value >= 1700 && value <= data::CurrentForm.year);
}

const std::array<BuildingModel::ColumnTitle, BuildingModel::ColumnCount>& BuildingModel::columnTitles()
{
    // Entries are indexed by model column and must keep the order of the Column enum. Each list
    // runs from the upper heading down to the printed column number, which is the model column
    // plus one. The static array is built once, so the returned reference stays valid.
    static const std::array<ColumnTitle, ColumnCount> titles = {{
        {{QStringLiteral("Наименование показателей"), QStringLiteral("1")}, 132},
        {{QStringLiteral("№  строки"), QStringLiteral("2")}, 47},
        {{QStringLiteral("Здание:"), QStringLiteral("оборудовано системой видеонаблюдения"), QStringLiteral("3")}, 100},
        {{QStringLiteral("Здание:"), QStringLiteral("имеет охрану"), QStringLiteral("4")}, 100},
        {{QStringLiteral("Здание:"), QStringLiteral("доступно для маломобильных групп населения"), QStringLiteral("5")},
         100},
        {{QStringLiteral("Год первоначального ввода в эксплуатацию"), QStringLiteral("6")}, 100},
        {{QStringLiteral("Год последнего капитального ремонта (Если в здании не проводился капитальный ремонт, то "
                         "указывается знак «0»)"),
          QStringLiteral("7")},
         150},
        {{QStringLiteral("Наличие доступа к Wi-Fi"), QStringLiteral("8")}, 150},
    }};
    return titles;
}

BuildingModel::BuildingModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

// Keeps only a pointer to the connection, which must therefore outlive the model's use of it or be
// dropped through clear. The keys are set before reload because readBuildings filters by them.
void BuildingModel::load(data::Connection& db, qlonglong organisation, int formId, int buildingRow)
{
    m_db = &db;
    m_organisation = organisation;
    m_formId = formId;
    m_buildingRow = buildingRow;
    reload();
}

void BuildingModel::clear()
{
    beginResetModel();
    m_db = nullptr;
    m_rows.clear();
    endResetModel();
}

// Needs a non-null m_db. The kinds come first because readBuildings takes the names from them, and
// both reads finish before beginResetModel, so an exception from the database leaves the old rows
// shown and no reset half open. The data version is noted last, once the rows are in place.
void BuildingModel::reload()
{
    m_kinds = data::readBuildingKinds(*m_db);
    const QList<Building> rows = readBuildings();
    beginResetModel();
    m_rows = rows;
    endResetModel();
    noteDataVersion(*m_db);
}

// Copies fresh values into the rows already shown, without a model reset, so views keep their
// selection and position. A building missing from the database keeps its old values here, and one
// added there does not appear until reload.
void BuildingModel::rereadValues(data::Connection&)
{
    const QList<Building> stored = readBuildings();
    for (Building& building : m_rows) {
        const auto same = std::find_if(stored.cbegin(), stored.cend(),
                                       [&](const Building& other) { return other.kind == building.kind; });
        if (same != stored.cend())
            building.values = same->values;
    }
    // With no rows the last index would have row -1, so an empty table emits nothing.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

QList<BuildingModel::Building> BuildingModel::readBuildings() const
{
    QList<Building> rows;
    data::Statement list = m_db->openSavedQuery(QStringLiteral("Q_LIST_BUILDING"));
    const int id = list.columnIndex(QStringLiteral("ID"));
    const int form = list.columnIndex(QStringLiteral("ID_FORM"));
    const int section = list.columnIndex(QStringLiteral("ID_Section"));
    const int row = list.columnIndex(QStringLiteral("ID_ROW"));
    const int kind = list.columnIndex(QStringLiteral("Dic_Val"));
    const int first = list.columnIndex(data::valueColumnName(FirstValueColumn));
    while (list.next()) {
        // The saved query is opened without parameters, so rows of other organisations, forms,
        // sections and building rows are skipped here.
        if (list.value(id).toLongLong() != m_organisation || list.value(form).toInt() != m_formId ||
            list.value(section).toInt() != BuildingsSection || list.value(row).toInt() != m_buildingRow)
            continue;
        Building building;
        building.kind = list.value(kind).toInt();
        building.name = m_kinds.value(building.kind);
        // The six values are read by position from the first value column on, so the query must
        // return those columns side by side and in order.
        for (int i = 0; i < 6; ++i)
            building.values[i] = list.value(first + i).toDouble();
        rows.append(building);
    }
    return rows;
}

// Returns -1 when nothing is loaded and throws with the reason when the data layer refuses the
// kind. The new row is looked up by kind after the reload, because its place depends on the order
// in which the query returns the buildings.
int BuildingModel::appendBuilding(int kind)
{
    if (!m_db)
        return -1;
    if (const std::optional<QString> refused =
            data::addBuilding(*m_db, m_organisation, m_formId, m_buildingRow, kind, m_kinds))
        throw platform::Error(QStringLiteral("Здание не добавлено: ") + *refused);
    reload();
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows[row].kind == kind)
            return row;
    }
    return -1;
}

void BuildingModel::removeBuilding(int row)
{
    if (!m_db || row < 0 || row >= m_rows.size())
        return;
    // The database row goes first: if the delete throws, the building stays in the table. Removing
    // one row instead of reloading keeps the other rows' selection intact.
    data::deleteBuilding(*m_db, m_organisation, m_formId, m_buildingRow, m_rows[row].kind);
    beginRemoveRows({}, row, row);
    m_rows.removeAt(row);
    endRemoveRows();
}

int BuildingModel::rowCount(const QModelIndex& parent) const
{
    // A table has no child rows, so a valid parent must report zero, as Qt's item models require;
    // columnCount does the same.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int BuildingModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant BuildingModel::data(const QModelIndex& index, int role) const
{
    // The bounds check must precede the lookups below, which index m_rows directly.
    if (!index.isValid() || !checkIndex(index))
        return {};
    const Building& building = m_rows[index.row()];
    const int column = index.column();
    const double value = valueAt(index.row(), column);
    const CodeList* codes = codesOf(index);
    switch (role) {
    case MarkRole:
        // Marks are found by building row, value column and kind name, not by model row, so they
        // still fit after the buildings are read again in another order.
        return column >= Gr3 ? m_marks.textAt(m_buildingRow, valueColumnOf(column), building.name) : QString();
    case Qt::DisplayRole:
    case FieldTextRole:
        return shownText(index.row(), column, value);
    case Qt::ToolTipRole:
        // A control finding takes precedence over the cell's own text. Without one, only the name,
        // the row number and coded cells get a tooltip; a plain year gets none.
        if (const QString mark = data(index, MarkRole).toString(); !mark.isEmpty())
            return mark;
        return column < Gr3 || codes ? QVariant(shownText(index.row(), column, value)) : QVariant();
    case Qt::EditRole:
        if (column < Gr3)
            return data(index, Qt::DisplayRole);
        // A coded cell hands its editor the numeric key, while a year cell hands over text.
        return codes ? QVariant(value) : QVariant(number::fileText(value));
    case ValueRole:
        return column >= Gr3 ? QVariant(value) : QVariant();
    case CellStateRole:
        return static_cast<int>(CellState::Normal);
    case Qt::AccessibleTextRole:
        return cellSpokenValue(shownText(index.row(), column, value));
    case Qt::AccessibleDescriptionRole:
        return cellDescription({buildingRowCode(), building.name, column + 1, columnTitles()[column].levels,
                                CellState::Normal, column >= Gr3, data(index, MarkRole).toString()});
    case Qt::TextAlignmentRole:
        if (column == IdRow)
            return QVariant::fromValue(Qt::AlignHCenter | Qt::AlignVCenter);
        if (isYearColumn(column))
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QString BuildingModel::buildingRowCode() const
{
    // Pads to two digits with a leading zero, so row 1 becomes "01".
    return QStringLiteral("%1").arg(m_buildingRow, 2, 10, QLatin1Char('0'));
}

QVariant BuildingModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only the spoken row heading is answered for vertical headers; other vertical roles fall
    // through to the base class.
    if (orientation == Qt::Vertical && role == Qt::AccessibleTextRole && section >= 0 && section < m_rows.size())
        return rowHeading(buildingRowCode(), m_rows[section].name);
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    return titleData(columnTitles()[section].levels, role);
}

Qt::ItemFlags BuildingModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || !checkIndex(index))
        return Qt::NoItemFlags;
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return index.column() >= Gr3 ? flags | Qt::ItemIsEditable : flags;
}

// Text is passed to storeText, other values are treated as a code key or a year according to the
// column. Database errors become false here, because Qt's delegates expect a result and not an
// exception; callers of storeText and storeCode receive the exception itself.
bool BuildingModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable) || !m_db)
        return false;
    try {
        if (value.typeId() == QMetaType::QString)
            return storeText(index, value.toString()).stored;
        if (codesOf(index)) {
            storeCode(index, value.toInt());
            return true;
        }
        if (isYearColumn(index.column()) && !isAcceptableYear(value.toDouble()))
            return false;
        storeValue(index, value.toDouble());
        return true;
    } catch (const platform::Error&) {
        return false;
    }
}

StoreResult BuildingModel::storeText(const QModelIndex& index, const QString& text)
{
    if (!isYearColumn(index.column()) || !m_db)
        return {};
    // Empty text clears the year to 0, which the year rule accepts. Text that does not parse and a
    // year out of range get the same message, and nothing is written in either case.
    const std::optional<double> value = text.isEmpty() ? 0.0 : number::parseTypedWholeText(text);
    if (!value || !isAcceptableYear(*value))
        return {false, true,
                platform::Message{platform::captions::Notice, messages::BadYear, platform::MessageIcon::Error}};
    storeValue(index, *value);
    return {true, false, std::nullopt};
}

void BuildingModel::storeCode(const QModelIndex& index, int key)
{
    // Cells without a code list are ignored. The key is stored as a number and is not compared
    // with the list here.
    if (codesOf(index) && m_db)
        storeValue(index, key);
}

const CodeList* BuildingModel::codesOfColumn(int column) const
{
    // The lookup wants the form's own column number: Gr6 is model column 5, and 5 - 2 + 3 gives 6.
    // The building row is passed as well, so the list may depend on it.
    return column >= Gr3 && column <= Gr8 ? codesOfCell(BuildingsSection, m_buildingRow, column - Gr3 + 3) : nullptr;
}

void BuildingModel::storeValue(const QModelIndex& index, double value)
{
    // A single value is stored as a block of one cell, so it gets the same transaction, change
    // record and signals as a paste.
    storeValues({{index.row(), index.column(), value}});
}

// Runs while the caller's transaction is open; an exception leaves before the commit, so no value
// of the block is kept. It must not touch m_rows, which showCell updates only after the commit.
std::optional<CellChange> BuildingModel::writeCell(data::Connection& db, const CellWrite& write)
{
    const Building& building = m_rows.at(write.row);
    // An unchanged value yields no change record, so it causes neither a write nor an edit signal.
    if (write.column < Gr3 || write.column > Gr8 || building.values[write.column - Gr3] == write.value)
        return std::nullopt;
    // A building of a kind the form does not know is not among the control's figures, and no file takes it.
    if (const std::optional<QString> refused = data::kindRefusal(BuildingsSection, building.kind, m_kinds))
        throw platform::Error(QStringLiteral("Значение не записано: ") + *refused);
    const int n = valueColumnOf(write.column);
    const int updated = data::updateValue(db, m_organisation, m_formId,
                                          {BuildingsSection, m_buildingRow, building.kind}, n, write.value);
    // A row still shown here may have been deleted by another connection, since rereadValues keeps
    // such rows; zero updated rows reveals it.
    if (updated == 0)
        throw platform::Error(QStringLiteral("Значение не записано: здания нет в базе данных"));
    return CellChange{m_buildingRow, n, building.values[write.column - Gr3], write.value, building.kind};
}

void BuildingModel::showCell(const CellWrite& write)
{
    // The column is not checked again, because only writes that writeCell accepted, all between
    // Gr3 and Gr8, reach this point.
    m_rows[write.row].values[write.column - Gr3] = write.value;
}

void BuildingModel::tellWritten(int firstRow, int lastRow, const QList<CellChange>& changes, bool edited)
{
    // One range covers the first to the last written row at full width, including unchanged rows
    // between them. valueStored is also emitted when earlier values are restored, but cellsEdited
    // is not, so a restore is not reported as a new edit.
    emit dataChanged(index(firstRow, 0), index(lastRow, ColumnCount - 1));
    emit valueStored();
    if (edited)
        emit cellsEdited(changes);
}

// Finds the building by kind, so a change recorded earlier still reaches its cell after rows have
// moved. A change of the other building row, or of a building no longer shown, gives none.
std::optional<GridCell> BuildingModel::cellOf(const CellChange& change) const
{
    const int column = change.valueColumn - FirstValueColumn + Gr3;
    if (change.rowNumber != m_buildingRow || column < Gr3 || column > Gr8)
        return std::nullopt;
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows[row].kind == change.dicVal)
            return GridCell{row, column};
    }
    return std::nullopt;
}

int BuildingModel::section() const
{
    return BuildingsSection;
}

bool BuildingModel::takesTyping(int row, int column) const
{
    // An out-of-range position makes an invalid index, whose flags are empty, so the answer is
    // false.
    return m_db && (flags(index(row, column)) & Qt::ItemIsEditable);
}

double BuildingModel::valueAt(int row, int column) const
{
    // The name and row number columns count as 0; the row itself must exist.
    return column >= Gr3 && column <= Gr8 ? m_rows.at(row).values[column - Gr3] : 0.0;
}

// Formats the value passed in, not the stored one, so a caller can get the text of a value the
// cell does not hold yet.
QString BuildingModel::shownText(int row, int column, double value) const
{
    if (column == Bilding)
        return m_rows.at(row).name;
    if (column == IdRow)
        return m_buildingRow == 2 ? QStringLiteral("02") : QStringLiteral("01");
    const CodeList* codes = codesOfColumn(column);
    return codes ? codeText(*codes, value) : number::fileText(value);
}

QString BuildingModel::rowLabel(int row) const
{
    return QStringLiteral("%1 (%2)").arg(shownText(row, IdRow, 0), shownText(row, Bilding, 0));
}

// An empty string means the value is accepted. The fraction is tested first, so 1999.5 is reported
// as not whole although it lies within the years.
QString BuildingModel::valueRefusal(int column, double value) const
{
    if (!isYearColumn(column))
        return {};
    // Year cells take digits only, so a fraction could never have been typed.
    if (value != std::trunc(value))
        return messages::WholeNumber;
    return isAcceptableYear(value) ? QString() : messages::BadYear;
}

int BuildingModel::rowOfBuilding(const QString& name) const
{
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows[row].name == name)
            return row;
    }
    return -1;
}

void BuildingModel::setMarks(const QList<CellMark>& marks)
{
    // Skips the repaint when there were no marks and there are still none; an empty list after
    // earlier marks goes on, so that the old ones disappear.
    if (marks.isEmpty() && m_marks.isEmpty())
        return;
    m_marks.set(marks);
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1), {MarkRole, Qt::ToolTipRole});
}

} // namespace zorv::entry
