#pragma once

#include <QList>

namespace zorv::entry {

// A value cell whose stored value an edit changed: ID_ROW, the value column n of GRn, the value before and after.
struct CellChange
{
    int rowNumber = 0;
    int valueColumn = 0;
    double before = 0;
    double after = 0;

    bool operator==(const CellChange&) const = default;
};

} // namespace zorv::entry
