/*
 * Tests registration codes by length and, except for the KPP, by a check digit. digitsOf() first
 * turns the text into numbers and refuses a wrong length or any other character, so the arithmetic
 * after it works on digits 0 to 9 alone.
 */
#include "control/CodeChecks.h"

#include <array>
#include <optional>

namespace zorv::control {

namespace {

// The digits of a text of exactly `length` ASCII decimal digits.
template <std::size_t length> std::optional<std::array<int, length>> digitsOf(const QString& text)
{
    if (text.size() != static_cast<qsizetype>(length))
        return std::nullopt;
    std::array<int, length> digits{};
    for (std::size_t i = 0; i < length; ++i) {
        const char16_t ch = text[static_cast<qsizetype>(i)].unicode();
        // Comparing with the ASCII range refuses the decimal digits of other scripts, which
        // QChar::isDigit() would accept.
        if (ch < u'0' || ch > u'9')
            return std::nullopt;
        digits[i] = ch - u'0';
    }
    return digits;
}

} // namespace

bool isValidInn(const QString& code)
{
    const auto d = digitsOf<10>(code);
    if (!d)
        return false;
    static constexpr std::array<int, 9> weights{2, 4, 10, 3, 5, 9, 4, 6, 8};
    int sum = 0;
    for (std::size_t i = 0; i < weights.size(); ++i)
        sum += weights[i] * (*d)[i];
    // The digits 1 to 9 in order give 279, and 279 % 11 = 4, so the tenth must be 4. A remainder
    // of 10 becomes 0.
    return sum % 11 % 10 == (*d)[9];
}

bool isValidKpp(const QString& code)
{
    return code.size() == 9;
}

bool isValidOkpo(const QString& code)
{
    const auto d = digitsOf<8>(code);
    if (!d)
        return false;
    auto weighted = [&](int firstWeight) {
        int sum = 0;
        for (int i = 0; i < 7; ++i)
            sum += (firstWeight + i) * (*d)[static_cast<std::size_t>(i)];
        return sum % 11;
    };
    // For 1234567 the weights 1 to 7 give 140, and 140 % 11 = 8. For 0000003 they give 21,
    // remainder 10, so the weights 3 to 9 decide: 27 % 11 = 5.
    int check = weighted(1);
    if (check == 10)
        check = weighted(3) % 10;
    return check == (*d)[7];
}

bool isValidOgrn(const QString& code)
{
    const auto d = digitsOf<13>(code);
    if (!d)
        return false;
    qint64 number = 0; // twelve digits need 64 bits
    for (std::size_t i = 0; i < 12; ++i)
        number = number * 10 + (*d)[i];
    return number % 11 % 10 == (*d)[12];
}

} // namespace zorv::control
