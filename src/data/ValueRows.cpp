/*
 * Builds the SQL for rows of T_DATA and moves values between those rows and ValueRow. Every text
 * draws on the same key and value column lists, which keeps the selected columns in step with the
 * rowColumn indexes and the placeholders in step with the bindings. The two reading functions
 * return a statement already bound but not yet stepped: the caller calls next() and hands each
 * current row to valueRowOf. Whole rows and new buildings are checked against the rules before
 * anything is written.
 */
#include "data/ValueRows.h"

#include "platform/Error.h"

#include <QStringList>

#include <iterator>
#include <utility>

namespace zorv::data {

namespace {

// The order is a contract: bindings throughout go organisation, form, section, row, kind, and
// rowColumn counts on the last three following each other. As all five are integers, a swap would
// raise no error but address other rows.
constexpr QLatin1StringView KeyColumns[] = {QLatin1StringView("ID"), QLatin1StringView("ID_FORM"),
                                            QLatin1StringView("ID_SECTION"), QLatin1StringView("ID_ROW"),
                                            QLatin1StringView("Dic_Val")};
constexpr int PlaceStart = 2;

// The pattern is copied for each column because replace works in place. A pattern without %1 is
// simply repeated, so "?" over the whole key gives "?, ?, ?, ?, ?".
QString keyColumns(int first, QStringView pattern, QStringView separator)
{
    QStringList items;
    for (int i = first; i < static_cast<int>(std::size(KeyColumns)); ++i)
        items << pattern.toString().replace(QLatin1String("%1"), KeyColumns[i]);
    return items.join(separator);
}

// "ID = ? AND ID_FORM = ? AND … AND Dic_Val = ?": one row named by its key.
QString keyCondition()
{
    return valueRowKey(u"%1 = ?", u" AND ");
}

// The columns rowColumn numbers, ahead of the conditions of each reading statement.
QString readColumns()
{
    // ID_FORM is left out since the conditions fix it; thus ID is column 0, the place is 1 to 3
    // and GR3 is 4.
    return QStringLiteral("SELECT ID, ") + valueRowPlace() + QStringLiteral(", ") + valueColumnList() +
           QStringLiteral(" FROM T_DATA WHERE ");
}

} // namespace

QString valueRowKey(QStringView pattern, QStringView separator)
{
    return keyColumns(0, pattern, separator);
}

QString valueRowPlace(QStringView pattern, QStringView separator)
{
    return keyColumns(PlaceStart, pattern, separator);
}

std::optional<QString> rowRefusal(const ValueRow& row, const BuildingKinds& kinds)
{
    // The kind is judged first, then the values from left to right, and the first refusal ends the
    // check: -1 in values[2] is reported under GR5.
    if (std::optional<QString> refused = kindRefusal(row.section, row.kind, kinds))
        return refused;
    for (int i = 0; i < ValueColumnCount; ++i) {
        if (const std::optional<QString> refused = valueRefusal(row.values[static_cast<std::size_t>(i)]))
            return valueColumnName(FirstValueColumn + i) + QStringLiteral(": ") + *refused;
    }
    return std::nullopt;
}

Statement readOrganisationRows(Connection& db, qlonglong organisation, int formId, std::optional<int> section)
{
    // The condition fixes ID and ID_FORM, so ordering by the whole key in effect sorts by section,
    // row and kind.
    static const QString everySection =
        readColumns() + QStringLiteral("ID = ? AND ID_FORM = ? ORDER BY ") + valueRowKey();
    static const QString oneSection =
        readColumns() + QStringLiteral("ID = ? AND ID_FORM = ? AND ID_SECTION = ? ORDER BY ") + valueRowKey();
    Statement rows = db.prepare(section ? oneSection : everySection);
    rows.bind(1, organisation).bind(2, formId);
    if (section)
        rows.bind(3, *section);
    return rows;
}

Statement readFamilyRows(Connection& db, qlonglong headId, int formId, std::optional<int> section)
{
    // The first half admits the head only when it is its own parent; the second takes its branches
    // and leaves out self-parented rows. Head 10 with branches 11 and 12 gives the rows of all
    // three, while asking for branch 11 gives none unless some organisation has 11 as its parent.
    static const QString everySection =
        readColumns() + QStringLiteral("ID_FORM = ? AND ID IN (SELECT ID FROM T_INSTITUTION "
                                       "WHERE (ID = ? AND PARENT_ID = ID) OR (PARENT_ID = ? AND ID <> PARENT_ID))");
    static const QString oneSection = everySection + QStringLiteral(" AND ID_SECTION = ?");
    Statement rows = db.prepare(section ? oneSection : everySection);
    // Each "?" is a parameter of its own, so the head's ID is bound twice and the section comes
    // fourth.
    rows.bind(1, formId).bind(2, headId).bind(3, headId);
    if (section)
        rows.bind(4, *section);
    return rows;
}

// Needs a statement on which next() has just returned true, with its columns laid out as
// readColumns does. A NULL value column reads as 0, so the two cannot be told apart afterwards.
ValueRow valueRowOf(const Statement& rows)
{
    ValueRow row;
    row.section = static_cast<int>(rows.value(rowColumn::Section).toLongLong());
    row.row = static_cast<int>(rows.value(rowColumn::Row).toLongLong());
    row.kind = rows.value(rowColumn::Kind).toLongLong();
    for (int i = 0; i < ValueColumnCount; ++i)
        row.values[static_cast<std::size_t>(i)] = rows.number(rowColumn::FirstValue + i).value_or(0);
    return row;
}

int updateValue(Connection& db, qlonglong organisation, int formId, const ValueRow& place, int valueColumn,
                double value)
{
    // A column name cannot be a bound parameter, so there is one text per value column, built on
    // the first call; GR5 is at index 2.
    static const std::array<QString, ValueColumnCount> texts = [] {
        std::array<QString, ValueColumnCount> built;
        for (int i = 0; i < ValueColumnCount; ++i)
            built[static_cast<std::size_t>(i)] =
                QStringLiteral("UPDATE T_DATA SET %1 = ? WHERE ").arg(valueColumnName(FirstValueColumn + i)) +
                keyCondition();
        return built;
    }();
    // Must come before the array is indexed, since a column out of range would read outside it.
    if (valueColumn < FirstValueColumn || valueColumn > LastValueColumn)
        throw platform::Error(QStringLiteral("В строке формы нет графы %1").arg(valueColumn));
    // The new value is bound first because SET precedes WHERE in the text. The value is written as
    // passed and place.values is ignored; applying valueRefusal is left to the caller.
    return db.exec(texts[static_cast<std::size_t>(valueColumn - FirstValueColumn)],
                   {value, organisation, formId, place.section, place.row, place.kind});
}

ValueRowWriter::ValueRowWriter(Connection& db, qlonglong organisation, int formId, Mode mode, BuildingKinds kinds)
    : m_statement([&] {
        // These texts are shared by all writers, so they must not depend on a constructor
        // argument; the mode only picks between them. Replacing deletes the stored row and inserts
        // a new one, so a column not listed here would fall back to its default.
        static const QString columns = QStringLiteral(" INTO T_DATA (") + valueRowKey() + QStringLiteral(", ") +
                                       valueColumnList() + QStringLiteral(") VALUES (") + valueRowKey(u"?") +
                                       QStringLiteral(", ") + valueColumnList(u"?") + QLatin1Char(')');
        static const QString insert = QStringLiteral("INSERT") + columns;
        static const QString replace = QStringLiteral("INSERT OR REPLACE") + columns;
        return db.prepare(mode == Mode::Insert ? insert : replace);
    }())
    , m_organisation(organisation)
    , m_formId(formId)
    , m_kinds(std::move(kinds))
{
}

void ValueRowWriter::write(const ValueRow& row)
{
    // Refused before the statement is touched. Rows written earlier stay written, so a caller who
    // wants all or nothing needs a Transaction around the whole run.
    if (const std::optional<QString> refused = rowRefusal(row, m_kinds))
        throw platform::Error(rowPlace(row.section, row.row) + QStringLiteral(": ") + *refused);
    // SQLite refuses to bind to a statement that has been stepped and not reset; doing it at the
    // start also covers a previous run that failed.
    m_statement.reset();
    m_statement.bind(1, m_organisation).bind(2, m_formId).bind(3, row.section).bind(4, row.row).bind(5, row.kind);
    // The key takes parameters 1 to 5, so GR3 is bound at 6 and GR13 at 16.
    for (int i = 0; i < ValueColumnCount; ++i)
        m_statement.bind(6 + i, row.values[static_cast<std::size_t>(i)]);
    m_statement.exec();
}

std::optional<QString> addBuilding(Connection& db, qlonglong organisation, int formId, int row, qlonglong kind,
                                   const BuildingKinds& kinds)
{
    if (std::optional<QString> refused = kindRefusal(BuildingsSection, kind, kinds))
        return refused;
    // The value columns are not named, so the table's defaults fill them. A plain INSERT keeps a
    // building already stored under this key from being overwritten by an empty one.
    static const QString text = QStringLiteral("INSERT INTO T_DATA (") + valueRowKey() + QStringLiteral(") VALUES (") +
                                valueRowKey(u"?") + QLatin1Char(')');
    db.exec(text, {organisation, formId, BuildingsSection, row, kind});
    return std::nullopt;
}

// The kind is not checked against the dictionary, so a row whose kind is no longer listed can
// still be removed. Deleting an absent row changes nothing and is not an error.
void deleteBuilding(Connection& db, qlonglong organisation, int formId, int row, qlonglong kind)
{
    static const QString text = QStringLiteral("DELETE FROM T_DATA WHERE ") + keyCondition();
    db.exec(text, {organisation, formId, BuildingsSection, row, kind});
}

} // namespace zorv::data
