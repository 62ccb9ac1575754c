#pragma once

#include "entry/CellChange.h"
#include "entry/PastedBlock.h"

#include <optional>

namespace zorv::entry {

// A cell of a grid model: its row and column.
struct GridCell
{
    int row = 0;
    int column = 0;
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
    virtual QList<CellChange> storeValues(const QList<CellWrite>& writes) = 0;
    // Stores the earlier (`before`) or the later values of changes again, in one transaction and not as an edit;
    // the cells this model does not show are left alone. Throws Error when the database refuses.
    void restoreChanges(const QList<CellChange>& changes, bool before);
    // The cell showing the value a change concerns; none when the model does not show it.
    virtual std::optional<GridCell> cellOf(const CellChange& change) const = 0;

protected:
    // Writes the values in one transaction and shows them once it has committed; returns the changed cells.
    virtual QList<CellChange> writeValues(const QList<CellWrite>& writes) = 0;
};

} // namespace zorv::entry
