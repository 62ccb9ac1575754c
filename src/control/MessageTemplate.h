#pragma once

#include <QString>

#include <vector>

namespace zorv::control {

// The text of a protocol message as the rule tables write it: fixed fragments taken letter for letter, and
// tokens in braces that the engine fills in for each rule instance:
//   {c}       the column at hand             {r}     the row at hand, plain decimal
//   {RR}      the row at hand in two digits  {RR+8}  the row at hand plus 8, in two digits
//   {kind}    the building kind (section 1.2)
//   {GR3}     the value of column 3 of the row at hand; {GRc} that of the column at hand
//   {L} {R}   the values of the left and the right operand, an absent row giving 0
//   {terms}   the terms of a sum joined by "+", the text "0" standing for an absent row
// A value token takes the rule's pattern, or the pattern after a colon: {GR3:0}, {GR4:0.0}, {L:0.00}.
class MessageTemplate
{
public:
    enum class Token { Text, Column, Row, TwoDigitRow, Kind, ValueOfRow, Left, Right, Terms };

    struct Part
    {
        Token token = Token::Text;
        QString text;      // Text
        int number = 0;    // ValueOfRow: the column (0 for the column at hand); TwoDigitRow: rows added
        int decimals = -1; // value tokens: the pattern's decimals, -1 for the rule's pattern
    };

    // Throws platform::Error for an unknown token or pattern, so that a slip in a table shows at the first run.
    MessageTemplate(const char* utf8);

    const std::vector<Part>& parts() const { return m_parts; }

private:
    std::vector<Part> m_parts;
};

} // namespace zorv::control
