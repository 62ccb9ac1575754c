#pragma once

#include "reports/Report.h"
#include "reports/ReportDataSet.h"

#include <QDateTime>
#include <QString>

#include <memory>

namespace zorv::data {
class Connection;
}

namespace zorv::control {

// The template of the control protocol in the program folder.
inline const QString ProtocolTemplateFile = QStringLiteral("RezultProverka.fr3");
// What the clerk is told in place of a protocol without findings.
inline const QString NoFindingsText = QStringLiteral("Ошибки в протоколе контроля отсутствуют.");

// The findings of the last control of one organisation (saved query Q_Err_Rep), as the data set "T_Control".
reports::ReportDataSet organisationFindings(data::Connection& db, qlonglong organisation);
// The findings of every organisation (saved query Q_Err_Rep_All_OU).
reports::ReportDataSet everyOrganisationsFindings(data::Connection& db);

// The protocol's template filled with the findings, their count and the date printed at, not laid out: the
// panel's preview lays it out a page at a time, a PDF written whole is prepared first. A missing template
// throws platform::Error.
std::unique_ptr<reports::Report> protocolReport(const QString& programDir, const reports::ReportDataSet& findings,
                                                const QDateTime& printedAt = QDateTime::currentDateTime());

} // namespace zorv::control
