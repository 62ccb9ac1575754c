/*
 * Reads the layout of a form from its template tables and keeps nothing between calls.
 * readSectionTemplates builds the sections with their main grids first, then attaches the appendix
 * grids and divides the row numbers between the two, using readGrid for both kinds. The other
 * readers fetch cell lists, number pictures and row names for a single section. descriptiveText
 * and applyFieldPictures then combine those results with a grid without touching the database.
 */
#include "entry/SectionTemplate.h"

#include "data/Connection.h"
#include "data/ValueColumns.h"
#include "platform/Error.h"

#include <algorithm>

namespace zorv::entry {

namespace {

// Table names cannot be bound as SQL parameters, so the queries insert one of these two constants
// and bind only the numbers.
const QString TableOfColumns = QStringLiteral("T_FORM_COL");
const QString TableOfAppendixColumns = QStringLiteral("T_FORM_COL_Appendix");

GridTemplate readGrid(data::Connection& db, int formId, int section, bool appendix)
{
    GridTemplate grid;
    data::Statement columns = db.prepare(QStringLiteral("SELECT * FROM %1 WHERE ID_FORM = ? AND ID_SECTION = ? "
                                                        "ORDER BY ID_SECTION, ID_COLUMN_NUM")
                                             .arg(appendix ? TableOfAppendixColumns : TableOfColumns));
    columns.bindAll({formId, section});
    while (columns.next()) {
        ColumnTemplate column;
        column.number = columns.value(QStringLiteral("ID_COLUMN_NUM")).toInt();
        column.type = columns.value(QStringLiteral("ID_Type_Col")).toInt();
        column.titleLevels = columns.value(QStringLiteral("NAME")).toString().split(QLatin1Char('|'));
        column.width = columns.value(QStringLiteral("Width")).toInt();
        column.field = columns.value(QStringLiteral("Field")).toString();
        column.alignment = columns.value(QStringLiteral("Alignment")).toString();
        column.displayPicture = columns.value(QStringLiteral("FieldDisplayFormat")).toString();
        column.editPicture = columns.value(QStringLiteral("FieldEditFormat")).toString();
        // A column sits at position ID_COLUMN_NUM - 1: a gap leaves a position that does not exist.
        if (column.number != grid.columns.size() + 1) {
            // The expected number is the count of columns read so far plus 1. With 1, 2, 4 the
            // grid holds two columns when 4 arrives, so the error names column 3. A repeated
            // number fails too: 1, 2, 2 also stops with 3 missing.
            throw platform::Error(QStringLiteral("Шаблон раздела %1: нет графы %2 среди граф таблицы %3")
                                      .arg(section)
                                      .arg(grid.columns.size() + 1)
                                      .arg(appendix ? TableOfAppendixColumns : TableOfColumns));
        }
        // Each descriptive column overwrites the count, so the last one decides. Types 1, 2, 1
        // give 3, which freezes the value column between them too.
        if (column.isDescriptive())
            grid.frozenColumns = column.number;
        grid.columns.append(column);
    }

    data::Statement rows = db.prepare(QStringLiteral("SELECT ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW FROM T_FORM_ROW "
                                                     "WHERE ID_FORM = ? AND ID_SECTION = ? AND SECTION_TYPE = ? "
                                                     "ORDER BY ID_ROW_NUM"));
    rows.bindAll({formId, section, appendix ? 2 : 1});
    while (rows.next()) {
        // The three lists grow together, one entry per row, because textOf uses a key's position
        // to find its text.
        grid.rowNumbers.keys.append(rows.value(0).toInt());
        grid.rowNumbers.texts.append(rows.value(1).toString());
        grid.rowNumbers.names.append(rows.value(2).toString());
    }
    return grid;
}

} // namespace

int ColumnTemplate::valueColumn() const
{
    return data::valueColumnNumber(field).value_or(0);
}

Qt::Alignment ColumnTemplate::cellAlignment() const
{
    if (alignment == QLatin1String("1"))
        return Qt::AlignLeft | Qt::AlignVCenter;
    if (alignment == QLatin1String("2"))
        return Qt::AlignHCenter | Qt::AlignVCenter;
    if (alignment == QLatin1String("3"))
        return Qt::AlignRight | Qt::AlignVCenter;
    return (valueColumn() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

QString RowNumberList::textOf(int rowNumber) const
{
    const qsizetype position = keys.indexOf(rowNumber);
    return position < 0 ? QString() : texts.value(position);
}

QList<SectionTemplate> readSectionTemplates(data::Connection& db, int formId)
{
    QList<SectionTemplate> sections;
    data::Statement query =
        db.prepare(QStringLiteral("SELECT * FROM T_SECTION WHERE ID_FORM = ? AND ID_TYPE = 2 ORDER BY ID_SECTION"));
    query.bind(1, formId);
    while (query.next()) {
        SectionTemplate section;
        section.section = query.value(QStringLiteral("ID_SECTION")).toInt();
        section.shortName = query.value(QStringLiteral("NAME_SHORT")).toString();
        section.caption = query.value(QStringLiteral("CAPTION")).toString();
        section.unit = query.value(QStringLiteral("OKEI")).toString();
        section.main = readGrid(db, formId, section.section, false);
        sections.append(section);
    }

    data::Statement appendices = db.prepare(
        QStringLiteral("SELECT * FROM T_SECTION_Appendix WHERE ID_FORM = ? AND ID_TYPE = 2 ORDER BY ID_SECTION"));
    appendices.bind(1, formId);
    while (appendices.next()) {
        const int number = appendices.value(QStringLiteral("ID_SECTION")).toInt();
        for (SectionTemplate& section : sections) {
            // An appendix whose section is not among those read above matches nothing here and is
            // left out.
            if (section.section != number)
                continue;
            GridTemplate grid = readGrid(db, formId, number, true);
            grid.caption = appendices.value(QStringLiteral("CAPTION")).toString();
            grid.unit = appendices.value(QStringLiteral("OKEI")).toString();
            // The lower grid begins with the first row of SECTION_TYPE 2; the upper grid ends before it.
            if (!grid.rowNumbers.keys.isEmpty()) {
                // If the lowest appendix row is 21, the main grid takes everything up to 20 and
                // the appendix everything from 21, so no row number falls in both or neither. This
                // needs the appendix rows to be numbered above all main rows. Without appendix
                // rows, both ranges stay unlimited.
                const int firstLower = *std::ranges::min_element(grid.rowNumbers.keys);
                section.main.rows = {INT_MIN, firstLower - 1};
                grid.rows = {firstLower, INT_MAX};
            }
            section.appendix = grid;
        }
    }
    return sections;
}

QString sectionShortName(data::Connection& db, int formId, int section)
{
    return db
        .scalar(QStringLiteral("SELECT NAME_SHORT FROM T_SECTION WHERE ID_FORM = ? AND ID_SECTION = ?"),
                {formId, section})
        .toString();
}

CellLists readCellLists(data::Connection& db, int formId, int section)
{
    CellLists lists;
    data::Statement cells = db.prepare(QStringLiteral("SELECT ID_Row, ID_Col, ID_TYPE_CELL FROM T_Cell_ReadOnly "
                                                      "WHERE ID_Form = ? AND ID_Section = ? ORDER BY rowid"));
    cells.bindAll({formId, section});
    while (cells.next()) {
        const std::pair<int, int> cell{cells.value(0).toInt(), cells.value(1).toInt()};
        const int type = cells.value(2).toInt();
        // Cells of any other type go into neither list and so behave as ordinary cells.
        if (type == 2)
            lists.crossedOut.append(cell);
        else if (type == 1)
            lists.protectedCells.append(cell);
    }
    return lists;
}

// Keys are put in upper case because applyFieldPictures looks them up that way; both sides must
// change together. If a field occurs twice, the row read last wins.
QHash<QString, FieldPictures> readFieldPictures(data::Connection& db, int formId, int section, bool appendix)
{
    QHash<QString, FieldPictures> pictures;
    data::Statement columns = db.prepare(QStringLiteral("SELECT Field, FieldDisplayFormat, FieldEditFormat FROM %1 "
                                                        "WHERE ID_FORM = ? AND ID_SECTION = ? AND ID_Type_Col = 2")
                                             .arg(appendix ? TableOfAppendixColumns : TableOfColumns));
    columns.bindAll({formId, section});
    while (columns.next())
        pictures.insert(columns.value(0).toString().toUpper(),
                        {columns.value(1).toString(), columns.value(2).toString()});
    return pictures;
}

// Unlike readGrid, this does not filter by SECTION_TYPE, so one lookup covers the rows of both
// grids. The names come from NAME_TAB_ROW, not from the NAME_ROW kept in RowNumberList.
RowLookup readRowLookup(data::Connection& db, int formId, int section)
{
    RowLookup lookup;
    data::Statement rows = db.prepare(QStringLiteral("SELECT ID_ROW_NUM, ID_ROW_NUM_Display, NAME_TAB_ROW "
                                                     "FROM T_FORM_ROW WHERE ID_FORM = ? AND ID_SECTION = ?"));
    rows.bindAll({formId, section});
    while (rows.next()) {
        const int number = rows.value(0).toInt();
        lookup.displays.insert(number, rows.value(1).toString());
        lookup.names.insert(number, rows.value(2).toString());
    }
    return lookup;
}

// Whole field names are compared without regard to case, so ID_ROW does not catch ID_ROW_NAME. The
// key text comes from the grid's own row list, the other two from the section-wide lookup. An
// unknown field or row gives an empty text.
QString descriptiveText(const GridTemplate& grid, const ColumnTemplate& column, const RowLookup& lookup, int rowNumber)
{
    if (column.field.compare(QLatin1String("ID_ROW_NAME"), Qt::CaseInsensitive) == 0)
        return lookup.names.value(rowNumber);
    if (column.field.compare(QLatin1String("ID_ROW_NUM_Display"), Qt::CaseInsensitive) == 0)
        return lookup.displays.value(rowNumber);
    if (column.field.compare(QLatin1String("ID_ROW"), Qt::CaseInsensitive) == 0)
        return grid.rowNumbers.textOf(rowNumber);
    return {};
}

void applyFieldPictures(QList<ColumnTemplate>& columns, const QHash<QString, FieldPictures>& pictures)
{
    for (ColumnTemplate& column : columns) {
        const auto found = pictures.constFind(column.field.toUpper());
        // A column whose field has no entry keeps the pictures it got from readGrid. An entry with
        // empty pictures does replace them.
        if (found != pictures.cend()) {
            column.displayPicture = found->display;
            column.editPicture = found->edit;
        }
    }
}

} // namespace zorv::entry
