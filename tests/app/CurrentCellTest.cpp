// Where the next figure lands: each section page keeps its own current cell for each organisation, the keys go only
// to cells that take a figure, and section 1.3's appendix is reached by keys as the main grid's next stop.

#include "app/ui/MainWindow.h"
#include "app/ui/OrganisationChooser.h"
#include "entry/CellNavigation.h"
#include "entry/SectionDataModel.h"
#include "entry/ui/SectionGrid.h"
#include "entry/ui/SectionPage.h"
#include "platform/RecordingMessageService.h"
#include "support/FilledOrganisation.h"
#include "support/ShownMainWindow.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace zorv;
using namespace zorv::app;

using zorv::test::TestBranch;
using zorv::test::TestHead;

namespace {

class CurrentCell : public test::ShownMainWindow
{
protected:
    void SetUp() override
    {
        fillHeadAndBranch();
        showWindow({1024, 600});
    }

    // The cell (row number, column number) of a grid.
    static QModelIndex cell(entry::SectionGrid* grid, int rowNumber, int column)
    {
        return grid->model()->index(grid->dataModel()->rowOf(rowNumber), column - 1);
    }

    // The cells a grid draws as current: its selection.
    static int selectedCells(entry::SectionGrid* grid)
    {
        return static_cast<int>(grid->selectionModel()->selectedIndexes().size());
    }
};

} // namespace

// Away and back by Ctrl+PgDn and Ctrl+PgUp, by a click on the tab, by another organisation and by F9, the page is
// where the clerk left it: the next figure goes into that cell, never into the section's total.
TEST_F(CurrentCell, EachPageKeepsItsCellForEachOrganisation)
{
    entry::SectionGrid* first = grid(0);
    ASSERT_EQ(QApplication::focusWidget(), first);
    first->setCurrentIndex(cell(first, 4, 4));
    first->verticalScrollBar()->setValue(first->verticalScrollBar()->maximum());
    const int scrolled = first->verticalScrollBar()->value();
    const double total = stored(1, 1, 3);

    const auto turnAwayAndBack = [&](int way) {
        switch (way) {
        case 0:
            press(Qt::Key_PageDown, Qt::ControlModifier);
            press(Qt::Key_PageUp, Qt::ControlModifier);
            break;
        case 1: {
            QTabBar* tabs = window->pages()->tabBar();
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
            break;
        }
        case 2:
            press(Qt::Key_F9);
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
            break;
        }
    };
    double figure = 5;
    for (int way : {0, 1, 2}) {
        SCOPED_TRACE(way);
        turnAwayAndBack(way);
        ASSERT_EQ(window->pages()->currentIndex(), 0);
        EXPECT_EQ(first->currentIndex(), cell(first, 4, 4));
        EXPECT_EQ(first->verticalScrollBar()->value(), scrolled);
        first->setFocus();
        type(QByteArray::number(figure).constData());
        press(Qt::Key_Enter);
        EXPECT_EQ(stored(1, 4, 4), figure);
        EXPECT_EQ(stored(1, 1, 3), total);
        first->setCurrentIndex(cell(first, 4, 4));
        first->verticalScrollBar()->setValue(scrolled);
        figure += 1;
    }

    // F9 on section 1.3, its rows scrolled: the same.
    window->pages()->setCurrentIndex(2);
    entry::SectionGrid* areas = grid(2);
    areas->setFocus();
    areas->setCurrentIndex(cell(areas, 12, 3));
    areas->verticalScrollBar()->setValue(areas->verticalScrollBar()->maximum());
    const int areasScrolled = areas->verticalScrollBar()->value();
    ASSERT_GT(areasScrolled, 0);
    press(Qt::Key_F9);
    EXPECT_EQ(areas->currentIndex(), cell(areas, 12, 3));
    EXPECT_EQ(areas->verticalScrollBar()->value(), areasScrolled);
    window->pages()->setCurrentIndex(0);

    // Another organisation starts on its first cell that takes a figure; coming back, the first one is where it was.
    OrganisationChooser* chooser = window->organisationChooser();
    chooser->setFocus();
    press(Qt::Key_Down);
    ASSERT_EQ(window->currentOrganisation()->id, TestBranch);
    const std::optional<entry::GridCell> start = entry::firstFigureCell(first->shape());
    ASSERT_TRUE(start);
    EXPECT_EQ(first->currentIndex(), first->model()->index(start->row, start->column));
    chooser->setFocus();
    press(Qt::Key_Up);
    ASSERT_EQ(window->currentOrganisation()->id, TestHead);
    EXPECT_EQ(first->currentIndex(), cell(first, 4, 4));
}

