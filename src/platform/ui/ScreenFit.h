#pragma once

class QWidget;

namespace zorv::platform {

// Shrinks a top-level window to the available area of the screen it opens on (that of `near` when given) and
// moves it wholly inside, centred over `near` where it fits. A window never opens larger than the screen.
void fitIntoScreen(QWidget& window, const QWidget* near = nullptr);

} // namespace zorv::platform
