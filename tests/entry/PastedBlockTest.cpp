// Spreadsheet blocks on the clipboard: read, written, and checked cell by cell against the rules of typing.

#include "entry/PastedBlock.h"
#include "entry/ClipboardBlock.h"
#include "entry/KeyRules.h"
#include "entry/NumberPicture.h"
#include "entry/TypedValue.h"

#include <gtest/gtest.h>

using namespace zorv;
using namespace zorv::entry;

namespace {

QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Rows may differ in length, which the ragged blocks below rely on. An empty outer list gives a
// block with no rows, while {{""}} gives one row with one empty cell; the parser cases tell the
// two apart.
CellBlock cells(std::initializer_list<std::initializer_list<const char*>> rows)
{
    CellBlock block;
    for (const auto& row : rows) {
        QStringList texts;
        for (const char* cell : row)
            texts.append(text(cell));
        block.append(texts);
    }
    return block;
}

} // namespace

TEST(ClipboardText, IsReadAsSpreadsheetsWriteIt)
{
    // A line end closes a row and opens none after the last, so "5" and "5\n" read alike, but a
    // blank line between rows counts as a row with one empty cell. Quotes wrap a cell only when
    // they open it: a"b stays as it is, while a quoted cell keeps its tabs and line breaks and
    // turns doubled quotes into single ones.
    const struct
    {
        const char* text;
        std::initializer_list<std::initializer_list<const char*>> block;
    } cases[] = {
        {"", {}},
        {"5", {{"5"}}},
        {"5\n", {{"5"}}},
        {"1\t2\r\n3\t4\r\n", {{"1", "2"}, {"3", "4"}}},
        {"1\t2\n3\t4", {{"1", "2"}, {"3", "4"}}},
        {"1\t\t3\n", {{"1", "", "3"}}},
        {"1\n\n2\n", {{"1"}, {""}, {"2"}}},
        {"\t\n", {{"", ""}}},
        {"\"a\tb\"\t\"line\r\nbreak\"\n", {{"a\tb", "line\r\nbreak"}}},
        {"\"say \"\"hi\"\"\"\t2\n", {{"say \"hi\"", "2"}}},
        {"\"\"\t1\n", {{"", "1"}}},
        {"1 234,5\t7.25\n", {{"1 234,5", "7.25"}}},
        {"a\"b\t1", {{"a\"b", "1"}}},
        {"1\r2\r", {{"1"}, {"2"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseClipboardText(text(c.text)), cells(c.block));
    }
}

TEST(ClipboardText, IsWrittenSoThatItReadsBack)
{
    // A lone cell is written without a line end; with several rows, each row gets one, the last
    // included.
    EXPECT_EQ(writeClipboardText(cells({{"12,5"}})), text("12,5"));
    EXPECT_EQ(writeClipboardText(cells({{"1", "", "3"}, {"", "5", ""}})), text("1\t\t3\n\t5\t\n"));
    // A tab, quotes and a line break inside cells would split or alter them if written bare, so
    // the round trip must restore them, along with the empty cells at both ends of the second row.
    const CellBlock awkward = cells({{"a\tb", "say \"hi\"", "two\nlines"}, {"", "x", ""}});
    EXPECT_EQ(parseClipboardText(writeClipboardText(awkward)), awkward);
    EXPECT_EQ(parseClipboardText(writeClipboardText(cells({{"a\"b"}}))), cells({{"a\"b"}}));
}

TEST(PastedText, MeetsTheRulesOfTyping)
{
    const QString wholeNumbers = messages::WholeNumber;
    // Pasting differs from typing in places: a full stop is taken as a decimal mark, and blanks
    // may group digits in threes, so "1 234.5" gives 1234.5 but "1 23" is refused. A leading plus,
    // dropped when typed, is refused here. Grouping blanks don't count towards the length: "12 345
    // 678 901" is too long for its eleven digits.
    const struct
    {
        const char* text;
        int section;
        int row;
        // What the third column shows in that row. In section 9 "5" is refused beside "0", yet
        // "15" passes beside "10", because two characters lift the code-digit rule.
        const char* third;
        const char* picture;
        std::optional<double> value;
        // Left empty when the text is accepted; value is then set, so each case checks both halves
        // of the result.
        QString refusal;
    } cases[] = {
        {"", 1, 1, "", "0", 0.0, {}},
        {"  ", 1, 1, "", "0", 0.0, {}},
        {"42", 1, 1, "", "0", 42.0, {}},
        {" 42 ", 1, 1, "", "0", 42.0, {}},
        {"1 234,5", 1, 1, "", "0.0", 1234.5, {}},
        {"1\u00a0234\u00a0567", 1, 1, "", "0", 1234567.0, {}},
        {"1\u202f234", 1, 1, "", "0", 1234.0, {}},
        {"7.25", 1, 1, "", "0.00", 7.25, {}},
        {"7.25", 1, 1, "", "0.0", 7.3, {}},
        {"1 234.5", 1, 1, "", "0.0", 1234.5, {}},
        {"1 23", 1, 1, "", "0", {}, messages::BadNumber},
        {"1,234.5", 1, 1, "", "0.0", {}, messages::BadNumber},
        {"-5", 1, 1, "", "0", {}, messages::NegativeNumber},
        {"-1 234,5", 1, 1, "", "0.0", {}, messages::NegativeNumber},
        {"-", 1, 1, "", "0", {}, messages::BadNumber},
        {"+5", 1, 1, "", "0", {}, messages::BadNumber},
        {"1E5", 1, 1, "", "0", {}, messages::BadNumber},
        {"a", 1, 1, "", "0", {}, messages::BadNumber},
        {"12345678901", 1, 1, "", "0", {}, messages::ValueTooLong},
        {"12 345 678 901", 1, 1, "", "0", {}, messages::ValueTooLong},
        // Section 3 takes fractions only in rows 13 to 15; row 20 of section 14 never.
        {"2,5", 3, 5, "", "0", {}, wholeNumbers},
        {"2.5", 3, 5, "", "0", {}, wholeNumbers},
        {"2,5", 3, 14, "", "0.0", 2.5, {}},
        {"3", 14, 20, "0", "0", {}, messages::CodeDigitsOnly},
        {"1,0", 14, 20, "", "0", {}, wholeNumbers},
        // The code-digit rule: once the third column shows one character, only 0, 1 and 2 are taken.
        {"5", 9, 1, "0", "0", {}, messages::CodeDigitsOnly},
        {"1", 9, 1, "0", "0", 1.0, {}},
        {"15", 9, 1, "10", "0", 15.0, {}},
        {"5", 12, 4, "0", "0", 5.0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\" in section " + std::to_string(c.section) + " row " +
                     std::to_string(c.row));
        // With no code list passed, the text is judged as a number only.
        const PastedValue pasted = checkPastedText(QString::fromUtf8(c.text), c.section, c.row,
                                                   QString::fromUtf8(c.third), QString::fromUtf8(c.picture), nullptr);
        EXPECT_EQ(pasted.value, c.value);
        EXPECT_EQ(pasted.refusal, c.refusal);
    }
}

TEST(PastedText, ChoosesACodeByItsKeyOrItsText)
{
    const CodeList& codes = speedCodes();
    const auto pasted = [&](const QString& cell) {
        // Only the value is returned, so a refused cell shows up as nullopt; the reason is checked
        // separately at the end.
        return checkPastedText(cell, 8, 1, QString(), QStringLiteral("0"), &codes).value;
    };
    EXPECT_EQ(pasted(QStringLiteral("3")), 3.0);
    // The full text of an entry, as a list would show it, is converted back to its code.
    EXPECT_EQ(pasted(codes[5].text), 5.0);
    EXPECT_EQ(pasted(QString()), 0.0);
    EXPECT_EQ(pasted(QStringLiteral("9")), std::nullopt);
    EXPECT_EQ(checkPastedText(QStringLiteral("быстро"), 8, 1, QString(), QString(), &codes).refusal,
              messages::CodeFromList);
}

namespace {

// A grid of three rows (ID_ROW 1, 2, 13) and four columns: the row name, then GR3 to GR5 with one decimal; the
// cell (row 1, GR4) is crossed out.
class SmallGrid : public PasteTarget
{
public:
    explicit SmallGrid(int section)
        : m_section(section)
    {
    }

    int rows() const override { return 3; }
    int columns() const override { return 4; }
    int section() const override { return m_section; }
    // Takes a model row from 0 to 2; QList::at must not be called beyond that, so rows outside the
    // grid have to be cut off first.
    int rowNumber(int row) const override { return QList<int>{1, 2, 13}.at(row); }
    // Must agree with cellState on the crossed-out cell. The row name is closed too but keeps the
    // Normal state, and that difference decides whether the message gives CrossedOutCell or
    // DescriptiveCell as the reason.
    bool takesTyping(int row, int column) const override { return column > 0 && !(row == 0 && column == 2); }
    CellState cellState(int row, int column) const override
    {
        return row == 0 && column == 2 ? CellState::CrossedOut : CellState::Normal;
    }
    QString editPicture(int) const override { return QStringLiteral("0.0"); }
    const CodeList* codesOfColumn(int) const override { return nullptr; }
    double valueAt(int row, int column) const override { return row == 1 && column == 2 ? 7.0 : 0.0; }
    // Values show without decimals, so 0 is one character and 12 is two, the lengths the
    // code-digit rule turns on.
    QString shownText(int, int, double value) const override { return formatNumber(value, QStringLiteral("0")); }
    QString rowLabel(int row) const override
    {
        return QStringLiteral("%1").arg(rowNumber(row), 2, 10, QLatin1Char('0'));
    }
    // Form columns count from 1, so model column 2 is reported as 3.
    int formColumn(int column) const override { return column + 1; }

private:
    int m_section;
};

// Tuples can be compared with a literal list in one step; the order of the writes is kept and
// therefore checked too.
std::vector<std::tuple<int, int, double>> writesOf(const PasteCheck& check)
{
    std::vector<std::tuple<int, int, double>> writes;
    for (const CellWrite& write : check.writes)
        writes.emplace_back(write.row, write.column, write.value);
    return writes;
}

} // namespace

TEST(PastedBlock, SkipsClosedCellsAndCountsWhatFallsOutside)
{
    const SmallGrid grid(1);
    // From the row name of the first row: the name and the crossed-out cell are skipped and named, the letter
    // refused, the fourth column and the fourth row fall outside; an empty text skipped loses nothing.
    const PasteCheck check =
        checkPastedBlock(cells({{"x", "1", "2", "3", "4"}, {"", "", "a", "5,55"}, {"1"}, {"9", "9"}}), 0, 0, grid);
    // The empty text over the open cell (1, 1) writes 0, whereas the one over the row name is
    // dropped. "5,55" becomes 5.6 through the one-decimal picture.
    EXPECT_EQ(writesOf(check),
              (std::vector<std::tuple<int, int, double>>{{0, 1, 1.0}, {0, 3, 3.0}, {1, 1, 0.0}, {1, 3, 5.6}}));
    ASSERT_EQ(check.refusals.size(), 1);
    EXPECT_EQ(check.refusals[0].row, 1);
    EXPECT_EQ(check.refusals[0].column, 2);
    EXPECT_EQ(check.refusals[0].text, text("a"));
    EXPECT_EQ(check.refusals[0].reason, messages::BadNumber);
    // One cell past the last column in the first row, plus two in the fourth row.
    EXPECT_EQ(check.outside, 3);

    const std::optional<platform::Message> message = pasteMessage(check, grid);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->caption, platform::captions::Notice);
    EXPECT_EQ(message->text,
              text("Не вставлено значений: 1.\r\nСтрока 02, графа 3: \"a\" - ") + messages::BadNumber +
                  text("\r\nПропущено ячеек, которые не заполняются: 3.\r\nСтрока 01, графа 1: \"x\" - ") +
                  messages::DescriptiveCell + text("\r\nСтрока 01, графа 3: \"2\" - ") + messages::CrossedOutCell +
                  text("\r\nСтрока 13, графа 1: \"1\" - ") + messages::DescriptiveCell +
                  text("\r\nНе поместились в таблицу ячеек: 3."));
    // No message when everything fits and is accepted, nor when the only cell skipped was empty,
    // as over the crossed-out cell in the next check.
    EXPECT_FALSE(pasteMessage(checkPastedBlock(cells({{"1", "2"}}), 2, 2, grid), grid));
    EXPECT_FALSE(pasteMessage(checkPastedBlock(cells({{"1", "", "3"}}), 0, 1, grid), grid));
}

TEST(PastedBlock, JudgesTheCodeDigitRuleByTheThirdColumnAsTheRowLeavesIt)
{
    // Section 9: the third column (model column 2) shows "0" before the paste; "12" written there first lets the
    // 5 that follows in, "1" does not.
    const SmallGrid grid(9);
    // The row is judged from left to right against values not yet stored: 12 shows two characters
    // and frees the next cell, 1 shows one and leaves only 0, 1 and 2 allowed there.
    const PasteCheck opened = checkPastedBlock(cells({{"12", "5"}}), 2, 2, grid);
    EXPECT_EQ(writesOf(opened), (std::vector<std::tuple<int, int, double>>{{2, 2, 12.0}, {2, 3, 5.0}}));
    const PasteCheck closed = checkPastedBlock(cells({{"1", "5"}}), 2, 2, grid);
    EXPECT_EQ(writesOf(closed), (std::vector<std::tuple<int, int, double>>{{2, 2, 1.0}}));
    ASSERT_EQ(closed.refusals.size(), 1);
    EXPECT_EQ(closed.refusals[0].reason, messages::CodeDigitsOnly);
}

TEST(PastedBlock, ListsAtMostFifteenRefusals)
{
    const SmallGrid grid(1);
    // Filled by hand, since only the wording is tested; identical refusals are counted one by one,
    // not merged.
    PasteCheck check;
    for (int i = 0; i < 17; ++i)
        check.refusals.append({0, 1, QStringLiteral("a"), messages::BadNumber});
    const QStringList lines = pasteMessage(check, grid)->text.split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.front(), text("Не вставлено значений: 17."));
    // A heading, fifteen refusals and a closing line for the remaining 17 - 15 = 2.
    EXPECT_EQ(lines.size(), 1 + 15 + 1);
    EXPECT_EQ(lines.back(), text("и ещё 2."));
}
