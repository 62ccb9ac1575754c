#include "control/ControlNumbers.h"

#include <cmath>

namespace zorv::control {

namespace {

// The integer nearest to value·scale, the product taken exactly, halves to even.
double roundedProduct(double value, double scale)
{
    const double product = value * scale;
    // From 2^52 on every double is whole; such magnitudes do not occur in the form.
    if (!std::isfinite(product) || std::fabs(product) >= 0x1p52)
        return std::nearbyint(product);
    const double error = std::fma(value, scale, -product); // value·scale == product + error, exactly
    const double whole = std::floor(product);
    // Sign of (exact fraction − ½). product − whole is exact, and so is its difference from ½ wherever the
    // error could tip the balance; a floating sum keeps the sign of the exact sum.
    const double aboveHalf = (product - whole - 0.5) + error;
    if (aboveHalf < 0)
        return whole;
    if (aboveHalf > 0)
        return whole + 1;
    return std::fmod(whole, 2.0) == 0 ? whole : whole + 1;
}

} // namespace

double tenths(double value)
{
    return roundedProduct(value, 10.0);
}

QString valueText(double value, int decimals)
{
    static constexpr double scales[] = {1.0, 10.0, 100.0};
    if (!std::isfinite(value) || decimals < 0 || decimals > 2)
        return QString::number(value);
    const double units = roundedProduct(value, scales[decimals]);
    QString digits = QString::number(std::fabs(units), 'f', 0);
    if (decimals > 0) {
        digits = digits.rightJustified(decimals + 1, QLatin1Char('0'));
        digits.insert(digits.size() - decimals, QLatin1Char(','));
    }
    return units < 0 ? QLatin1Char('-') + digits : digits;
}

} // namespace zorv::control
