// The main window without a mouse: F10 and the underlined letters reach every command, F6 goes round the
// window's regions, F9 puts the keyboard on the findings and Enter on one goes to its cell.

#include "app/ui/MainWindow.h"
#include "app/ui/OrganisationChooser.h"
#include "control/ui/ProtocolPanel.h"
#include "entry/SectionDataModel.h"
#include "entry/ui/SectionGrid.h"
#include "entry/ui/SectionPage.h"
#include "platform/RecordingMessageService.h"
#include "requisites/ui/RequisitesDialog.h"
#include "support/FilledOrganisation.h"
#include "support/ShownMainWindow.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

#include <gtest/gtest.h>

using namespace zorv;
using namespace zorv::app;

using zorv::test::TestHead;

namespace {

class KeyboardReach : public test::ShownMainWindow
{
protected:
    void SetUp() override
    {
        auto db = folder.open();
        test::insertFilledOrganisation(*db, TestHead, TestHead);
        // One slip: 1.1 row 01 column 3 is no longer the sum of its rows.
        test::setValue(*db, TestHead, 1, 1, 3, 1.5);
        showWindow({1024, 600});
    }

    static void press(QKeyCombination key)
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key.key(), key.keyboardModifiers());
    }

    // Looks at the drop-down menu once it is shown, then closes it; gives up after a few seconds.
    void closeMenuWhenShown(const std::function<void(QMenu*)>& look)
    {
        auto* poll = new QTimer(window.get());
        auto tries = std::make_shared<int>(0);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, tries, look] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                look(menu);
                menu->close();
            } else if (++*tries < 100) {
                return;
            }
            poll->deleteLater();
            poll->stop();
        });
        poll->start(20);
    }

    // Alt and a Cyrillic letter, as the Russian keyboard gives it.
    static void pressAlt(char16_t letter)
    {
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key(letter), QString(QChar(letter)),
                            Qt::AltModifier);
    }

    QToolButton* barButton(const char* name) const
    {
        QToolBar* bar = window->commands().bar;
        for (QAction* action : bar->actions()) {
            if (action->objectName() == QLatin1String(name))
                return qobject_cast<QToolButton*>(bar->widgetForAction(action));
        }
        return nullptr;
    }
};

} // namespace

// F10 puts the keyboard on the first button; the arrows go along the bar and round; Down opens a menu whose
// entries name their keys; Escape gives the keyboard back to the cell.
TEST_F(KeyboardReach, F10AndTheArrowsGoAlongTheCommandBar)
{
    ASSERT_EQ(QApplication::focusWidget(), shownGrid());
    press(QKeyCombination(Qt::Key_F10));
    EXPECT_EQ(QApplication::focusWidget(), barButton("requisitesAction"));
    press(QKeyCombination(Qt::Key_Left));
    EXPECT_EQ(QApplication::focusWidget(), barButton("exitAction"));
    press(QKeyCombination(Qt::Key_Right));
    press(QKeyCombination(Qt::Key_Right));
    // The head organisation's bar: "Выходной файл" follows "Реквизиты".
    QToolButton* outputFile = barButton("outputFileMenu");
    ASSERT_EQ(QApplication::focusWidget(), outputFile);

    QTest::keyClick(outputFile, Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), shownGrid());

    press(QKeyCombination(Qt::Key_F10));
    press(QKeyCombination(Qt::Key_Right));
    bool opened = false;
    closeMenuWhenShown([&](QMenu* menu) {
        opened = true;
        EXPECT_EQ(menu->windowTitle(), QStringLiteral("Выходной файл"));
        EXPECT_EQ(menu->actions().first()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    });
    press(QKeyCombination(Qt::Key_Down));
    EXPECT_TRUE(opened);

    // Every menu of the bar opens by Down, and every command of the bar is in one or on the bar itself.
    QList<QAction*> reached;
    for (QToolButton* button : window->commands().bar->findChildren<QToolButton*>()) {
        if (!button->isVisible())
            continue;
        if (button->defaultAction())
            reached << button->defaultAction();
        if (!button->menu())
            continue;
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        button->setFocus();
        closeMenuWhenShown([&](QMenu* menu) { reached << menu->actions(); });
        QTest::keyClick(button, Qt::Key_Down);
    }
    for (QAction* command :
         {window->commands().requisitesAction, window->commands().makeOutputFileAction,
          window->commands().headOverviewAction, window->commands().makeBackupAction,
          window->commands().restoreBackupAction, window->commands().emptyBlankAction, window->commands().reportAction,
          window->commands().controlAction, window->commands().helpContentsAction,
          window->commands().fillingInstructionsAction, window->commands().aboutAction, window->commands().updateAction,
          window->commands().exitAction})
        EXPECT_TRUE(reached.contains(command)) << command->text().toStdString();
}

