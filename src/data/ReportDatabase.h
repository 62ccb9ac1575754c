#pragma once

#include "data/Connection.h"

#include <QString>

#include <memory>

namespace zorv::data {

// File names and working constants of the report database in the program folder.
namespace ReportDatabase {

inline const QString FileName = QStringLiteral("DBZORV.mdb");
inline const QString LockFileName = QStringLiteral("DBZORV.ldb");

// The form this release serves.
inline constexpr int FormId = 447;
inline const QString FormTitleShort = QStringLiteral("ЗОРВ (за 2018 год)");
inline const QString FormCodeTemplate = QStringLiteral("4444447_2018_P");

// Installation kind stored in T_TYPE_DB: this value marks a branch installation, any other a head one.
inline constexpr int BranchInstallation = 1;

QString databasePath(const QString& programDir);
QString lockFilePath(const QString& programDir);

// Opens the program folder's report database with the database password of the folder's settings.
std::unique_ptr<Connection> open(const QString& programDir);

// The installation kind: the first column of the first row of T_TYPE_DB, or a null value when it is empty.
QVariant installationKind(Connection& connection);

} // namespace ReportDatabase

} // namespace zorv::data
