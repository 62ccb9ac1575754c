// The head organisation's overview opened from the main window by its key, and its summed figures.

#include "college/ui/HeadOverviewWindow.h"
#include "app/ui/MainWindow.h"
#include "college/ConsolidatedPages.h"
#include "college/ConsolidatedReport.h"
#include "college/ui/ConsolidatedSectionView.h"
#include "college/ui/ConsolidatedSectionWindow.h"
#include "data/ReportDatabase.h"
#include "entry/TypedCells.h"
#include "entry/ui/GridView.h"
#include "reports/Report.h"
#include "reports/ui/ReportPreviewDialog.h"
#include "support/FilledOrganisation.h"
#include "support/PdfSheets.h"
#include "support/ShownMainWindow.h"
#include "support/Zorvctl.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHelpEvent>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <gtest/gtest.h>

using namespace zorv;
using zorv::test::TestBranch;
using zorv::test::TestHead;

namespace {

// Drives the main window and the windows of summed figures over a database with a filled head
// organisation and branch, an empty branch and a head organisation without branches. The data is
// stored before the main window is shown; choose() then sets the current organisation, and the
// tests send keys and clicks as a user would. The overview is reached through the main window,
// while two tests build section windows straight from the program folder. The same sums are
// followed from the grid to the report, its PDF and the output of zorvctl.
constexpr qlonglong EmptyBranch = 3;
constexpr qlonglong LoneHead = 4;

class HeadOverviewWindow : public test::ShownMainWindow
{
protected:
    // The organisations must be in the database before showWindow(), so that the window opens on
    // complete data. The last argument of insertOrganisation is the head: EmptyBranch names
    // TestHead, while LoneHead names itself and so is a head organisation with no branches.
    void SetUp() override
    {
        fillHeadAndBranch();
        auto db = folder.open();
        test::insertOrganisation(*db, EmptyBranch, TestHead);
        test::insertOrganisation(*db, LoneHead, LoneHead);
        showWindow();
    }

    // Returns void because ASSERT_EQ needs that in a helper. The check dereferences the current
    // organisation, so a choice must have been made by then.
    void choose(qlonglong id)
    {
        window->chooseOrganisation(id);
        ASSERT_EQ(window->currentOrganisation()->id, id);
    }
};

} // namespace

TEST_F(HeadOverviewWindow, OpensByItsKeyAndADoubleClickChoosesTheBranch)
{
    choose(TestHead);
    QAction* command = window->commands().headOverviewAction;
    EXPECT_TRUE(command->isEnabled());
    EXPECT_EQ(command->toolTip(), QStringLiteral("Свод по организации (F7)"));

    QTest::keyClick(window.get(), Qt::Key_F7);
    college::HeadOverviewWindow* overview = window->headOverview();
    ASSERT_NE(overview, nullptr);
    // The frame geometry and the click positions used below need a window that is laid out and on
    // screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(overview));
    QTableView* lines = overview->lines();
    // Three lines: the head organisation, the filled branch at index 1 and the empty branch at
    // index 2, which has no figures to show.
    ASSERT_EQ(lines->model()->rowCount(), 3);
    EXPECT_EQ(lines->model()->index(2, 3).data().toString(), QStringLiteral("Отсутствуют данные по филиалу."));
    EXPECT_EQ(lines->model()->index(1, 3).data().toString(), QStringLiteral("готов"));
    // Within the screen, as every window of the program.
    EXPECT_TRUE(overview->screen()->availableGeometry().contains(overview->frameGeometry()));

    // visualRect() gives viewport coordinates, which is why the clicks go to the viewport and not
    // to the view itself.
    const QPoint branchLine = lines->visualRect(lines->model()->index(1, 0)).center();
    // An item view reports a double click just for the index that was pressed before it, so a
    // plain click presses the branch's line first.
    QTest::mouseClick(lines->viewport(), Qt::LeftButton, {}, branchLine);
    QTest::mouseDClick(lines->viewport(), Qt::LeftButton, {}, branchLine);
    EXPECT_EQ(window->currentOrganisation()->id, TestBranch);
    // A branch has no overview of its own.
    EXPECT_FALSE(command->isEnabled());

    // The key again, from the head organisation, brings the open overview up to date.
    choose(TestHead);
    QTest::keyClick(window.get(), Qt::Key_F7);
    // The same pointer shows that the key reused the open window and did not create a second one.
    EXPECT_EQ(window->headOverview(), overview);
    overview->close();
    // The window may go only once the event loop has run, so the check is repeated until the
    // pointer is null or the time is out.
    QTRY_VERIFY(window->headOverview() == nullptr);

    // A head organisation without branches has nothing to overview.
    choose(LoneHead);
    EXPECT_FALSE(command->isEnabled());
    // The key is sent although the command is disabled, to show that the shortcut does not get
    // round the disabled state.
    QTest::keyClick(window.get(), Qt::Key_F7);
    EXPECT_EQ(window->headOverview(), nullptr);
}

