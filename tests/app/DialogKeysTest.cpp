// The program's dialogs without a mouse: Tab reaches every button, Space or Enter presses it, Escape closes.

#include "college/ui/HeadOverviewWindow.h"
#include "help/ui/HelpWindow.h"
#include "output/ui/BranchMergeWindow.h"
#include "platform/RecordingMessageService.h"
#include "reports/ui/ReportPreviewDialog.h"
#include "requisites/ui/RequisitesDialog.h"
#include "support/FilledOrganisation.h"
#include "support/ProgramFolder.h"
#include "support/ProtocolFindings.h"

#include <QAction>
#include <QApplication>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace zorv;

using zorv::test::TestBranch;
using zorv::test::TestHead;

namespace {

class DialogKeys : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto db = folder.open();
        test::insertFilledOrganisation(*db, TestHead, TestHead);
        test::insertFilledOrganisation(*db, TestBranch, TestHead);
    }

    // Shows the window and gathers what Tab goes to, from where the window puts the keyboard once round.
    static QList<QWidget*> tabStops(QWidget* window)
    {
        window->show();
        window->activateWindow();
        // EXPECT and not ASSERT: the ASSERT macros return without a value, which a function that
        // returns a list cannot do.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        QList<QWidget*> stops;
        // Walks until a widget comes up a second time. With stops A, B and C the fourth step finds
        // A again and the result is A, B, C. The bound of 200 ends the walk even if new widgets
        // kept turning up, and a null focus ends it early.
        for (int step = 0; step < 200; ++step) {
            QWidget* focus = QApplication::focusWidget();
            if (!focus || stops.contains(focus))
                break;
            stops.append(focus);
            QTest::keyClick(focus, Qt::Key_Tab);
        }
        return stops;
    }

    // Null when the action is not shown as a tool button, as with a separator or an embedded
    // widget; loops over a whole tool bar therefore test the result first.
    static QToolButton* buttonOf(QToolBar* bar, QAction* action)
    {
        return qobject_cast<QToolButton*>(bar->widgetForAction(action));
    }

    platform::ScopedRecordingMessages messages;
    test::ProgramFolder folder;
};

} // namespace

TEST_F(DialogKeys, TabReachesEveryButtonOfTheMergeWindowAndEnterPressesIt)
{
    output::BranchMergeWindow merge(folder.path(), TestHead);
    auto* bar = merge.findChild<QToolBar*>(QStringLiteral("toolBar"));
    // Besides gathering the stops, this leaves the window shown and active, which the key presses
    // further down need.
    const QList<QWidget*> stops = tabStops(&merge);
    for (const char* name : {"selectFileButton", "exitButton"}) {
        auto* action = merge.findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(action, nullptr) << name;
        // An action without a button fails here as well, because the list of stops holds no null.
        EXPECT_TRUE(stops.contains(buttonOf(bar, action))) << name;
    }
    // "Выбрать файл" by Space asks for the file (cancelled here); "Выйти" by Enter closes the window.
    QToolButton* select = buttonOf(bar, merge.findChild<QAction*>(QStringLiteral("selectFileButton")));
    select->setFocus();
    QTest::keyClick(select, Qt::Key_Space);
    // Runs the event loop for a moment so that anything the key press has put off happens before
    // the window is checked to be still open.
    QTest::qWait(50);
    EXPECT_TRUE(merge.isVisible());
    QToolButton* exit = buttonOf(bar, merge.findChild<QAction*>(QStringLiteral("exitButton")));
    exit->setFocus();
    QTest::keyClick(exit, Qt::Key_Return);
    // Polls instead of checking once, since the window may close only after the key event has been
    // handled.
    QTRY_VERIFY(!merge.isVisible());
}

TEST_F(DialogKeys, TabReachesEveryButtonOfThePreviewAndItsPageNumber)
{
    // Sixty findings are meant to fill more than one page. On a single page the first page would
    // also be the last, and the step to the last page below would prove nothing.
    auto report = test::protocolReportOf(test::plainFindings(60));
    report->prepare();
    ASSERT_GE(report->pageCount(), 2);
    reports::ReportPreviewDialog preview(std::move(report), QStringLiteral("Протокол"), QStringLiteral("p"));
    // A tool bar that is too narrow moves buttons into its extension menu, where they are not
    // visible, and the loop below would skip them unchecked.
    preview.resize(1300, 700);
    auto* bar = preview.findChild<QToolBar*>(QStringLiteral("toolBar"));
    const QList<QWidget*> stops = tabStops(&preview);
    for (QAction* action : bar->actions()) {
        // A disabled button cannot take the keyboard, so it is not expected among the stops.
        if (auto* button = buttonOf(bar, action); button && button->isVisible() && button->isEnabled()) {
            EXPECT_TRUE(stops.contains(button)) << action->text().toStdString();
        }
    }
    // The page number is a spin box, which buttonOf turns into null, so the loop has not covered
    // it.
    EXPECT_TRUE(stops.contains(preview.findChild<QSpinBox*>(QStringLiteral("pageNumber"))));

    // The last page by Enter on its button; Escape closes.
    auto* last = preview.findChild<QAction*>(QStringLiteral("lastPageButton"));
    ASSERT_NE(last, nullptr);
    QToolButton* lastButton = buttonOf(bar, last);
    lastButton->setFocus();
    QTest::keyClick(lastButton, Qt::Key_Return);
    // The page numbers shown count from 1, so on the last page the box equals the page count, here
    // at least 2.
    QTRY_COMPARE(preview.findChild<QSpinBox*>(QStringLiteral("pageNumber"))->value(), preview.pageCount());
    // The key goes to the button, which has no use for Escape and passes it up to the dialog.
    QTest::keyClick(lastButton, Qt::Key_Escape);
    EXPECT_FALSE(preview.isVisible());
}

TEST_F(DialogKeys, TheRequisitesToolBarAndTheOverviewButtonsAreInTheTabOrder)
{
    requisites::RequisitesDialog dialog(folder.path());
    dialog.load();
    auto* bar = dialog.findChild<QToolBar*>();
    ASSERT_NE(bar, nullptr);
    const QList<QWidget*> stops = tabStops(&dialog);
    for (QAction* action : bar->actions()) {
        // Stricter than in the preview: a visible button that is disabled is not excused here and
        // would fail the test.
        if (auto* button = buttonOf(bar, action); button && button->isVisible()) {
            EXPECT_TRUE(stops.contains(button)) << action->text().toStdString();
        }
    }
    dialog.hide();

    // Tab leaves the overview's list for its buttons.
    college::HeadOverviewWindow overview(folder.path(), TestHead);
    auto* lines = overview.findChild<QTableView*>(QStringLiteral("overviewLines"));
    overview.show();
    overview.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&overview));
    // A table view can use Tab to step from cell to cell, which would hold the keyboard in the
    // list. One Tab from the list has to land somewhere else.
    lines->setFocus();
    QTest::keyClick(lines, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), lines);
}

TEST_F(DialogKeys, EscapeClosesTheHelpWindow)
{
    help::HelpWindow window(folder.path(), {});
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // If nothing in the window has the keyboard, the key is sent to the window itself, so Escape
    // has to work in both cases.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}
