// A report laid out in steps: the head's pages shown first are those of the whole report, and the whole
// report laid out in steps is page for page the report laid out at once.

#include "reports/StepwiseLayout.h"
#include "reports/Report.h"
#include "support/ProtocolFindings.h"

#include <QTextDocument>

#include <gtest/gtest.h>

using namespace zorv::reports;

namespace {

// Findings of several organisations and sections, texts of one to four lines.
ReportDataSet protocol(int findings, int section, int organisation = 90)
{
    return zorv::test::protocolFindings(findings, [section, organisation](int i) -> QVariantList {
        return {i / organisation,
                QStringLiteral("Колледж %1").arg(i / organisation),
                i / section,
                QStringLiteral("Раздел %1").arg(i / section),
                QStringLiteral("%1").arg(i % 40, 2, 10, QLatin1Char('0')),
                QStringLiteral("Строка 01 графа 3 = Сумме строк (02+\u200B03+\u200B07) графы 3 ").repeated(i % 5 + 1),
                QStringLiteral("48210,7 = 30112,5+\u200B15870,2+\u200B1200,0").repeated(i % 3 + 1)};
    });
}

std::unique_ptr<Report> filledProtocol(const ReportDataSet& rows)
{
    auto report = zorv::test::protocolReportOf(rows);
    report->setVariable(QStringLiteral("Date"), QStringLiteral("15.12.2026 9:30"));
    report->setVariable(QStringLiteral("ErrorCount"), QString::number(rows.rows.size()));
    return report;
}

QImage page(const Report& report, int page)
{
    return report.renderPage(page, 48);
}

} // namespace

TEST(StepwiseLayout, FirstPagesShownAreThoseOfTheWholeReportLaidOutAtOnce)
{
    for (int section : {1, 7}) {
        SCOPED_TRACE(section);
        const ReportDataSet rows = protocol(160, section);
        auto atOnce = filledProtocol(rows);
        atOnce->prepare();

        StepwiseLayout layout(filledProtocol(rows));
        EXPECT_EQ(layout.shown(), nullptr);
        ASSERT_FALSE(layout.step());
        ASSERT_TRUE(layout.shown());
        const int settled = layout.settledPages();
        ASSERT_GE(settled, 1);
        ASSERT_LT(settled, atOnce->pageCount());
        for (int p = 0; p < settled; ++p)
            EXPECT_EQ(page(*layout.shown(), p), page(*atOnce, p)) << "page " << p + 1;

        int steps = 1;
        while (!layout.step())
            ++steps;
        EXPECT_GT(steps, 2); // the whole report in more than one step after the head
        const std::unique_ptr<Report> whole = layout.takeReport();
        ASSERT_EQ(whole->pageCount(), atOnce->pageCount());
        EXPECT_EQ(whole->plainText(), atOnce->plainText());
        for (int p = 0; p < whole->pageCount(); ++p)
            EXPECT_EQ(page(*whole, p), page(*atOnce, p)) << "page " << p + 1;
    }
}

TEST(StepwiseLayout, ShortReportOrOneCountingItsPagesIsLaidOutWhole)
{
    StepwiseLayout shortOne(filledProtocol(protocol(12, 5)));
    EXPECT_TRUE(shortOne.step());
    EXPECT_EQ(shortOne.settledPages(), shortOne.shown()->pageCount());

    // A head would number its pages "of 2" where the whole report has more.
    auto counting = std::make_unique<Report>();
    counting->loadFromHtml(QStringLiteral("<html><body><p data-page-header>[#page] из [#pages]</p>"
                                          "<table><tr data-band=\"T\"><td>[T.\"N\"]</td></tr></table></body></html>"));
    ReportDataSet set{QStringLiteral("T"), {QStringLiteral("N")}, {}};
    for (int i = 0; i < 300; ++i)
        set.rows.append(QVariantList{i});
    counting->setDataSet(set);
    StepwiseLayout layout(std::move(counting));
    EXPECT_TRUE(layout.step());
    const std::unique_ptr<Report> whole = layout.takeReport();
    ASSERT_GT(whole->pageCount(), 2);
    EXPECT_EQ(whole->pageHeaderText(0), QStringLiteral("1 из %1").arg(whole->pageCount()));
}

// A long table is laid out a few pages at a time, each run of pages a document of its own: the pages, their
// text and the rows under the pointer are those of the table laid out whole, for runs of several lengths,
// whether the runs open with findings, sections or organisations (whose rows are formatted otherwise).
TEST(StepwiseLayout, RunsOfPagesAreThePagesOfTheWholeTable)
{
    struct Case
    {
        int section;
        int organisation;
        int recordsPerRun;
    };
    for (const auto& [section, organisation, recordsPerRun] : {Case{7, 90, 60}, Case{1, 90, 25}, Case{2, 5, 25}}) {
        SCOPED_TRACE(testing::Message() << section << " " << organisation << " " << recordsPerRun);
        const ReportDataSet rows = protocol(260, section, organisation);
        auto whole = filledProtocol(rows);
        whole->setRecordsPerRun(0);
        whole->prepare();
        auto inRuns = filledProtocol(rows);
        inRuns->setRecordsPerRun(recordsPerRun);
        StepwiseLayout layout(std::move(inRuns));
        int steps = 1;
        while (!layout.step())
            ++steps;
        EXPECT_GE(steps, 3 * (rows.rows.size() / recordsPerRun)); // three steps a run, no run lengthened
        const std::unique_ptr<Report> laidOut = layout.takeReport();

        ASSERT_GT(whole->pageCount(), 10);
        ASSERT_EQ(laidOut->pageCount(), whole->pageCount());
        EXPECT_LT(laidOut->document()->pageCount(), laidOut->pageCount()); // the first run is a document of its own
        EXPECT_EQ(laidOut->plainText(), whole->plainText());
        for (int p = 0; p < whole->pageCount(); ++p) {
            EXPECT_EQ(page(*laidOut, p), page(*whole, p)) << "page " << p + 1;
            EXPECT_EQ(laidOut->tableRowAt(p, {0.5, 0.12}), whole->tableRowAt(p, {0.5, 0.12})) << "page " << p + 1;
        }
    }
}
