// Number pictures of the form template: how values are shown.

#include "entry/NumberPicture.h"

#include <gtest/gtest.h>

using namespace zorv::entry;

namespace {

const QString Nbsp = QString(GroupSeparator);

struct PictureCase
{
    double value;
    const char* picture;
    QString expected;
};

} // namespace

TEST(NumberPicture, FormatsValuesThroughPictures)
{
    const PictureCase cases[] = {
        // The pictures of the shipped template.
        {0, "0.0", QStringLiteral("0,0")},
        {2.46, "0.0", QStringLiteral("2,5")},
        {2.44, "0.0", QStringLiteral("2,4")},
        {12345.67, "#,##0.0", QStringLiteral("12") + Nbsp + QStringLiteral("345,7")},
        {1234567.5, "#,##0.0", QStringLiteral("1") + Nbsp + QStringLiteral("234") + Nbsp + QStringLiteral("567,5")},
        {999.99, "#,##0.0", QStringLiteral("1") + Nbsp + QStringLiteral("000,0")},
        {12345.67, "#,##0.##", QStringLiteral("12") + Nbsp + QStringLiteral("345,67")},
        {12.5, "#,##0.##", QStringLiteral("12,5")},
        {12, "#,##0.##", QStringLiteral("12")},
        {0, "#,##0.##", QStringLiteral("0")},
        {0.5, "#,##0", QStringLiteral("1")},
        {2.5, "0", QStringLiteral("3")},
        {-2.5, "0", QStringLiteral("-3")},
        {7, "0", QStringLiteral("7")},
        {1.25, "0.#", QStringLiteral("1,3")},
        {9999999999.0, "#,##0",
         QStringLiteral("9") + Nbsp + QStringLiteral("999") + Nbsp + QStringLiteral("999") + Nbsp +
             QStringLiteral("999")},
        // A half is rounded away from zero on the decimal digits, not on the binary fraction.
        {2.675, "0.00", QStringLiteral("2,68")},
        {1.005, "0.00", QStringLiteral("1,01")},
        // "#" shows a digit only when it is significant.
        {0.5, "#.##", QStringLiteral(",5")},
        {0, "#", QString()},
        {5, "000", QStringLiteral("005")},
        {1.5, "0.000", QStringLiteral("1,500")},
        // Sections for positive, negative and zero values; text around the number.
        {5, "0.0;(0.0);ноль", QStringLiteral("5,0")},
        {-5, "0.0;(0.0);ноль", QStringLiteral("(5,0)")},
        {0, "0.0;(0.0);ноль", QStringLiteral("ноль")},
        {0.04, "0.0;(0.0);ноль", QStringLiteral("ноль")},
        {-5, "0.0;;ноль", QStringLiteral("-5,0")},
        {-5, "#,##0", QStringLiteral("-5")},
        {-0.04, "0.0", QStringLiteral("0,0")},
        {3, "0 \"шт.\"", QStringLiteral("3 шт.")},
        {3, "'№' 0", QStringLiteral("№ 3")},
        {1.5, "0.0 'a;b'", QStringLiteral("1,5 a;b")},
        // An empty picture shows the shortest form.
        {2.5, "", QStringLiteral("2,5")},
        {1234567, "", QStringLiteral("1234567")},
        {0.1 + 0.2, "", QStringLiteral("0,3")},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " through \"" + c.picture + "\"");
        EXPECT_EQ(formatNumber(c.value, QString::fromUtf8(c.picture)), c.expected);
    }
}

TEST(NumberPicture, DecimalsOfAPicture)
{
    EXPECT_EQ(pictureDecimals(QString()), -1);
    EXPECT_EQ(pictureDecimals(QStringLiteral("0")), 0);
    EXPECT_EQ(pictureDecimals(QStringLiteral("#,##0")), 0);
    EXPECT_EQ(pictureDecimals(QStringLiteral("0.0")), 1);
    EXPECT_EQ(pictureDecimals(QStringLiteral("0.##")), 2);
    EXPECT_EQ(pictureDecimals(QStringLiteral("0.0;(0.000)")), 1);
}
