#include "platform/NumberText.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace zorv::number {

namespace {

// A positive finite magnitude rounded once to 15 significant digits: digits d1d2… (no trailing zeros) with
// the value d1,d2… · 10^exponent.
struct SignificantDigits
{
    std::array<char, 15> digits{};
    int count = 0;
    int exponent = 0;

    QLatin1StringView text() const { return QLatin1StringView(digits.data(), count); }
};

SignificantDigits significantDigits(double magnitude)
{
    const QByteArray scientific = QByteArray::number(magnitude, 'e', 14); // d.dddddddddddddde±XX
    const qsizetype e = scientific.indexOf('e');
    SignificantDigits result;
    result.digits[result.count++] = scientific[0];
    for (qsizetype i = 2; i < e && result.count < int(result.digits.size()); ++i)
        result.digits[result.count++] = scientific[i];
    while (result.count > 1 && result.digits[result.count - 1] == '0')
        --result.count;
    result.exponent = QByteArrayView(scientific).sliced(e + 1).toInt();
    return result;
}

QString writtenOut(const SignificantDigits& number)
{
    const QString digits = number.text();
    if (number.exponent < 0)
        return QStringLiteral("0,") + QString(-number.exponent - 1, QLatin1Char('0')) + digits;
    const qsizetype integerDigits = number.exponent + 1;
    if (digits.size() <= integerDigits)
        return digits + QString(integerDigits - digits.size(), QLatin1Char('0'));
    return digits.left(integerDigits) + QLatin1Char(',') + digits.mid(integerDigits);
}

QString withSign(double value, const QString& magnitudeText)
{
    return value < 0 ? QLatin1Char('-') + magnitudeText : magnitudeText;
}

// Zero and the values that are no numbers of the form have the same text in every variant.
std::optional<QString> specialText(double value)
{
    if (value == 0)
        return QStringLiteral("0");
    if (!std::isfinite(value))
        return QString::number(value);
    return std::nullopt;
}

// Adds one unit in the last place of a string of digits: "199" gives "200", "99" gives "100".
QString incremented(QString digits)
{
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] != QLatin1Char('9')) {
            digits[i] = QChar(digits[i].unicode() + 1);
            return digits;
        }
        digits[i] = QLatin1Char('0');
    }
    return QLatin1Char('1') + digits;
}

