#pragma once

#include "entry/CellNavigation.h"
#include "platform/MessageService.h"

#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>

class QLineEdit;

namespace zorv::entry {

class GridView;
class TypedCells;

// Draws and edits the cells of a data-entry grid: typed numbers in a line editor whose characters pass the
// grid's key rules, codes in a drop-down that opens as soon as editing starts, crossed-out cells as "X" on
// the light 3-D colour and protected cells on a green ground. A committed cell is stored at once through the
// model (TypedCells); a refusal is shown through the message service.
class CellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    enum class Commit { Nothing, Stored, Refused, RefusedKeepEditing };

    explicit CellDelegate(GridView* view);

    // The editor open in the grid, if any.
    QWidget* openEditor() const { return m_editor; }

    // Stores the open editor's pending text or code without closing it.
    Commit commit();
    // The text of an open line editor that was changed and is not yet stored; null when there is none.
    QString pendingText() const;
    // Posts the open editor as the code-digit rule does before it judges a key: a refusal is shown, and when the
    // database refused the value the editor gets the stored value back.
    void postPendingEdit();
    // Closes the open editor; `revert` drops what it holds.
    void closeOpenEditor(bool revert);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Whether the editor about to open starts a new value from a typed key (the arrow keys then enter it and
    // move on, as in spreadsheets) or edits the cell's text (the arrow keys move inside it).
    void setOpeningByTyping(bool typing) { m_openingByTyping = typing; }

    // Width of the drop-down button drawn in code cells.
    int buttonWidth(const QStyleOptionViewItem& option) const;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    TypedCells* cells() const;
    bool handleKey(QWidget* editor, QKeyEvent* event);
    void handleFocusOut(QWidget* editor, QFocusEvent* event);
    // Tab, Enter: store, close and move on; a refused text keeps the cell (and, if so asked, the editor).
    void finish(QWidget* editor, CellKey key);
    void showRefusal(const platform::Message& message);
    void chooseCode(QWidget* combo, int position);
    void paintCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void paintCodeCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;

    GridView* m_view;
    mutable QPointer<QWidget> m_editor;
    mutable QPersistentModelIndex m_index;
    bool m_showingMessage = false;
    bool m_openingByTyping = false;
};

} // namespace zorv::entry
