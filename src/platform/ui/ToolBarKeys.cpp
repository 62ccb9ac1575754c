/*
 * Adds keyboard handling to the buttons of a tool bar. reachByTab() hangs one event filter on
 * them, which turns key presses into clicks, menus, focus moves or the caller's `leave`, and lets
 * other keys through to the button. Arrow moves ask reachableButtons() anew, so buttons hidden or
 * disabled since are skipped.
 */
#include "platform/ui/ToolBarKeys.h"

#include <QAction>
#include <QKeyEvent>
#include <QToolBar>
#include <QToolButton>

namespace zorv::platform {

namespace {

class ToolBarKeyFilter : public QObject
{
public:
    ToolBarKeyFilter(QToolBar* bar, std::function<void()> leave)
        : QObject(bar)
        , m_bar(bar)
        , m_leave(std::move(leave))
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* button = qobject_cast<QToolButton*>(watched);
        if (!button || event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter on the numeric keypad carries KeypadModifier, so that one is let in; combinations
        // with Shift, Ctrl or Alt go on to the button.
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            button->animateClick();
            return true;
        case Qt::Key_Left:
        case Qt::Key_Right:
            return move(button, key->key() == Qt::Key_Right ? 1 : -1);
        case Qt::Key_Down:
            if (!m_leave || !button->menu())
                return false;
            button->showMenu();
            return true;
        case Qt::Key_Escape:
            if (!m_leave)
                return false;
            m_leave();
            return true;
        default:
            return false;
        }
    }

private:
    bool move(QToolButton* from, int step)
    {
        const QList<QToolButton*> buttons = reachableButtons(m_bar);
        const qsizetype at = buttons.indexOf(from);
        if (at < 0)
            return false;
        // Adding the size keeps the dividend from going negative: with 3 buttons, Left from index
        // 0 gives (0 - 1 + 3) % 3 = 2, the last one.
        buttons[(at + step + buttons.size()) % buttons.size()]->setFocus(Qt::TabFocusReason);
        return true;
    }

    QToolBar* m_bar;
    std::function<void()> m_leave;
};

} // namespace

// isVisible() depends on the parents too, so the list is empty while the bar itself is hidden.
QList<QToolButton*> reachableButtons(const QToolBar* bar)
{
    QList<QToolButton*> buttons;
    for (QAction* action : bar->actions()) {
        auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
        if (button && button->isVisible() && button->isEnabled())
            buttons.append(button);
    }
    return buttons;
}

void reachByTab(QToolBar* bar, const std::function<void()>& leave)
{
    // The bar owns the filter. Hidden and disabled buttons get it too, as they may become
    // reachable later.
    auto* keys = new ToolBarKeyFilter(bar, leave);
    for (QAction* action : bar->actions()) {
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action))) {
            button->setFocusPolicy(Qt::TabFocus);
            button->installEventFilter(keys);
        }
    }
}

} // namespace zorv::platform
