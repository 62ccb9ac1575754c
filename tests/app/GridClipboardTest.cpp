// Spreadsheet habits in the section grids and the buildings' grids, driven by keys and the real clipboard: copy a
// block, paste it into another organisation, paste a spreadsheet's block past the rules and the grid's edge, clear,
// undo and redo.

#include "app/ui/MainWindow.h"
#include "app/ui/OrganisationChooser.h"
#include "entry/BuildingModel.h"
#include "entry/CodeLists.h"
#include "entry/KeyRules.h"
#include "entry/SectionDataModel.h"
#include "entry/TypedValue.h"
#include "entry/ui/BuildingsPage.h"
#include "entry/ui/SectionGrid.h"
#include "entry/ui/SectionPage.h"
#include "platform/RecordingMessageService.h"
#include "support/FilledOrganisation.h"
#include "support/ShownMainWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QUndoStack>

#include <gtest/gtest.h>

using namespace zorv;
using namespace zorv::app;

using zorv::test::TestBranch;
using zorv::test::TestHead;

namespace {

constexpr int Areas = 3; // section 1.3: rows 1 to 12 take whole numbers, rows 13 to 15 fractions in column 3
constexpr int Buildings = 2;

class GridClipboard : public test::ShownMainWindow
{
protected:
    void SetUp() override
    {
        fillHeadAndBranch();
        showWindow({1366, 768});
    }

    entry::SectionGrid* gridOfSection(int section) const { return grid(section - 1); }

    // Shows the section's page and makes the cell (ID_ROW, GRn) of its main grid current, with the keyboard.
    entry::SectionGrid* goTo(int section, int row, int column) const
    {
        window->pages()->setCurrentIndex(section - 1);
        entry::SectionGrid* shown = gridOfSection(section);
        const int modelRow = shown->dataModel()->rowOf(row);
        EXPECT_GE(modelRow, 0);
        shown->setFocus();
        shown->setCurrentIndex(shown->model()->index(modelRow, shown->dataModel()->columnOf(column)));
        return shown;
    }

    entry::BuildingsPage* buildingsPage() const
    {
        return qobject_cast<entry::BuildingsPage*>(window->page(Buildings - 1));
    }

    // Shows the buildings page, clicks the tab (0 row 01, 1 row 02) and makes the cell (building kind, GRn) current,
    // with the keyboard.
    void goToBuilding(int tab, int kind, int column) const
    {
        window->pages()->setCurrentIndex(Buildings - 1);
        QTabBar* bar = buildingsPage()->tabs()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
        ASSERT_EQ(buildingsPage()->tabs()->currentIndex(), tab);
        entry::GridView* shown = buildingsPage()->currentGrid();
        shown->setFocus();
        shown->setCurrentIndex(shown->model()->index(buildingRowOf(kind), column - 1));
        ASSERT_TRUE(shown->currentIndex().isValid()) << kind;
    }

    // The model row of the building of the kind on the tab shown; -1 when it shows none.
    int buildingRowOf(int kind) const
    {
        const entry::BuildingModel* model = buildingsPage()->buildings();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->kindAt(row) == kind)
                return row;
        }
        return -1;
    }

    double buildingShown(int kind, int column) const
    {
        return buildingsPage()->buildings()->index(buildingRowOf(kind), column - 1).data(entry::ValueRole).toDouble();
    }

    // GRn of the building of the kind in the buildings' row (1 or 2).
    double storedBuilding(int row, int kind, int column, qlonglong organisation = TestHead) const
    {
        return folder.open()
            ->scalar(QStringLiteral("SELECT GR%1 FROM T_DATA WHERE ID = ? AND ID_SECTION = 2 AND ID_ROW = ? AND "
                                    "Dic_Val = ?")
                         .arg(column),
                     {organisation, row, kind})
            .toDouble();
    }

    void store(int section, int row, int column, double value, qlonglong organisation) const
    {
        auto db = folder.open();
        test::setValue(*db, organisation, section, row, column, value);
    }

    // Drops the chooser down and clicks the organisation's node.
    void choose(qlonglong id) const
    {
        OrganisationChooser* chooser = window->organisationChooser();
        chooser->showPopup();
        QTreeWidget* tree = chooser->tree();
        QTreeWidgetItemIterator it(tree);
        for (; *it; ++it) {
            if (chooser->organisations()[(*it)->data(0, Qt::UserRole + 1).toInt()].id == id)
                break;
        }
        ASSERT_TRUE(*it) << id;
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(*it).center());
        ASSERT_EQ(window->currentOrganisation()->id, id);
    }
};

} // namespace

