/*
 * Turns numbers into text through a picture, and rounds values to the decimals a picture shows. A
 * picture is split into its sections, a section is parsed into the text around the number plus
 * digit rules, and the magnitude is then laid out by those rules. The sign is settled last, by
 * formatNumber, which picks the section and adds a minus only when no negative section supplies
 * its own text.
 */
#include "entry/NumberPicture.h"

#include "platform/NumberText.h"

#include <QStringList>

#include <cmath>

namespace zorv::entry {

namespace {

bool isPlaceholder(QChar c)
{
    return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('.') || c == QLatin1Char(',');
}

// The pictures for positive, negative and zero values; a ";" inside quotes is text.
QStringList splitSections(const QString& picture)
{
    // Starting with one empty section means that callers can take the first without a check.
    // Quotes are kept in the pieces, since parseSection needs them to tell text from placeholders.
    QStringList sections(1);
    QChar quote;
    for (const QChar c : picture) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections.append(QString());
            continue;
        }
        sections.last().append(c);
    }
    return sections;
}

// One section of a picture: the text around the number and what the digit placeholders ask for.
struct SectionPicture
{
    QString prefix;
    QString suffix;
    bool hasDigits = false;
    bool grouping = false;
    int minIntegerDigits = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
};

// For example, "#,##0.00" gives grouping, one integer digit at least, and exactly two decimals.
SectionPicture parseSection(const QString& section)
{
    SectionPicture picture;
    bool inNumber = false;
    bool afterPoint = false;
    int decimalPosition = 0;
    QString pending; // text met inside the number; it becomes the suffix if no placeholder follows
    QChar quote;
    for (const QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                (inNumber ? pending : picture.prefix).append(c);
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            continue;
        }
        if (!isPlaceholder(c)) {
            (inNumber ? pending : picture.prefix).append(c);
            continue;
        }
        inNumber = true;
        // Another placeholder shows the number had not ended, so text met between placeholders is
        // dropped: "0-0" has no dash in its result.
        pending.clear();
        if (c == QLatin1Char('.')) {
            afterPoint = true; // only the first point counts; later ones are ignored
        } else if (c == QLatin1Char(',')) {
            if (!afterPoint)
                picture.grouping = true;
        } else {
            picture.hasDigits = true;
            if (afterPoint) {
                ++decimalPosition;
                picture.maxDecimals = decimalPosition;
                // The last "0" sets the minimum, so "0.0#" asks for one to two decimals, while
                // "0.#0" asks for two.
                if (c == QLatin1Char('0'))
                    picture.minDecimals = decimalPosition;
            } else if (c == QLatin1Char('0')) {
                ++picture.minIntegerDigits;
            }
        }
    }
    picture.suffix = pending;
    return picture;
}

QString grouped(const QString& integerDigits)
{
    QString text;
    const qsizetype n = integerDigits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // Counts from the right: with seven digits a separator goes before indexes 1 and 4, giving
        // 1 234 567.
        if (i > 0 && (n - i) % 3 == 0)
            text.append(GroupSeparator);
        text.append(integerDigits[i]);
    }
    return text;
}

QString formatSection(double magnitude, const SectionPicture& picture)
{
    // A section of pure text replaces the number altogether, such as a dash for zero.
    if (!picture.hasDigits)
        return picture.prefix + picture.suffix;
    const QString rounded = number::roundedText(magnitude, picture.maxDecimals);
    const qsizetype comma = rounded.indexOf(QLatin1Char(','));
    QString integerPart = comma < 0 ? rounded : rounded.left(comma);
    QString fraction = comma < 0 ? QString() : rounded.mid(comma + 1);

    // All leading zeros go first and the picture puts back those it wants: 0.5 is ",5" through
    // "#.0" and "0,5" through "0.0".
    while (integerPart.startsWith(QLatin1Char('0')))
        integerPart.remove(0, 1);
    if (integerPart.size() < picture.minIntegerDigits)
        integerPart = QString(picture.minIntegerDigits - integerPart.size(), QLatin1Char('0')) + integerPart;
    // Optional decimals are dropped from the right until the minimum is reached: 2.5 through
    // "0.0#" is rounded to "2,50" and shown as "2,5".
    while (fraction.size() > picture.minDecimals && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (fraction.size() < picture.minDecimals)
        fraction += QString(picture.minDecimals - fraction.size(), QLatin1Char('0'));

    QString text = picture.prefix + (picture.grouping ? grouped(integerPart) : integerPart);
    if (!fraction.isEmpty())
        text += QLatin1Char(',') + fraction;
    return text + picture.suffix;
}

// Judges the rounded text, not the value, so that the answer agrees with the digits the reader
// will see.
bool roundsToZero(double magnitude, int decimals)
{
    const QString rounded = number::roundedText(magnitude, decimals);
    for (const QChar c : rounded) {
        if (c != QLatin1Char('0') && c != QLatin1Char(','))
            return false;
    }
    return true;
}

} // namespace

int pictureDecimals(const QString& picture)
{
    if (picture.isEmpty())
        return -1;
    return parseSection(splitSections(picture).first()).maxDecimals;
}

double roundedToPicture(double value, const QString& picture)
{
    const int decimals = pictureDecimals(picture);
    if (decimals < 0 || !std::isfinite(value))
        return value;
    const double scale = std::pow(10.0, decimals);
    // With two decimals, 0.1 + 0.2 becomes 30 after scaling and rounding, then 0.3. Halves go away
    // from zero.
    return std::round(value * scale) / scale;
}

QString formatNumber(double value, const QString& picture)
{
    if (picture.isEmpty() || !std::isfinite(value))
        return number::fileText(value);
    const QStringList sections = splitSections(picture);
    const SectionPicture positive = parseSection(sections[0]);
    const double magnitude = std::fabs(value);

    // This comes before the negative section, so a tiny negative also takes the zero picture. The
    // positive section's decimals decide: 0.004 counts as zero with "0.00" but not with "0.000".
    if (sections.size() > 2 && !sections[2].isEmpty() && roundsToZero(magnitude, positive.maxDecimals))
        return formatSection(0, parseSection(sections[2]));
    // No minus is added here, as the section carries its own marking: -5 through "0;(0)" is "(5)".
    if (value < 0 && sections.size() > 1 && !sections[1].isEmpty())
        return formatSection(magnitude, parseSection(sections[1]));
    // Avoids a minus in front of nothing but zeros: -0.004 through "0.00" shows "0,00".
    if (value < 0 && !roundsToZero(magnitude, positive.maxDecimals))
        return QLatin1Char('-') + formatSection(magnitude, positive);
    return formatSection(magnitude, positive);
}

} // namespace zorv::entry
