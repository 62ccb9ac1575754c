// The decisions behind data entry: typed text to value, typed keys, the building year, multi-level titles.

#include "entry/BuildingModel.h"
#include "entry/CodeLists.h"
#include "entry/KeyRules.h"
#include "entry/TitleCells.h"
#include "entry/TypedValue.h"

#include <gtest/gtest.h>

using namespace zorv;
using namespace zorv::entry;

namespace {

const platform::Message TooLong{platform::captions::Error, messages::ValueTooLong, platform::MessageIcon::Error};
const platform::Message BadNumber{platform::captions::Error, messages::BadNumber, platform::MessageIcon::Error};

} // namespace

TEST(TypedText, BecomesAValueOrARefusal)
{
    const struct
    {
        const char* text;
        const char* editPicture;
        std::optional<double> value;
        std::optional<platform::Message> refusal;
    } cases[] = {
        {"", "0", 0.0, {}},
        {"42", "0", 42.0, {}},
        {"2,46", "0.0", 2.5, {}},
        {"2", "0.0", 2.0, {}},
        {"2,44", "0.0", 2.4, {}},
        {"2,5", "0", 3.0, {}},
        {"1,23456", "", 1.23456, {}},
        {"12,345", "0.##", 12.35, {}},
        {",5", "0.0", 0.5, {}},
        {"1234567890", "0", 1234567890.0, {}},
        {"12345678901", "0", {}, TooLong},
        {"1234567,891", "0.0", {}, TooLong},
        {"2.5", "0.0", {}, BadNumber},
        {"2,5,1", "0.0", {}, BadNumber},
        {",", "0.0", {}, BadNumber},
        {"-5", "0", {}, BadNumber},
        {"1E5", "0", {}, BadNumber},
        {"12a", "0", {}, BadNumber},
        {"1 000", "0", {}, BadNumber},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\" with \"" + c.editPicture + "\"");
        const TypedValue typed = convertTypedText(QString::fromUtf8(c.text), QString::fromUtf8(c.editPicture));
        EXPECT_EQ(typed.value, c.value);
        EXPECT_EQ(typed.refusal, c.refusal);
    }
}

TEST(TypedKeys, FollowTheRulesOfTheSection)
{
    using enum TypedKey;
    const struct
    {
        char typed;
        int section;
        int row;
        const char* thirdFieldText;
        TypedKey expected;
    } cases[] = {
        // A plus and a blank change no number; a minus, an exponent and a decimal mark stay, for the entered text
        // to be judged as a whole.
        {'5', 1, 1, "0,0", Keep},
        {'+', 5, 2, "0", Ignore},
        {' ', 1, 1, "0,0", Ignore},
        {'-', 1, 1, "0,0", Keep},
        {'e', 16, 1, "0,0", Keep},
        {'E', 16, 1, "0,0", Keep},
        {',', 1, 1, "0,0", Keep},
        {'.', 1, 1, "0,0", Keep},
        {',', 3, 5, "0", Keep},
        // The code-digit rule: once the third column shows one character, only 0, 1, 2 (and Backspace) pass.
        {'5', 9, 1, "0", Ignore},
        {'1', 9, 1, "0", Keep},
        {'2', 7, 3, "1", Keep},
        {'0', 10, 2, "2", Keep},
        {'3', 10, 2, "2", Ignore},
        {'5', 9, 1, "12", Keep},
        {'\b', 9, 1, "1", Keep},
        {'-', 9, 1, "0", Ignore},
        {'-', 9, 1, "12", Keep},
        {',', 7, 1, "1", Ignore},
        {'5', 12, 9, "0", Ignore},
        {'5', 12, 11, "0", Ignore},
        {'5', 12, 8, "0", Keep},
        {'5', 12, 12, "0", Keep},
        // Section 14, row 20: the code-digit rule.
        {'5', 14, 20, "0", Ignore},
        {'1', 14, 20, "0", Keep},
        {',', 14, 20, "0", Keep},
        {',', 14, 20, "12", Keep},
        {'5', 14, 19, "0", Keep},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("'") + c.typed + "' in section " + std::to_string(c.section) + " row " +
                     std::to_string(c.row) + " showing \"" + c.thirdFieldText + "\"");
        EXPECT_EQ(filterTypedKey(QLatin1Char(c.typed == '\b' ? '\x08' : c.typed), c.section, c.row,
                                 QString::fromUtf8(c.thirdFieldText)),
                  c.expected);
    }
}

