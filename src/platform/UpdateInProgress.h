#pragma once

#include "platform/LockFile.h"

#include <QString>

#include <memory>

namespace zorv::platform {

// While the updater replaces the program's files it holds the file "update.installing" in the program
// folder. A program started meanwhile says so and ends, rather than run an old executable against new files.
// A file left by a killed updater is held by nobody and counts as no update.
inline const QString UpdateInProgressName = QStringLiteral("update.installing");

// nullptr when another updater already holds it.
std::unique_ptr<LockFile> markUpdateInProgress(const QString& programDir);
bool updateInProgress(const QString& programDir);

namespace messages {
inline const QString UpdateInProgress =
    QStringLiteral("Идёт установка новой версии программы. Запустите программу после её окончания.");
} // namespace messages

} // namespace zorv::platform
