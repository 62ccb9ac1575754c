#include "platform/NumberText.h"

#include <gtest/gtest.h>

TEST(NumberText, GeneralFormatWithCommaAndFifteenDigits)
{
    const struct
    {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {15, "15"},
        {2.5, "2,5"},
        {-2.5, "-2,5"},
        {1234567.8, "1234567,8"},
        {0.1 + 0.2, "0,3"},
        {0.00001, "0,00001"},
        {0.0000123, "0,0000123"},
        {0.0000099, "9,9E-6"},
        {1e-7, "1E-7"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E15"},
        {2.5e20, "2,5E20"},
        {1.0 / 3.0, "0,333333333333333"},
        {2.0 / 3.0, "0,666666666666667"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zorv::numberText(c.value), QString::fromLatin1(c.text)) << c.value;
}
