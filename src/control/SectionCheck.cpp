/*
 * Interprets the rule table of one section against the control data set and collects a protocol
 * row for each rule instance that fails. SectionRun walks loops, loop values and rules, and turns
 * each combination into a Place; runInstance then tests the condition, reads the operands,
 * compares them and renders the texts. Cell references are resolved against the Place at the
 * moment of reading, so one rule serves every row or column of its loop. Comparisons are made in
 * tenths, while the texts show the values with the rule's own decimals.
 */
#include "control/SectionCheck.h"

#include "control/ControlDataSet.h"
#include "control/ControlNumbers.h"
#include "control/RuleTable.h"
#include "platform/NumberText.h"

#include <algorithm>

namespace zorv::control {

using namespace rules;

namespace {

// Where a rule instance stands: the row and column at hand and, when the row at hand is present, its record
// (in section 1.2 the building).
struct Place
{
    int row = 0;
    int column = 0;
    // Null when the row is absent, and in a column loop unless the rule's within list supplies
    // rows.
    const ControlRecord* record = nullptr;
    bool building = false; // the record is a building of section 1.2
};

// The default stands for an absent row: it counts as 0 in sums and comparisons, while present lets
// conditions and texts tell it from a stored 0.
struct Value
{
    double number = 0;
    bool present = false;
};

class SectionRun
{
public:
    SectionRun(const ControlDataSet& data, const SectionRules& rules, bool head, std::vector<ProtocolRow>& protocol,
               qlonglong organisationId, int formId)
        : m_data(data)
        , m_rules(rules)
        , m_head(head)
        , m_protocol(protocol)
        , m_organisationId(organisationId)
        , m_formId(formId)
    {
    }

    // All rules run at one loop value before the next value is taken. In section 6, rules 29 and
    // 30 run for row 1, then for row 2, up to row 7; only then come rules 31 to 36 for column 3.
    // This is the order of the protocol.
    void run()
    {
        for (const Loop& loop : m_rules.loops) {
            if (loop.over == Over::Buildings) {
                for (const ControlRecord* building : m_data.recordsOf(m_rules.section)) {
                    // The place takes the building's record itself instead of looking it up by
                    // row, so cells at hand are read from the building of this pass.
                    for (const Rule& rule : loop.rules)
                        runRule(rule, loop.over, building->row, {building->row, 0, building, true});
                }
                continue;
            }
            for (int value : loop.values) {
                // The record is looked up once per row and shared by all rules of the loop.
                const Place place = loop.over == Over::Rows ? atRow(value, 0) : Place{0, value, nullptr};
                for (const Rule& rule : loop.rules)
                    runRule(rule, loop.over, value, place);
            }
        }
    }

private:
    Place atRow(int row, int column) const { return {row, column, m_data.find(m_rules.section, row)}; }

    void runRule(const Rule& rule, Over over, int loopValue, const Place& place)
    {
        // Both filters test the loop's value, not the inner values of within: rule 38, with 9 in
        // exceptAt, runs for rows 1 to 8 and 10 to 12.
        if (!rule.onlyAt.empty() && std::ranges::find(rule.onlyAt, loopValue) == rule.onlyAt.end())
            return;
        if (std::ranges::find(rule.exceptAt, loopValue) != rule.exceptAt.end())
            return;
        if (rule.within.empty()) {
            runInstance(rule, place);
            return;
        }
        // In a row loop the inner value is a column, so the record stays; in a column loop it is a
        // row, whose record has to be looked up.
        for (int inner : rule.within)
            runInstance(rule, over == Over::Rows ? Place{place.row, inner, place.record, place.building}
                                                 : atRow(inner, place.column));
    }