// The entered text as a whole: a sign or a fraction where the row takes whole numbers is refused, never read as
// another number.
TEST(TypedText, IsJudgedAsAWholeInItsRow)
{
    const platform::Message whole{platform::captions::Error, messages::WholeNumber, platform::MessageIcon::Error};
    const platform::Message negative{platform::captions::Error, messages::NegativeNumber, platform::MessageIcon::Error};
    const struct
    {
        const char* text;
        int section;
        int row;
        std::optional<double> value;
        std::optional<platform::Message> refusal;
    } cases[] = {
        // Section 3 takes fractions in rows 13 to 15 only, row 20 of section 14 never.
        {"7,5", 3, 1, {}, whole},
        {"7.5", 3, 12, {}, whole},
        {"7,5", 3, 16, {}, whole},
        {"7,5", 3, 14, 7.5, {}},
        {"7,5", 14, 20, {}, whole},
        {"7", 3, 1, 7.0, {}},
        {"7,5", 1, 4, 7.5, {}},
        // A sign or an exponent is refused wherever it stands; a plus is dropped.
        {"-5", 1, 4, {}, negative},
        {"-7,5", 3, 1, {}, negative},
        {"-,5", 1, 4, {}, negative},
        {"-", 1, 4, {}, BadNumber},
        {"5-", 1, 4, {}, BadNumber},
        {"1e3", 1, 4, {}, BadNumber},
        {"1E3", 5, 1, {}, BadNumber},
        {"+5", 1, 4, 5.0, {}},
        {"", 3, 1, 0.0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\" in section " + std::to_string(c.section) + " row " +
                     std::to_string(c.row));
        const TypedValue typed = checkTypedText(QString::fromUtf8(c.text), c.section, c.row, QStringLiteral("0.0"));
        EXPECT_EQ(typed.value, c.value);
        EXPECT_EQ(typed.refusal, c.refusal);
    }
}

TEST(TypedKeys, CodeDigitRuleRows)
{
    // Before a key in such a row the pending edit is posted, but not before a decimal mark in a row of whole
    // numbers: the mark stays in the text, which is then refused as a fraction rather than stored in part.
    EXPECT_TRUE(postsPendingEditFirst(QLatin1Char('5'), 14, 20));
    EXPECT_FALSE(postsPendingEditFirst(QLatin1Char(','), 14, 20));
    EXPECT_TRUE(postsPendingEditFirst(QLatin1Char(','), 9, 1));
    EXPECT_FALSE(postsPendingEditFirst(QLatin1Char('5'), 14, 21));
    for (int row : {1, 5, 12})
        EXPECT_TRUE(codeDigitRuleApplies(7, row) && codeDigitRuleApplies(9, row) && codeDigitRuleApplies(10, row));
    EXPECT_TRUE(codeDigitRuleApplies(12, 9));
    EXPECT_TRUE(codeDigitRuleApplies(12, 11));
    EXPECT_FALSE(codeDigitRuleApplies(12, 8));
    EXPECT_TRUE(codeDigitRuleApplies(14, 20));
    EXPECT_FALSE(codeDigitRuleApplies(14, 21));
    EXPECT_FALSE(codeDigitRuleApplies(8, 1));
}

TEST(BuildingYear, ZeroOrFrom1700To2018)
{
    // Both ends of the range belong to it, and 0 is accepted apart from the range, although 1 is
    // not.
    for (double year : {0.0, 1700.0, 1950.0, 2018.0})
        EXPECT_TRUE(isAcceptableYear(year)) << year;
    for (double year : {1.0, 1699.0, 2019.0, 20180.0, -1.0})
        EXPECT_FALSE(isAcceptableYear(year)) << year;
}

