#include "platform/ui/ScreenFit.h"

#include <QScreen>

#include <QWidget>
#include <algorithm>

namespace zorv::platform {

void fitIntoScreen(QWidget& window, const QWidget* near)
{
    const QScreen* screen = near ? near->screen() : window.screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // The frame a window manager adds is known only once the window is shown: until then room is left for a
    // usual title bar and border.
    QSize frame = window.frameGeometry().size() - window.geometry().size();
    if (frame.width() <= 0 && frame.height() <= 0)
        frame = QSize(8, 32);
    const QSize room = available.size() - frame;
    window.resize(window.size().boundedTo(room));
    QRect placed(QPoint(), window.size());
    placed.moveCenter(near ? near->window()->geometry().center() : available.center());
    placed.moveLeft(
        std::clamp(placed.left(), available.left(), available.right() + 1 - placed.width() - frame.width()));
    placed.moveTop(
        std::clamp(placed.top(), available.top(), available.bottom() + 1 - placed.height() - frame.height()));
    window.move(placed.topLeft());
}

} // namespace zorv::platform
