#pragma once

#include <QIcon>

namespace zorv::platform {

// The program's icon in the sizes desktops use, for every window of the program and of the updater.
QIcon programIcon();

} // namespace zorv::platform
