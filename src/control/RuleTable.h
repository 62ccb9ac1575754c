#pragma once

#include "control/MessageTemplate.h"

#include <initializer_list>
#include <string_view>
#include <vector>

// The control rules of form 447 are data: each section is a list of loops, each loop a list of rules in
// the order the engine runs them, written so that a rule reads beside its row in the form's rule table:
//
//   forRows(rows(1, 9), {
//       columnSum(56, GR(3), Eq, {GR(4), GR(9)},
//                 "Графа 3 строка {RR} =  Сумме граф (4+9) строки {RR}", "{GR3} = {GR4}+{GR9}", "0.0"),
//       ...
//   })
//
// Every comparison is made on values rounded to tenths (ControlNumbers.h). The rule kinds differ in what
// they do with an absent row:
//   code, compare, columnSum, zeroPairingInRow  run on the row at hand; an absent row is skipped and the
//                                               protocol row carries the row number (STRK);
//   rowSum, rowPair, zeroPairing                run per column or on fixed cells; an absent row counts as 0
//                                               and the protocol row carries STRK 0.
namespace zorv::control::rules {

// In a cell reference: the row (or column) at hand, given by the loop.
inline constexpr int Here = 0;

// A cell seen from the rule instance at hand: section, row and column, each either fixed or Here.
struct CellRef
{
    int section = Here; // Here: the section whose rules these are
    int row = Here;
    int column = Here;
    int rowShift = 0; // rows below the row at hand (a row paired with row r+8)
};

// Column n of the row at hand.
constexpr CellRef GR(int column)
{
    return {Here, Here, column};
}
// Row n, in the column at hand.
constexpr CellRef row(int number)
{
    return {Here, number, Here};
}
// The cell at the row and column at hand.
inline constexpr CellRef here{};
// A fixed cell, also of another section.
constexpr CellRef cellOf(int section, int row, int column)
{
    return {section, row, column};
}

// An operand: a cell, or a constant (the earliest year of a building).
struct Operand
{
    Operand(CellRef ref)
        : cell(ref)
    {
    }
    static Operand constant(double value)
    {
        Operand operand{CellRef{}};
        operand.isConstant = true;
        operand.value = value;
        return operand;
    }

    CellRef cell;
    bool isConstant = false;
    double value = 0;
};

enum class Op { Eq, Ge, Le };
inline constexpr Op Eq = Op::Eq; // fails when the rounded values differ
inline constexpr Op Ge = Op::Ge; // fails when the left rounded value is less
inline constexpr Op Le = Op::Le; // fails when the left rounded value is greater

enum class Kind { Code, Compare, ColumnSum, RowSum, RowPair, ZeroPairing };

enum class Pairing {
    Symmetric, // fails when exactly one of the two rounds to 0
    OneWay,    // fails when the left rounds to 0 and the right does not
};
inline constexpr Pairing Symmetric = Pairing::Symmetric;
inline constexpr Pairing OneWay = Pairing::OneWay;

// The value pattern of a rule's texts: "0", "0.0" or "0.00"; another text does not compile.
class Pattern
{
public:
    consteval Pattern(const char* text)
        : m_decimals(decimalsOf(text))
    {
    }
    constexpr int decimals() const { return m_decimals; }

private:
    static consteval int decimalsOf(const char* text)
    {
        const std::string_view pattern(text);
        if (pattern == "0")
            return 0;
        if (pattern == "0.0")
            return 1;
        if (pattern == "0.00")
            return 2;
        throw "a value pattern is \"0\", \"0.0\" or \"0.00\"";
    }
    int m_decimals;
};

// When a rule runs at all.
struct Condition
{
    enum class What {
        Always,
        Head,        // the organisation is a head organisation
        Branch,      // the organisation is a branch
        CellZero,    // the cell's row is present and the cell rounds to 0
        CellNotZero, // the cell's row is present and the cell does not round to 0
        Positive,    // the cell holds a value above 0 (not rounded)
    };
    What what = What::Always;
    CellRef cell;
};
inline const Condition headOnly{Condition::What::Head, {}};
inline const Condition branchOnly{Condition::What::Branch, {}};
inline Condition whenZero(CellRef cell)
{
    return {Condition::What::CellZero, cell};
}
inline Condition whenNotZero(CellRef cell)
{
    return {Condition::What::CellNotZero, cell};
}
inline Condition whenPositive(CellRef cell)
{
    return {Condition::What::Positive, cell};
}

struct Rule
{
    int number = 0;
    Kind kind = Kind::Compare;
    bool inRowAtHand = true; // see the kinds above
    Operand left{CellRef{}};
    Op op = Eq;
    std::vector<Operand> right; // one operand, or the terms of a sum
    bool roundEachTerm = false; // the sum of the rounded terms instead of the rounded sum
    std::vector<int> codes{};
    Pairing pairing = Symmetric;
    MessageTemplate name;
    MessageTemplate err;
    int decimals = 0;

