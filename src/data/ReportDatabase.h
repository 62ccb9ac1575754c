#pragma once

#include "data/Connection.h"
#include "data/FormEdition.h"
#include "platform/DatabaseFileNames.h"

#include <QString>

#include <memory>

namespace zorv::data {

// File names and working constants of the report database in the program folder.
namespace ReportDatabase {

inline const QString FileName = platform::DatabaseFileName;
inline const QString LockFileName = platform::DatabaseLockFileName;

// ID_FORM of the edition this release serves (data::CurrentForm), for the queries that bind it.
inline constexpr int FormId = CurrentForm.id;

// The layout version the program works with (PRAGMA user_version). A database written before the layout
// carried a version holds 0 and has the layout of version 1.
inline constexpr int SchemaVersion = 1;

QString databasePath(const QString& programDir);
QString lockFilePath(const QString& programDir);

// The database password of the program folder's settings; throws DbError saying what is wrong with the
// settings file or the setting when there is none.
QString databasePassword(const QString& programDir);

// Opens the program folder's report database with the database password of the folder's settings.
// A database of another layout version is refused with DbError.
std::unique_ptr<Connection> open(const QString& programDir);

// Throws DbError naming both versions when the database's layout is not the one the program works with.
void checkSchemaVersion(Connection& connection);

// The installation kind: the first column of the first row of T_TYPE_DB, or a null value when it is empty.
// What it means: data::isBranchInstallation.
QVariant installationKind(Connection& connection);

} // namespace ReportDatabase

} // namespace zorv::data
