/*
 * Fetches the protocol findings through saved queries, for one organisation or for all, and fills
 * the report template with them. The caller fetches the findings first and passes them to
 * protocolReport(), which itself does not touch the database.
 */
#include "control/ProtocolReport.h"

#include "control/ProtocolDataSet.h"
#include "data/ReportDatabase.h"
#include "reports/TemplateFile.h"

namespace zorv::control {

reports::ReportDataSet organisationFindings(data::Connection& db, qlonglong organisation)
{
    // The parameters go by position: the organisation, then the form number, which is passed as
    // text.
    return ProtocolDataSet::read(db, QStringLiteral("Q_Err_Rep"),
                                 {organisation, QString::number(data::ReportDatabase::FormId)});
}

reports::ReportDataSet everyOrganisationsFindings(data::Connection& db)
{
    return ProtocolDataSet::read(db, QStringLiteral("Q_Err_Rep_All_OU"),
                                 {QString::number(data::ReportDatabase::FormId)});
}

std::unique_ptr<reports::Report> protocolReport(const QString& programDir, const reports::ReportDataSet& findings,
                                                const QDateTime& printedAt)
{
    auto report = std::make_unique<reports::Report>();
    report->loadFromFile(reports::templateFile(programDir, ProtocolTemplateFile));
    report->setDataSet(findings);
    // "H" prints the hour without a leading zero, as in "9:05".
    report->setVariable(QStringLiteral("Date"), printedAt.toString(QStringLiteral("dd.MM.yyyy H:mm")));
    report->setVariable(QStringLiteral("ErrorCount"), QString::number(findings.rows.size()));
    return report;
}

} // namespace zorv::control
