#pragma once

#include "college/ConsolidatedPages.h"
#include "reports/Report.h"

#include <memory>
#include <vector>

namespace zorv::college {

// The name of head organisation headId, which titles its summed pages; empty when there is none.
QString headNameOf(data::Connection& db, qlonglong headId);

// The summed pages as a prepared report of the report engine, titled with the head organisation's name and
// "сводные данные". The report keeps no reference to the pages.
std::unique_ptr<reports::Report> consolidatedReport(const QString& headName,
                                                    const std::vector<ConsolidatedPage>& pages);
// Every section summed over head organisation headId and its branches, as the overview prints them.
std::unique_ptr<reports::Report> consolidatedReport(data::Connection& db, qlonglong headId);

} // namespace zorv::college
