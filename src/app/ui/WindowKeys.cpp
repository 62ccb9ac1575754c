/*
 * Puts keyboard shortcuts on the main window that move the focus between its regions and turn its
 * section pages. The F6 and page handlers read the current position afresh from the focus widget
 * or the tab index, so nothing is remembered between key presses. F6 maps the focus to a region,
 * then tries the next ones in turn until one accepts the keyboard. A page is turned only after a
 * pending edit has been posted.
 */
#include "app/ui/WindowKeys.h"

#include "app/ui/MainWindow.h"
#include "app/ui/OrganisationChooser.h"
#include "control/ui/ProtocolPanel.h"

#include <QAction>
#include <QApplication>
#include <QTabWidget>
#include <QToolBar>

#include <functional>

namespace zorv::app {

namespace {

// In the order they stand, from top to bottom.
enum class Region { CommandBar, Chooser, Page, Protocol };
constexpr int RegionCount = 4;

Region regionOfFocus(const MainWindow& window)
{
    const QWidget* focus = QApplication::focusWidget();
    // With no focus widget F6 counts from the page: forward tries the protocol first, back the
    // chooser.
    if (!focus)
        return Region::Page;
    if (window.commands().bar->isAncestorOf(focus))
        return Region::CommandBar;
    const OrganisationChooser* chooser = window.organisationChooser();
    // isAncestorOf is false for the widget itself, and the chooser can hold the focus directly, so
    // both are tested.
    if (focus == chooser || chooser->isAncestorOf(focus))
        return Region::Chooser;
    if (window.protocolPanel()->isAncestorOf(focus))
        return Region::Protocol;
    return Region::Page;
}

// Gives the keyboard to the region; false when it takes none now (hidden, disabled, empty).
bool focusRegion(MainWindow& window, Region region)
{
    switch (region) {
    case Region::CommandBar:
        return window.commands().focusFirstButton();
    case Region::Chooser:
        if (!window.organisationChooser()->isEnabled())
            return false;
        window.organisationChooser()->setFocus(Qt::ShortcutFocusReason);
        return true;
    case Region::Page:
        if (!window.page(window.pages()->currentIndex()) || !window.pages()->isEnabled())
            return false;
        window.focusCurrentCell();
        return true;
    case Region::Protocol:
        if (!window.protocolPanel()->isVisible())
            return false;
        window.protocolPanel()->takeKeyboard();
        return true;
    }
    return false;
}

void goToRegion(MainWindow& window, int step)
{
    const int from = static_cast<int>(regionOfFocus(window));
    // The last round, i = 4, comes back to the starting region, which gets the focus again when no
    // other takes it.
    for (int i = 1; i <= RegionCount; ++i) {
        // The % operator keeps the sign, hence the second addition: from CommandBar (0) with step
        // -1 it gives -1, then 3, Protocol.
        const auto next = static_cast<Region>(((from + step * i) % RegionCount + RegionCount) % RegionCount);
        if (focusRegion(window, next))
            return;
    }
}

void turnPage(MainWindow& window, int step)
{
    QTabWidget* pages = window.pages();
    const int count = pages->count();
    // The edit is posted last, so it is left alone when no page can be turned; if posting fails,
    // the page stays.
    if (count == 0 || !pages->isEnabled() || !window.postPendingEdit())
        return;
    // Adding count keeps the sum from going negative: of 5 pages, step -1 from page 0 gives 4.
    pages->setCurrentIndex((pages->currentIndex() + step + count) % count);
}

} // namespace

void addWindowKeys(MainWindow& window)
{
    const auto addKeys = [&window](const QList<QKeySequence>& keys, const std::function<void()>& go) {
        auto* action = new QAction(&window);
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        window.addAction(action);
        QObject::connect(action, &QAction::triggered, &window, go);
    };
    addKeys({QKeySequence(Qt::Key_F10)}, [&window] { window.commands().focusFirstButton(); });
    addKeys({QKeySequence(Qt::Key_F6)}, [&window] { goToRegion(window, 1); });
    addKeys({QKeySequence(Qt::SHIFT | Qt::Key_F6)}, [&window] { goToRegion(window, -1); });
    addKeys({QKeySequence(Qt::CTRL | Qt::Key_PageDown), QKeySequence(Qt::CTRL | Qt::Key_Tab)},
            [&window] { turnPage(window, 1); });
    // Qt can report Tab with Shift held as Backtab, so both forms are registered.
    addKeys({QKeySequence(Qt::CTRL | Qt::Key_PageUp), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab)},
            [&window] { turnPage(window, -1); });
}

} // namespace zorv::app