    void runInstance(const Rule& rule, const Place& place)
    {
        if (rule.inRowAtHand && !place.record)
            return;
        if (!holds(rule.condition, place))
            return;

        const Value left = valueOf(rule.left, place);
        // One vector for the right-hand terms of every instance: a section runs its rules thousands of times.
        std::vector<Value>& right = m_right;
        right.clear();
        for (const Operand& operand : rule.right)
            right.push_back(valueOf(operand, place));
        if (!fails(rule, left, right))
            return;

        ProtocolRow finding{m_organisationId,
                            m_formId,
                            m_rules.section,
                            rule.inRowAtHand ? place.row : 0,
                            render(rule.name, rule, place, left, right),
                            render(rule.err, rule, place, left, right),
                            rule.number,
                            {}};
        finding.cells.reserve(1 + rule.right.size());
        // The left cell comes first, then each right-hand cell not listed yet; constants have no
        // cell. Rule 29 at row 2 gives section 6, row 2, columns 3 and 4.
        finding.cells.push_back(cellOf(rule.left, place));
        for (const Operand& operand : rule.right) {
            if (!operand.isConstant && std::ranges::find(finding.cells, cellOf(operand, place)) == finding.cells.end())
                finding.cells.push_back(cellOf(operand, place));
        }
        m_protocol.push_back(std::move(finding));
    }

    // The form's cell an operand reads at this place, present or not.
    FindingCell cellOf(const Operand& operand, const Place& place) const
    {
        const CellRef& cell = operand.cell;
        FindingCell found{cell.section == Here ? m_rules.section : cell.section,
                          (cell.row == Here ? place.row : cell.row) + cell.rowShift,
                          cell.column == Here ? place.column : cell.column,
                          {}};
        // Only a cell read from the building at hand gets its kind; a cell of another record is
        // left without one.
        if (place.building && recordOf(cell, place) == place.record)
            found.building = place.record->kind;
        return found;
    }

    // Tells whether the instance breaks its rule. Code and ZeroPairing are settled in the first
    // switch; the other kinds go on to compare the left side with the sum of the right, a single
    // operand being a sum of one term.
    static bool fails(const Rule& rule, const Value& left, const std::vector<Value>& right)
    {
        const double leftTenths = tenths(left.number);
        switch (rule.kind) {
        case Kind::Code:
            // Codes are scaled to tenths as well: a cell of 2.04 gives 20 and matches code 2,
            // while 2.1 gives 21 and does not.
            return std::ranges::none_of(rule.codes, [&](int code) { return leftTenths == code * 10.0; });
        case Kind::ZeroPairing: {
            const bool leftZero = leftTenths == 0;
            const bool rightZero = tenths(right.front().number) == 0;
            return rule.pairing == Pairing::Symmetric ? leftZero != rightZero : leftZero && !rightZero;
        }
        default:
            break;
        }
        double rightTenths = 0;
        // The two ways can differ: three terms of 0.04 give 0 when each is rounded first, but
        // their sum 0.12 gives 1 tenth.
        if (rule.roundEachTerm) {
            for (const Value& term : right)
                rightTenths += tenths(term.number);
        } else {
            double sum = 0;
            for (const Value& term : right)
                sum += term.number;
            rightTenths = tenths(sum);
        }
        switch (rule.op) {
        case Op::Eq:
            return leftTenths != rightTenths;
        case Op::Ge:
            return leftTenths < rightTenths;
        case Op::Le:
            return leftTenths > rightTenths;
        }
        return false;
    }

    const ControlRecord* recordOf(const CellRef& cell, const Place& place) const
    {
        // Covers the building at hand and saves a lookup. A null record is returned as it is, and
        // the operand then counts as absent.
        if (cell.section == Here && cell.row == Here && cell.rowShift == 0)
            return place.record;
        return m_data.find(cell.section == Here ? m_rules.section : cell.section,
                           (cell.row == Here ? place.row : cell.row) + cell.rowShift);
    }

    Value valueOf(const Operand& operand, const Place& place) const
    {
        if (operand.isConstant)
            return {operand.value, true};
        const ControlRecord* record = recordOf(operand.cell, place);
        if (!record)
            return {};
        return {record->value(operand.cell.column == Here ? place.column : operand.cell.column), true};
    }

