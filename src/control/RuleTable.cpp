/*
 * Builds the rules and loops that the section tables are written with, and finds a section's rules
 * by its number. The factory functions go through makeRule, which parses both message templates,
 * and then set the fields special to their kind; the chained modifiers narrow a finished rule.
 * rulesOfSection gathers the three groups of tables on its first call and serves later calls from
 * memory.
 */
#include "control/RuleTable.h"

#include <map>

namespace zorv::control::rules {

namespace {

// Sets the fields common to all kinds; codes, pairing, rounding and the restrictions keep their
// defaults until a caller sets them. A faulty template throws here, while the rule is being built.
Rule makeRule(int number, Kind kind, bool inRowAtHand, Operand left, Op op, std::vector<Operand> right,
              const char* name, const char* err, int decimals)
{
    return Rule{.number = number,
                .kind = kind,
                .inRowAtHand = inRowAtHand,
                .left = left,
                .op = op,
                .right = std::move(right),
                .name = MessageTemplate(name),
                .err = MessageTemplate(err),
                .decimals = decimals};
}

} // namespace

// Changes the temporary rule and hands it on, so that modifiers chain directly after a factory
// call. A second call replaces the list instead of extending it. The other modifiers work the same
// way.
Rule Rule::onlyFor(std::initializer_list<int> values) &&
{
    onlyAt = values;
    return std::move(*this);
}

Rule Rule::except(std::initializer_list<int> values) &&
{
    exceptAt = values;
    return std::move(*this);
}

Rule Rule::withinEach(std::vector<int> values) &&
{
    within = std::move(values);
    return std::move(*this);
}

Rule Rule::when(Condition value) &&
{
    condition = value;
    return std::move(*this);
}

Rule code(int number, CellRef cell, std::vector<int> codes, const char* name, const char* err)
{
    // The right side stays empty, because this kind carries its list in codes.
    Rule rule = makeRule(number, Kind::Code, true, cell, Eq, {}, name, err, Pattern("0").decimals());
    rule.codes = std::move(codes);
    return rule;
}

Rule compare(int number, Operand left, Op op, Operand right, const char* name, const char* err, Pattern pattern)
{
    return makeRule(number, Kind::Compare, true, left, op, {right}, name, err, pattern.decimals());
}

Rule columnSum(int number, CellRef left, Op op, std::vector<Operand> terms, const char* name, const char* err,
               Pattern pattern)
{
    return makeRule(number, Kind::ColumnSum, true, left, op, std::move(terms), name, err, pattern.decimals());
}

Rule columnSumOfRounded(int number, CellRef left, Op op, std::vector<Operand> terms, const char* name, const char* err,
                        Pattern pattern)
{
    Rule rule = columnSum(number, left, op, std::move(terms), name, err, pattern);
    // The only difference from columnSum.
    rule.roundEachTerm = true;
    return rule;
}

// With leftRow 5 and rows 6 and 7, the left operand is row(5) and the terms are row(6) and row(7).
// The operands name their own rows, so inRowAtHand is false.
Rule rowSum(int number, int leftRow, Op op, std::vector<int> rows, const char* name, const char* err, Pattern pattern)
{
    std::vector<Operand> terms;
    for (int term : rows)
        terms.emplace_back(row(term));
    return makeRule(number, Kind::RowSum, false, row(leftRow), op, std::move(terms), name, err, pattern.decimals());
}

Rule rowPair(int number, CellRef left, Op op, CellRef right, const char* name, const char* err, Pattern pattern)
{
    return makeRule(number, Kind::RowPair, false, left, op, {right}, name, err, pattern.decimals());
}

Rule zeroPairing(int number, CellRef left, Pairing pairing, CellRef right, const char* name, const char* err,
                 Pattern pattern)
{
    // The relation between the two cells is held in pairing; the operator is Eq for every rule of
    // this kind.
    Rule rule = makeRule(number, Kind::ZeroPairing, false, left, Eq, {right}, name, err, pattern.decimals());
    rule.pairing = pairing;
    return rule;
}

Rule zeroPairingInRow(int number, CellRef left, Pairing pairing, CellRef right, const char* name, const char* err,
                      Pattern pattern)
{
    Rule rule = zeroPairing(number, left, pairing, right, name, err, pattern);
    // The kind stays ZeroPairing, and this flag alone ties the rule to the row at hand.
    rule.inRowAtHand = true;
    return rule;
}

Loop forRows(std::vector<int> rows, std::vector<Rule> rules)
{
    return {Over::Rows, std::move(rows), std::move(rules)};
}

Loop forColumns(std::vector<int> columns, std::vector<Rule> rules)
{
    return {Over::Columns, std::move(columns), std::move(rules)};
}

Loop forBuildings(std::vector<Rule> rules)
{
    // The value list is empty, since a buildings loop is given no numbers to run over.
    return {Over::Buildings, {}, std::move(rules)};
}

Loop once(std::vector<Rule> rules)
{
    // A column loop with the single value Here, which gives the rules one pass.
    return {Over::Columns, {Here}, std::move(rules)};
}

// Both ends are included: range(1, 3) gives 1, 2, 3, and a first above last gives an empty list.
std::vector<int> range(int first, int last)
{
    std::vector<int> values;
    for (int value = first; value <= last; ++value)
        values.push_back(value);
    return values;
}

// Gives nullptr for a number without rules. Other pointers stay valid until the program ends,
// because the map is static and does not change once built.
const SectionRules* rulesOfSection(int section)
{
    // Built on the first call, once even with several threads. If building throws, the next call
    // tries again.
    static const std::map<int, SectionRules> bySection = [] {
        std::map<int, SectionRules> all;
        for (auto* group : {&sections1Rules, &sections2Rules, &sections3Rules}) {
            // The tables are moved into the map, which is possible because this initialiser
            // completes only once. emplace keeps the first entry for a number, so a second table
            // for the same section would be dropped silently.
            for (SectionRules& rules : group())
                all.emplace(rules.section, std::move(rules));
        }
        return all;
    }();
    const auto found = bySection.find(section);
    return found == bySection.end() ? nullptr : &found->second;
}

} // namespace zorv::control::rules
