// The control formulas on small sets of rows, read back from a real report database: which rule instances
// fail, and their STRK, Name and ERR letter for letter.

#include "control/ControlDataSet.h"
#include "control/ControlRun.h"
#include "control/PrintProtocolRow.h"
#include "control/SectionCheck.h"
#include "data/Organisations.h"
#include "data/ReportDatabase.h"
#include "support/FilledOrganisation.h"
#include "support/ProgramFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace zorv;
using namespace zorv::control;
using test::FormRow;

namespace {

// "C" below is the Latin capital letter that some messages carry in place of the Cyrillic one.
#define LATIN_C "\x43"

// A finding as an example states it. The organisation, form and section are left out because the
// test adds them when it builds the full row to compare.
struct Expected
{
    int rule;
    // The row number when a rule looks at a single row, such as 5 for rule 1 of section 1.1; 0 in
    // the examples that set one row against others, such as rule 6.
    int strk;
    // UTF-8 text, converted with fromUtf8 before comparing. Spacing counts: rule 1 writes two
    // spaces after >= and rule 21 two spaces before the column number.
    const char* name;
    // The printed values are rounded one by one and need not add up to what was compared. For rule
    // 56, "10,1 = 6,0+3,9" stands for 10.1 against 6.04 + 3.94 = 9.98, which is rounded to 10.0
    // after adding.
    const char* err;
};

// Some rules of section 3.5 depend on this: a row with 0 in column 3 and 5 in column 6 fails rule
// 90 for a head organisation, while a branch passes with it.
enum class Role { Head, Branch };

// The examples fill this by position, so the order of the fields matters. The role comes last and
// has a default, which lets examples for a head organisation leave it out.
struct RuleExample
{
    const char* what;
    int section;         // ID_SECTION checked
    // Small sets of rows often break other rules as well; those findings are dropped before the
    // comparison. A rule named here without an expected finding is thereby required to pass.
    std::set<int> rules; // the rules looked at; the findings of other rules are ignored
    // Values start at column 3, so {1, 3, {0, 5}} puts 5 into column 4 of row 03 in section 1. A
    // fourth item is the code of the building kind in section 2. Rows of other sections may be
    // included, as rule 94 needs for its comparison with 3.1.
    std::vector<FormRow> rows;
    // In the order the check reports them; empty when the rules must pass. Rule 22 shows why both
    // sides of a limit are worth giving: its four terms of 0.26 are rounded to 0.3 each, so a
    // total of 1.2 passes and 1.0 fails, although 4 × 0.26 is 1.04.
    std::vector<Expected> expected;
    Role role = Role::Head;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RuleExample. Without it a failure would print the parameter as raw bytes.
void PrintTo(const RuleExample& example, std::ostream* os)
{
    *os << example.what;
}

// All examples share one folder and one connection. They stay apart because each writes its rows
// under an organisation of its own.
class RuleExamples : public ::testing::TestWithParam<RuleExample>
{
protected:
    static void SetUpTestSuite()
    {
        folder = new test::ProgramFolder;
        // The fixture object is made anew for every example, so the connection is released into a
        // static pointer that lasts for the whole suite.
        db = folder->open().release();
    }
    static void TearDownTestSuite()
    {
        // The connection must be closed before the folder that holds its file is removed.
        delete db;
        delete folder;
    }

