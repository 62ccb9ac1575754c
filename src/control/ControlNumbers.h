#pragma once

#include <QString>

namespace zorv::control {

// The control compares values in tenths: the integer nearest to ten times the stored double, halves going
// to the even integer. The product is taken exactly, so 12.35 (stored slightly below 12.35) is 123 tenths
// and 12.25 (stored exactly) is 122. The result is a whole number held in a double.
double tenths(double value);

// The value texts of the protocol: the patterns "0", "0.0" and "0.00" (0, 1 or 2 decimals), comma as
// decimal separator, no grouping. They round like the comparison does, so that a text never shows a value
// that the comparison did not see.
QString valueText(double value, int decimals);

} // namespace zorv::control
