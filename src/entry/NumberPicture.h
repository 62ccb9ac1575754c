#pragma once

#include <QString>

namespace zorv::entry {

// Number pictures of the form template: "0" a digit always shown, "#" a digit shown only when significant,
// the first "." the place of the decimal comma, "," digit grouping, ";" separates the pictures for
// positive, negative and zero values. Other characters (and text in quotes) are copied before or after
// the number. Numbers are shown with the decimal comma and a no-break space between digit groups.

// The value shown through the picture; an empty picture shows its file text (number::fileText).
QString formatNumber(double value, const QString& picture);

// The number of decimals the picture shows at most (of its positive part); -1 for an empty picture,
// which keeps all digits.
int pictureDecimals(const QString& picture);

// The value rounded to the decimals its picture shows: a sum over many organisations without the noise of
// its binary fractions. An empty picture keeps the value.
double roundedToPicture(double value, const QString& picture);

inline constexpr QChar GroupSeparator = QChar(0x00A0);

} // namespace zorv::entry
