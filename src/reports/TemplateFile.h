#pragma once

#include <QString>

namespace zorv::reports {

// The report template `fileName` in the program folder, its name as the folder spells it (the templates are
// found whatever the letter case their file was copied with). When there is none, the path it would have, so
// that loading it says which file is missing.
QString templateFile(const QString& programDir, const QString& fileName);

} // namespace zorv::reports
