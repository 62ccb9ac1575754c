#pragma once

#include "entry/CellChange.h"

#include <QObject>

#include <functional>

class QAction;
class QUndoStack;

namespace zorv::entry {

// One step of the cell-edit history: a typed value, a chosen code, a paste or a clear on one grid of a page,
// for one organisation.
struct CellEdit
{
    qlonglong organisation = 0;
    int section = 0;
    int part = 0; // 0 the main grid, 1 the appendix grid; on the buildings page the tab of the row
    QList<CellChange> changes;
};

// The undo history of the cell edits of one organisation, behind the window's undo and redo commands. Each
// edit joins it after it was stored; undo stores its earlier values again, redo its later ones. A step that
// cannot be stored (the database refused; the restore showed why) leaves the history.
class EditHistory : public QObject
{
    Q_OBJECT

public:
    // Shows the edit's page and stores its earlier (`before`) or later values there; false (after a message)
    // when it could not.
    using Restore = std::function<bool(const CellEdit& edit, bool before)>;
    // Stores the cell still being typed; false when its text was refused.
    using PostPending = std::function<bool()>;

    // Undo and redo are enabled while there is a step to take.
    EditHistory(QAction* undo, QAction* redo, Restore restore, PostPending postPending, QObject* parent);

    // An edit stored as the chooser moves on belongs to the organisation it was typed for, whose history ends.
    void record(const CellEdit& edit);
    // The organisation now current: the history of another one ends.
    void follow(qlonglong organisation);
    // Data replaced underneath (a merge, a restore): the history starts empty.
    void clear();

    QUndoStack* steps() const { return m_steps; }

private:
    QUndoStack* m_steps = nullptr;
    qlonglong m_organisation = 0;
    Restore m_restore;
};

} // namespace zorv::entry
