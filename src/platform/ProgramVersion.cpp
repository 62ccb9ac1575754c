#include "platform/ProgramVersion.h"

#include <QStringList>

namespace zorv {

QString executableVersion()
{
    // The build stamps the project's version in; missing parts count as 0.
    QStringList parts = QString::fromLatin1(ZORV_VERSION).split(QLatin1Char('.'), Qt::SkipEmptyParts);
    while (parts.size() < 4)
        parts.append(QStringLiteral("0"));
    return parts.mid(0, 4).join(QLatin1Char('.'));
}

} // namespace zorv
