#pragma once

namespace zorv::app {

class MainWindow;

// The main window's keys of its own, window shortcuts so that they work in a grid too: F10 puts the keyboard on
// the command bar; F6 and Shift+F6 go round the window's regions (command bar, chooser, page, protocol) past those
// that take no keyboard now; Ctrl+PgDn and Ctrl+Tab go to the next section page, Ctrl+PgUp and Ctrl+Shift+Tab to
// the previous one.
void addWindowKeys(MainWindow& window);

} // namespace zorv::app
