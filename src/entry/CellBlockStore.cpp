#include "entry/CellBlockStore.h"

namespace zorv::entry {

void CellBlockStore::restoreChanges(const QList<CellChange>& changes, bool before)
{
    QList<CellWrite> writes;
    for (const CellChange& change : changes) {
        if (const std::optional<GridCell> cell = cellOf(change))
            writes.append({cell->row, cell->column, before ? change.before : change.after});
    }
    writeValues(writes);
}

} // namespace zorv::entry
