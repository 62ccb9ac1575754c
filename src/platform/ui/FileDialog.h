#pragma once

#include <QFileDialog>

namespace zorv::platform {

// Qt's own file dialog as the program shows it: the detailed list, its size, type and date columns wide enough
// to show their texts whole, and the window within the screen it opens on. An empty result means cancelled.
QString runFileDialog(QFileDialog::AcceptMode mode, const QString& caption, const QString& path, const QString& filter);

} // namespace zorv::platform
