/*
 * Builds the main window's actions, gives them their keys and tool tips, and lays them out on one
 * tool bar. CommandBar::build does it in that order, because the sub-menus take finished actions;
 * the helpers above it each handle one part of the work. The window is the parent of the bar and
 * of the actions, so the returned struct holds plain pointers that are valid only while the window
 * lives. The handlers are not connected here. The two remaining methods deal with keyboard access
 * to the bar's buttons.
 */
#include "app/ui/CommandBar.h"

#include "platform/ui/ToolBarKeys.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace zorv::app {

namespace {

// Makes an action owned by `owner` and findable by `name`. A tag other than 0 becomes the action's
// data; with 0 data() stays an invalid QVariant, so code reading the tag gets 0 from toInt().
QAction* command(QWidget* owner, const char* name, const QString& caption, int tag = 0)
{
    auto* action = new QAction(caption, owner);
    action->setObjectName(QString::fromLatin1(name));
    if (tag != 0)
        action->setData(tag);
    return action;
}

// A sub-menu shown on the bar as a large button that drops its menu down.
QAction* subMenu(QToolBar* bar, const char* name, const QString& caption, const QString& mnemonicCaption,
                 const QIcon& icon, const QList<QAction*>& items)
{
    // The menu belongs to the bar: QToolButton::setMenu and QMenu::addAction take no ownership,
    // and the items stay owned by the window.
    auto* menu = new QMenu(caption, bar);
    // The suffix keeps the menu apart from its button and its place on the bar, which share the
    // bare name: "serviceMenuPopup" against "serviceMenu".
    menu->setObjectName(QString::fromLatin1(name) + QStringLiteral("Popup"));
    menu->setWindowTitle(caption); // a screen reader's name of the opened menu
    for (QAction* item : items) {
        // A null entry in `items` stands for a separator.
        if (item)
            menu->addAction(item);
        else
            menu->addSeparator();
    }
    auto* button = new QToolButton(bar);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(mnemonicCaption);
    button->setIcon(icon);
    button->setMenu(menu);
    // A press opens the menu at once; the button has no action of its own to trigger.
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // The bar wraps the button in an action, and that action is what callers get. To hide the
    // sub-menu, hide this action rather than the button, because the bar's layout follows the
    // action.
    QAction* place = bar->addWidget(button);
    place->setObjectName(QString::fromLatin1(name));
    return place;
}

// Gives the command its key, reachable from anywhere in the window (also for commands inside a drop-down
// menu), and names the key in its tool tip.
void setShortcuts(QWidget* window, QAction* action, const QList<QKeySequence>& keys)
{
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    QStringList names;
    for (const QKeySequence& key : keys)
        names.append(key.toString(QKeySequence::NativeText));
    // The tool tip is a snapshot of caption and keys, so a later setText or setShortcuts does not
    // renew it. The ampersand is removed because a tool tip would show it literally. Redo gets
    // "Повторить (Ctrl+Y, Ctrl+Shift+Z)" where keys are written that way.
    action->setToolTip(QString(action->text()).remove(QLatin1Char('&')) + QStringLiteral(" (") +
                       names.join(QStringLiteral(", ")) + QLatin1Char(')'));
    // Qt serves a shortcut only through a widget that holds the action. Undo and redo are on
    // neither the bar nor its menus, so without this line their keys would do nothing.
    window->addAction(action);
}

// The form for a command with a single key.
void setShortcut(QWidget* window, QAction* action, const QKeySequence& keys)
{
    setShortcuts(window, action, {keys});
}

// The caption on the bar with its underlined letter (Alt and the letter press the button); the menu entry
// and the tool tip keep the plain caption.
void setMnemonic(QAction* action, const QString& mnemonicCaption)
{
    // A tool button shows the icon text while a menu shows text(), which is why the two captions
    // can differ.
    action->setIconText(mnemonicCaption);
}

} // namespace