    static inline test::ProgramFolder* folder = nullptr;
    static inline data::Connection* db = nullptr;
    // Counts up across the examples and is not reset. A repeated id would mix the rows of two
    // examples, or collide with an organisation already inserted.
    static inline qlonglong nextId = 5000;
};

TEST_P(RuleExamples, WriteTheirFindingsLetterForLetter)
{
    const RuleExample& example = GetParam();
    const qlonglong id = nextId++;
    // A head organisation is stored as its own parent. A branch gets parent 1, which cannot equal
    // its own id because the ids start at 5000; isHeadOrganisation below reads this back from the
    // database.
    test::insertOrganisation(*db, id, example.role == Role::Head ? id : 1);
    test::writeRows(*db, id, example.rows);

    // The data set is read for the whole form, not for one section, since rules such as 41, 88 and
    // 94 compare cells of different sections. It must be read after the rows are written.
    const ControlDataSet data = ControlDataSet::read(*db, id, data::ReportDatabase::FormId);
    std::vector<ProtocolRow> found;
    for (const ProtocolRow& row :
         checkSection(data, id, data::ReportDatabase::FormId, example.section, data::isHeadOrganisation(*db, id))) {
        // These three checks run before the filter, so they hold for the findings of ignored rules
        // too.
        EXPECT_EQ(row.id, id);
        EXPECT_EQ(row.formId, 447);
        EXPECT_EQ(row.sectionId, example.section);
        if (example.rules.contains(row.rule))
            found.push_back(row);
    }

    std::vector<ProtocolRow> expected;
    for (const Expected& e : example.expected) {
        // The fields go by position: organisation, form, section, STRK, Name, ERR and rule. The
        // conversion from UTF-8 keeps the Latin C apart from the Cyrillic letter that looks the
        // same, so a message with the wrong one fails.
        expected.push_back(
            {id, 447, example.section, e.strk, QString::fromUtf8(e.name), QString::fromUtf8(e.err), e.rule, {}});
    }
    // Order is part of the comparison. For rule 8 the buildings come by row and then by kind name,
    // so kind 12 is expected before kind 1, and both before kind 15 in row 02, whatever order the
    // rows were written in.
    EXPECT_EQ(found, expected);
}

// clang-format off
const RuleExample examples[] = {
    // 1.1
    {"1.1 rule 6 compares row 03 with rows 04+05 of column 4", 1, {6},
     {{1, 3, {0, 5}}, {1, 4, {0, 3}}, {1, 5, {0, 3}}},
     {{6, 0, "Строка 03 графа 4 >= Сумме строк (04+05) графы 4", "5,0 >= 3,0+3,0"}}},
    {"1.1 rule 2 counts absent rows 08 and 09 as 0 and shows them as 0", 1, {2},
     {{1, 1, {5}}, {1, 2, {1}}, {1, 3, {2}}, {1, 7, {1}}},
     {{2, 0, "Строка 01 графа 3 = Сумме строк (02+03+07+08+09) графы 3", "5,0 = 1,0+2,0+1,0+0+0"}}},
    {"1.1 rule 2 passes when the present rows add up", 1, {2},
     {{1, 1, {4}}, {1, 2, {1}}, {1, 3, {2}}, {1, 7, {1}}}, {}},
    {"1.1 rule 1 looks at rows 03 to 06 only and skips absent rows", 1, {1},
     {{1, 1, {2, 3}}, {1, 5, {2, 3}}, {1, 7, {2, 3}}},
     {{1, 5, "Графа 3 строка 05 >=  Графа 4 строка 05", "2,0 >= 3,0"}}},

    // 1.2: buildings, in the order of row and kind name; a kind missing from the dictionary drops the building.
    {"1.2 rule 13 refuses Wi-Fi code 4 in a dormitory", 2, {13},
     {{2, 2, {1, 1, 1, 1990, 0, 4}, 14}},
     {{13, 2, "Графа 8 строка 02 (Общежитие коридорного типа) - проставляется код 5 или код 6",
       "Графа 8 строка 02 (Общежитие коридорного типа) = 4"}}},
    {"1.2 rule 12 refuses code 6 and accepts 5 although its message says 1 to 6", 2, {12, 13},
     {{2, 1, {1, 1, 1, 1990, 0, 6}, 1}, {2, 1, {1, 1, 1, 1990, 0, 5}, 2}},
     {{12, 1, "Графа 8 строка 01 (Учебный корпус) - проставляется код от 1 до 6",
       "Графа 8 строка 01 (Учебный корпус) = 6"}}},
    {"1.2 rule 11 refuses a building put into service before 1700", 2, {11},
     {{2, 1, {1, 1, 1, 1699, 0, 1}, 1}, {2, 1, {1, 1, 1, 1700, 0, 1}, 2}},
     {{11, 1, "Графа 6 строка 01 (Учебный корпус) - Год первоначального ввода в эксплуатацию",
       "Графа 6 строка 01 (Учебный корпус) = 1699"}}},
    {"1.2 rule 14 runs only for a building repaired at all", 2, {14},
     {{2, 1, {1, 1, 1, 2000, 0, 1}, 1}, {2, 1, {1, 1, 1, 2000, 1990, 1}, 3}},
     {{14, 1, "Графа 6 строка 01 (Лабораторный корпус) <=  Графа 7 строка 01 (Лабораторный корпус)",
       "2000 <= 1990"}}},
    {"1.2 buildings run by row, then by kind name", 2, {8},
     {{2, 2, {3, 1, 1, 1990, 0, 5}, 15}, {2, 1, {3, 1, 1, 1990, 0, 1}, 1}, {2, 1, {3, 1, 1, 1990, 0, 1}, 12},
      {2, 1, {3, 1, 1, 1990, 0, 1}, 99}},
     {{8, 1, "Графа 3 строка 01 (Административный корпус) - проставляется код 1-да или код 2-нет",
       "Графа 3 строка 01 (Административный корпус) = 3"},
      {8, 1, "Графа 3 строка 01 (Учебный корпус) - проставляется код 1-да или код 2-нет",
       "Графа 3 строка 01 (Учебный корпус) = 3"},
      {8, 2, "Графа 3 строка 02 (Общежитие секционного типа) - проставляется код 1-да или код 2-нет",
       "Графа 3 строка 02 (Общежитие секционного типа) = 3"}}},

    // 1.3
    {"1.3 rule 15 leaves column 8 out", 3, {15},
     {{3, 1, {0, 0, 0, 0, 0, 7, 5}}},
     {{15, 0, "Строка 01 графа 9 = Сумме строк (02+09+12) графы 9", "5 = 0+0+0"}}},
    {"1.3 rule 21 compares column 3 with each column 4 to 8", 3, {21},
     {{3, 2, {5, 6, 0, 7}}},
     {{21, 2, "Графа 3 строка 02 >= графа  4 строка 02", "5 >= 6"},
      {21, 2, "Графа 3 строка 02 >= графа  6 строка 02", "5 >= 7"}}},
    {"1.3 rule 22 adds its four terms rounded: 4 × 0.3 = 1.2", 3, {22},
     {{3, 1, {1.2, 0, 0, 0, 0, 0, 0.26, 0.26, 0.26, 0.26}}, {3, 2, {1.0, 0, 0, 0, 0, 0, 0.26, 0.26, 0.26, 0.26}}},
     {{22, 2, "Графа 3 строка 02 = Сумме граф (9+10+11+12) строки 02", "1 = 0+0+0+0"}}},
    {"1.3 rule 23 writes two decimals", 3, {23},
     {{3, 13, {1.5}}, {3, 14, {1.25}}, {3, 15, {0.5}}},
     {{23, 0, "Строка 13 графа 3 >= Сумме строк (14+15) графы 3", "1,50 >= 1,25+0,50"}}},
    {"1.3 rule 24 begins with a Latin C", 3, {24},
     {{3, 17, {3}}, {3, 18, {4}}},
     {{24, 0, LATIN_C "трока 17 >= строка 18", "3 >= 4"}}},

    // 1.5
    {"1.5 rule 28 compares with 0 when row 02 is absent", 5, {28}, {{5, 1, {7, 3}}}, {}},

    // 2.1
    {"2.1 rule 29 separates its values with =", 6, {29},
     {{6, 3, {5, 7}}},
     {{29, 3, "Графа 3 строка 03 >=  Графа 4 строка 03", "5 = 7"}}},
    {"2.1 rules 31 and 36 in column 4", 6, {31, 36},
     {{6, 1, {0, 10}}, {6, 2, {0, 6}}, {6, 8, {0, 2}}, {6, 9, {0, 3}}},
     {{36, 0, "Графа 4 строка 08 >= графа 4 строка 09", "2 >= 3"}}},

    // 2.2
    {"2.2 rule 38 skips row 09", 7, {38},
     {{7, 8, {1, 7}}, {7, 9, {1, 7}}},
     {{38, 8, "Графа 4 строка 08 - проставляется код 1-да или код 2-нет", "Графа 4 строка 08 = 7"}}},

    // 2.3 depends on row 05 of 2.1.
    {"2.3 needs code 0 when 2.1 row 05 is 0", 8, {39, 40, 41},
     {{6, 5, {0}}, {8, 2, {3}}},
     {{41, 2, "Графа 3 строка 02 - должен быть проставлен код 0, т.к. Раздел 2.1 строка 05 графа 03 = 0",
       "Графа 3 строка 02 = 3"}}},
    {"2.3 takes speed codes 1 to 7 in row 01, 1 to 8 below, when 2.1 row 05 is not 0", 8, {39, 40, 41},
     {{6, 5, {12}}, {8, 1, {8}}, {8, 2, {8}}, {8, 3, {0}}},
     {{39, 1, "Графа 3 строка 01 - проставляется код от 1 до 7", "Графа 3 строка 01 = 8"},
      {40, 3, "Графа 3 строка 03 - проставляется код от 1 до 8", "Графа 3 строка 03 = 0"}}},
    {"2.3 checks nothing without 2.1 row 05", 8, {39, 40, 41}, {{8, 1, {9}}, {8, 2, {9}}}, {}},

    // 2.4
    {"2.4 rule 42 refuses 0 and takes 1.04 as code 1", 9, {42},
     {{9, 1, {0}}, {9, 2, {1.04}}},
     {{42, 1, "Графа 3 строка 01 - проставляется код 1-да или код 2-нет", "Графа 3 строка 01 = 0"}}},

    // 2.6
    {"2.6 rule 49 shows an absent row 04 as 0", 11, {49},
     {{11, 1, {10}}, {11, 2, {4}}, {11, 6, {3}}, {11, 7, {4}}},
     {{49, 0, "Строка 01 графа 3 >= Сумме строк (02+04+06+07) графы 3", "10 >= 4+0+3+4"}}},

    // 3.1: tenths rounding of totals and parts.
    {"3.1 rule 56 compares rounded total and rounded sum", 13, {56},
     {{13, 1, {12.34, 5.17, 0, 0, 0, 0, 7.16}},
      {13, 2, {12.25, 6.1, 0, 0, 0, 0, 6.1}},
      {13, 3, {10, 6.04, 0, 0, 0, 0, 3.94}},
      {13, 4, {12.35, 6.2, 0, 0, 0, 0, 6.2}},
      {13, 5, {10.1, 6.04, 0, 0, 0, 0, 3.94}}},
     {{56, 4, "Графа 3 строка 04 =  Сумме граф (4+9) строки 04", "12,3 = 6,2+6,2"},
      {56, 5, "Графа 3 строка 05 =  Сумме граф (4+9) строки 05", "10,1 = 6,0+3,9"}}},
    {"3.1 rule 60 runs for column 3 only and writes a Latin C", 13, {60},
     {{13, 2, {5, 5}}, {13, 12, {6, 6}}},
     {{60, 0, "Графа 3 строка 02 >= " LATIN_C "трока 12", "5,0 >= 6,0"}}},

    // 3.2
    {"3.2 rule 61 looks at the code of row 20", 14, {61},
     {{14, 20, {3}}},
     {{61, 20, "Графа 3 строка 20 - проставляется код 1-да или код 2-нет", "Графа 3 строка 20 = 3"}}},
    {"3.2 rule 68 writes a Latin C", 14, {68},
     {{14, 1, {5}}, {14, 21, {6}}},
     {{68, 0, "Графа 3 строка 01 >= " LATIN_C "трока 21", "5,0 >= 6,0"}}},

    // 3.3
    {"3.3 rule 69 pairs zeros of columns 3 and 5", 15, {69},
     {{15, 2, {0, 0, 12}}, {15, 3, {0.04, 0, 0}}},
     {{69, 2, "графа 3 строка 02 = 0 тогда и только тогда, когда графа 5 строка 02 = 0",
       "графа 3 строка 02 = 0,0; графа 5 строка 02 = 12,0"}}},

    // 3.4
    {"3.4 rule 84 pairs row 01 with row 09 in each column", 16, {84},
     {{16, 1, {0, 0, 0}}, {16, 9, {0, 0, 3}}},
     {{84, 0, "графа 5 строка 01 = 0.0 тогда и только тогда, когда графа 5 строка 09 = 0.0",
       "графа 5 строка 01 = 0,0; графа 5 строка 09 = 3,0"}}},
    {"3.4 rules 82 and 83: row 09 above the sum of rows 10 to 15 but above each", 16, {82, 83},
     {{16, 9, {10}}, {16, 10, {1}}, {16, 11, {2}}, {16, 12, {1}}, {16, 13, {2}}, {16, 14, {1}}, {16, 15, {1}}},
     {{82, 0, "Строка 09 графа 3 <= Сумме строк (10+11+12+13+14+15) графы 3", "10,0 <= 1,0+2,0+1,0+2,0+1,0+1,0"}}},
    {"3.4 rule 83 compares row 09 with each row 10 to 15", 16, {83},
     {{16, 9, {10}}, {16, 12, {11}}},
     {{83, 0, "Графа 3 строка 09 >= графа 3 строка 12", "10,0 >= 11,0"}}},

    // 3.5: head organisations and branches.
    {"3.5 rule 90 for a head organisation", 17, {90, 91},
     {{17, 2, {0, 0, 0, 5}}},
     {{90, 2, "графа 6 строка 02 = 0 тогда и только тогда, когда графа 3 строка 02 = 0",
       "графа 6 строка 02 = 5,0; графа 3 строка 02 = 0"}}},
    {"3.5 rule 91 lets a branch pass the same row", 17, {90, 91}, {{17, 2, {0, 0, 0, 5}}}, {}, Role::Branch},
    {"3.5 rule 91 fails a branch only one way", 17, {90, 91},
     {{17, 3, {7, 0, 0, 0}}},
     {{91, 3, "графа 6 строка 03 = 0 тогда и только тогда, когда графа 3 строка 03 = 0",
       "графа 6 строка 03 = 0,0; графа 3 строка 03 = 7"}},
     Role::Branch},
    {"3.5 rule 94 compares with 3.1 for a head organisation, an absent row counting as 0", 17, {94, 95, 96, 97},
     {{13, 1, {0, 0, 100}}},
     {{94, 0, "Раздел 3.1 графа 5 строка 01 = 0 тогда и только тогда, когда Раздел 3.5 графа 6 строка 02 = 0",
       "Раздел 3.1 графа 5 строка 01 = 100,0; Раздел 3.5 графа 6 строка 02 = 0,0"}}},
    {"3.5 rules 94 to 97 do not run for a branch", 17, {94, 95, 96, 97}, {{13, 1, {0, 0, 100}}}, {}, Role::Branch},
    {"3.5 rule 88 compares with 1.4", 17, {88},
     {{4, 1, {200}}, {17, 2, {150}}},
     {{88, 0, "Раздел 3.5 строка 02 графа 3 >= Раздел 1.4 строка 01 графа 3", "150 >= 200"}}},
    {"3.5 rule 85 writes column 3 whole and column 4 with a decimal", 17, {85},
     {{17, 1, {5, 6.25, 1}}},
     {{85, 1, "Графа 3 строка 01 >= графа 4 строка 01", "5 >= 6,2"}}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Form447, RuleExamples, ::testing::ValuesIn(examples));

} // namespace

namespace {

// Each finding names the cells its rule compared, so that the window can lead the clerk to them.
TEST(FindingCells, NameTheComparedCellsOfEveryKindOfRule)
{
    // The name the dictionary gives to building kind 3. Several buildings can share a row, so a
    // cell of section 2 needs the kind name besides its row and column.
    const QString laboratory = QStringLiteral("Лабораторный корпус");
    const struct
    {
        const char* what;
        int section;
        int rule;
        std::vector<FormRow> rows;
        // Section, row, column and building kind, in the order in which the formula names the
        // cells: for a row sum the total comes first, then its parts. The kind stays empty outside
        // the buildings section.
        std::vector<FindingCell> cells;
    } cases[] = {
        {"a row sum",
         1,
         6,
         {{1, 3, {0, 5}}, {1, 4, {0, 3}}, {1, 5, {0, 3}}},
         {{1, 3, 4, {}}, {1, 4, 4, {}}, {1, 5, 4, {}}}},
        {"two cells of a row", 1, 1, {{1, 5, {2, 3}}}, {{1, 5, 3, {}}, {1, 5, 4, {}}}},
        {"a building", 2, 14, {{2, 1, {1, 1, 1, 2000, 1990, 1}, 3}}, {{2, 1, 6, laboratory}, {2, 1, 7, laboratory}}},
        {"another section, its row absent", 17, 94, {{13, 1, {0, 0, 100}}}, {{13, 1, 5, {}}, {17, 2, 6, {}}}},
    };
    test::ProgramFolder folder;
    auto db = folder.open();
    qlonglong id = 100;
    for (const auto& c : cases) {
        // Adds the name of the case to any failure below, since all cases run in the same test.
        SCOPED_TRACE(c.what);
        // A new organisation for each case, starting at 101, keeps the rows of earlier cases out
        // of the data set.
        ++id;
        test::insertOrganisation(*db, id, id);
        test::writeRows(*db, id, c.rows);
        const ControlDataSet data = ControlDataSet::read(*db, id, data::ReportDatabase::FormId);
        // The final true checks the organisation as a head one, which matches its being its own
        // parent. Rule 94 does not run for a branch, so the last case would find nothing with
        // false.
        const std::vector<ProtocolRow> found = checkSection(data, id, data::ReportDatabase::FormId, c.section, true);
        // Takes the first finding of the wanted rule and passes over those of other rules that the
        // same rows may break.
        const auto finding = std::ranges::find(found, c.rule, &ProtocolRow::rule);
        // Reading through the end iterator would be undefined, so the test stops here; the
        // remaining cases are then not run.
        ASSERT_NE(finding, found.end());
        // An absent row is named as well. In the last case only row 01 of section 13 is written,
        // yet the finding must also point to section 17, row 02, column 6, the cell counted as 0.
        EXPECT_EQ(finding->cells, c.cells);
    }
}

} // namespace
