#include "platform/NumberText.h"

#include <cmath>

namespace zorv {

QString numberText(double value)
{
    if (value == 0 || !std::isfinite(value))
        return value == 0 ? QStringLiteral("0") : QString::number(value);

    // Whole numbers of up to 15 digits, most of what the files hold, are their own text.
    if (std::fabs(value) < 1e15 && value == std::trunc(value))
        return QString::number(static_cast<qlonglong>(value));

    // Round to 15 significant digits once, then lay the digits out.
    const QString scientific = QString::number(std::fabs(value), 'e', 14); // d.dddddddddddddde±XX
    const qsizetype e = scientific.indexOf(QLatin1Char('e'));
    QString digits = scientific.left(1) + scientific.mid(2, e - 2);
    const int exponent = scientific.mid(e + 1).toInt();
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);

    QString text;
    if (exponent < -5 || exponent >= 15) {
        text = digits.left(1);
        if (digits.size() > 1)
            text += QLatin1Char(',') + digits.mid(1);
        text += QLatin1Char('E');
        if (exponent < 0)
            text += QLatin1Char('-');
        text += QString::number(std::abs(exponent));
    } else if (exponent < 0) {
        text = QStringLiteral("0,") + QString(-exponent - 1, QLatin1Char('0')) + digits;
    } else {
        const qsizetype integerDigits = exponent + 1;
        if (digits.size() <= integerDigits) {
            text = digits + QString(integerDigits - digits.size(), QLatin1Char('0'));
        } else {
            text = digits.left(integerDigits) + QLatin1Char(',') + digits.mid(integerDigits);
        }
    }
    return value < 0 ? QLatin1Char('-') + text : text;
}

} // namespace zorv
