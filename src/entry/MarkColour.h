#pragma once

#include <array>
#include <cstdint>

namespace zorv::entry {

// A colour as red, green and blue from 0 to 255.
using Rgb = std::array<std::uint8_t, 3>;

// The contrast ratio of two colours as a reader's eye sees it (1 for the same colour, 21 for black on white).
double contrastRatio(const Rgb& a, const Rgb& b);

// The colour of a finding's mark on a cell of this ground: the mark's red where it stands out by 3:1 at least,
// else white or black, whichever stands out more (on the blue of the current cell).
Rgb findingMarkColour(const Rgb& ground);

inline constexpr Rgb FindingRed{200, 0, 0};

} // namespace zorv::entry
