// The embedded report preview: the pages of the report on sheets of their orientation, wheel and drag
// scrolling without zoom, focus on click.

#include "reports/ui/ReportPreview.h"
#include "reports/Report.h"
#include "reports/ui/ReportPageView.h"
#include "support/PdfSheets.h"

#include <QApplication>
#include <QPrinter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace zorv::reports;

namespace {

// The row marked with data-band T is filled from the data set of that name, once per record, so
// the record count governs the length. The report is returned without prepare(), as layOutAndShow
// needs it to have work left.
std::unique_ptr<Report> filledReport(int records)
{
    auto report = std::make_unique<Report>();
    report->loadFromHtml(QStringLiteral("<table width=\"100%\"><tr data-band=\"T\"><td>[T.\"N\"]</td></tr></table>"));
    ReportDataSet set{QStringLiteral("T"), {QStringLiteral("N")}, {}};
    for (int i = 0; i < records; ++i)
        set.rows.append(QVariantList{i});
    report->setDataSet(set);
    return report;
}

// The same report already laid out, so its page count is final and setReport can show it whole.
std::unique_ptr<Report> longReport(int records)
{
    auto report = filledReport(records);
    report->prepare();
    return report;
}

// Counts the paintings of a widget that come while a preview is still laying out its report.
class PaintsWhileLayingOut : public QObject
{
public:
    // Watches the widget through an event filter and keeps only a reference to the preview, which
    // must therefore outlive this object.
    PaintsWhileLayingOut(QWidget* painted, const ReportPreview& preview)
        : m_preview(preview)
    {
        painted->installEventFilter(this);
    }
    int count = 0;

protected:
    // Asks the preview at the moment of each paint event, so paintings before or after the layout
    // are not counted.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && m_preview.isLayingOut())
            ++count;
        // Returning false passes the event on; true would swallow it and the widget would never be
        // painted.
        return false;
    }

private:
    const ReportPreview& m_preview;
};

} // namespace

TEST(ReportPreview, ShowsThePagesOfTheReportAndNothingAfterClear)
{
    ReportPreview preview;
    preview.resize(800, 300);
    preview.show();
    auto report = longReport(200);
    // Read before the move below, after which the local pointer is empty.
    const int pages = report->pageCount();
    ASSERT_GT(pages, 1);
    preview.setReport(std::move(report));
    EXPECT_EQ(preview.pageCount(), pages);

    preview.clear();
    EXPECT_EQ(preview.report(), nullptr);
    EXPECT_EQ(preview.pageCount(), 0);
    EXPECT_FALSE(preview.print()); // nothing to print: no dialog
}

