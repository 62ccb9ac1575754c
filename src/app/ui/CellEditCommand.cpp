/*
 * Replays one stored cell edit backwards or forwards through the restore callback, and marks the
 * step obsolete when that fails, so that QUndoStack drops it.
 */
#include "app/ui/CellEditCommand.h"

namespace zorv::app {

CellEditCommand::CellEditCommand(CellEdit edit, Restore restore)
    : m_edit(std::move(edit))
    , m_restore(std::move(restore))
{
}

void CellEditCommand::undo()
{
    if (!m_restore(m_edit, true))
        setObsolete(true);
}

void CellEditCommand::redo()
{
    // QUndoStack::push() calls redo() itself.
    if (m_firstRedo) {
        m_firstRedo = false;
        return;
    }
    if (!m_restore(m_edit, false))
        setObsolete(true);
}

} // namespace zorv::app
