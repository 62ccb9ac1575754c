/*
 * Converts between value column numbers and their names, and writes out a pattern for the whole
 * range.
 */
#include "data/ValueColumns.h"

#include <QStringList>

namespace zorv::data {

namespace {

const QLatin1String Prefix("GR");

} // namespace

QString valueColumnName(int n)
{
    return Prefix + QString::number(n);
}

std::optional<int> valueColumnNumber(QStringView name)
{
    if (!name.startsWith(Prefix, Qt::CaseInsensitive))
        return std::nullopt;
    const QStringView digits = name.mid(Prefix.size());
    bool ok = false;
    const int n = digits.toInt(&ok);
    // toInt takes "03" and "+3" as 3, so the number is written back and compared: "GR03" fails
    // because "03" is not "3".
    if (!ok || digits != QString::number(n) || n < FirstValueColumn || n > LastValueColumn)
        return std::nullopt;
    return n;
}

QString valueColumnList(QStringView pattern, QStringView separator)
{
    QStringList items;
    for (int n = FirstValueColumn; n <= LastValueColumn; ++n)
        items << pattern.toString().replace(QLatin1String("%1"), valueColumnName(n));
    return items.join(separator);
}

} // namespace zorv::data
