#pragma once

#include <QString>

namespace zorv::platform {

// The version of the running program, four decimal parts joined by ".".
QString executableVersion();

// The version stamped into the executable file at `path` by the build, four decimal parts joined by ".";
// "0.0.0.0" when the file carries no version (or cannot be read).
QString fileVersionOf(const QString& path);

} // namespace zorv::platform
