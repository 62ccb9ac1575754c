#pragma once

#include <QList>

namespace zorv::entry {

// A value cell whose stored value an edit changed: ID_ROW, the value column n of GRn, the value before and after,
// and the row's Dic_Val where it tells rows of one ID_ROW apart (the building's kind; 0 in the section grids).
struct CellChange
{
    int rowNumber = 0;
    int valueColumn = 0;
    double before = 0;
    double after = 0;
    int dicVal = 0;

    bool operator==(const CellChange&) const = default;
};

} // namespace zorv::entry
