#pragma once

#include <QString>

namespace zorv::updater {

// Refuses, before anything is unpacked, an update archive that holds what an update never brings: the
// database `dbName`, the files the database engine keeps beside it (its lock file, its journal, write-ahead
// log and shared memory), the settings, two entries of one bare name (letter case ignored: one would silently
// win), or a link. Throws platform::Error naming the entry.
void requireSafeUpdateEntries(const QString& archivePath, const QString& dbName);

} // namespace zorv::updater
