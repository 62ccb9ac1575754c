#pragma once

#include <QString>

namespace zorv::platform {

// The path of the file `name` in `folder`, its name compared without regard to letter case, as the
// program's files are named on every system it runs on. An exact match wins; returns an empty string
// when there is no such file.
QString findFileIgnoringCase(const QString& folder, const QString& name);

// Makes the folder `name` (as typed; blanks around it are dropped) in the folder `parent`. Returns an empty text
// when it was made, else why not, in the clerk's words. Names that the file systems of sticks and other
// computers cannot hold are refused too, since a folder made here is often read elsewhere.
QString makeFolder(const QString& parent, const QString& name);

} // namespace zorv::platform