TEST(ReportPreview, EachPageOnASheetOfItsOwnOrientationAndRowsFoundOnIt)
{
    // Three blocks that alternate in orientation give three pages: portrait, landscape, portrait.
    auto report = std::make_unique<Report>();
    report->loadFromHtml(QStringLiteral(
        "<div data-orientation=\"portrait\"><p>Титульный лист</p></div>"
        "<div data-orientation=\"landscape\"><table width=\"100%\"><tr><td>01</td><td>Строка</td></tr></table></div>"
        "<div data-orientation=\"portrait\"><p>Подписи</p></div>"));
    report->prepare();
    ReportPreview preview;
    preview.resize(1400, 900);
    preview.show();
    preview.setReport(std::move(report));
    ReportPageView* view = preview.pageView();
    ASSERT_EQ(view->pageCount(), 3);

    // At zoom 1 a sheet is as large on the screen as on paper: 210 by 297 mm.
    const qreal pixelsPerMillimetre = view->logicalDpiX() / 25.4;
    // At 96 dots per inch, for example, a millimetre is 3.78 pixels and the portrait sheet 794 by
    // 1123.
    const QSize portrait(qRound(210 * pixelsPerMillimetre), qRound(297 * pixelsPerMillimetre));
    // Width and height together may be off by two pixels, which leaves room for rounding in the
    // view.
    const auto near = [](QSize a, QSize b) {
        return std::abs(a.width() - b.width()) + std::abs(a.height() - b.height()) <= 2;
    };
    EXPECT_TRUE(near(view->sheetRect(0).size(), portrait));
    EXPECT_TRUE(near(view->sheetRect(1).size(), portrait.transposed()));
    EXPECT_EQ(view->sheetRect(2).size(), view->sheetRect(0).size());
    EXPECT_EQ(view->sheetRect(0).center().x(), view->sheetRect(1).center().x()) << "sheets stand one under another";

    // Pages are numbered from 1 here but sheets from 0 in sheetRect, so page 2 is sheetRect(1).
    view->setCurrentPage(2);
    // Read again after the page change, since sheet rectangles are in viewport coordinates and
    // move with scrolling.
    const QRect landscape = view->sheetRect(1);
    ASSERT_TRUE(view->viewport()->rect().contains(landscape.topLeft() + QPoint(200, 80)));
    // The table starts at the sheet's top margin of 15 mm.
    const QPoint row = landscape.topLeft() + QPoint(qRound(60 * pixelsPerMillimetre), qRound(17 * pixelsPerMillimetre));
    EXPECT_EQ(preview.tableRowAt(row), (QStringList{QStringLiteral("01"), QStringLiteral("Строка")}));
    EXPECT_TRUE(preview.tableRowAt(landscape.topLeft() + QPoint(5, 5)).isEmpty()) << "the margin holds no row";

    view->fit(ReportPageView::Fit::WholePage);
    EXPECT_LE(view->sheetRect(1).height(), view->viewport()->height());
    EXPECT_EQ(view->currentPage(), 2);

    // Fitting the width from a portrait sheet fits every sheet, the landscape one too: nothing is cut off.
    view->setCurrentPage(1);
    view->fit(ReportPageView::Fit::Width);
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
    for (int page = 0; page < view->pageCount(); ++page)
        EXPECT_LE(view->sheetRect(page).right(), view->viewport()->width()) << "sheet " << page + 1;
}

TEST(ReportPreview, WheelAndDragScrollWithoutZoomAndClickFocuses)
{
    QWidget window;
    // A second widget that can take the focus, so that the click at the end has something to take
    // it from.
    auto* other = new QWidget(&window);
    other->setFocusPolicy(Qt::StrongFocus);
    auto* preview = new ReportPreview(&window);
    preview->setGeometry(0, 0, 800, 200);
    other->setGeometry(0, 210, 100, 20);
    window.resize(800, 240);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    preview->setReport(longReport(200));
    // Lets pending resize and layout events run, so the zoom and scroll values read next are
    // settled.
    QApplication::processEvents();

    ReportPageView* view = preview->pageView();
    const qreal zoom = view->zoomFactor();
    const int top = view->verticalScrollBar()->value();
    preview->scrollByWheel(QPoint(0, -240)); // two notches towards the user
    EXPECT_GT(view->verticalScrollBar()->value(), top);
    EXPECT_DOUBLE_EQ(view->zoomFactor(), zoom);

    // Dragging the sheet up by 100 pixels shows what lay 100 pixels lower.
    const int beforeDrag = view->verticalScrollBar()->value();
    // The pointer goes from y 150 to y 50 with the button held, so the scroll bar must grow by
    // exactly 100; 200 records in a view 200 pixels high leave ample room below.
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, QPoint(50, 150));
    QTest::mouseMove(view->viewport(), QPoint(50, 50));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(view->verticalScrollBar()->value(), beforeDrag + 100);

    // The press that began the drag may itself have focused the view, so the focus is first moved
    // away and its loss asserted.
    other->setFocus();
    ASSERT_FALSE(view->hasFocus());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_TRUE(view->hasFocus());
}

