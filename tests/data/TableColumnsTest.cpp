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

// A text keeps only characters every file can carry: the writers would drop the others on the way to the head.
TEST(TableColumns, TextsRefuseCharactersNoFileCanCarry)
{
    const TableColumns::Column column{QStringLiteral("POST"), TableColumns::Type::Text, 255};
    const QString street = QStringLiteral("ул. Мира");
    const struct
    {
        QString text;
        QString refusal; // empty: kept
    } cases[] = {
        {street + QStringLiteral("\U0001F600\uFFFD"), {}}, // a pair of halves is one character
        {street + QChar(0xFFFE),
         QStringLiteral("значение поля POST содержит знак U+FFFE, который нельзя записать в файл")},
        {street + QChar(0xFFFF), QStringLiteral("знак U+FFFF")},
        {street + QChar(0xD83D), QStringLiteral("знак U+D83D")},
        {QChar(0xDE00) + street, QStringLiteral("знак U+DE00")},
        {QString(QChar(0xDE00)) + QChar(0xD83D), QStringLiteral("знак U+DE00")}, // halves in the wrong order
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        try {
            EXPECT_EQ(TableColumns::fromText(column, c.text), QVariant(c.text));
            EXPECT_TRUE(c.refusal.isEmpty());
        } catch (const DbError& error) {
            EXPECT_FALSE(c.refusal.isEmpty());
            EXPECT_TRUE(error.message().contains(c.refusal)) << error.message().toStdString();
        }
    }
}