bool CommandBar::focusFirstButton() const
{
    // Asked anew at each call, so the answer follows the current state of the bar.
    const QList<QToolButton*> buttons = platform::reachableButtons(bar);
    if (buttons.isEmpty())
        return false;
    buttons.first()->setFocus(Qt::ShortcutFocusReason);
    return true;
}

void CommandBar::takeKeyboard(const std::function<void()>& leave)
{
    // Down opens a button's menu and Escape gives the keyboard back to the page.
    platform::reachByTab(bar, leave);
}

CommandBar CommandBar::build(QWidget* window)
{
    // Returned by value at the end; copies of it point to the same widgets and actions.
    CommandBar c;
    QStyle* style = window->style();
    c.bar = new QToolBar(QStringLiteral("Команды"), window);
    c.bar->setObjectName(QStringLiteral("commandBar"));
    c.bar->setMovable(false);
    c.bar->setFloatable(false);
    c.bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Keeps a right click on the bar from being passed on to the window, whose standard menu could
    // hide the bar.
    c.bar->setContextMenuPolicy(Qt::PreventContextMenu);
    // The style's large icon size, used for width and height alike.
    const int icon = style->pixelMetric(QStyle::PM_LargeIconSize);
    c.bar->setIconSize(QSize(icon, icon));

    c.requisitesAction = command(window, "requisitesAction", QStringLiteral("Реквизиты"));
    c.requisitesAction->setIcon(style->standardIcon(QStyle::SP_FileDialogDetailedView));
    c.makeOutputFileAction = command(window, "makeOutputFileAction", QStringLiteral("Сформировать выходной файл"), 2);
    c.headOverviewAction = command(window, "headOverviewAction", QStringLiteral("Свод по организации"));
    c.makeBranchDataFileAction =
        command(window, "makeBranchDataFileAction", QStringLiteral("Сформировать данные для головной ОО"), 1);
    c.loadBranchDataAction = command(window, "loadBranchDataAction", QStringLiteral("Загрузить данные филиала"));
    c.makeBackupAction = command(window, "makeBackupAction", QStringLiteral("Создать резервную копию БД"), 4);
    c.restoreBackupAction = command(window, "restoreBackupAction", QStringLiteral("Восстановть резервную копию БД"));
    c.emptyBlankAction = command(window, "emptyBlankAction", QStringLiteral("Пустой бланк"));
    c.reportAction = command(window, "reportAction", QStringLiteral("Отчет"));
    c.controlAction = command(window, "controlAction", QStringLiteral("Протокол контроля"));
    c.helpContentsAction = command(window, "helpContentsAction", QStringLiteral("Содержание"));
    c.fillingInstructionsAction =
        command(window, "fillingInstructionsAction", QStringLiteral("Указания по заполнению формы"));
    c.aboutAction = command(window, "aboutAction", QStringLiteral("О Программе"));
    c.updateAction = command(window, "updateAction", QStringLiteral("Обновление"));
    c.updateAction->setIcon(style->standardIcon(QStyle::SP_BrowserReload));
    c.exitAction = command(window, "exitAction", QStringLiteral("Выйти"));
    c.exitAction->setIcon(style->standardIcon(QStyle::SP_DialogCloseButton));

    // Each key is given once in this window. If two enabled actions shared one, Qt would find the
    // press ambiguous and trigger neither. The captions must be set by now, as the tool tips are
    // made from them.
    setShortcut(window, c.requisitesAction, Qt::Key_F2);
    setShortcut(window, c.makeOutputFileAction, QKeySequence(Qt::CTRL | Qt::Key_S));
    setShortcut(window, c.headOverviewAction, Qt::Key_F7);
    setShortcut(window, c.makeBackupAction, QKeySequence(Qt::CTRL | Qt::Key_B));
    setShortcut(window, c.emptyBlankAction, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    setShortcut(window, c.reportAction, QKeySequence(Qt::CTRL | Qt::Key_P));
    setShortcut(window, c.controlAction, Qt::Key_F9);
    setShortcut(window, c.helpContentsAction, Qt::Key_F1);
    setShortcut(window, c.exitAction, QKeySequence(Qt::CTRL | Qt::Key_Q));
    setShortcut(window, c.makeBranchDataFileAction, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    setShortcut(window, c.loadBranchDataAction, QKeySequence(Qt::CTRL | Qt::Key_O));
    setShortcut(window, c.restoreBackupAction, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B));
    setShortcut(window, c.fillingInstructionsAction, QKeySequence(Qt::SHIFT | Qt::Key_F1));
    setShortcut(window, c.aboutAction, QKeySequence(Qt::CTRL | Qt::Key_F1));
    setShortcut(window, c.updateAction, QKeySequence(Qt::CTRL | Qt::Key_U));
    // Only actions placed directly on the bar need this; the sub-menu buttons get their marked
    // caption from subMenu. The marked letters on the bar all differ (Р, О, й, ф, С, П, К, а), and
    // a new one should too, or Alt with that letter would no longer press one certain button.
    setMnemonic(c.requisitesAction, QStringLiteral("&Реквизиты"));
    setMnemonic(c.updateAction, QStringLiteral("&Обновление"));
    setMnemonic(c.exitAction, QStringLiteral("Вы&йти"));

    // Undo and redo of the cell edits: not on the bar, offered in the grids' context menus.
    c.undoAction = command(window, "undoAction", QStringLiteral("Отменить"));
    c.redoAction = command(window, "redoAction", QStringLiteral("Повторить"));
    setShortcut(window, c.undoAction, QKeySequence(Qt::CTRL | Qt::Key_Z));
    // Two keys for one command: both trigger the same action.
    setShortcuts(window, c.redoAction,
                 {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});

    c.bar->addSeparator();
    c.bar->addAction(c.requisitesAction);
    c.bar->addSeparator();
    // The struct keeps the place on the bar, not the QMenu, so the whole sub-menu can be hidden or
    // disabled through one action.
    c.outputFileMenu =
        subMenu(c.bar, "outputFileMenu", QStringLiteral("Выходной файл"), QStringLiteral("Выходной &файл"),
                style->standardIcon(QStyle::SP_DialogSaveButton), {c.makeOutputFileAction, c.headOverviewAction});
    c.bar->addSeparator();
    // The null entry separates the exchange of branch data from the backup commands.
    c.serviceMenu = subMenu(
        c.bar, "serviceMenu", QStringLiteral("Сервис"), QStringLiteral("&Сервис"),
        style->standardIcon(QStyle::SP_DirIcon),
        {c.makeBranchDataFileAction, c.loadBranchDataAction, nullptr, c.makeBackupAction, c.restoreBackupAction});
    c.bar->addSeparator();
    c.printedFormsMenu =
        subMenu(c.bar, "printedFormsMenu", QStringLiteral("Печатные формы"), QStringLiteral("&Печатные формы"),
                style->standardIcon(QStyle::SP_FileIcon), {c.emptyBlankAction, c.reportAction});
    c.bar->addSeparator();
    c.controlMenu = subMenu(c.bar, "controlMenu", QStringLiteral("Контроль"), QStringLiteral("&Контроль"),
                            style->standardIcon(QStyle::SP_DialogApplyButton), {c.controlAction});
    c.bar->addSeparator();
    c.helpMenu = subMenu(c.bar, "helpMenu", QStringLiteral("Справка"), QStringLiteral("Спр&авка"),
                         style->standardIcon(QStyle::SP_DialogHelpButton),
                         {c.helpContentsAction, c.fillingInstructionsAction, c.aboutAction});
    c.bar->addSeparator();
    c.bar->addAction(c.updateAction);
    c.bar->addSeparator();
    c.bar->addAction(c.exitAction);
    return c;
}

} // namespace zorv::app
