/*
 * Builds the SQL that decides whether T_DATA rows count as filled, and runs the queries that list
 * or count organisations, sections and values by it. Both condition builders wrap the same sum of
 * value columns, so the row test and the group test add up the same things, and isFilledRow
 * repeats the row test on values already read. Query texts that have to be put together are kept
 * in statics, built on the first call; the IDs are bound in the order of the question marks.
 */
#include "data/FilledRows.h"

#include "data/ReportDatabase.h"
#include "data/ValueColumns.h"

namespace zorv::data {

namespace {

QString valueSum(const QString& alias)
{
    return valueColumnList(alias.isEmpty() ? QStringLiteral("%1") : alias + QStringLiteral(".%1"), u" + ");
}

} // namespace

QString filledRowCondition(const QString& alias)
{
    // A NULL in one column makes the sum NULL, and NULL > 0 is not true, so WHERE drops the row
    // even when its other values are positive.
    return QLatin1Char('(') + valueSum(alias) + QStringLiteral(") > 0");
}

bool isFilledRow(std::span<const std::optional<double>, ValueColumnCount> values)
{
    double sum = 0;
    for (const std::optional<double>& value : values) {
        // One missing value decides: 5, nothing, 3 is not filled, although the rest add up to 8.
        if (!value)
            return false;
        sum += *value;
    }
    return sum > 0; // a sum that is no number (infinities cancelling) the engine gives as NULL: not filled
}

QString filledGroupCondition(const QString& alias)
{
    // Sum passes over rows whose inner sum is NULL: rows adding up to 5 and NULL give 5, and the
    // group passes.
    return QStringLiteral("Sum(") + valueSum(alias) + QStringLiteral(") > 0");
}

QList<qlonglong> organisationsWithData(data::Connection& db)
{
    // Each organisation's rows are read through the key up to its first filled one, not every row of the table.
    static const QString text = QStringLiteral("SELECT I.ID FROM T_INSTITUTION AS I WHERE EXISTS (SELECT 1 FROM T_DATA "
                                               "AS D WHERE D.ID = I.ID AND D.ID_FORM = ? AND ") +
                                filledRowCondition(QStringLiteral("D")) + QStringLiteral(") ORDER BY I.ID");
    data::Statement list = db.prepare(text);
    list.bind(1, ReportDatabase::FormId);
    QList<qlonglong> ids;
    while (list.next())
        ids << list.value(0).toLongLong();
    return ids;
}

QList<int> filledSections(Connection& db, qlonglong organisation, int formId)
{
    static const QString text =
        QStringLiteral("SELECT DISTINCT ID_SECTION FROM T_DATA WHERE ID = ? AND ID_FORM = ? AND ") +
        filledRowCondition() + QStringLiteral(" ORDER BY ID_SECTION");
    Statement sections = db.prepare(text);
    sections.bindAll({organisation, formId});
    QList<int> found;
    while (sections.next())
        found << sections.value(0).toInt();
    return found;
}

qlonglong nonZeroValueCount(Connection& db, qlonglong organisation, int formId)
{
    // A NULL value fails the CASE test and adds 0. Without rows sum itself gives NULL, which
    // coalesce turns into 0.
    static const QString text = QStringLiteral("SELECT coalesce(sum(") +
                                valueColumnList(u"(CASE WHEN %1 <> 0 THEN 1 ELSE 0 END)", u" + ") +
                                QStringLiteral("), 0) FROM T_DATA WHERE ID = ? AND ID_FORM = ?");
    return db.scalar(text, {organisation, formId}).toLongLong();
}

bool hasFilledRow(Connection& db, qlonglong organisation)
{
    static const QString text = QStringLiteral("SELECT count(*) FROM T_DATA WHERE ID = ? AND ") + filledRowCondition();
    return db.scalar(text, {organisation}).toLongLong() > 0;
}

qlonglong storedRowCount(Connection& db, qlonglong organisation)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM T_DATA WHERE ID = ?"), {organisation}).toLongLong();
}

bool hasPositiveSum(Connection& db, qlonglong organisation)
{
    static const QString text =
        QStringLiteral("SELECT ") + filledGroupCondition() + QStringLiteral(" FROM T_DATA WHERE ID = ?");
    // The aggregate returns one row even for an organisation without rows; its NULL reads as 0, so
    // the answer is false. Row sums of 5 and -7 also give false here, while hasFilledRow gives
    // true.
    return db.scalar(text, {organisation}).toInt() == 1;
}

} // namespace zorv::data
