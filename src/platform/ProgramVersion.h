#pragma once

#include <QString>

namespace zorv {

// The version of the running program, four decimal parts joined by ".".
QString executableVersion();

} // namespace zorv
