/*
 * Marking and checking build the same path from the program folder, so both must be given the same
 * folder.
 */
#include "platform/UpdateInProgress.h"

#include <QDir>

namespace zorv::platform {

std::unique_ptr<LockFile> markUpdateInProgress(const QString& programDir)
{
    return LockFile::tryExclusive(QDir(programDir).filePath(UpdateInProgressName));
}

bool updateInProgress(const QString& programDir)
{
    return LockFile::isHeld(QDir(programDir).filePath(UpdateInProgressName));
}

} // namespace zorv::platform
