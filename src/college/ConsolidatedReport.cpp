/*
 * Joins the steps from a head organisation to a prepared report: the pages give sheets, the sheets
 * become an HTML template with variables, and the report engine loads both.
 */
#include "college/ConsolidatedReport.h"

#include "college/ConsolidatedSheets.h"
#include "data/Organisations.h"
#include "data/ReportDatabase.h"

namespace zorv::college {

QString headNameOf(data::Connection& db, qlonglong headId)
{
    const QList<data::NamedOrganisation> organisations = data::headAndBranches(db, headId);
    // Relies on headAndBranches listing the head organisation first.
    return organisations.isEmpty() ? QString() : organisations.first().name;
}

std::unique_ptr<reports::Report> consolidatedReport(const QString& headName, const std::vector<ConsolidatedPage>& pages)
{
    QList<Sheet> sheets;
    for (const ConsolidatedPage& page : pages)
        sheets.append(page.sheet());
    const SheetsReport sheetsReport = consolidatedSheets(headName, sheets);
    auto report = std::make_unique<reports::Report>();
    report->loadFromHtml(sheetsReport.html);
    // The template holds only placeholders such as [t1], so their texts must be set before
    // prepare() runs.
    for (auto it = sheetsReport.variables.cbegin(); it != sheetsReport.variables.cend(); ++it)
        report->setVariable(it.key(), it.value());
    report->prepare();
    return report;
}

std::unique_ptr<reports::Report> consolidatedReport(data::Connection& db, qlonglong headId)
{
    // The pages are temporary and die with this statement; the report works on copied texts.
    return consolidatedReport(headNameOf(db, headId), readConsolidatedPages(db, headId, data::ReportDatabase::FormId));
}

} // namespace zorv::college
