// The main window at the clerk's hands: the keyboard stays where typing is expected, across commands that reconnect,
// choices of organisation and changes of section page.

#include "app/ui/FolderChooser.h"
#include "app/ui/MainWindow.h"
#include "app/ui/OrganisationChooser.h"
#include "entry/SectionDataModel.h"
#include "entry/TypedCells.h"
#include "entry/ui/SectionGrid.h"
#include "entry/ui/SectionPage.h"
#include "platform/RecordingMessageService.h"
#include "requisites/ui/RequisitesDialog.h"
#include "support/FilledOrganisation.h"
#include "support/ShownMainWindow.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace zorv;
using namespace zorv::app;

using zorv::test::TestBranch;
using zorv::test::TestHead;

namespace {

class MainWindowKeyboard : public test::ShownMainWindow
{
protected:
    void SetUp() override
    {
        fillHeadAndBranch();
        showWindow({1024, 600});
    }
};

} // namespace

// The requisites dialog and a backup reconnect the window; the current cell and the scroll position stay where the
// clerk left them, so the next figure goes where it was meant to, never into the section's total.
TEST_F(MainWindowKeyboard, CommandsThatReconnectKeepTheCurrentCellAndScroll)
{
    // This pointer is used until the end of the test, so the grid itself has to survive both
    // reconnects.
    entry::SectionGrid* first = grid(0);
    ASSERT_EQ(QApplication::focusWidget(), first);
    const int lastRow = first->model()->rowCount() - 1;
    const int row04 = first->dataModel()->rowOf(4);
    ASSERT_GE(row04, 0);
    first->scrollTo(first->model()->index(lastRow, 2));
    // Making a cell current can scroll the view to it, so the scroll bar is set afterwards. Row 4
    // may then be out of sight, which is the position the commands must preserve.
    first->setCurrentIndex(first->model()->index(row04, 2));
    first->verticalScrollBar()->setValue(first->verticalScrollBar()->maximum());
    const int scrolled = first->verticalScrollBar()->value();
    const double total = stored(1, 1, 3);

    // The key press does not return while the dialog is open. The timer is therefore queued
    // beforehand and fires inside the dialog's own event loop, where it can close it.
    const auto closeDialogWithEscape = [] {
        QTimer::singleShot(0, [] {
            if (auto* dialog = qobject_cast<requisites::RequisitesDialog*>(QApplication::activeModalWidget()))
                QTest::keyClick(dialog, Qt::Key_Escape);
        });
    };
    // The chooser is accepted with the folder it proposes, which is why the archive is looked for
    // under Copy at the end.
    const auto answerBackupAndOk = [] {
        QTimer::singleShot(0, [] {
            if (auto* chooser = qobject_cast<FolderChooser*>(QApplication::activeModalWidget()))
                chooser->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
        });
    };
    struct Command
    {
        const char* name;
        std::function<void()> answer;
        QKeyCombination keys;
    };
    const Command commands[] = {
        {"requisites", closeDialogWithEscape, QKeyCombination(Qt::Key_F2)},
        {"backup", answerBackupAndOk, QKeyCombination(Qt::ControlModifier, Qt::Key_B)},
    };
    // The value differs for each command, 55 and then 56, so the second check cannot pass on the
    // figure stored by the first.
    double typed = 55;
    for (const Command& command : commands) {
        SCOPED_TRACE(command.name);
        command.answer();
        press(command.keys.key(), command.keys.keyboardModifiers());
        ASSERT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(window->pages()->currentIndex(), 0);
        EXPECT_EQ(first->currentIndex(), first->model()->index(row04, 2));
        EXPECT_EQ(first->verticalScrollBar()->value(), scrolled);
        // The window manager gives the window back its activation; the keyboard is then on the cell.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        ASSERT_EQ(QApplication::focusWidget(), first);
        typeAndEnter(QByteArray::number(typed).constData());
        // Model columns count from 0 and the GR columns from 1, so what was typed in model column
        // 2 is found in GR3.
        EXPECT_EQ(stored(1, 4, 3), typed);
        EXPECT_EQ(stored(1, 1, 3), total);
        // Enter may have moved the current cell and the view. Both are put back for the next
        // command, the cell first because selecting it can scroll.
        first->setCurrentIndex(first->model()->index(row04, 2));
        first->verticalScrollBar()->setValue(scrolled);
        typed += 1;
    }
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("Copy/DBZORV.zip"))));
}

// A choice in the drop-down with the mouse hands the keyboard to the page's current cell.
TEST_F(MainWindowKeyboard, ChoosingAnOrganisationGivesTheKeyboardToTheCell)
{
    OrganisationChooser* chooser = window->organisationChooser();
    QTest::mouseClick(chooser, Qt::LeftButton);
    ASSERT_TRUE(chooser->isPoppedUp());
    QTreeWidget* tree = chooser->tree();
    QTreeWidgetItem* branch = nullptr;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        // The item's data holds a position in organisations(), not an ID, so the ID has to be
        // fetched through the list.
        if (chooser->organisations()[(*it)->data(0, Qt::UserRole + 1).toInt()].id == TestBranch)
            branch = *it;
    }
    ASSERT_NE(branch, nullptr);
    // visualItemRect() gives viewport coordinates, so the click is sent to the viewport and not to
    // the tree.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(branch).center());
    ASSERT_EQ(window->currentOrganisation()->id, TestBranch);
    ASSERT_EQ(QApplication::focusWidget(), grid(0));
    // The index is taken before typing because Enter may move the current cell away from the one
    // that receives 42.
    const QModelIndex cell = grid(0)->currentIndex();
    typeAndEnter("42");
    EXPECT_EQ(cell.data(entry::ValueRole).toDouble(), 42);
}

// Ctrl+PgDn / Ctrl+PgUp and Ctrl+Tab / Ctrl+Shift+Tab turn the section pages from anywhere in the window, also
// while a figure is being typed (it is stored first).
TEST_F(MainWindowKeyboard, CtrlKeysTurnTheSectionPages)
{
    // Each turn starts from the page the previous one left: 0, 1, 2, 1, 0, last, 0. The order
    // matters, and the final two turns cover wrapping round at both ends.
    const int last = window->pages()->count() - 1;
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int page;
    } turns[] = {
        {Qt::Key_PageDown, Qt::ControlModifier, 1},
        {Qt::Key_Tab, Qt::ControlModifier, 2},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 1},
        {Qt::Key_PageUp, Qt::ControlModifier, 0},
        {Qt::Key_PageUp, Qt::ControlModifier, last},
        {Qt::Key_PageDown, Qt::ControlModifier, 0},
    };
    for (const auto& turn : turns) {
        press(turn.key, turn.modifiers);
        EXPECT_EQ(window->pages()->currentIndex(), turn.page) << turn.key;
    }

    window->organisationChooser()->setFocus();
    press(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(window->pages()->currentIndex(), 1);

    window->pages()->setCurrentIndex(2); // section 1.3
    grid(2)->setFocus();
    const QModelIndex cell = grid(2)->currentIndex();
    // No Enter follows, so the edit is still open when the page is turned, and the turn itself has
    // to store the 9.
    QTest::keyClick(grid(2), '9');
    press(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(window->pages()->currentIndex(), 3);
    EXPECT_EQ(cell.data(entry::ValueRole).toDouble(), 9);
    EXPECT_TRUE(messages.messages().isEmpty());
}
