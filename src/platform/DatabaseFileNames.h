#pragma once

#include <QString>

namespace zorv::platform {

// The report database's file in a program folder and the lock file beside it. Below the data layer, since
// the user's program folder and the updater keep the clerk's database apart from the program's files.
inline const QString DatabaseFileName = QStringLiteral("DBZORV.mdb");
inline const QString DatabaseLockFileName = QStringLiteral("DBZORV.ldb");

} // namespace zorv::platform
