#pragma once

#include <QString>

namespace zorv::help {

// DllVersion: the version of the running program, four decimal parts joined by ".".
QString DllVersion();

} // namespace zorv::help
