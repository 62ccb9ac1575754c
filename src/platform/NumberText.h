#pragma once

#include <QString>

#include <optional>

// How a stored number (a double) becomes text and a text becomes a number. Every variant writes and reads
// the decimal comma and no digit grouping; they differ in what the text is for.
namespace zorv::number {

// ---- Number to text

// File text: every file the program writes and the data hash. General format with at most 15 significant
// digits, no trailing zeros. Magnitudes below 0.00001 and numbers with more than 15 integer digits are
// written as mantissa, "E", "-" only for a negative exponent, and the exponent without leading zeros:
// 1E-7, 2,5E20. The grids show a value this way where its column has no picture.
QString fileText(double value);
// The file text written to `out`, which has room for FileTextCapacity bytes; gives the number of bytes written
// (every character is ASCII). Finite numbers go without a string in between, for the many values of an output
// document and its hashes.
inline constexpr int FileTextCapacity = 32;
int writeFileText(char* out, double value);

// Printed text: the cells of the printed form. The digits of the file text, always written out in full:
// 0,0000001, 100000000000000000000.
QString printedText(double value);

// Fixed text: exactly `decimals` decimals (0 to 2), rounded like roundedUnits, so that a text never shows a
// value that a comparison in those units did not see: 12,25 with one decimal is "12,2".
QString fixedText(double value, int decimals);

// Rounded text: the magnitude of the value rounded to `decimals` decimals (all kept when negative), half away
// from zero on the fewest digits that read back as the very same double, so that 2.675 (stored slightly
// below) to two decimals is "2,68", as it was typed. The digits that a picture of the form shows.
QString roundedText(double value, int decimals);

// A plain decimal text ("123,456": digits and at most one comma, nothing else) rounded to the given number of
// decimals, half away from zero, on the digits, so that no binary fraction shifts a half. A negative count
// keeps every decimal. Returns the rounded text; an empty string when the text is not such a number.
QString roundDecimalText(const QString& text, int decimals);

// The integer nearest to value·10^decimals (decimals 0 to 2), the product taken exactly, halves to even:
// 12.35 (stored slightly below) is 123 tenths, 12.25 (stored exactly) is 122. A whole number in a double.
double roundedUnits(double value, int decimals);

// ---- Text to number; empty when the text is no number of that kind. No variant gives NaN or infinity.

// File text, strict: the decimal comma only (a point is refused), an optional sign and exponent, blanks
// around the number passed over: "2,5", "-1E-7", " 3 ".
std::optional<double> parseFileText(const QString& text);

// Lenient text, for what a person writes to the command line or into the organisation list: the decimal
// comma or point, an optional sign and exponent, blanks around the number passed over.
std::optional<double> parseLenientText(const QString& text);

// Typed text of a value cell: digits and at most one decimal comma, nothing else (no sign, point, exponent
// or blank), rounded as roundDecimalText does.
std::optional<double> parseTypedText(const QString& text, int decimals);

// Typed whole number: digits only.
std::optional<double> parseTypedWholeText(const QString& text);

} // namespace zorv::number