// Alt and the underlined letter: a button with a menu opens it, "Выбрать ОO" puts the keyboard on the chooser.
TEST_F(KeyboardReach, AltAndTheUnderlinedLetterReachEveryButtonAndTheChooser)
{
    const struct
    {
        const char* button;
        char16_t letter;
    } menus[] = {{"outputFileMenu", u'Ф'},
                 {"serviceMenu", u'С'},
                 {"printedFormsMenu", u'П'},
                 {"controlMenu", u'К'},
                 {"helpMenu", u'А'}};
    for (const auto& menu : menus) {
        SCOPED_TRACE(menu.button);
        QToolButton* button = barButton(menu.button);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(QKeySequence::mnemonic(button->text()), QKeySequence(Qt::ALT | Qt::Key(menu.letter)));
        QString shown;
        closeMenuWhenShown([&](QMenu* popup) { shown = popup->windowTitle(); });
        pressAlt(menu.letter);
        EXPECT_EQ(shown, button->menu()->title());
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        shownGrid()->setFocus();
    }
    for (const auto& [button, letter] :
         {std::pair{"requisitesAction", u'Р'}, std::pair{"updateAction", u'О'}, std::pair{"exitAction", u'Й'}})
        EXPECT_EQ(QKeySequence::mnemonic(barButton(button)->text()), QKeySequence(Qt::ALT | Qt::Key(letter))) << button;

    pressAlt(u'В');
    EXPECT_EQ(QApplication::focusWidget(), window->organisationChooser());
}

// Every command has a key, named in its tool tip.
TEST_F(KeyboardReach, EveryCommandHasAKeyNamedInItsToolTip)
{
    const CommandBar& c = window->commands();
    const struct
    {
        QAction* action;
        QKeySequence key;
    } commands[] = {
        {c.makeBranchDataFileAction, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {c.loadBranchDataAction, QKeySequence(Qt::CTRL | Qt::Key_O)},
        {c.restoreBackupAction, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B)},
        {c.fillingInstructionsAction, QKeySequence(Qt::SHIFT | Qt::Key_F1)},
        {c.aboutAction, QKeySequence(Qt::CTRL | Qt::Key_F1)},
        {c.updateAction, QKeySequence(Qt::CTRL | Qt::Key_U)},
    };
    for (const auto& [action, key] : commands) {
        EXPECT_EQ(action->shortcut(), key) << action->objectName().toStdString();
        EXPECT_TRUE(action->toolTip().endsWith(QStringLiteral(" (") + key.toString(QKeySequence::NativeText) + u')'))
            << action->toolTip().toStdString();
    }
    for (QAction* action : window->findChildren<QAction*>()) {
        if (!action->objectName().endsWith(QLatin1String("Action")) || action->menu())
            continue;
        EXPECT_FALSE(action->shortcut().isEmpty()) << action->objectName().toStdString();
    }
}