// With the list at the keyboard, Enter chooses the line's organisation and opens nothing else; Enter in the
// list of sections shows that section's summed figures.
TEST_F(HeadOverviewWindow, EnterOnALineChoosesItsOrganisation)
{
    choose(TestHead);
    QTest::keyClick(window.get(), Qt::Key_F7);
    college::HeadOverviewWindow* overview = window->headOverview();
    ASSERT_NE(overview, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(overview));
    QTableView* lines = overview->lines();
    lines->setFocus();
    lines->setCurrentIndex(lines->model()->index(0, 0));
    QTest::keyClick(lines, Qt::Key_Down);
    QTest::keyClick(lines, Qt::Key_Return);
    EXPECT_EQ(window->currentOrganisation()->id, TestBranch);
    EXPECT_TRUE(overview->findChildren<college::ConsolidatedSectionWindow*>().isEmpty());
    // In a dialog a default or auto-default button takes an Enter that the focused widget leaves
    // unhandled, which would open something besides choosing the line. Hence no button of the
    // overview may be either.
    for (const QPushButton* button : overview->findChildren<QPushButton*>())
        EXPECT_FALSE(button->isDefault() || button->autoDefault()) << button->text().toStdString();

    overview->sections()->setFocus();
    // This is the Enter of the numeric keypad, while the list of organisations was sent Return;
    // both keys have to work.
    QTest::keyClick(overview->sections(), Qt::Key_Enter);
    EXPECT_EQ(overview->findChildren<college::ConsolidatedSectionWindow*>().size(), 1);
}

namespace {

// The tool tip a pause of the mouse over the cell brings up.
QString hoveredTip(entry::GridView* grid, const QModelIndex& index)
{
    const QPoint at = grid->visualRect(index).center();
    QTest::mouseMove(grid->viewport(), at);
    // The help event is sent by hand, so the test need not wait out the tool tip delay. It goes to
    // the viewport, with the position in both local and global coordinates.
    QHelpEvent hover(QEvent::ToolTip, at, grid->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(grid->viewport(), &hover);
    // With no tip on screen the result is an empty string, which cannot equal the non-empty text
    // the caller expects.
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

} // namespace

// Hovering a summed figure shows what each organisation contributes, and hovering a code cell each one's code,
// though the cell's text fits.
TEST_F(HeadOverviewWindow, HoveringASummedCellShowsEachOrganisationsPart)
{
    // Section 1.1 row 01 sums numbers; section 2.3 holds the speed codes.
    const struct
    {
        int section;
        bool codes;
    } cases[] = {{1, false}, {8, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.section);
        college::ConsolidatedSectionWindow section(folder.path(), TestHead, c.section);
        section.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&section));
        entry::GridView* grid = section.view()->mainGrid();
        QModelIndex found;
        // Stops at the first cell that has an explanation and is of the wanted kind. A cell counts
        // as a code cell when its field text is empty. Both loops test found, so the outer one
        // ends together with the inner one.
        for (int row = 0; row < grid->model()->rowCount() && !found.isValid(); ++row) {
            for (int column = 0; column < grid->model()->columnCount() && !found.isValid(); ++column) {
                const QModelIndex index = grid->model()->index(row, column);
                const bool code = index.data(entry::FieldTextRole).toString().isEmpty();
                if (!index.data(entry::ExplanationRole).toString().isEmpty() && code == c.codes)
                    found = index;
            }
        }
        ASSERT_TRUE(found.isValid());
        const QString parts = found.data(entry::ExplanationRole).toString();
        EXPECT_TRUE(parts.startsWith(QStringLiteral("Организация 1: ")) &&
                    parts.contains(QStringLiteral("\nОрганизация 2: ")))
            << parts.toStdString();
        // A cell scrolled out of sight has its rectangle outside the viewport, and the hover would
        // miss it.
        grid->scrollTo(found);
        EXPECT_EQ(hoveredTip(grid, found), parts);
        // QToolTip keeps one tip for the whole application, so the tip of the first case is
        // dismissed before the second one hovers.
        QToolTip::hideText();
    }
}

