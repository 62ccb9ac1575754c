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

bool takesWholeNumbersOnly(int section, int rowNumber)
{
    return (section == 3 && (rowNumber < 13 || rowNumber > 15)) || (section == 14 && rowNumber == 20);
}

bool postsPendingEditFirst(QChar typed, int section, int rowNumber)
{
    return codeDigitRuleApplies(section, rowNumber) &&
           !(isDecimalMark(typed) && takesWholeNumbersOnly(section, rowNumber));
}

TypedKey filterTypedKey(QChar typed, int section, int rowNumber, const QString& thirdFieldText)
{
    // A plus sign changes no number; a blank is no digit.
    if (typed == QLatin1Char('+') || typed == QLatin1Char(' '))
        return TypedKey::Ignore;
    if (isDecimalMark(typed) && takesWholeNumbersOnly(section, rowNumber))
        return TypedKey::Keep;
    if (codeDigitRuleApplies(section, rowNumber) && codeDigitDiscards(typed, thirdFieldText))
        return TypedKey::Ignore;
    return TypedKey::Keep;
}

} // namespace zorv::entry