    std::vector<int> onlyAt{};   // the loop's rows (or columns) the rule runs at; empty: all
    std::vector<int> exceptAt{}; // the loop's rows (or columns) the rule skips
    std::vector<int> within{};   // runs again for each of these columns (in a row loop) or rows (in a column loop)
    Condition condition{};

    Rule onlyFor(std::initializer_list<int> values) &&;
    Rule except(std::initializer_list<int> values) &&;
    Rule withinEach(std::vector<int> values) &&;
    Rule when(Condition condition) &&;
};

// A code cell must round to one of the codes; its texts use the pattern "0".
Rule code(int number, CellRef cell, std::vector<int> codes, const char* name, const char* err);
// Two cells of the row at hand, or a cell and a constant.
Rule compare(int number, Operand left, Op op, Operand right, const char* name, const char* err, Pattern pattern);
// A column of the row at hand against the rounded sum of other columns of that row.
Rule columnSum(int number, CellRef left, Op op, std::vector<Operand> terms, const char* name, const char* err,
               Pattern pattern);
// The same against the sum of the terms each rounded first.
Rule columnSumOfRounded(int number, CellRef left, Op op, std::vector<Operand> terms, const char* name, const char* err,
                        Pattern pattern);
// A row against the rounded sum of other rows, in the column at hand.
Rule rowSum(int number, int leftRow, Op op, std::vector<int> rows, const char* name, const char* err, Pattern pattern);
// Two cells, usually two rows of the column at hand.
Rule rowPair(int number, CellRef left, Op op, CellRef right, const char* name, const char* err, Pattern pattern);
// Two cells that must be zero together, absent rows counting as 0.
Rule zeroPairing(int number, CellRef left, Pairing pairing, CellRef right, const char* name, const char* err,
                 Pattern pattern);
// Two columns of the row at hand that must be zero together.
Rule zeroPairingInRow(int number, CellRef left, Pairing pairing, CellRef right, const char* name, const char* err,
                      Pattern pattern);

enum class Over {
    Rows,      // the loop's values are rows; the rule's cells are in the row at hand
    Columns,   // the loop's values are columns
    Buildings, // every building of section 1.2 in the data set's order; the row at hand is the building
};

struct Loop
{
    Over over = Over::Rows;
    std::vector<int> values;
    std::vector<Rule> rules;
};

Loop forRows(std::vector<int> rows, std::vector<Rule> rules);
Loop forColumns(std::vector<int> columns, std::vector<Rule> rules);
Loop forBuildings(std::vector<Rule> rules);
// Rules on fixed cells, run once.
Loop once(std::vector<Rule> rules);

// first, first+1, …, last.
std::vector<int> range(int first, int last);
inline std::vector<int> rows(int first, int last)
{
    return range(first, last);
}
inline std::vector<int> columns(int first, int last)
{
    return range(first, last);
}

struct SectionRules
{
    int section = 0;
    std::vector<Loop> loops;
};

// The rule tables, one per group of sections.
std::vector<SectionRules> sections1Rules(); // 1.1 to 1.5: ID_SECTION 1 to 5
std::vector<SectionRules> sections2Rules(); // 2.1 to 2.7: ID_SECTION 6 to 12
std::vector<SectionRules> sections3Rules(); // 3.1 to 3.5: ID_SECTION 13 to 17

// The rules of one section (ID_SECTION), or nullptr for a number that is not a section of the form.
const SectionRules* rulesOfSection(int section);

} // namespace zorv::control::rules
