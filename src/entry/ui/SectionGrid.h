#pragma once

#include "entry/CellChange.h"
#include "entry/ClipboardBlock.h"
#include "entry/ui/GridView.h"

#include "entry/SectionTemplate.h"
#include <QItemSelectionRange>

namespace zorv::entry {

class SectionDataModel;

// A generated grid of a section page (the main grid or its appendix grid). The descriptive columns
// (row name and number) stay in view when the grid scrolls sideways: a second, borderless grid over the
// same model and selection shows only them, laid over the left edge of this one. Typed characters pass the
// key rules of the section. A block of cells is copied, pasted and cleared as in spreadsheets (Ctrl+C, Ctrl+V,
// Delete and the context menu); a pasted value meets the rules that typing it would meet.
class SectionGrid : public GridView
{
    Q_OBJECT

public:
    explicit SectionGrid(SectionDataModel* model, QWidget* parent = nullptr);
    // The same layout over a read-only model of the section's grid (the summed figures), which takes no keys.
    SectionGrid(QAbstractItemModel* model, const GridTemplate& grid, QWidget* parent = nullptr);

    // Null for a read-only grid.
    SectionDataModel* dataModel() const { return m_model; }
    // The overlay with the frozen columns; null when the template freezes none.
    GridView* frozenView() const { return m_frozen; }

    TypedKey filterKey(const QModelIndex& index, QChar typed) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

    // Puts the selected block on the clipboard as tab-separated rows; cells that take no typing stay empty.
    void copySelection();
    // Writes the clipboard's block from the selection's upper left cell, in one transaction; what is refused or
    // falls beyond the grid is named in one message.
    void pasteClipboard();
    // Clears every cell of the selection that takes typing, as a paste of empty cells.
    void clearSelectedCells();
    // Stores the earlier (`before`) or later values of changes again and selects their cells. Throws Error.
    void restoreChanges(const QList<CellChange>& changes, bool before);
    // Commands of the window offered in the context menu after the grid's own (undo and redo).
    void setWindowActions(const QList<QAction*>& actions) { m_windowActions = actions; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    // Widens the row-name column for the common names of the section, within a part of the screen.
    void layOut();
    void fitRowNameColumn();
    void setUpFrozenColumns(int count);
    void updateFrozenGeometry();
    int frozenWidth() const;
    // The selected block (the current cell when nothing is selected); invalid when the grid is empty.
    QItemSelectionRange selectedBlock() const;
    void selectBlock(int top, int left, int bottom, int right);
    // Checks a block against the cells from (top, left), stores what is accepted and shows the one message
    // about what was not.
    void pasteBlock(const CellBlock& block, int top, int left);

    SectionDataModel* m_model = nullptr;
    GridTemplate m_grid;
    GridView* m_frozen = nullptr;
    int m_frozenCount = 0;
    QList<QAction*> m_windowActions;
};

} // namespace zorv::entry
