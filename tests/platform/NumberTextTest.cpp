// Numbers to texts and texts to numbers: each variant, and where the variants part ways.

#include "platform/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iomanip>
#include <limits>
#include <random>
#include <vector>

using namespace zorv;

// Pins the texts that the number functions give for chosen values and the values that the parsers
// give for chosen texts. Tables hold expectations written by hand; for thousands of random numbers
// two routes to the same text are compared instead. The variants disagree by rule: file text may
// use an exponent where printed text is written out, fixed text rounds halves to even on the
// stored double, and rounded text takes halves up on the decimal digits. The parsers likewise
// differ in the signs, spaces, points and exponents they accept.
TEST(NumberText, FileAndPrintedTextsShowFifteenDigitsWithComma)
{
    const struct
    {
        double value;
        // Written out from 0,00001 up to fifteen whole digits, with an exponent outside that:
        // 0.0000123 stays "0,0000123", 0.0000099 becomes "9,9E-6", and 1e15 becomes "1E15".
        const char* file;
        // Fifteen digits as well, but without an exponent: 2.5e20 fills up with zeros to its full
        // length.
        const char* printed;
    } cases[] = {
        {0, "0", "0"},
        {15, "15", "15"},
        {2.5, "2,5", "2,5"},
        {-2.5, "-2,5", "-2,5"},
        {1234567.8, "1234567,8", "1234567,8"},
        {48210.7, "48210,7", "48210,7"},
        {0.25, "0,25", "0,25"},
        {0.1 + 0.2, "0,3", "0,3"},
        {0.00001, "0,00001", "0,00001"},
        {0.0000123, "0,0000123", "0,0000123"},
        {0.0000099, "9,9E-6", "0,0000099"},
        {1e-7, "1E-7", "0,0000001"},
        {123456789012345.0, "123456789012345", "123456789012345"},
        {1e15, "1E15", "1000000000000000"},
        {2.5e20, "2,5E20", "250000000000000000000"},
        {1.0 / 3.0, "0,333333333333333", "0,333333333333333"},
        {2.0 / 3.0, "0,666666666666667", "0,666666666666667"},
        {std::nextafter(10.0, 0.0), "10", "10"}, // rounded once to fifteen digits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(number::fileText(c.value), QString::fromLatin1(c.file));
        EXPECT_EQ(number::printedText(c.value), QString::fromLatin1(c.printed));
    }
    // What the program writes into a file it reads back as the same value.
    for (const double value : {2.5, -1234567.8, 1e-7, 2.5e20, 0.0000123, 1e15})
        EXPECT_EQ(number::parseFileText(number::fileText(value)), value) << value;
}

// The file text written as bytes, as the output document and the hashes take it, is the file text to the byte:
// exact halves at the fifteenth digit, carries into another exponent, the bounds of the written-out form, the
// extremes of the doubles, and many numbers of every magnitude and of the decimals people type.
TEST(NumberText, FileTextAsBytesIsTheFileText)
{
    // A carry can change the form: 999999999999999.9 rounds at fifteen digits to 1e15, which is
    // past the written-out range.
    std::vector<double> values = {0.0,
                                  -0.0,
                                  2.5,
                                  -1234567.125,
                                  123456789012344.5,
                                  123456789012345.5,
                                  -123456789012344.5,
                                  0.5,
                                  9.9999999999999995,
                                  999999999999999.9,
                                  1e15,
                                  1e15 + 2,
                                  0.00001,
                                  0.0000099999999999999995,
                                  0.000001,
                                  1e-7,
                                  1e100,
                                  1e-100,
                                  std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::min(),
                                  std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN()};
    // The fixed seed gives the same numbers on each run, so a failure can be repeated.
    std::mt19937_64 random(447);
    for (int i = 0; i < 20000; ++i) {
        // The shift leaves 53 random bits, as many as a double holds exactly. Scaling by 2 to the
        // power of -130 to 29 spreads them from tiny fractions to about 1e24, and the sign
        // alternates.
        values.push_back(std::ldexp(double(random() >> 11), int(random() % 160) - 130) * (i % 2 ? 1 : -1));
        // Whole numbers from -1000000000 to 999999999 divided by up to 10^7, so with at most seven
        // decimals. The cast to a signed type comes before the subtraction, which would otherwise
        // wrap around below zero.
        values.push_back(double(std::int64_t(random() % 2000000000) - 1000000000) / std::pow(10.0, i % 8));
    }
    for (const double value : values) {
        char text[number::FileTextCapacity];
        const int size = number::writeFileText(text, value);
        // The returned size sets the length of the text; no closing zero is counted on. ASSERT
        // stops at the first mismatch among over forty thousand values, and seventeen digits are
        // enough to identify the double.
        ASSERT_EQ(QByteArray(text, size), number::fileText(value).toLatin1()) << std::setprecision(17) << value;
    }
}

