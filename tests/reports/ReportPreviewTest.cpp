// The embedded report preview: the pages of the report, wheel scrolling without zoom, focus on click.

#include "reports/ui/ReportPreview.h"
#include "reports/Report.h"
#include "reports/ui/ReportPageView.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace zorv::reports;

namespace {

std::unique_ptr<Report> longReport(int records)
{
    auto report = std::make_unique<Report>();
    report->loadFromHtml(QStringLiteral("<table width=\"100%\"><tr data-band=\"T\"><td>[T.\"N\"]</td></tr></table>"));
    ReportDataSet set{QStringLiteral("T"), {QStringLiteral("N")}, {}};
    for (int i = 0; i < records; ++i)
        set.rows.append(QVariantList{i});
    report->setDataSet(set);
    report->prepare();
    return report;
}

} // namespace

TEST(ReportPreview, ShowsThePagesOfTheReportAndNothingAfterClear)
{
    ReportPreview preview;
    preview.resize(800, 300);
    preview.show();
    auto report = longReport(200);
    const int pages = report->pageCount();
    ASSERT_GT(pages, 1);
    preview.setReport(std::move(report));
    EXPECT_EQ(preview.pageCount(), pages);

    preview.clear();
    EXPECT_EQ(preview.report(), nullptr);
    EXPECT_EQ(preview.pageCount(), 0);
    EXPECT_FALSE(preview.print()); // nothing to print: no dialog
}

TEST(ReportPreview, WheelScrollsWithoutZoomAndClickFocuses)
{
    QWidget window;
    auto* other = new QWidget(&window);
    other->setFocusPolicy(Qt::StrongFocus);
    auto* preview = new ReportPreview(&window);
    preview->setGeometry(0, 0, 800, 200);
    other->setGeometry(0, 210, 100, 20);
    window.resize(800, 240);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    preview->setReport(longReport(200));
    QApplication::processEvents();

    ReportPageView* view = preview->pageView();
    const qreal zoom = view->zoomFactor();
    const int top = view->verticalScrollBar()->value();
    preview->scrollByWheel(QPoint(0, -240)); // two notches towards the user
    EXPECT_GT(view->verticalScrollBar()->value(), top);
    EXPECT_DOUBLE_EQ(view->zoomFactor(), zoom);

    other->setFocus();
    ASSERT_FALSE(view->hasFocus());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_TRUE(view->hasFocus());
}
