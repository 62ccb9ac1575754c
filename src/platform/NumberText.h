#pragma once

#include <QString>

namespace zorv {

// The text of a number in every file the program writes and in the data hash: general format with at most
// 15 significant digits, comma as decimal separator, no digit grouping, no trailing zeros. Magnitudes below
// 0.00001 and numbers with more than 15 integer digits are written as mantissa, "E", "-" only for a negative
// exponent, and the exponent without leading zeros: 1E-7, 2,5E20.
QString numberText(double value);

} // namespace zorv