// Ctrl+Home, Home, End and Ctrl+End go to cells that take a figure, never to the row's name, where digits vanished;
// a digit typed on the name or on an X says why it goes nowhere.
TEST_F(CurrentCell, HomeAndEndGoToCellsThatTakeAFigure)
{
    window->pages()->setCurrentIndex(2); // section 1.3, with crossed-out cells
    entry::SectionGrid* main = grid(2);
    main->setFocus();
    const int columns = main->model()->columnCount();
    const int lastRow = main->model()->rowCount() - 1;
    const std::optional<entry::GridCell> last = entry::lastFigureCell(main->shape());
    ASSERT_TRUE(last);
    const struct
    {
        QModelIndex from;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QModelIndex to;
    } moves[] = {
        {cell(main, 5, 6), Qt::Key_Home, Qt::ControlModifier, cell(main, 1, 3)},
        {cell(main, 5, 6), Qt::Key_Home, Qt::NoModifier, cell(main, 5, 3)},
        {cell(main, 5, 3), Qt::Key_End, Qt::NoModifier, main->model()->index(cell(main, 5, 3).row(), columns - 1)},
        {cell(main, 5, 3), Qt::Key_End, Qt::ControlModifier, main->model()->index(last->row, last->column)},
    };
    for (const auto& move : moves) {
        SCOPED_TRACE(move.key);
        main->setCurrentIndex(move.from);
        press(move.key, move.modifiers);
        EXPECT_EQ(main->currentIndex(), move.to);
    }
    EXPECT_EQ(last->row, lastRow);

    main->setCurrentIndex(cell(main, 1, 1));
    type("3");
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages()[0].text, entry::messages::DescriptiveCell);
    main->setCurrentIndex(cell(main, 1, 8));
    ASSERT_EQ(cell(main, 1, 8).data(entry::CellStateRole).toInt(), static_cast<int>(entry::CellState::CrossedOut));
    type("3");
    ASSERT_EQ(messages.messages().size(), 2);
    EXPECT_EQ(messages.messages()[1].text, entry::messages::CrossedOutCell);
}

// In section 1.3 Down from the main grid's last row and Tab from its last cell go on into the appendix "Справка";
// Up and Shift+Tab come back; only the grid with the keyboard shows a current cell. Past the page's first and last
// cells Tab and Shift+Tab leave the grid for the rest of the window.
TEST_F(CurrentCell, TheAppendixIsTheMainGridsNextStop)
{
    window->pages()->setCurrentIndex(2);
    entry::SectionPage* page = sectionPage(2);
    entry::SectionGrid* main = page->mainGrid();
    entry::SectionGrid* appendix = page->appendixGrid();
    ASSERT_EQ(QApplication::focusWidget(), main);
    const std::optional<entry::GridCell> mainLast = entry::lastFigureCell(main->shape());
    const std::optional<entry::GridCell> appendixFirst = entry::firstFigureCell(appendix->shape());
    ASSERT_TRUE(mainLast && appendixFirst);
    const QModelIndex mainLastCell = main->model()->index(mainLast->row, mainLast->column);
    const QModelIndex appendixFirstCell = appendix->model()->index(appendixFirst->row, appendixFirst->column);

    main->setCurrentIndex(main->model()->index(mainLast->row, 3));
    press(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), appendix);
    EXPECT_EQ(appendix->currentIndex(), appendixFirstCell);
    EXPECT_EQ(selectedCells(main), 0);
    EXPECT_EQ(selectedCells(appendix), 1);
    type("4");
    press(Qt::Key_Enter);
    EXPECT_EQ(stored(3, 16, appendixFirst->column + 1), 4);

    appendix->setCurrentIndex(appendixFirstCell);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), main);
    EXPECT_EQ(main->currentIndex(), mainLastCell);
    EXPECT_EQ(selectedCells(appendix), 0);
    EXPECT_EQ(selectedCells(main), 1);
    type("6");
    press(Qt::Key_Tab);
    EXPECT_EQ(stored(3, main->dataModel()->rowNumber(mainLast->row), mainLast->column + 1), 6);
    EXPECT_EQ(QApplication::focusWidget(), appendix);
    EXPECT_EQ(appendix->currentIndex(), appendixFirstCell);
    appendix->setCurrentIndex(appendix->model()->index(0, appendixFirst->column));
    press(Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), main);

    // The page's first and last cells: the keyboard goes on to the rest of the window.
    const std::optional<entry::GridCell> appendixLast = entry::lastFigureCell(appendix->shape());
    appendix->setFocus();
    appendix->setCurrentIndex(appendix->model()->index(appendixLast->row, appendixLast->column));
    press(Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), appendix);
    EXPECT_NE(QApplication::focusWidget(), main);
    main->setFocus();
    press(Qt::Key_Home, Qt::ControlModifier);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    // Neither grid nor the scroll area around the page, which would be a stop that shows nothing.
    EXPECT_EQ(qobject_cast<QAbstractScrollArea*>(QApplication::focusWidget()), nullptr);
    EXPECT_TRUE(messages.messages().isEmpty());
}

// A figure another program stored meanwhile (as `zorvctl put` does, through a connection of its own) is shown when the
// window comes back to the front, and is read before a typed figure is stored: the figure typed is the one stored,
// even when it equals what the screen showed before.
TEST_F(CurrentCell, FiguresAnotherProgramStoredAreShown)
{
    entry::SectionGrid* first = grid(0);
    first->setCurrentIndex(cell(first, 5, 4));
    type("5");
    press(Qt::Key_Enter);
    ASSERT_EQ(stored(1, 5, 4), 5);
    const auto put = [&](int row, double value) {
        folder.open()->exec(QStringLiteral("UPDATE T_DATA SET GR4 = ? WHERE ID = ? AND ID_SECTION = 1 AND ID_ROW = ?"),
                            {value, TestHead, row});
    };

    put(4, 777);
    first->setCurrentIndex(cell(first, 2, 3));
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_EQ(cell(first, 4, 4).data(entry::ValueRole).toDouble(), 777);
    EXPECT_EQ(first->currentIndex(), cell(first, 2, 3));

    put(5, 777);
    first->setCurrentIndex(cell(first, 5, 4));
    type("5");
    press(Qt::Key_Enter);
    EXPECT_EQ(stored(1, 5, 4), 5);
    EXPECT_EQ(cell(first, 5, 4).data(entry::ValueRole).toDouble(), 5);
    EXPECT_TRUE(messages.messages().isEmpty());
}
