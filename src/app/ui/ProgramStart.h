#pragma once

#include <QString>
#include <QWidget>

#include <memory>

namespace zorv::app {

// Runs the start-up for the program folder, shows its failure message if any, and creates the first
// window (not yet shown): the main window or the add-branch window. Returns nullptr when the program is to end.
std::unique_ptr<QWidget> createFirstWindow(const QString& programDir);

} // namespace zorv::app
