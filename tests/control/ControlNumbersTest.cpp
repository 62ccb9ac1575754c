// Tenths rounding of the control and the value texts of the protocol.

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

TEST(ControlNumbers, ValueTextsUseCommaAndRoundAsTheComparison)
{
    struct Case
    {
        double value;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        {1.04, 0, "1"},    {3, 0, "3"},        {2000, 0, "2000"},         {0.5, 0, "0"},
        {2.5, 0, "2"},     {1.5, 0, "2"},      {6.04, 1, "6,0"},          {3.94, 1, "3,9"},
        {10.1, 1, "10,1"}, {12.25, 1, "12,2"}, {12.35, 1, "12,3"},        {0, 1, "0,0"},
        {100, 1, "100,0"}, {1.25, 2, "1,25"},  {0.5, 2, "0,50"},          {1.005, 2, "1,00"},
        {-0.04, 1, "0,0"}, {-2.5, 1, "-2,5"},  {1234567.5, 0, "1234568"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(valueText(c.value, c.decimals), QString::fromUtf8(c.text)) << c.value << " " << c.decimals;
}
