#include "entry/ui/EditHistory.h"

#include <QAction>
#include <QUndoStack>

namespace zorv::entry {

namespace {

// The edit has already happened when its step is pushed: its first redo does nothing.
class CellEditCommand : public QUndoCommand
{
public:
    CellEditCommand(CellEdit edit, EditHistory::Restore restore)
        : m_edit(std::move(edit))
        , m_restore(std::move(restore))
    {
    }

    void undo() override
    {
        if (!m_restore(m_edit, true))
            setObsolete(true);
    }

    void redo() override
    {
        if (m_firstRedo) {
            m_firstRedo = false;
            return;
        }
        if (!m_restore(m_edit, false))
            setObsolete(true);
    }

private:
    CellEdit m_edit;
    EditHistory::Restore m_restore;
    bool m_firstRedo = true;
};

} // namespace

EditHistory::EditHistory(QAction* undo, QAction* redo, Restore restore, PostPending postPending, QObject* parent)
    : QObject(parent)
    , m_steps(new QUndoStack(this))
    , m_restore(std::move(restore))
{
    undo->setEnabled(false);
    redo->setEnabled(false);
    connect(m_steps, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    connect(m_steps, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);
    // A cell still being typed is stored first: it is the newest step, and what is undone comes after it.
    connect(undo, &QAction::triggered, this, [this, postPending] {
        if (postPending())
            m_steps->undo();
    });
    connect(redo, &QAction::triggered, this, [this, postPending] {
        if (postPending())
            m_steps->redo();
    });
}

void EditHistory::record(const CellEdit& edit)
{
    follow(edit.organisation);
    m_organisation = edit.organisation;
    m_steps->push(new CellEditCommand(edit, m_restore));
}

void EditHistory::follow(qlonglong organisation)
{
    if (organisation != m_organisation)
        clear();
}

void EditHistory::clear()
{
    m_steps->clear();
    m_organisation = 0;
}

} // namespace zorv::entry