    bool holds(const Condition& condition, const Place& place) const
    {
        switch (condition.what) {
        case Condition::What::Always:
            return true;
        case Condition::What::Head:
            return m_head;
        case Condition::What::Branch:
            return !m_head;
        case Condition::What::CellZero:
        case Condition::What::CellNotZero: {
            const Value value = valueOf(condition.cell, place);
            // An absent row satisfies neither CellZero nor CellNotZero, so the two are not
            // opposites: rules 39 and 41 are then both skipped.
            if (!value.present)
                return false;
            return (tenths(value.number) == 0) == (condition.what == Condition::What::CellZero);
        }
        case Condition::What::Positive:
            // Not rounded, so 0.04 is positive here although CellZero holds for it too. An absent
            // row gives 0 and fails.
            return valueOf(condition.cell, place).number > 0;
        }
        return false;
    }

    static QString render(const MessageTemplate& text, const Rule& rule, const Place& place, const Value& left,
                          const std::vector<Value>& right)
    {
        QString result;
        result.reserve(160); // a finding's text with its figures, in one allocation
        for (const MessageTemplate::Part& part : text.parts()) {
            // A part's own decimals win; a negative number means it has none and the rule's
            // pattern applies.
            const int decimals = part.decimals >= 0 ? part.decimals : rule.decimals;
            switch (part.token) {
            case MessageTemplate::Token::Text:
                result += part.text;
                break;
            case MessageTemplate::Token::Column:
                result += QString::number(place.column);
                break;
            case MessageTemplate::Token::Row:
                result += QString::number(place.row);
                break;
            case MessageTemplate::Token::TwoDigitRow:
                // The part's number is added to the row: row 2 with 8 prints 10, with 0 it prints
                // 02.
                result += QStringLiteral("%1").arg(place.row + part.number, 2, 10, QLatin1Char('0'));
                break;
            case MessageTemplate::Token::Kind:
                if (place.record)
                    result += place.record->kind;
                break;
            case MessageTemplate::Token::ValueOfRow: {
                const int column = part.number == Here ? place.column : part.number;
                result += number::fixedText(place.record ? place.record->value(column) : 0.0, decimals);
                break;
            }
            case MessageTemplate::Token::Left:
                result += number::fixedText(left.number, decimals);
                break;
            case MessageTemplate::Token::Right:
                // Needs at least one right-hand operand, so a template with this token must not go
                // with a rule that has none.
                result += number::fixedText(right.front().number, decimals);
                break;
            case MessageTemplate::Token::Terms:
                for (std::size_t i = 0; i < right.size(); ++i) {
                    if (i > 0)
                        result += QLatin1Char('+');
                    // An absent term is written as a bare 0 whatever the decimals, a stored 0 with
                    // the rule's decimals.
                    if (right[i].present)
                        result += number::fixedText(right[i].number, decimals);
                    else
                        result += QLatin1Char('0');
                }
                break;
            }
        }
        return result;
    }

    const ControlDataSet& m_data;
    const SectionRules& m_rules;
    const bool m_head;
    // The caller's vector; findings are appended, and it must outlive the run.
    std::vector<ProtocolRow>& m_protocol;
    const qlonglong m_organisationId;
    const int m_formId;
    // Refilled by every instance, so its values hold only until the next one starts.
    std::vector<Value> m_right;
};

} // namespace

std::vector<ProtocolRow> checkSection(const ControlDataSet& data, qlonglong organisationId, int formId, int section,
                                      bool headOrganisation)
{
    std::vector<ProtocolRow> protocol;
    // An unknown section number gives an empty list, which the caller cannot tell from a section
    // without findings.
    if (const SectionRules* rules = rulesOfSection(section))
        SectionRun(data, *rules, headOrganisation, protocol, organisationId, formId).run();
    return protocol;
}

} // namespace zorv::control