TEST(NumberText, FixedTextsRoundHalvesToEvenOnTheStoredDouble)
{
    // Exact halves go to the even neighbour: 0.5 gives "0", 1.5 and 2.5 both give "2", and 12.25
    // gives "12,2". 1.005 is no half, since its double lies just below, so two decimals give
    // "1,00". A value that rounds to zero loses its minus: -0.04 gives "0,0".
    const struct
    {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {1.04, 0, "1"},
        {3, 0, "3"},
        {2000, 0, "2000"},
        {0.5, 0, "0"},
        {2.5, 0, "2"},
        {1.5, 0, "2"},
        {6.04, 1, "6,0"},
        {3.94, 1, "3,9"},
        {10.1, 1, "10,1"},
        {12.25, 1, "12,2"},
        {12.35, 1, "12,3"},
        {0, 1, "0,0"},
        {100, 1, "100,0"},
        {1.25, 2, "1,25"},
        {0.5, 2, "0,50"},
        {1.005, 2, "1,00"},
        {-0.04, 1, "0,0"},
        {-2.5, 1, "-2,5"},
        {1234567.5, 0, "1234568"},
        {-0.05, 2, "-0,05"},
        {0x1p52, 1, "4503599627370496,0"},
        {0x1p51, 1, "2251799813685248,0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(number::fixedText(c.value, c.decimals), QString::fromUtf8(c.text)) << c.value << " " << c.decimals;

    // The digits as the general conversion writes the rounded units, the comma put before the decimals.
    std::mt19937_64 random(447);
    for (int i = 0; i < 20000; ++i) {
        const double value = double(std::int64_t(random() % 20000000000) - 10000000000) / std::pow(10.0, i % 6);
        const int decimals = i % 3;
        // The value counted in units of its last decimal: 12.25 to one decimal is 122 units, which
        // the comma turns into "12,2".
        const double units = number::roundedUnits(value, decimals);
        // Padding keeps a digit before the comma: 5 units at two decimals become "005" and then
        // "0,05".
        QString digits = QString::number(std::fabs(units), 'f', 0).rightJustified(decimals + 1, QLatin1Char('0'));
        if (decimals > 0)
            digits.insert(digits.size() - decimals, QLatin1Char(','));
        // The sign is taken from the rounded units, not from the value, so a small negative number
        // that rounds to zero gets no minus.
        ASSERT_EQ(number::fixedText(value, decimals), units < 0 ? QLatin1Char('-') + digits : digits) << value;
    }
}

TEST(NumberText, RoundsHalvesAwayFromZeroOnTheDecimalDigits)
{
    // Here "2,45" gives "2,5", where rounding to even would give "2,4". A carry may lengthen the
    // number, as "9,95" to "10,0". Missing decimals are not filled up: "2" stays "2". Text other
    // than digits with at most one comma, a minus sign included, gives an empty result.
    const struct
    {
        const char* text;
        // With -1 the text is not rounded: "2,4" stays as it is.
        int decimals;
        const char* expected;
    } cases[] = {
        {"2,46", 1, "2,5"}, {"2,44", 1, "2,4"},   {"2,45", 1, "2,5"},       {"9,95", 1, "10,0"},
        {"99,5", 0, "100"}, {"2", 1, "2"},        {"2,4", -1, "2,4"},       {",5", 0, "1"},
        {"5,", 2, "5"},     {"0,004", 2, "0,00"}, {"123,456", 2, "123,46"}, {"", 1, ""},
        {",", 1, ""},       {"1,2,3", 1, ""},     {"1.5", 1, ""},           {"-1", 0, ""},
        {"1e3", 0, ""},     {" 1", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " to " + std::to_string(c.decimals));
        EXPECT_EQ(number::roundDecimalText(QString::fromUtf8(c.text), c.decimals), QString::fromUtf8(c.expected));
    }

    // A stored double rounds on its shortest digits: 2.675 and 1.005 lie just below their halves in binary.
    EXPECT_EQ(number::roundedText(2.675, 2), QStringLiteral("2,68"));
    // fixedText gives "1,00" for this same value; here the decimal digits 1.005 are an exact half
    // and go up.
    EXPECT_EQ(number::roundedText(1.005, 2), QStringLiteral("1,01"));
    EXPECT_EQ(number::roundedText(-2.5, 0), QStringLiteral("3"));
    // With -1 all the shortest digits stay, seventeen of them, where fileText shows "0,3".
    EXPECT_EQ(number::roundedText(0.1 + 0.2, -1), QStringLiteral("0,30000000000000004"));
}

TEST(NumberText, EachParserTakesItsOwnKindOfText)
{
    // An empty optional stands for refused text, so a refusal cannot pass for the value 0.
    const std::optional<double> no;
    const struct
    {
        QString text;
        // Takes a sign, an exponent and outer spaces, no-break ones too, but no spaces inside and
        // no point. Text beyond the range of a double, such as "1E400", is refused rather than
        // made infinite.
        std::optional<double> file;
        // Differs from the file parser in this table only by "2.5": a point also serves as the
        // decimal sign.
        std::optional<double> lenient;
        std::optional<double> typed; // to two decimals
        // Digits alone: even "5,", which the typed parser reads as 5, is refused.
        std::optional<double> whole;
    } cases[] = {
        {QStringLiteral("2019"), 2019.0, 2019.0, 2019.0, 2019.0},
        {QStringLiteral("2,5"), 2.5, 2.5, 2.5, no},
        {QStringLiteral("2.5"), no, 2.5, no, no},
        {QStringLiteral(",5"), 0.5, 0.5, 0.5, no},
        {QStringLiteral("5,"), 5.0, 5.0, 5.0, no},
        {QStringLiteral(" 2,5 "), 2.5, 2.5, no, no},
        {QStringLiteral("\u00A02,5\u00A0"), 2.5, 2.5, no, no},
        {QStringLiteral("1 000"), no, no, no, no},
        {QStringLiteral("1\u00A0000"), no, no, no, no},
        {QStringLiteral("1,000.5"), no, no, no, no},
        {QStringLiteral("1,2,3"), no, no, no, no},
        {QStringLiteral("-2,5"), -2.5, -2.5, no, no},
        {QStringLiteral("+2,5"), 2.5, 2.5, no, no},
        {QStringLiteral("1E-7"), 1e-7, 1e-7, no, no},
        {QStringLiteral("1e3"), 1000.0, 1000.0, no, no},
        {QString(), no, no, no, no},
        {QStringLiteral(" "), no, no, no, no},
        {QStringLiteral("1E400"), no, no, no, no},
        {QStringLiteral("inf"), no, no, no, no},
        {QStringLiteral("nan"), no, no, no, no},
        {QStringLiteral("0,125"), 0.125, 0.125, 0.13, no},
        {QStringLiteral("1,23456789012345678"), 1.23456789012345678, 1.23456789012345678, 1.23, no},
        {QStringLiteral("99999999999"), 99999999999.0, 99999999999.0, 99999999999.0, 99999999999.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + c.text.toStdString() + "\"");
        EXPECT_EQ(number::parseFileText(c.text), c.file);
        EXPECT_EQ(number::parseLenientText(c.text), c.lenient);
        // Typed text is rounded as it is read, halves up: "0,125" gives 0.13. Signs, spaces and
        // exponents are refused.
        EXPECT_EQ(number::parseTypedText(c.text, 2), c.typed);
        EXPECT_EQ(number::parseTypedWholeText(c.text), c.whole);
    }
}
