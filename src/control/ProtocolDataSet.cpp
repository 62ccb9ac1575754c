/*
 * Turns the result of a saved protocol query into a report data set, and that data set into plain
 * lines of text. read() copies the query's columns and appends two computed ones, inserting
 * zero-width spaces after plus signs. findingLines() looks columns up by name in such a set and
 * takes those spaces out again, so the two must agree on the character.
 */
#include "control/ProtocolDataSet.h"

#include "data/Connection.h"

namespace zorv::control::ProtocolDataSet {

namespace {

// Form sections are labelled "1.1" to "3.5"; the requisites carry a word instead.
bool isFormSection(const QString& section)
{
    // The emptiness test comes first because front() needs a string with at least one character.
    return !section.isEmpty() && section.front().isDigit();
}

QVariant breakableSum(const QVariant& text)
{
    // Returned as it is, since toString() would turn a null into an empty text.
    if (text.isNull())
        return text;
    return text.toString().replace(QLatin1Char('+'), QStringLiteral("+\u200B"));
}

} // namespace

reports::ReportDataSet read(data::Connection& connection, const QString& savedQuery, const QVariantList& parameters)
{
    data::Statement query = connection.openSavedQuery(savedQuery, parameters);
    reports::ReportDataSet set;
    set.name = Name;
    set.columns = query.columnNames();
    // These names must be added in the same order in which the loop below appends the two extra
    // values to each row.
    set.columns << QStringLiteral("Row") << QStringLiteral("SectionTitle");
    const int section = query.columnIndex(QStringLiteral("Section"));
    const int sectionName = query.columnIndex(QStringLiteral("Section_name"));
    const int strk = query.columnIndex(QStringLiteral("strk"));
    const int name = query.columnIndex(QStringLiteral("err_name"));
    const int value = query.columnIndex(QStringLiteral("err_value"));

    while (query.next()) {
        QVariantList row;
        for (int column = 0; column < query.columnCount(); ++column)
            row.append(column == name || column == value ? breakableSum(query.value(column)) : query.value(column));
        const QString sectionLabel = query.value(section).toString();
        const QString title = query.value(sectionName).toString();
        const bool formSection = isFormSection(sectionLabel);
        const int rowNumber = query.value(strk).toInt();
        // Row 5 of a form section gives "05" and row 12 gives "12". A strk of 0, or one that is
        // null and so reads as 0, gives an empty text.
        row.append(formSection && rowNumber > 0 ? QStringLiteral("%1").arg(rowNumber, 2, 10, QLatin1Char('0'))
                                                : QString());
        row.append(formSection ? QStringLiteral("Раздел %1. %2").arg(sectionLabel, title) : title);
        set.rows.append(row);
    }
    return set;
}

QList<FindingLine> findingLines(const reports::ReportDataSet& set)
{
    const int institution = set.columnIndex(QStringLiteral("INSTITUTION"));
    const int section = set.columnIndex(QStringLiteral("SectionTitle"));
    const int row = set.columnIndex(QStringLiteral("Row"));
    const int name = set.columnIndex(QStringLiteral("err_name"));
    const int value = set.columnIndex(QStringLiteral("err_value"));
    const auto text = [](const QVariantList& values, int column) {
        // A column the set does not have yields an empty text instead of an error, and so does a
        // row too short to reach the column.
        return column < 0 ? QString() : values.value(column).toString().remove(QChar(0x200B));
    };
    QList<FindingLine> lines;
    for (const QVariantList& values : set.rows)
        lines.append({text(values, institution), text(values, section), text(values, row), text(values, name),
                      text(values, value)});
    return lines;
}

} // namespace zorv::control::ProtocolDataSet