bool isDigits(const QString& text)
{
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// A decimal text with a point, as the C locale reads it; blanks around it passed over.
std::optional<double> parseWithPoint(const QString& text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<double> parseWithComma(const QString& text)
{
    return parseWithPoint(QString(text).replace(QLatin1Char(','), QLatin1Char('.')));
}

} // namespace

QString fileText(double value)
{
    char text[FileTextCapacity];
    return QString::fromLatin1(text, writeFileText(text, value));
}

int writeFileText(char* out, double value)
{
    char* const end = out + FileTextCapacity;
    // Whole numbers of up to 15 digits, most of what the files hold, are their own text (zero has no sign).
    if (std::fabs(value) < 1e15 && value == std::trunc(value))
        return int(std::to_chars(out, end, value == 0 ? 0 : static_cast<qlonglong>(value)).ptr - out);
    if (!std::isfinite(value)) {
        const QByteArray text = specialText(value)->toLatin1();
        const qsizetype size = std::min<qsizetype>(text.size(), FileTextCapacity);
        std::copy_n(text.constData(), size, out);
        return int(size);
    }
    const SignificantDigits number = significantDigits(std::fabs(value));
    const char* const digits = number.digits.data();
    const int count = number.count;
    const int exponent = number.exponent;
    char* p = out;
    if (value < 0)
        *p++ = '-';
    if (exponent < -5 || exponent >= 15) {
        // Mantissa, "E", "-" only for a negative exponent, the exponent without leading zeros.
        *p++ = digits[0];
        if (count > 1) {
            *p++ = ',';
            p = std::copy_n(digits + 1, count - 1, p);
        }
        *p++ = 'E';
        if (exponent < 0)
            *p++ = '-';
        p = std::to_chars(p, end, std::abs(exponent)).ptr;
    } else if (exponent < 0) {
        *p++ = '0';
        *p++ = ',';
        p = std::fill_n(p, -exponent - 1, '0');
        p = std::copy_n(digits, count, p);
    } else if (count <= exponent + 1) {
        p = std::copy_n(digits, count, p);
        p = std::fill_n(p, exponent + 1 - count, '0');
    } else {
        p = std::copy_n(digits, exponent + 1, p);
        *p++ = ',';
        p = std::copy_n(digits + exponent + 1, count - exponent - 1, p);
    }
    return int(p - out);
}

QString printedText(double value)
{
    if (const std::optional<QString> special = specialText(value))
        return *special;
    return withSign(value, writtenOut(significantDigits(std::fabs(value))));
}

QString fixedText(double value, int decimals)
{
    if (!std::isfinite(value) || decimals < 0 || decimals > 2)
        return QString::number(value);
    const double units = roundedUnits(value, decimals);
    if (std::fabs(units) < 0x1p52) {
        // Whole units written digit by digit from the right, the comma before the last `decimals` of them: the
        // control writes thousands of such figures into its findings.
        char buffer[24];
        char* const end = buffer + sizeof buffer;
        char* first = end;
        auto rest = static_cast<quint64>(std::fabs(units));
        for (int written = 0; rest != 0 || written <= decimals; ++written) {
            if (decimals > 0 && written == decimals)
                *--first = ',';
            *--first = static_cast<char>('0' + rest % 10);
            rest /= 10;
        }
        if (units < 0)
            *--first = '-';
        return QString::fromLatin1(first, end - first);
    }
    QString digits = QString::number(std::fabs(units), 'f', 0);
    if (decimals > 0) {
        digits = digits.rightJustified(decimals + 1, QLatin1Char('0'));
        digits.insert(digits.size() - decimals, QLatin1Char(','));
    }
    return units < 0 ? QLatin1Char('-') + digits : digits;
}

QString roundDecimalText(const QString& text, int decimals)
{
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    QString integerPart = comma < 0 ? text : text.left(comma);
    const QString fraction = comma < 0 ? QString() : text.mid(comma + 1);
    if ((integerPart.isEmpty() && fraction.isEmpty()) || !isDigits(integerPart) || !isDigits(fraction))
        return {};
    if (integerPart.isEmpty())
        integerPart = QStringLiteral("0");
    if (decimals < 0 || fraction.size() <= decimals)
        return fraction.isEmpty() ? integerPart : integerPart + QLatin1Char(',') + fraction;

    const bool up = fraction[decimals] >= QLatin1Char('5');
    QString digits = integerPart + fraction.left(decimals);
    if (up)
        digits = incremented(digits);
    const qsizetype integerDigits = digits.size() - decimals;
    return decimals == 0 ? digits : digits.left(integerDigits) + QLatin1Char(',') + digits.mid(integerDigits);
}

QString roundedText(double value, int decimals)
{
    const QString shortest = QString::number(std::fabs(value), 'f', QLocale::FloatingPointShortest);
    return roundDecimalText(QString(shortest).replace(QLatin1Char('.'), QLatin1Char(',')), decimals);
}

double roundedUnits(double value, int decimals)
{
    static constexpr double scales[] = {1.0, 10.0, 100.0};
    const double scale = scales[std::clamp(decimals, 0, 2)];
    const double product = value * scale;
    // From 2^52 on every double is whole; such magnitudes do not occur in the form.
    if (!std::isfinite(product) || std::fabs(product) >= 0x1p52)
        return std::nearbyint(product);
    const double error = std::fma(value, scale, -product); // value·scale == product + error, exactly
    const double whole = std::floor(product);
    // Sign of (exact fraction − ½). product − whole is exact, and so is its difference from ½ wherever the
    // error could tip the balance; a floating sum keeps the sign of the exact sum.
    const double aboveHalf = (product - whole - 0.5) + error;
    if (aboveHalf < 0)
        return whole;
    if (aboveHalf > 0)
        return whole + 1;
    return std::fmod(whole, 2.0) == 0 ? whole : whole + 1;
}

std::optional<double> parseFileText(const QString& text)
{
    if (text.contains(QLatin1Char('.')))
        return std::nullopt;
    return parseWithComma(text);
}

std::optional<double> parseLenientText(const QString& text)
{
    return parseWithComma(text);
}

std::optional<double> parseTypedText(const QString& text, int decimals)
{
    const QString rounded = roundDecimalText(text, decimals);
    if (rounded.isEmpty())
        return std::nullopt;
    return parseWithComma(rounded);
}

std::optional<double> parseTypedWholeText(const QString& text)
{
    if (text.isEmpty() || !isDigits(text))
        return std::nullopt;
    return parseWithPoint(text);
}

} // namespace zorv::number
