/*
 * Clamps the free width, applying the fitted minimum last so that it wins.
 */
#include "entry/RowNameWidth.h"

#include <algorithm>

namespace zorv::entry {

int rowNameColumnWidth(int fitted, int longest, int otherColumns, int gridWidth)
{
    return std::max(fitted, std::min(longest, gridWidth - otherColumns));
}

} // namespace zorv::entry
