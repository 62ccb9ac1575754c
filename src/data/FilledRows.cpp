#include "data/FilledRows.h"

#include "data/ReportDatabase.h"

#include <QStringList>

namespace zorv::data {

QString filledRowCondition(const QString& alias)
{
    const QString prefix = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    QStringList columns;
    for (int column = 3; column <= 13; ++column)
        columns << prefix + QStringLiteral("GR") + QString::number(column);
    return QLatin1Char('(') + columns.join(QLatin1Char('+')) + QStringLiteral(") > 0");
}

QList<qlonglong> organisationsWithData(data::Connection& db)
{
    data::Statement list =
        db.prepare(QStringLiteral("SELECT DISTINCT D.ID FROM T_DATA AS D INNER JOIN T_INSTITUTION AS I ON D.ID = I.ID "
                                  "WHERE D.ID_FORM = ? AND ") +
                   filledRowCondition(QStringLiteral("D")) + QStringLiteral(" ORDER BY D.ID"));
    list.bind(1, ReportDatabase::FormId);
    QList<qlonglong> ids;
    while (list.next())
        ids << list.value(0).toLongLong();
    return ids;
}

} // namespace zorv::data