TEST(CodeTexts, ShowTheCodeOrTheNumber)
{
    // The texts are compared character by character, so the doubled and trailing blanks in the
    // Wi-Fi texts are part of what is expected.
    EXPECT_EQ(codeText(speedCodes(), 3), QStringLiteral("код 3 - 512 Кбит/сек – 999 Кбит/сек"));
    EXPECT_EQ(codeText(wifiCodes(1), 5), QStringLiteral("код 5 -  в здании отсутствует Wi-Fi  "));
    EXPECT_EQ(codeText(wifiCodes(2), 6), QStringLiteral("код 6 -  есть Wi-Fi"));
    EXPECT_EQ(codeText(yesNoCodes(), 2), QStringLiteral("нет - 2"));
    // A stored value that is no code stays visible as it is.
    EXPECT_EQ(codeText(yesNoCodes(), 7), QStringLiteral("7"));
    // The result is the place in the list counted from zero, not the code: code 6 stands third in
    // this list and gives 2. A number that is no code of the list gives -1.
    EXPECT_EQ(codePosition(wifiCodes(2), 6), 2);
    EXPECT_EQ(codePosition(wifiCodes(2), 3), -1);
}

TEST(TitleCells, EqualUpperLevelsShareOneCell)
{
    // The shape of section 3.1: a two-level group with a column of its own beside, one-level columns.
    const QList<QStringList> titles = {
        {QStringLiteral("Наименование"), QStringLiteral("1")},
        {QStringLiteral("Всего"), QStringLiteral("3")},
        {QStringLiteral("в том числе"), QStringLiteral("образовательная"), QStringLiteral("всего"),
         QStringLiteral("4")},
        {QStringLiteral("в том числе"), QStringLiteral("образовательная"), QStringLiteral("из нее"),
         QStringLiteral("5")},
        {QStringLiteral("в том числе"), QStringLiteral("прочие"), QStringLiteral("6")},
        {QStringLiteral("Код")},
    };
    const TitleGrid grid = layoutTitles(titles);
    // The longest title has four levels, which sets the number of bands for the whole header.
    EXPECT_EQ(grid.bands, 4);
    // A cell is written as first column, last column, first band, last band, text. The last level
    // sits in the bottom band and the level above it stretches down to meet it, so "Наименование"
    // fills bands 0 to 2 above "1" in band 3. A title of one level fills bands 0 to 3. Cells come
    // column by column, from the top down, with a shared cell listed at its first column.
    const QList<TitleCell> expected = {
        {0, 0, 0, 2, QStringLiteral("Наименование")}, {0, 0, 3, 3, QStringLiteral("1")},
        {1, 1, 0, 2, QStringLiteral("Всего")},        {1, 1, 3, 3, QStringLiteral("3")},
        {2, 4, 0, 0, QStringLiteral("в том числе")},  {2, 3, 1, 1, QStringLiteral("образовательная")},
        {2, 2, 2, 2, QStringLiteral("всего")},        {2, 2, 3, 3, QStringLiteral("4")},
        {3, 3, 2, 2, QStringLiteral("из нее")},       {3, 3, 3, 3, QStringLiteral("5")},
        {4, 4, 1, 2, QStringLiteral("прочие")},       {4, 4, 3, 3, QStringLiteral("6")},
        {5, 5, 0, 3, QStringLiteral("Код")},
    };
    EXPECT_EQ(grid.cells, expected);
}

// Neighbouring cells merge when their text and the levels above them are equal. Here "всего"
// stands under "А" and under "Б", so it must stay two cells.
TEST(TitleCells, EqualTextUnderDifferentGroupsStaysApart)
{
    const TitleGrid grid = layoutTitles({
        {QStringLiteral("А"), QStringLiteral("всего"), QStringLiteral("1")},
        {QStringLiteral("Б"), QStringLiteral("всего"), QStringLiteral("2")},
    });
    // Two columns of three levels make six cells; one wrong merge would leave five. The check
    // comes first and stops the test, because the loop below would pass on an empty list.
    ASSERT_EQ(grid.cells.size(), 6);
    for (const TitleCell& cell : grid.cells)
        EXPECT_EQ(cell.firstColumn, cell.lastColumn) << cell.text.toStdString();
}
