/*
 * Locates the report database in the program folder, fetches its password from the settings and
 * opens it. The layout version is checked on the open connection before open returns it, so a
 * caller of open only gets a database whose version matched; when the check throws, the unique_ptr
 * closes the connection on the way out.
 */
#include "data/ReportDatabase.h"

#include "data/DbError.h"
#include "platform/Settings.h"

#include <QDir>

namespace zorv::data::ReportDatabase {

QString databasePath(const QString& programDir)
{
    return QDir(programDir).filePath(FileName);
}

QString lockFilePath(const QString& programDir)
{
    return QDir(programDir).filePath(LockFileName);
}

QString databasePassword(const QString& programDir)
{
    const platform::Settings settings(programDir);
    // Asked before the password is read, so that a bad setting is reported as such and not as a
    // failure to open the database.
    const QString problem = settings.problemWith(platform::Settings::DatabasePasswordKey);
    if (!problem.isEmpty())
        throw DbError(problem);
    return settings.databasePassword();
}

std::unique_ptr<Connection> open(const QString& programDir)
{
    auto connection = std::make_unique<Connection>(databasePath(programDir), databasePassword(programDir));
    checkSchemaVersion(*connection);
    return connection;
}

void checkSchemaVersion(Connection& connection)
{
    const int stored = connection.scalar(QStringLiteral("PRAGMA user_version")).toInt();
    // Mapped before the comparison: 0 and 1 both pass, while 2 is refused and named in the
    // message.
    const int version = stored == 0 ? 1 : stored;
    if (version != SchemaVersion)
        throw DbError(
            QStringLiteral("база данных %1 другой версии (версия структуры %2, программа работает с версией %3)")
                .arg(FileName)
                .arg(version)
                .arg(SchemaVersion));
}

QVariant installationKind(Connection& connection)
{
    return connection.scalar(QStringLiteral("SELECT TYPE_DB FROM T_TYPE_DB"));
}

} // namespace zorv::data::ReportDatabase