// F6 and Shift+F6 go round the command bar, the chooser, the page and, while it shows, the protocol.
TEST_F(KeyboardReach, F6GoesRoundTheRegions)
{
    const auto focusIn = [](QWidget* region) {
        QWidget* focus = QApplication::focusWidget();
        return focus == region || region->isAncestorOf(focus);
    };
    QWidget* bar = window->commands().bar;
    QWidget* chooser = window->organisationChooser();
    QWidget* panel = window->protocolPanel();
    ASSERT_EQ(QApplication::focusWidget(), shownGrid());
    // Without the protocol: page, bar, chooser, page.
    press(QKeyCombination(Qt::Key_F6));
    EXPECT_TRUE(focusIn(bar));
    press(QKeyCombination(Qt::Key_F6));
    EXPECT_TRUE(focusIn(chooser));
    press(QKeyCombination(Qt::Key_F6));
    EXPECT_EQ(QApplication::focusWidget(), shownGrid());

    window->commands().controlAction->trigger();
    ASSERT_TRUE(panel->isVisible());
    shownGrid()->setFocus();
    press(QKeyCombination(Qt::Key_F6));
    EXPECT_TRUE(focusIn(panel));
    press(QKeyCombination(Qt::Key_F6));
    EXPECT_TRUE(focusIn(bar));
    press(QKeyCombination(Qt::SHIFT | Qt::Key_F6));
    EXPECT_TRUE(focusIn(panel));
    press(QKeyCombination(Qt::SHIFT | Qt::Key_F6));
    EXPECT_EQ(QApplication::focusWidget(), shownGrid());
}

// F9 puts the keyboard on the first finding, the list's name tells how many there are, the panel's buttons take
// Tab, and Enter on the finding goes to its cell.
TEST_F(KeyboardReach, F9ThenEnterOnAFindingGoesToItsCell)
{
    window->pages()->setCurrentIndex(4);
    press(QKeyCombination(Qt::Key_F9));
    QTreeWidget* findings = window->protocolPanel()->findings();
    ASSERT_EQ(QApplication::focusWidget(), findings);
    ASSERT_GE(findings->topLevelItemCount(), 1);
    EXPECT_EQ(findings->currentItem(), findings->topLevelItem(0));
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(findings);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->text(QAccessible::Name),
              QStringLiteral("Протокол контроля: найдено ошибок %1").arg(findings->topLevelItemCount()));
    EXPECT_TRUE(findings->topLevelItem(0)->text(0).startsWith(QStringLiteral("Раздел 1.1.")));
    EXPECT_TRUE(findings->topLevelItem(0)->text(2).startsWith(QStringLiteral("Строка 01 графа 3")));
    for (QToolButton* button : window->protocolPanel()->toolBar()->findChildren<QToolButton*>()) {
        if (button->defaultAction()) {
            EXPECT_TRUE(button->focusPolicy() & Qt::TabFocus) << button->text().toStdString();
        }
    }

    press(QKeyCombination(Qt::Key_Return));
    EXPECT_EQ(window->pages()->currentIndex(), 0);
    entry::SectionGrid* first = shownGrid();
    EXPECT_EQ(QApplication::focusWidget(), first);
    EXPECT_EQ(first->currentIndex().row(), first->dataModel()->rowOf(1));
}

// Enter on a finding of the requisites opens them with the keyboard in the field concerned.
TEST_F(KeyboardReach, EnterOnARequisiteFindingOpensTheRequisitesAtItsField)
{
    folder.open()->exec(QStringLiteral("UPDATE T_INSTITUTION SET KPP = '' WHERE ID = ?"), {TestHead});
    press(QKeyCombination(Qt::Key_F9));
    QTreeWidget* findings = window->protocolPanel()->findings();
    ASSERT_EQ(QApplication::focusWidget(), findings);
    const QList<QTreeWidgetItem*> kpp =
        findings->findItems(QStringLiteral("КПП"), Qt::MatchContains | Qt::MatchRecursive, 2);
    ASSERT_EQ(kpp.size(), 1);
    findings->setCurrentItem(kpp.first());

    QString field;
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<requisites::RequisitesDialog*>(QApplication::activeModalWidget())) {
            QApplication::setActiveWindow(dialog);
            field = dialog->focusWidget() ? dialog->focusWidget()->objectName() : QString();
            dialog->reject();
        }
    });
    press(QKeyCombination(Qt::Key_Return));
    EXPECT_EQ(field, QStringLiteral("KPP"));
}
