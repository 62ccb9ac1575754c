#pragma once

#include <QString>

namespace zorv::platform {

// The clerk's words for what the system answered to a file operation (errno): a full disk, a folder that
// may not be written, a disk that is read-only. Rare answers keep the system's own text beside their number.
QString systemErrorText(int errorNumber);

} // namespace zorv::platform
