#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace zorv::reports {

// The rows of one named data set, handed to a report as plain values: the report never reads the database.
struct ReportDataSet
{
    QString name;
    QStringList columns;
    QList<QVariantList> rows;

    // The column's position, names compared without regard to case as the database's; -1 when absent.
    int columnIndex(const QString& column) const
    {
        for (int i = 0; i < columns.size(); ++i) {
            if (columns.at(i).compare(column, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }
};

} // namespace zorv::reports
