#include "entry/CellBlockStore.h"

#include "data/Connection.h"
#include "data/Transaction.h"

#include <algorithm>

namespace zorv::entry {

QList<CellChange> CellBlockStore::storeValues(const QList<CellWrite>& writes)
{
    return writeValues(writes, true);
}

void CellBlockStore::restoreChanges(const QList<CellChange>& changes, bool before)
{
    QList<CellWrite> writes;
    for (const CellChange& change : changes) {
        // A change holds form numbers, not a model position, so its cell is looked up anew at each
        // restore.
        if (const std::optional<GridCell> cell = cellOf(change))
            writes.append({cell->row, cell->column, before ? change.before : change.after});
    }
    writeValues(writes, false);
}

namespace {

qint64 dataVersion(data::Connection& db)
{
    return db.scalar(QStringLiteral("PRAGMA data_version")).toLongLong();
}

} // namespace

void CellBlockStore::noteDataVersion(data::Connection& db)
{
    m_dataVersion = dataVersion(db);
}

bool CellBlockStore::showStoredFigures()
{
    data::Connection* db = blockDatabase();
    if (!db)
        return false;
    const qint64 version = dataVersion(*db);
    if (version == m_dataVersion)
        return false;
    rereadValues(*db);
    m_dataVersion = version;
    return true;
}

QList<CellChange> CellBlockStore::writeValues(const QList<CellWrite>& writes, bool edited)
{
    data::Connection* db = blockDatabase();
    if (!db)
        return {};
    // A figure another program stored meanwhile is read first: the cell's earlier value is the stored one, and a
    // value equal to what the screen showed is still written.
    showStoredFigures();
    // The database takes all the values first; the cells shown follow only once it has committed them.
    QList<CellChange> changes;
    QList<CellWrite> changed;
    {
        data::Transaction transaction(*db);
        for (const CellWrite& write : writes) {
            if (const std::optional<CellChange> change = writeCell(*db, write)) {
                changes.append(*change);
                changed.append(write);
            }
        }
        transaction.commit();
    }
    if (changed.isEmpty())
        return changes;
    int first = changed.first().row;
    int last = first;
    for (const CellWrite& write : changed) {
        showCell(write);
        first = std::min(first, write.row);
        last = std::max(last, write.row);
    }
    tellWritten(first, last, changes, edited);
    return changes;
}

} // namespace zorv::entry