// A 3×4 block copied with Ctrl+C and pasted with Ctrl+V into the same cells of another organisation stores the
// same values there; choosing the other organisation starts an empty history.
TEST_F(GridClipboard, BlockCopiedFromOneOrganisationPastesEqualValuesIntoAnother)
{
    for (int row = 1; row <= 3; ++row) {
        for (int column = 3; column <= 6; ++column) {
            store(Areas, row, column, 1000 * row + 10 * column + 0.0, TestHead);
            store(Areas, row, column, 7, TestBranch);
        }
    }
    store(Areas, 2, 4, 1234567, TestHead); // shown with digit groups, copied without them
    window->reloadPage();
    goTo(Areas, 1, 3);
    press(Qt::Key_Down, Qt::ShiftModifier, 2);
    press(Qt::Key_Right, Qt::ShiftModifier, 3);
    press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("1030\t1040\t1050\t1060\n2030\t1234567\t2050\t2060\n3030\t3040\t3050\t3060\n"));

    goTo(Areas, 4, 5);
    typeAndEnter("9"); // one step in the head organisation's history
    ASSERT_TRUE(window->commands().undoAction->isEnabled());
    choose(TestBranch);
    EXPECT_FALSE(window->commands().undoAction->isEnabled());

    goTo(Areas, 1, 3);
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(messages.messages().isEmpty());
    for (int row = 1; row <= 3; ++row) {
        for (int column = 3; column <= 6; ++column)
            EXPECT_EQ(stored(Areas, row, column, TestBranch), stored(Areas, row, column, TestHead))
                << row << " " << column;
    }
    // The pasted block is selected, as in a spreadsheet.
    EXPECT_EQ(gridOfSection(Areas)->selectionModel()->selectedIndexes().size(), 12);
}

// A spreadsheet's block: digit groups, a decimal point, an empty cell, a letter and a fraction in a cell of whole
// numbers. The good values are stored, the crossed-out cell under the block stays unwritten, and one message names
// the two refusals and the figure that went nowhere on the crossed-out cell.
TEST_F(GridClipboard, SpreadsheetBlockStoresTheGoodValuesAndNamesTheRefused)
{
    store(Areas, 13, 4, 0, TestHead); // crossed out
    store(Areas, 15, 3, 3, TestHead);
    window->reloadPage();
    const double beforeRow12 = stored(Areas, 12, 3, TestHead);
    goTo(Areas, 12, 3);
    QGuiApplication::clipboard()->setText(QStringLiteral("12,5\ta\r\n\"1 234,5\"\t9\r\n7.25\t\r\n\t\r\n"));
    press(Qt::Key_V, Qt::ControlModifier);

    EXPECT_EQ(stored(Areas, 12, 3, TestHead), beforeRow12);
    EXPECT_EQ(stored(Areas, 13, 3, TestHead), 1234.5);
    EXPECT_EQ(stored(Areas, 13, 4, TestHead), 0);
    EXPECT_EQ(stored(Areas, 14, 3, TestHead), 7.25);
    EXPECT_EQ(stored(Areas, 15, 3, TestHead), 0);
    EXPECT_EQ(gridOfSection(Areas)
                  ->dataModel()
                  ->index(gridOfSection(Areas)->dataModel()->rowOf(13), 2)
                  .data(entry::ValueRole),
              1234.5);
    ASSERT_EQ(messages.messages().size(), 1);
    const QString text = messages.messages().front().text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Не вставлено значений: 2."))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Строка 12, графа 3: \"12,5\" - ") + entry::messages::WholeNumber))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Строка 12, графа 4: \"a\" - ") + entry::messages::BadNumber))
        << text.toStdString();
    EXPECT_TRUE(
        text.contains(QStringLiteral("Пропущено ячеек, которые не заполняются: 1.\r\nСтрока 13, графа 4: \"9\" - ") +
                      entry::messages::CrossedOutCell))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Не поместились")));
}

// A block past the last row and column stores what fits and counts the rest.
TEST_F(GridClipboard, BlockPastTheEdgeSaysHowManyCellsFellOutside)
{
    entry::SectionGrid* shown = goTo(1, 1, 4);
    const int lastRow = shown->model()->rowCount() - 1;
    shown->setCurrentIndex(shown->model()->index(lastRow, shown->model()->columnCount() - 1));
    const int rowNumber = shown->dataModel()->rowNumber(lastRow);
    QGuiApplication::clipboard()->setText(QStringLiteral("5\t6\t7\n8\t9\t10\n"));
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(stored(1, rowNumber, 4, TestHead), 5);
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages().front().text, QStringLiteral("Не поместились в таблицу ячеек: 5."));
}

