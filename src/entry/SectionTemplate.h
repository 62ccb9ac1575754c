#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <climits>
#include <optional>
#include <utility>

namespace zorv::data {
class Connection;
}

namespace zorv::entry {

// One grid column of a section (T_FORM_COL or T_FORM_COL_Appendix).
struct ColumnTemplate
{
    int number = 0; // ID_COLUMN_NUM, 1 upwards
    int type = 0;   // ID_Type_Col
    QStringList titleLevels;
    int width = 0;
    QString field;
    QString alignment; // "1" left, "2" centred, "3" right; anything else: the default
    QString displayPicture;
    QString editPicture;

    bool isDescriptive() const { return type == 1; }
    // n of a value column's field GRn; 0 for any other field.
    int valueColumn() const;
    // How the column's cells align their text: as the template says, else numbers right and texts left.
    Qt::Alignment cellAlignment() const;
};

// The rows of a section a grid shows (ID_ROW).
struct RowRange
{
    int first = INT_MIN;
    int last = INT_MAX;

    bool contains(int rowNumber) const { return rowNumber >= first && rowNumber <= last; }
};

// The row-number column's key list (ID_ROW_NUM) and pick list (ID_ROW_NUM_Display).
struct RowNumberList
{
    QList<int> keys;
    QStringList texts;
    QStringList names; // NAME_ROW, as the row-name column shows them

    // The shown text of a row number: the pick-list text at the key's position, empty when absent.
    QString textOf(int rowNumber) const;
};

struct GridTemplate
{
    QString caption;
    QString unit;
    QList<ColumnTemplate> columns; // in ID_COLUMN_NUM order, numbered without gaps
    RowNumberList rowNumbers;
    int frozenColumns = 0; // the columns up to the last descriptive one stay in view
    // A section shown in two grids divides its rows between them as its template's SECTION_TYPE does.
    RowRange rows;
};

// A section that gets a generated page; `appendix` for the sections shown in two grids.
struct SectionTemplate
{
    int section = 0;
    QString shortName;
    QString caption;
    QString unit;
    GridTemplate main;
    std::optional<GridTemplate> appendix;
};

// The sections of the form marked with ID_TYPE 2, with their appendix parts, in section order. A section
// whose column numbers have a gap cannot be laid out: Error.
QList<SectionTemplate> readSectionTemplates(data::Connection& db, int formId);

// NAME_SHORT of a section, empty when the template lacks it.
QString sectionShortName(data::Connection& db, int formId, int section);

// Crossed-out (ID_TYPE_CELL 2) and protected (ID_TYPE_CELL 1) cells of a section as (row, column) pairs.
struct CellLists
{
    QList<std::pair<int, int>> crossedOut;
    QList<std::pair<int, int>> protectedCells;

    bool isCrossedOut(int row, int column) const { return crossedOut.contains({row, column}); }
    bool isProtected(int row, int column) const { return protectedCells.contains({row, column}); }
};
CellLists readCellLists(data::Connection& db, int formId, int section);

// The number pictures of a section's value columns by field name (upper case).
struct FieldPictures
{
    QString display;
    QString edit;
};
QHash<QString, FieldPictures> readFieldPictures(data::Connection& db, int formId, int section, bool appendix);

// Row names (NAME_TAB_ROW) and shown numbers (ID_ROW_NUM_Display) of a section by ID_ROW_NUM.
struct RowLookup
{
    QHash<int, QString> names;
    QHash<int, QString> displays;
};
RowLookup readRowLookup(data::Connection& db, int formId, int section);

// The text a descriptive cell shows for a row: its name, shown number or row-number key text.
QString descriptiveText(const GridTemplate& grid, const ColumnTemplate& column, const RowLookup& lookup, int rowNumber);
// Gives the value columns the number pictures of their fields.
void applyFieldPictures(QList<ColumnTemplate>& columns, const QHash<QString, FieldPictures>& pictures);

} // namespace zorv::entry
