#pragma once

#include <QString>

namespace zorv {

// The path of the file `name` in `folder`, its name compared without regard to letter case, as the
// program's files are named on every system it runs on. An exact match wins; returns an empty string
// when there is no such file.
QString findFileIgnoringCase(const QString& folder, const QString& name);

} // namespace zorv