// Ctrl+Z undoes a paste, a clear and a typed edit, each as one step, on whichever page they were made, and
// Ctrl+Y and Ctrl+Shift+Z redo them; the page in view follows the cells concerned.
TEST_F(GridClipboard, UndoAndRedoGoBackAndForthAcrossPages)
{
    store(1, 1, 3, 10, TestHead);
    for (int column = 3; column <= 5; ++column)
        store(Areas, 1, column, 100, TestHead);
    store(Areas, 2, 3, 200, TestHead);
    window->reloadPage();
    goTo(1, 1, 3);
    typeAndEnter("55");
    ASSERT_EQ(stored(1, 1, 3, TestHead), 55);

    press(Qt::Key_PageDown, Qt::ControlModifier, 2);
    ASSERT_EQ(window->pages()->currentIndex(), Areas - 1);
    goTo(Areas, 1, 3);
    QGuiApplication::clipboard()->setText(QStringLiteral("1\t2\t3\n4\n"));
    press(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(stored(Areas, 1, 4, TestHead), 2);
    ASSERT_EQ(stored(Areas, 2, 3, TestHead), 4);
    goTo(Areas, 1, 3);
    press(Qt::Key_Right, Qt::ShiftModifier);
    press(Qt::Key_Delete);
    ASSERT_EQ(stored(Areas, 1, 3, TestHead), 0);
    ASSERT_EQ(stored(Areas, 1, 4, TestHead), 0);
    ASSERT_EQ(stored(Areas, 1, 5, TestHead), 3);
    EXPECT_EQ(window->editHistory()->count(), 3);

    const auto gridShows = [this](int section, int row, int column) {
        entry::SectionDataModel* model = gridOfSection(section)->dataModel();
        return model->index(model->rowOf(row), model->columnOf(column)).data(entry::ValueRole).toDouble();
    };
    press(Qt::Key_Z, Qt::ControlModifier); // the clear
    EXPECT_EQ(stored(Areas, 1, 3, TestHead), 1);
    EXPECT_EQ(stored(Areas, 1, 4, TestHead), 2);
    press(Qt::Key_Z, Qt::ControlModifier); // the paste
    EXPECT_EQ(stored(Areas, 1, 3, TestHead), 100);
    EXPECT_EQ(stored(Areas, 1, 5, TestHead), 100);
    EXPECT_EQ(stored(Areas, 2, 3, TestHead), 200);
    EXPECT_EQ(gridShows(Areas, 2, 3), 200);
    press(Qt::Key_Z, Qt::ControlModifier); // the typed value, on the first page
    EXPECT_EQ(window->pages()->currentIndex(), 0);
    EXPECT_EQ(stored(1, 1, 3, TestHead), 10);
    EXPECT_EQ(gridShows(1, 1, 3), 10);
    EXPECT_FALSE(window->commands().undoAction->isEnabled());

    press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(stored(1, 1, 3, TestHead), 55);
    press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(window->pages()->currentIndex(), Areas - 1);
    EXPECT_EQ(stored(Areas, 1, 5, TestHead), 3);
    EXPECT_EQ(stored(Areas, 2, 3, TestHead), 4);
    EXPECT_EQ(gridShows(Areas, 2, 3), 4);
    EXPECT_TRUE(messages.messages().isEmpty());
}

// A block of buildings copied with Ctrl+C (codes as the cells show them) and pasted with Ctrl+V into another
// organisation's buildings stores the same values there, except a year out of range, which is named; the cells
// below the last building are counted, no building is added.
TEST_F(GridClipboard, BuildingsBlockPastesUnderTheirRulesAndCountsCellsBelowTheLastBuilding)
{
    {
        auto db = folder.open();
        test::writeRows(*db, TestHead, {{Buildings, 1, {2, 1, 2, 1970, 0, 5}, 2}});
        test::writeRows(*db, TestBranch,
                        {{Buildings, 1, {0, 0, 0, 0, 0, 0}, 1}, {Buildings, 1, {0, 0, 0, 0, 0, 0}, 2}});
    }
    goToBuilding(0, 1, 3);
    press(Qt::Key_Down, Qt::ShiftModifier);
    press(Qt::Key_Right, Qt::ShiftModifier, 5);
    press(Qt::Key_C, Qt::ControlModifier);
    const entry::CodeList& wifi = entry::wifiCodes(1);
    const QString copied = QStringLiteral("да - 1\tда - 1\tнет - 2\t1961\t2010\t") + wifi[2].text +
                           QStringLiteral("\nнет - 2\tда - 1\tнет - 2\t1970\t0\t") + wifi[5].text +
                           QStringLiteral("\n");
    ASSERT_EQ(QGuiApplication::clipboard()->text(), copied);

    choose(TestBranch);
    goToBuilding(0, 1, 3);
    QGuiApplication::clipboard()->setText(QString(copied).replace(QStringLiteral("1970"), QStringLiteral("1650")) +
                                          QStringLiteral("1\t1\n"));
    press(Qt::Key_V, Qt::ControlModifier);
    for (int column = 3; column <= 8; ++column) {
        EXPECT_EQ(storedBuilding(1, 1, column, TestBranch), storedBuilding(1, 1, column, TestHead)) << column;
        if (column != 6) {
            EXPECT_EQ(storedBuilding(1, 2, column, TestBranch), storedBuilding(1, 2, column, TestHead)) << column;
        }
    }
    EXPECT_EQ(storedBuilding(1, 2, 6, TestBranch), 0);
    EXPECT_EQ(buildingsPage()->buildings()->rowCount(), 2);
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(
        messages.messages().front().text,
        QStringLiteral("Не вставлено значений: 1.\r\nСтрока 01 (Учебно-лабораторный корпус), графа 6: \"1650\" - ") +
            entry::messages::BadYear + QStringLiteral("\r\nНе поместились в таблицу ячеек: 2."));
}

// A typed year, a paste and a clear on the buildings are steps of the history like any other: Ctrl+Z from another
// page brings the buildings page and the tab of the cells back with the earlier values, Ctrl+Y and Ctrl+Shift+Z
// store the later ones again.
TEST_F(GridClipboard, BuildingEditsAreUndoneAndRedoneOnTheirTab)
{
    goToBuilding(0, 1, 6);
    typeAndEnter("1985");
    ASSERT_EQ(storedBuilding(1, 1, 6), 1985);
    goToBuilding(1, 1, 3);
    QGuiApplication::clipboard()->setText(QStringLiteral("2\t2\t2\t1990"));
    press(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(storedBuilding(2, 1, 6), 1990);
    goToBuilding(1, 1, 3);
    press(Qt::Key_Right, Qt::ShiftModifier);
    press(Qt::Key_Delete);
    ASSERT_EQ(storedBuilding(2, 1, 3), 0);
    ASSERT_EQ(storedBuilding(2, 1, 4), 0);
    ASSERT_EQ(storedBuilding(2, 1, 5), 2);
    EXPECT_EQ(window->editHistory()->count(), 3);

    press(Qt::Key_PageUp, Qt::ControlModifier);
    ASSERT_EQ(window->pages()->currentIndex(), 0);
    press(Qt::Key_Z, Qt::ControlModifier); // the clear
    EXPECT_EQ(window->pages()->currentIndex(), Buildings - 1);
    EXPECT_EQ(buildingsPage()->tabs()->currentIndex(), 1);
    EXPECT_EQ(storedBuilding(2, 1, 3), 2);
    EXPECT_EQ(buildingShown(1, 4), 2);
    press(Qt::Key_Z, Qt::ControlModifier); // the paste
    EXPECT_EQ(storedBuilding(2, 1, 3), 1);
    EXPECT_EQ(storedBuilding(2, 1, 6), 1980);
    EXPECT_EQ(buildingShown(1, 6), 1980);
    press(Qt::Key_Z, Qt::ControlModifier); // the typed year, on the first tab
    EXPECT_EQ(buildingsPage()->tabs()->currentIndex(), 0);
    EXPECT_EQ(storedBuilding(1, 1, 6), 1961);
    EXPECT_EQ(buildingShown(1, 6), 1961);
    EXPECT_FALSE(window->commands().undoAction->isEnabled());

    press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(storedBuilding(1, 1, 6), 1985);
    press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(buildingsPage()->tabs()->currentIndex(), 1);
    EXPECT_EQ(storedBuilding(2, 1, 6), 1990);
    EXPECT_EQ(buildingShown(1, 6), 1990);
    EXPECT_TRUE(messages.messages().isEmpty());
}
