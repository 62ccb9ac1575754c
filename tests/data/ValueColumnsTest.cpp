/*
 * Checks that a column name gives a number only when it is GR and a plain number from 3 to 13, in
 * either case, and that the column list and the conditions built on it name those columns in
 * ascending order.
 */
#include "data/ValueColumns.h"
#include "data/FilledRows.h"

#include <gtest/gtest.h>

using namespace zorv::data;

TEST(ValueColumns, ReadsTheNumberOfAValueColumnsNameOnly)
{
    const struct
    {
        const char* name;
        int number; // 0: no value column
    } cases[] = {
        {"GR3", 3},  {"GR13", 13}, {"gr7", 7},  {"Gr10", 10}, // either case
        {"GR2", 0},  {"GR14", 0},  {"GR0", 0},                // outside the columns
        {"GR03", 0}, {"GR+3", 0},  {"GR 3", 0}, {"GR3 ", 0},  // not plain digits
        {"GR", 0},   {"GR3a", 0},  {"XGR3", 0}, {"ID_ROW", 0}, {"", 0},
    };
    // A name without a number becomes 0 here; no value column has that number, so 0 cannot hide a
    // wrong hit.
    for (const auto& c : cases)
        EXPECT_EQ(valueColumnNumber(QString::fromUtf8(c.name)).value_or(0), c.number) << c.name;
    for (int n = FirstValueColumn; n <= LastValueColumn; ++n)
        EXPECT_EQ(valueColumnNumber(valueColumnName(n)), n);
}

TEST(ValueColumns, ListsEveryValueColumnInOrderAfterThePattern)
{
    EXPECT_EQ(valueColumnList(), QStringLiteral("GR3, GR4, GR5, GR6, GR7, GR8, GR9, GR10, GR11, GR12, GR13"));
    EXPECT_EQ(valueColumnList(u"?"), QStringLiteral("?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?"));
    EXPECT_EQ(filledRowCondition(QStringLiteral("D")),
              QStringLiteral("(D.GR3 + D.GR4 + D.GR5 + D.GR6 + D.GR7 + D.GR8 + D.GR9 + D.GR10 + D.GR11 + D.GR12 + "
                             "D.GR13) > 0"));
    EXPECT_EQ(filledGroupCondition(),
              QStringLiteral("Sum(GR3 + GR4 + GR5 + GR6 + GR7 + GR8 + GR9 + GR10 + GR11 + GR12 + GR13) > 0"));
}
