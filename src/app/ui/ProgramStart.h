#pragma once

#include <QString>
#include <QWidget>

#include <memory>

namespace zorv::app {

// Runs the start-up for the program folder, shows its failure message if any, and creates the first
// window (not yet shown): the main window or the add-branch window. Returns nullptr when the program is to end.
std::unique_ptr<QWidget> createFirstWindow(const QString& programDir);

// The program's own settings of the application object: the locale, Qt's texts in Russian, the icon and the name
// of the desktop entry.
void setUpApplication();

// Shows the first window: the main window maximised over the screen's work area, any other as it is.
void showFirstWindow(QWidget& window);

} // namespace zorv::app
