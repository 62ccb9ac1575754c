#pragma once

#include "reports/ReportDataSet.h"

#include <QVariantList>

namespace zorv::data {
class Connection;
}

namespace zorv::control {

// The rows of a protocol query (Q_Err_Rep, Q_Err_Rep_All_OU) as the report data set "T_Control": the query's
// own columns (PARENT_ID, ID, Form_ID, INSTITUTION, Section, Section_name, strk, err_name, err_value) and two
// made for reading:
// - "Row": the row number in two digits as the form prints it ("05"), empty for a finding that spans rows
//   and for the requisites, whose strk is the number of the check, not a row;
// - "SectionTitle": "Раздел 1.1. Наличие основных фондов", or the section name alone for the requisites.
// In err_name and err_value an invisible break opportunity follows every "+", so that a long sum such as
// "8400,0 = 2100,0+1800,0+…" wraps between its terms, never inside a number; the text export drops it.
namespace ProtocolDataSet {

inline const QString Name = QStringLiteral("T_Control");

reports::ReportDataSet read(data::Connection& connection, const QString& savedQuery, const QVariantList& parameters);

// A finding as the protocol prints it, for reading line by line: its organisation, section title, row ("05" or
// empty), message and values, without the invisible break opportunities.
struct FindingLine
{
    QString institution;
    QString section;
    QString row;
    QString message;
    QString values;
};
QList<FindingLine> findingLines(const reports::ReportDataSet& set);

} // namespace ProtocolDataSet

} // namespace zorv::control
