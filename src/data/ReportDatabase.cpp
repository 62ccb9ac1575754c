#include "data/ReportDatabase.h"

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

std::unique_ptr<Connection> open(const QString& programDir)
{
    return std::make_unique<Connection>(databasePath(programDir), Settings(programDir).databasePassword());
}

QVariant installationKind(Connection& connection)
{
    return connection.scalar(QStringLiteral("SELECT TYPE_DB FROM T_TYPE_DB"));
}

} // namespace zorv::data::ReportDatabase
