#pragma once

// Control protocols of any length for the report engine's tests and benchmarks (the target links reports).

#include "TestConfig.h"
#include "reports/Report.h"

#include <QDir>

#include <functional>
#include <memory>

namespace zorv::test {

// The data set "T_Control" with the columns the protocol's template reads (ID, INSTITUTION, Section,
// SectionTitle, Row, err_name, err_value): one row per finding, as `finding(i)` gives it.
inline reports::ReportDataSet protocolFindings(int findings, const std::function<QVariantList(int)>& finding)
{
    reports::ReportDataSet set{QStringLiteral("T_Control"),
                               {QStringLiteral("ID"), QStringLiteral("INSTITUTION"), QStringLiteral("Section"),
                                QStringLiteral("SectionTitle"), QStringLiteral("Row"), QStringLiteral("err_name"),
                                QStringLiteral("err_value")},
                               {}};
    set.rows.reserve(findings);
    for (int i = 0; i < findings; ++i)
        set.rows.append(finding(i));
    return set;
}

// `findings` findings of one organisation in one section, "Ошибка 0", "Ошибка 1" and so on: a protocol of some
// length for the windows that show one.
inline reports::ReportDataSet plainFindings(int findings)
{
    return protocolFindings(findings, [](int i) {
        return QVariantList{1,
                            QStringLiteral("ОО"),
                            1,
                            QStringLiteral("Раздел 1.1"),
                            QStringLiteral("01"),
                            QStringLiteral("Ошибка %1").arg(i),
                            QStringLiteral("1 = 2")};
    });
}

// The program's protocol template over the findings, not laid out.
inline std::unique_ptr<reports::Report> protocolReportOf(const reports::ReportDataSet& findings)
{
    auto report = std::make_unique<reports::Report>();
    report->loadFromFile(QDir(QStringLiteral(ZORV_BIN_DIR)).filePath(QStringLiteral("RezultProverka.fr3")));
    report->setDataSet(findings);
    return report;
}

} // namespace zorv::test
