#pragma once

#include "entry/CellChange.h"
#include "entry/PastedBlock.h"

#include <optional>

namespace zorv::data {
class Connection;
}

namespace zorv::entry {

// A cell of a grid model: its row and column.
struct GridCell
{
    int row = 0;
    int column = 0;

    bool operator==(const GridCell&) const = default;
};

// A grid model whose blocks of cells are pasted, cleared and put back as they were: what a pasted block meets
// there, and how its values are stored.
class CellBlockStore : public PasteTarget
{
public:
    virtual bool isLoaded() const = 0;
    // Stores the values in one transaction, by the path a typed value takes: all of them or, when the database
    // refuses one, none (Error is thrown). Returns the cells whose value changed, with their earlier values, and
    // tells them as an edit (the model's cellsEdited).
    QList<CellChange> storeValues(const QList<CellWrite>& writes);
    // Stores the earlier (`before`) or the later values of changes again, in one transaction and not as an edit;
    // the cells this model does not show are left alone. Throws Error when the database refuses.
    void restoreChanges(const QList<CellChange>& changes, bool before);
    // The cell showing the value a change concerns; none when the model does not show it.
    virtual std::optional<GridCell> cellOf(const CellChange& change) const = 0;
    // Shows the stored figures again when another connection (another program on this computer) has committed to
    // the database since they were read, as the engine's data version tells; the rows stay where they are. True
    // when they were read again. Throws Error when the database fails.
    bool showStoredFigures();

protected:
    // Notes the engine's data version once the rows have been read.
    void noteDataVersion(data::Connection& db);
    // Reads the stored values of the rows shown again, in place, and tells the views.
    virtual void rereadValues(data::Connection& db) = 0;
    // The database the values go to; none while the model shows no organisation.
    virtual data::Connection* blockDatabase() const = 0;
    // Writes one cell's value inside the open transaction; nothing when the cell takes no value or holds it
    // already. Throws Error when the database has no row for it.
    virtual std::optional<CellChange> writeCell(data::Connection& db, const CellWrite& write) = 0;
    // Puts a committed value into the rows the model shows.
    virtual void showCell(const CellWrite& write) = 0;
    // Tells the views that the rows firstRow … lastRow changed, and the changes as an edit when `edited`.
    virtual void tellWritten(int firstRow, int lastRow, const QList<CellChange>& changes, bool edited) = 0;

private:
    QList<CellChange> writeValues(const QList<CellWrite>& writes, bool edited);

    qint64 m_dataVersion = -1;
};

} // namespace zorv::entry
