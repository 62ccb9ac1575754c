/*
 * Picks a mark colour readable on a given ground by comparing relative luminances.
 */
#include "entry/MarkColour.h"

#include <algorithm>
#include <cmath>

namespace zorv::entry {

namespace {

double luminance(const Rgb& colour)
{
    // Undoes the sRGB curve, because luminance adds up only in linear light.
    const auto channel = [](std::uint8_t value) {
        const double c = value / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour[0]) + 0.7152 * channel(colour[1]) + 0.0722 * channel(colour[2]);
}

} // namespace

double contrastRatio(const Rgb& a, const Rgb& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // The 0.05 keeps black from dividing by zero: white on black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Rgb findingMarkColour(const Rgb& ground)
{
    if (contrastRatio(FindingRed, ground) >= 3.0)
        return FindingRed;
    constexpr Rgb White{255, 255, 255};
    constexpr Rgb Black{0, 0, 0};
    return contrastRatio(White, ground) >= contrastRatio(Black, ground) ? White : Black;
}

} // namespace zorv::entry