TEST_F(HeadOverviewWindow, SummedSectionShowsTheGridAndPrintsAsTheCollegesFigures)
{
    college::ConsolidatedSectionWindow section(folder.path(), TestHead, 8);
    section.show();
    ASSERT_NE(section.view(), nullptr);
    entry::GridView* grid = section.view()->mainGrid();
    ASSERT_GT(grid->model()->rowCount(), 0);
    // A sum is made from several organisations' rows, so its cell must not offer editing.
    EXPECT_FALSE(grid->model()->flags(grid->model()->index(0, 2)) & Qt::ItemIsEditable);

    college::ConsolidatedSectionWindow buildings(folder.path(), TestHead, 2);
    // Buildings are listed, not added up: column 0 names the organisation a line comes from. The
    // model can be read without showing the window.
    QAbstractItemModel* list = buildings.view()->mainGrid()->model();
    ASSERT_EQ(list->rowCount(), 4); // two buildings each of the head organisation and the filled branch
    EXPECT_EQ(list->index(0, 0).data().toString(), QStringLiteral("Организация 1"));
    EXPECT_EQ(list->index(1, 0).data().toString(), QStringLiteral("Организация 2"));

    auto db = folder.open();
    const std::vector<college::ConsolidatedPage> pages =
        college::readConsolidatedPages(*db, TestHead, data::ReportDatabase::FormId);
    const std::unique_ptr<reports::Report> report = college::consolidatedReport(QStringLiteral("Колледж"), pages);
    // A section takes at least one printed page but may run over to more, hence no exact count.
    EXPECT_GE(report->pageCount(), static_cast<int>(pages.size()));
    EXPECT_TRUE(report->pageHeaderText(0).startsWith(QStringLiteral("Колледж — сводные данные")));
    EXPECT_TRUE(report->barcodeNames().isEmpty());
    EXPECT_TRUE(report->unresolvedNames().isEmpty());
    const QString text = report->plainText();
    // Section 1.1, row 01, column 3 summed (7600 + 7600) as its grid shows it.
    const auto& assets = *pages.front().main;
    ASSERT_EQ(pages.front().section(), 1);
    // The grid column is looked up by its value column, since its position in the grid need not be
    // the same number.
    for (int column = 0; column < assets.columnCount(); ++column) {
        if (assets.grid().columns[column].valueColumn() == 3) {
            EXPECT_DOUBLE_EQ(assets.index(0, column).data(entry::ValueRole).toDouble(), 15200);
            // The displayed text is searched for, not the number, so the print has to format the
            // sum as the grid does.
            EXPECT_TRUE(text.contains(assets.index(0, column).data().toString()));
        }
    }

    const QString pdf = folder.file(QStringLiteral("summed.pdf"));
    report->exportToFile(pdf);
    EXPECT_TRUE(test::readFile(pdf).startsWith("%PDF"));
}

// zorvctl consolidated with a PDF file writes the summed sections the overview's print shows; without one it
// prints the rounded sums, as before.
TEST_F(HeadOverviewWindow, ZorvctlWritesTheSummedSectionsTheOverviewPrints)
{
    choose(TestHead);
    QTest::keyClick(window.get(), Qt::Key_F7);
    college::HeadOverviewWindow* overview = window->headOverview();
    ASSERT_NE(overview, nullptr);
    const QString exported = folder.file(QStringLiteral("overview.pdf"));
    bool previewed = false;
    // The click below opens a modal dialog and returns once that is closed. The timer is therefore
    // set beforehand and fires inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto* preview = qobject_cast<reports::ReportPreviewDialog*>(QApplication::activeModalWidget());
        if (!preview)
            return;
        previewed = true;
        preview->report()->exportToFile(exported);
        // Closing the preview ends its event loop and lets the click return.
        preview->reject();
    });
    QTest::mouseClick(overview->findChild<QPushButton*>(QStringLiteral("printSummedButton")), Qt::LeftButton);
    ASSERT_TRUE(previewed);

    const QString written = folder.file(QStringLiteral("zorvctl.pdf"));
    const QString head = QString::number(TestHead);
    const test::ZorvctlResult run = test::runZorvctl(folder.path(), {QStringLiteral("consolidated"), head, written});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.trimmed(), written);
    const QString printed = test::pdfText(exported);
    EXPECT_TRUE(printed.contains(QStringLiteral("сводные данные"))) << printed.toStdString();
    // The text of the two PDFs is compared rather than their bytes.
    EXPECT_EQ(test::pdfText(written), printed);

    const test::ZorvctlResult sums = test::runZorvctl(folder.path(), {QStringLiteral("consolidated"), head});
    EXPECT_EQ(sums.status, 0);
    // The first line gives the sum of section 1, row 01: 7600 + 7600 = 15200.
    EXPECT_TRUE(sums.out.startsWith(QStringLiteral("1\t1\t0\t15200"))) << sums.out.left(80).toStdString();
}
