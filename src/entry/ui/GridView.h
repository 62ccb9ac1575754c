#pragma once

#include "entry/CellChange.h"
#include "entry/CellNavigation.h"
#include "entry/ClipboardBlock.h"
#include "entry/KeyRules.h"

#include <QItemSelectionRange>
#include <QPointer>
#include <QTableView>

class QKeyEvent;

namespace zorv::entry {

// The character a key types into a number cell: the keypad's decimal key types the decimal comma whatever
// the keyboard layout says; a key that types nothing gives a null character.
QChar typedCharacter(const QKeyEvent& event);

class CellBlockStore;
class CellDelegate;
class MultiLevelHeader;

// A data-entry grid: multi-level column titles, one current cell, Tab and Enter move to the next cell that
// takes input (Tab and Shift+Tab past the last or first leave the grid, for the page's next grid if it has one),
// Home, End, Ctrl+Home and Ctrl+End go to the first or last such cell, typing starts editing (and says why a
// cell that takes no figure refuses it), a cut text of a descriptive cell shows in full as a tool tip, row
// heights follow the font. A grid over a CellBlockStore takes a block of cells: it is copied, pasted and cleared
// as in spreadsheets (Ctrl+C, Ctrl+V, Delete and the context menu), a pasted value meeting the rules that typing
// it would meet.
class GridView : public QTableView
{
    Q_OBJECT

public:
    explicit GridView(QWidget* parent = nullptr);

    using QTableView::edit;

    MultiLevelHeader* titleHeader() const { return m_header; }
    CellDelegate* cellDelegate() const { return m_delegate; }

    // Widens every drop-down column to its longest code text (within reason) beside the drop-down button.
    void fitCodeColumns();
    // A row indicator column at the left: a marker at the current row.
    void showRowIndicator();
    // Line editors take digits only (the buildings' years).
    void setDigitsOnly(bool digitsOnly) { m_digitsOnly = digitsOnly; }
    bool digitsOnly() const { return m_digitsOnly; }

    // Posts the pending edit of this grid: stores an open editor and closes it; false when its text was refused.
    bool commitEdit();
    // Closes an open editor without storing it.
    void discardEdit();
    // Makes the first cell that takes input current, at the top left.
    void goToFirstCell();
    // The grids of the page before and after this one, which Tab, Enter and the arrows go on into.
    void setNeighbourGrids(GridView* previous, GridView* next);
    // Gives the grid the keyboard at its first (or last) cell that takes input.
    void enterAt(bool first);
    // The grid as the keys see it: which of its shown cells take input.
    GridShape shape() const;

    // Where the clerk is in the grid: the current cell and how far the grid is scrolled.
    struct Place
    {
        int row = -1;
        int column = -1;
        int horizontal = 0;
        int vertical = 0;
    };
    Place place() const;
    // Goes back to a place after the grid's data were read again; the first cell when the place is gone.
    void restorePlace(const Place& place);
    // Moves the current cell as the key does: within the grid, into a neighbour grid or out of the grid.
    void moveBy(CellKey key);

    // What becomes of a character typed into the cell; the section grids apply the form's key rules.
    virtual TypedKey filterKey(const QModelIndex& index, QChar typed);

    // Shows the stored figures again if another program changed the database since they were read; not while a
    // figure is being typed (it is checked again before it is stored). Throws Error.
    void showStoredFigures();
    // Gives the grid the block habits over its model, which `store` is.
    void setBlockStore(CellBlockStore* store);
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
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void keyboardSearch(const QString& search) override;
    bool viewportEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

signals:
    // The grid took the keyboard.
    void keyboardEntered();

private:
    void fitRowHeights();
    std::optional<GridCell> currentCell() const;
    // The cell keys of the grid: Tab, Enter, Home, End and the arrows at the edge to a neighbour grid; false for
    // any other key.
    bool handleCellKey(QKeyEvent* event);
    // Ctrl+C, Ctrl+V and Delete of a grid with block habits; false for any other key.
    bool handleBlockKey(QKeyEvent* event);
    // The selected block (the current cell when nothing is selected); invalid when the grid is empty.
    QItemSelectionRange selectedBlock() const;
    void selectBlock(int top, int left, int bottom, int right);
    // Checks a block against the cells from (top, left), stores what is accepted and shows the one message
    // about what was not.
    void pasteBlock(const CellBlock& block, int top, int left);

    MultiLevelHeader* m_header;
    CellDelegate* m_delegate;
    bool m_digitsOnly = false;
    CellBlockStore* m_blocks = nullptr;
    QList<QAction*> m_windowActions;
    QPointer<GridView> m_previousGrid;
    QPointer<GridView> m_nextGrid;
};

} // namespace zorv::entry
