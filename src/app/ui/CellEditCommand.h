#pragma once

#include "entry/CellChange.h"

#include <QUndoCommand>

#include <functional>

namespace zorv::app {

// One step of the cell-edit history: a typed value, a chosen code, a paste or a clear on one grid of a page,
// for one organisation.
struct CellEdit
{
    qlonglong organisation = 0;
    int section = 0;
    int part = 0; // 0 the main grid, 1 the appendix grid; on the buildings page the tab of the row
    QList<entry::CellChange> changes;
};

// Undoes an edit by storing its earlier values again, and redoes it by storing its later values. The edit has
// already happened when the command is pushed: its first redo does nothing. A step that cannot be stored
// (the database refused; the restore showed why) leaves the history.
class CellEditCommand : public QUndoCommand
{
public:
    // Stores the earlier (`before`) or later values of an edit; false when it could not.
    using Restore = std::function<bool(const CellEdit& edit, bool before)>;

    CellEditCommand(CellEdit edit, Restore restore);

    void undo() override;
    void redo() override;

private:
    CellEdit m_edit;
    Restore m_restore;
    bool m_firstRedo = true;
};

} // namespace zorv::app
