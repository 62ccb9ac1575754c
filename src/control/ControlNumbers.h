#pragma once

namespace zorv::control {

// The control compares values in tenths: the integer nearest to ten times the stored double, halves going
// to the even integer (number::roundedUnits). The protocol shows values with number::fixedText, which
// rounds the same way. The result is a whole number held in a double.
double tenths(double value);

} // namespace zorv::control
