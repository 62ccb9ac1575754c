#include "entry/KeyRules.h"

namespace zorv::entry {

namespace {

bool isDecimalMark(QChar c)
{
    return c == QLatin1Char(',') || c == QLatin1Char('.');
}

// A code is one of the digits 0, 1, 2: once the third column shows one character, only those (and
// Backspace or a blank) are taken.
bool codeDigitDiscards(QChar c, const QString& thirdFieldText)
{
    const bool allowed = c == Backspace || c == QLatin1Char(' ') || c == QLatin1Char('0') || c == QLatin1Char('1') ||
                         c == QLatin1Char('2');
    return !allowed && thirdFieldText.size() == 1;
}

} // namespace

bool codeDigitRuleApplies(int section, int rowNumber)
{
    switch (section) {
    case 7:
    case 9:
    case 10:
        return true;
    case 12:
        return rowNumber >= 9 && rowNumber <= 11;
    case 14:
        return rowNumber == 20;
    default:
        return false;
    }
}

TypedKey filterTypedKey(QChar typed, int section, int rowNumber, const QString& thirdFieldText)
{
    QChar c = typed;
    if (c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('E') || c == QLatin1Char('e'))
        c = QLatin1Char(' ');
    if (section == 3 && isDecimalMark(c) && (rowNumber < 13 || rowNumber > 15))
        return TypedKey::WholeNumbersOnly;
    if (codeDigitRuleApplies(section, rowNumber) && codeDigitDiscards(c, thirdFieldText))
        return TypedKey::Ignore;
    if (section == 14 && rowNumber == 20 && isDecimalMark(c))
        return TypedKey::WholeNumbersOnly;
    // A blank is no digit: a number cell never takes it.
    return c == QLatin1Char(' ') ? TypedKey::Ignore : TypedKey::Keep;
}

} // namespace zorv::entry
