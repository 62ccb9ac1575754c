#include "data/TableColumns.h"
#include "data/DbError.h"

#include <gtest/gtest.h>

using namespace zorv::data;

TEST(TableColumns, RealTextsTakeCommaOrPointAndNothingThatIsNoNumber)
{
    const TableColumns::Column column{QStringLiteral("GR3"), TableColumns::Type::Real, 0};
    EXPECT_EQ(TableColumns::fromText(column, QStringLiteral(" 2,5 ")), QVariant(2.5));
    EXPECT_EQ(TableColumns::fromText(column, QStringLiteral("2.5")), QVariant(2.5));
    EXPECT_TRUE(TableColumns::fromText(column, QStringLiteral(" ")).isNull());
    // The engine would keep NaN as NULL and infinity as a figure no form holds.
    for (const char* text : {"nan", "inf", "-inf", "1E400", "2,5 кв.м"})
        EXPECT_THROW(TableColumns::fromText(column, QString::fromUtf8(text)), DbError) << text;
}
