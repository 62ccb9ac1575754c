/*
 * Turns the requisite codes of an organisation into protocol rows of section 0. Both overloads of
 * requisiteFindings end in findingsOf, which runs the codeChecks table over the rows of a query.
 * They differ in how they establish that the organisation has data: one by the grouping in
 * requisiteQuerySql, the other by the data set already read or a sum from the engine. Both SELECT
 * lists must keep the order of Column.
 */
#include "control/RequisiteChecks.h"

#include "control/CodeChecks.h"
#include "control/ControlDataSet.h"
#include "data/Connection.h"
#include "data/FilledRows.h"

#include <QStringList>

namespace zorv::control {

namespace {

// Columns of the requisite query, read by position: the engine may name them with their table.
enum Column { IdColumn, OkpoColumn, InnColumn, KppColumn, OgrnColumn };

struct CodeCheck
{
    Column column;
    // Written to the protocol row and searched by requisiteColumnOfCheck, so it must stay unique
    // within the table.
    int strk;
    bool (*isValid)(const QString&);
    const char* emptyName;
    const char* emptyErr;
    const char* invalidName;
    const char* field; // the T_INSTITUTION column the clerk mends
};

// The order here is the order of the findings, not of the columns: ОКПО comes before ИНН in the
// query but is reported third.
const CodeCheck codeChecks[] = {
    {InnColumn, 1, isValidInn, "Код ИНН", "Не заполнено поле ИНН в реквизитах организации",
     "Некорректное значение ИНН в реквизитах организации", "INN"},
    {KppColumn, 2, isValidKpp, "Код КПП", "Не заполнено поле КПП в реквизитах организации",
     "Некорректное значение КПП в реквизитах организации", "KPP"},
    {OkpoColumn, 3, isValidOkpo, "Код ОКПО", "Не заполнено поле ОКПО в реквизитах организации",
     "Некорректное значение ОКПО в реквизитах организации", "OKPO"},
    {OgrnColumn, 4, isValidOgrn, "Код ОГРН", "Не заполнено поле ОГРН в реквизитах организации",
     "Некорректное значение ОГРН в реквизитах организации", "OGRN"},
};

// The findings of the rows of a query of the requisite query's columns.
std::vector<ProtocolRow> findingsOf(data::Statement& query, int formId)
{
    std::vector<ProtocolRow> findings;
    while (query.next()) {
        const qlonglong id = query.value(IdColumn).toLongLong();
        for (const CodeCheck& check : codeChecks) {
            const QVariant value = query.value(check.column);
            // Only a null takes the empty texts; a text that is present but empty goes to isValid.
            if (value.isNull()) {
                findings.push_back({id,
                                    formId,
                                    0,
                                    check.strk,
                                    QString::fromUtf8(check.emptyName),
                                    QString::fromUtf8(check.emptyErr),
                                    0,
                                    {}});
            } else if (const QString text = value.toString(); !check.isValid(text)) {
                findings.push_back({id, formId, 0, check.strk, QString::fromUtf8(check.invalidName), text, 0, {}});
            }
        }
    }
    return findings;
}

} // namespace

QString requisiteColumnOfCheck(const ProtocolRow& finding)
{
    // Findings of the form's sections use strk for their own row numbers: without this test, row 1
    // of section 6 would be taken for the ИНН check.
    if (finding.sectionId != 0)
        return {};
    for (const CodeCheck& check : codeChecks) {
        if (check.strk == finding.strk)
            return QString::fromLatin1(check.field);
    }
    return {};
}

// The join with T_DATA yields a line for each data row; grouping folds them into one, so that a
// code is reported once. An organisation without rows in T_DATA drops out at the inner join.
QString requisiteQuerySql()
{
    return QStringList{
        QStringLiteral("SELECT T_INSTITUTION.ID, T_INSTITUTION.OKPO, T_INSTITUTION.INN, T_INSTITUTION.KPP, "
                       "T_INSTITUTION.OGRN"),
        QStringLiteral("FROM T_REGION INNER JOIN (T_INSTITUTION INNER JOIN T_DATA ON T_INSTITUTION.ID = T_DATA.ID) "
                       "ON T_REGION.TER = T_INSTITUTION.TER"),
        QStringLiteral("WHERE (((T_INSTITUTION.ID)=:ID) AND ((T_REGION.SortingAZ)<100))"),
        QStringLiteral("GROUP BY T_INSTITUTION.ID, T_INSTITUTION.OKPO, T_INSTITUTION.INN, T_INSTITUTION.KPP, "
                       "T_INSTITUTION.OGRN"),
        QStringLiteral("HAVING ") + data::filledGroupCondition() + QLatin1Char(';'),
    }
        .join(QLatin1Char('\n'));
}

std::vector<ProtocolRow> requisiteFindings(data::Connection& connection, qlonglong organisationId, int formId)
{
    static const QString text = requisiteQuerySql();
    data::Statement query = connection.prepare(text);
    query.bindAll({organisationId});
    return findingsOf(query, formId);
}

std::vector<ProtocolRow> requisiteFindings(data::Connection& connection, qlonglong organisationId, int formId,
                                           const ControlDataSet& data)
{
    // Values 5 and -7 show why a negative one rules out the shortcut: one value is above 0, yet
    // the sum is -2. A differing row count rules it out too, as the set may lack the row that
    // decides.
    const bool hasData = data::storedRowCount(connection, organisationId) == qlonglong(data.records().size()) &&
                                 data.hasNoNegativeValue()
                             ? data.hasPositiveValue()
                             : data::hasPositiveSum(connection, organisationId);
    if (!hasData)
        return {};
    // T_DATA is not joined here, so the lines need no grouping.
    data::Statement query = connection.prepare(QStringLiteral(
        "SELECT T_INSTITUTION.ID, T_INSTITUTION.OKPO, T_INSTITUTION.INN, T_INSTITUTION.KPP, T_INSTITUTION.OGRN "
        "FROM T_REGION INNER JOIN T_INSTITUTION ON T_REGION.TER = T_INSTITUTION.TER "
        "WHERE T_INSTITUTION.ID = ? AND T_REGION.SortingAZ < 100"));
    query.bindAll({organisationId});
    return findingsOf(query, formId);
}

} // namespace zorv::control
