/*
 * Turns a stored double into whole tenths, so 12.34 becomes 123.
 */
#include "control/ControlNumbers.h"

#include "platform/NumberText.h"

namespace zorv::control {

double tenths(double value)
{
    return number::roundedUnits(value, 1);
}

} // namespace zorv::control
