// Tenths rounding of the control.

#include "control/ControlNumbers.h"

#include <gtest/gtest.h>

using namespace zorv::control;

TEST(ControlNumbers, TenthsAreExactOnTheStoredDoubleWithHalvesToEven)
{
    struct Case
    {
        double value;
        double tenths;
    };
    const Case cases[] = {
        {12.34, 123}, {12.25, 122}, // 12.25 is stored exactly: a half, to even
        {12.35, 123}, {12.45, 124}, // stored just below the half
        {0.05, 1},                  // stored just above 0.05, although 0.05·10 in doubles is exactly 0.5
        {0.15, 1},    {0.25, 2},    {0.35, 3},      {0.75, 8},  {1.04, 10},
        {9.98, 100},  {0, 0},       {-12.25, -122}, {-0.04, 0}, {1e15, 1e16},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tenths(c.value), c.tenths) << c.value;
}