TEST(ReportPreview, LongReportShowsItsFirstPagesAtOnceAndTheRestOnceLaidOutPaintingMeanwhile)
{
    // The reference count comes from an identical report laid out in one go; the gradual layout
    // must arrive at the same number.
    const int pages = longReport(600)->pageCount();
    QWidget window;
    auto* preview = new ReportPreview(&window);
    preview->setGeometry(0, 0, 800, 400);
    window.resize(800, 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ReportPageView* view = preview->pageView();
    // Declared after the window, so it is destroyed first and never outlives the preview it refers
    // to. It watches the viewport because that is where a scroll area's paint events arrive.
    PaintsWhileLayingOut paints(view->viewport(), *preview);

    preview->layOutAndShow(filledReport(600));
    // No events are processed between the call and these checks, so they see the preview as
    // layOutAndShow left it: some pages there, the rest still to come.
    ASSERT_TRUE(preview->isLayingOut());
    EXPECT_GE(preview->pageCount(), 1);
    EXPECT_LT(preview->pageCount(), pages);
    // Scrolled while pages are still missing; a view that was reset when the rest arrived would
    // lose this value.
    view->verticalScrollBar()->setValue(150);

    // The macro keeps the event loop turning while it waits, which lets the layout and the
    // paintings proceed.
    QTRY_VERIFY_WITH_TIMEOUT(!preview->isLayingOut(), 60000);
    EXPECT_GT(paints.count, 0);
    EXPECT_EQ(preview->pageCount(), pages);
    EXPECT_EQ(view->verticalScrollBar()->value(), 150); // the clerk's place is kept

    // Asked for while it is being laid out, the report is laid out to the end; a cleared one is dropped.
    preview->layOutAndShow(filledReport(600));
    ASSERT_TRUE(preview->isLayingOut());
    // The event loop does not run between the two checks of isLayingOut, so it is report() itself
    // that finishes the layout before it returns.
    const Report* report = preview->report();
    ASSERT_TRUE(report);
    EXPECT_FALSE(preview->isLayingOut());
    EXPECT_EQ(report->pageCount(), pages);
    EXPECT_EQ(preview->pageCount(), pages);
    preview->layOutAndShow(filledReport(600));
    preview->clear();
    // Gives any layout step still queued its chance to run; it must not bring back pages of the
    // cleared report.
    QApplication::processEvents();
    EXPECT_FALSE(preview->isLayingOut());
    EXPECT_EQ(preview->pageCount(), 0);
}

TEST(ReportPreview, PrintsThePagesChosenInThePrintDialogEachOnItsSheet)
{
    Report report;
    report.loadFromHtml(QStringLiteral("<div data-orientation=\"portrait\"><p>Титульный лист</p></div>"
                                       "<div data-orientation=\"landscape\"><p>Раздел</p></div>"
                                       "<div data-orientation=\"portrait\"><p>Подписи</p></div>"));
    report.prepare();
    ASSERT_EQ(report.pageCount(), 3);
    QTemporaryDir dir;
    // A choice made in the print dialog and the sheets expected from it, one letter each in print
    // order: P for portrait, L for landscape.
    struct Case
    {
        QPrinter::PrintRange range;
        int from;
        int to;
        std::string sheets;
    };
    // The report is PLP, so pages 2 to 3 give LP. A range of 3 to 9 ends at the last page and
    // gives P. The zeros stand where no range applies.
    for (const Case& c : {Case{QPrinter::AllPages, 0, 0, "PLP"}, Case{QPrinter::PageRange, 2, 3, "LP"},
                          Case{QPrinter::PageRange, 2, 2, "L"}, Case{QPrinter::PageRange, 3, 9, "P"},
                          Case{QPrinter::CurrentPage, 0, 0, "L"}}) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        // The print range is part of the name because all pages and the current page both have 0
        // and 0 as limits and would otherwise share a file.
        printer.setOutputFileName(
            dir.filePath(QStringLiteral("printed-%1-%2-%3.pdf").arg(int(c.range)).arg(c.from).arg(c.to)));
        printer.setPrintRange(c.range);
        printer.setFromTo(c.from, c.to);
        // The last argument is the page on view, counted from 1; it matters for the current page
        // case, which must print L.
        ASSERT_TRUE(printChosenPages(report, printer, 2)); // the landscape page is shown
        EXPECT_EQ(zorv::test::pdfSheets(printer.outputFileName()), c.sheets) << c.from << "-" << c.to;
    }
}
