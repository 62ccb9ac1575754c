#pragma once

namespace zorv::entry {

// The width of a grid's row-name column: the width the grid leaves free beside its other columns, no less than
// the width fitted to the section's common names and no more than the longest name needs. A name wider than
// that wraps onto further lines.
int rowNameColumnWidth(int fitted, int longest, int otherColumns, int gridWidth);

} // namespace zorv::entry
