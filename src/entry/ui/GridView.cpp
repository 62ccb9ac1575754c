/*
 * Runs a table of figures from the keyboard, the mouse and the clipboard. A key press is offered
 * first to the block commands, then to the cell moves, and a typed character then has to pass the
 * key rules; what is left goes to QTableView, which may open an editor through the delegate. Moves
 * are worked out by stepFrom on the grid's shape and can hand the keyboard to a linked neighbour
 * grid. Copy, paste, clear and the restoring of earlier values need a block store, and paste and
 * clear first post the editor that is still open.
 */
#include "entry/ui/GridView.h"

#include "entry/CellBlockStore.h"
#include "entry/NumberPicture.h"
#include "entry/TypedCells.h"
#include "entry/ui/CellDelegate.h"
#include "entry/ui/MultiLevelHeader.h"
#include "entry/ui/RowIndicatorHeader.h"
#include "platform/Error.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>

namespace zorv::entry {

// The keypad's decimal key gives a comma whatever character the keyboard layout sends, while a
// period from the main keys stays a period. A key without text gives a null character, which is
// not printable, so keyPressEvent does not treat it as typing.
QChar typedCharacter(const QKeyEvent& event)
{
    const bool decimalKey = event.key() == Qt::Key_Period || event.key() == Qt::Key_Comma;
    if ((event.modifiers() & Qt::KeypadModifier) && decimalKey && !event.text().isEmpty())
        return QLatin1Char(',');
    const QString text = event.text();
    return text.isEmpty() ? QChar() : text.front();
}

GridView::GridView(QWidget* parent)
    : QTableView(parent)
    , m_header(new MultiLevelHeader(this))
    , m_delegate(new CellDelegate(this))
{
    setHorizontalHeader(m_header);
    m_header->setSectionResizeMode(QHeaderView::Interactive);
    setItemDelegate(m_delegate);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setTabKeyNavigation(true);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFrameShape(QFrame::StyledPanel);
    fitRowHeights();
}

// The height follows the current font: a font 16 pixels high gives rows of 24. It has to be
// applied again whenever the font changes or the vertical header is replaced, since the sizes are
// kept in the header.
void GridView::fitRowHeights()
{
    // Rows as tall as the font needs, whatever the screen scaling.
    const int height = fontMetrics().height() + 8;
    verticalHeader()->setMinimumSectionSize(height);
    verticalHeader()->setDefaultSectionSize(height);
}

// Makes each code column wide enough for its longest code text plus the drop-down button. It needs
// the model to be set already and does nothing for a model that is not a TypedCells.
void GridView::fitCodeColumns()
{
    auto* typed = dynamic_cast<TypedCells*>(model());
    if (!typed)
        return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // No cell is being painted here, so buttonWidth gets a made-up rectangle of the normal row
    // height.
    option.rect = QRect(0, 0, 100, verticalHeader()->defaultSectionSize());
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 6;
    for (int column = 0; column < model()->columnCount(); ++column) {
        const CodeList* codes = typed->codesOfColumn(column);
        if (!codes)
            continue;
        // A very long code text stays cut (its tool tip and the open list show it whole).
        int widest = 0;
        for (const CodeItem& item : *codes)
            widest = std::max(widest, option.fontMetrics.horizontalAdvance(item.text));
        widest = std::min(widest, 36 * option.fontMetrics.averageCharWidth());
        // A column is only ever widened. With an average character of 7 pixels the text counts for
        // at most 252; a button of 18 and margins of 12 make 282, so a column of 200 grows to 282
        // and one of 300 keeps its width.
        setColumnWidth(column, std::max(columnWidth(column), widest + cellDelegate()->buttonWidth(option) + margins));
    }
}

// Call it after the model is set: the repaint on a row change hangs on the selection model present
// at this moment, and a view gets a new selection model with a new model.
void GridView::showRowIndicator()
{
    auto* indicator = new RowIndicatorHeader(this);
    setVerticalHeader(indicator);
    fitRowHeights();
    if (selectionModel())
        connect(selectionModel(), &QItemSelectionModel::currentRowChanged, indicator,
                [indicator] { indicator->viewport()->update(); });
}

void GridView::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitRowHeights();
}

// True means that no editor is left open and the caller may go on. The delegate's commit stores
// without closing, so each outcome is finished here: a plain refusal closes the editor and drops
// its text, while RefusedKeepEditing leaves it open for correction.
bool GridView::commitEdit()
{
    if (!m_delegate->openEditor())
        return true;
    const CellDelegate::Commit result = m_delegate->commit();
    switch (result) {
    case CellDelegate::Commit::RefusedKeepEditing:
        return false;
    case CellDelegate::Commit::Refused:
        m_delegate->closeOpenEditor(true);
        return false;
    default:
        m_delegate->closeOpenEditor(false);
        return true;
    }
}

void GridView::discardEdit()
{
    m_delegate->closeOpenEditor(true);
}

void GridView::goToFirstCell()
{
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    // Dropping the current cell first leaves a grid without rows with no current cell at all.
    setCurrentIndex(QModelIndex());
    if (!model() || model()->rowCount() == 0)
        return;
    const std::optional<GridCell> first = firstFigureCell(shape());
    // A grid without any cell to type in still gets a current cell, its top left one.
    setCurrentIndex(first ? model()->index(first->row, first->column) : model()->index(0, 0));
}

void GridView::setNeighbourGrids(GridView* previous, GridView* next)
{
    m_previousGrid = previous;
    m_nextGrid = next;
}

// Called by the neighbour grid that the keyboard leaves: going forward enters at the first figure
// cell, going back at the last. A grid without such a cell takes the keyboard but keeps its
// current cell.
void GridView::enterAt(bool first)
{
    setFocus(first ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    const std::optional<GridCell> cell = first ? firstFigureCell(shape()) : lastFigureCell(shape());
    if (!cell)
        return;
    const QModelIndex index = model()->index(cell->row, cell->column);
    setCurrentIndex(index);
    scrollTo(index);
}

// Describes the grid to the step functions, with hidden columns counted as cells that cannot be
// entered. The function inside reads the model when it is called, so a shape is meant for use at
// once and must not outlive the view.
GridShape GridView::shape() const
{
    if (!model())
        return {};
    return GridShape{model()->rowCount(), model()->columnCount(), [this](int row, int column) {
                         return !isColumnHidden(column) && (model()->index(row, column).flags() & Qt::ItemIsEditable);
                     }};
}

// Without a current cell the row and column are -1, which restorePlace answers by going to the
// first cell.
GridView::Place GridView::place() const
{
    const QModelIndex current = currentIndex();
    return Place{current.row(), current.column(), horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void GridView::restorePlace(const Place& place)
{
    // The remembered cell may be gone after a reload: row 12 of a grid that now has 10 rows gives
    // an invalid index.
    const QModelIndex cell = model() ? model()->index(place.row, place.column) : QModelIndex();
    if (!cell.isValid()) {
        goToFirstCell();
        return;
    }
    setCurrentIndex(cell);
    // The scroll ranges follow the reloaded rows only after the delayed layout.
    executeDelayedItemsLayout();
    // The scroll bars are set last because making a cell current can itself scroll the view.
    horizontalScrollBar()->setValue(place.horizontal);
    verticalScrollBar()->setValue(place.vertical);
}

std::optional<GridCell> GridView::currentCell() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? std::optional<GridCell>(GridCell{current.row(), current.column()}) : std::nullopt;
}

void GridView::moveBy(CellKey key)
{
    // stepFrom is told which neighbours exist because the cases below use the neighbour pointers
    // without testing them.
    const CellStep step = stepFrom(shape(), currentCell(), key, m_nextGrid != nullptr, m_previousGrid != nullptr);
    switch (step.kind) {
    case CellStep::Kind::Cell: {
        const QModelIndex index = model()->index(step.cell.row, step.cell.column);
        setCurrentIndex(index);
        scrollTo(index);
        break;
    }
    case CellStep::Kind::NextGrid:
        m_nextGrid->enterAt(true);
        break;
    case CellStep::Kind::PreviousGrid:
        m_previousGrid->enterAt(false);
        break;
    case CellStep::Kind::OutOfGrid:
        // The window's focus chain, past the item view's own Tab handling, which would keep the keyboard here.
        QWidget::focusNextPrevChild(key == CellKey::Tab);
        break;
    case CellStep::Kind::Stay:
        break;
    }
}

// Translates a key into a cell move and carries it out; false leaves the key to the rest of
// keyPressEvent. The keypad flag is masked out, so Enter, Home and End on the keypad act like
// those on the main keys.
bool GridView::handleCellKey(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool control = modifiers == Qt::ControlModifier;
    std::optional<CellKey> key;
    // Ctrl+Tab and Alt+Tab belong to the window and the desktop.
    const bool plainTab = !(modifiers & (Qt::ControlModifier | Qt::AltModifier));
    switch (event->key()) {
    case Qt::Key_Tab:
        // Shift+Tab can arrive as Tab with the Shift modifier or as Backtab; both become the same
        // step back.
        if (plainTab)
            key = modifiers & Qt::ShiftModifier ? CellKey::BackTab : CellKey::Tab;
        break;
    case Qt::Key_Backtab:
        if (plainTab)
            key = CellKey::BackTab;
        break;
    case Qt::Key_Enter:
    case Qt::Key_Return:
        // With an editor open, Enter belongs to the edit and must not move the current cell from
        // here.
        if (state() != QAbstractItemView::EditingState)
            key = CellKey::Enter;
        break;
    // In a grid that takes no typing (the summed figures) Home and End move as in any table.
    case Qt::Key_Home:
        // Only plain Home and Ctrl+Home are taken. With Shift the key goes on to the table, which
        // can extend the selection with it.
        if ((control || !modifiers) && editTriggers() != QAbstractItemView::NoEditTriggers)
            key = control ? CellKey::GridStart : CellKey::Home;
        break;
    case Qt::Key_End:
        if ((control || !modifiers) && editTriggers() != QAbstractItemView::NoEditTriggers)
            key = control ? CellKey::GridEnd : CellKey::End;
        break;
    case Qt::Key_Down:
    case Qt::Key_Up: {
        if (modifiers)
            break;
        // Only the step across the edge into a neighbour grid is the grid's own; within it the view moves.
        const CellKey arrow = event->key() == Qt::Key_Down ? CellKey::Down : CellKey::Up;
        // This call only asks whether the step would leave the cell; moveBy works it out again
        // when it carries the move out.
        if (stepFrom(shape(), currentCell(), arrow, m_nextGrid != nullptr, m_previousGrid != nullptr).kind !=
            CellStep::Kind::Stay)
            key = arrow;
        break;
    }
    default:
        break;
    }
    if (!key)
        return false;
    moveBy(*key);
    return true;
}

// Lets every character through. keyPressEvent starts no edit for any answer other than Keep.
TypedKey GridView::filterKey(const QModelIndex&, QChar)
{
    return TypedKey::Keep;
}

// The order matters: the block commands and cell moves take their keys before the typing rules see
// them, and QTableView comes last because it may open an editor with the character.
void GridView::keyPressEvent(QKeyEvent* event)
{
    if (handleBlockKey(event)) {
        event->accept();
        return;
    }
    if (handleCellKey(event)) {
        event->accept();
        return;
    }
    // A character typed on a cell passes the key rules before it may start an edit.
    const QChar typed = typedCharacter(*event);
    const QModelIndex current = currentIndex();
    // Characters typed with Ctrl or Alt skip the typing rules, so shortcuts reach the base class.
    if (state() != QAbstractItemView::EditingState && current.isValid() && typed.isPrint() &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        // A character dropped below counts as handled and does not travel on to the parent widget.
        // In a grid without edit triggers it is dropped with no message.
        event->accept();
        if (!(current.flags() & Qt::ItemIsEditable)) {
            // Typing is never lost without a word: the clerk learns that this cell takes no figure.
            if (editTriggers() != QAbstractItemView::NoEditTriggers)
                platform::messageService().showMessage(
                    platform::Message{platform::captions::Notice,
                                      typingRefusal(static_cast<CellState>(current.data(CellStateRole).toInt())),
                                      platform::MessageIcon::Warning});
            return;
        }
        if (filterKey(current, typed) != TypedKey::Keep)
            return;
    }
    QTableView::keyPressEvent(event);
}

void GridView::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    // The grid with the keyboard shows its current cell.
    const QModelIndex current = currentIndex();
    // A selection that already exists, such as a block of several cells, stays as it is.
    if (current.isValid() && selectionModel() && !selectionModel()->hasSelection())
        selectionModel()->select(current, QItemSelectionModel::Select);
    emit keyboardEntered();
}

// The base call creates the editor, so the delegate has to know beforehand how it is being opened.
// Any trigger other than a typed key resets the flag, and while an editor is open the flag is left
// alone.
bool GridView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (state() != QAbstractItemView::EditingState)
        m_delegate->setOpeningByTyping(trigger == QAbstractItemView::AnyKeyPressed);
    return QTableView::edit(index, trigger, event);
}

void GridView::keyboardSearch(const QString&)
{
    // Typing never jumps to another row: it starts editing or is refused.
}

// Tool tip events are answered here in full and return true, so the base class does not show its
// own tip for a text that fits.
bool GridView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        const QString tip = index.data(Qt::ToolTipRole).toString();
        // The findings on a marked cell and what makes up a summed value always show; another tip only when
        // the cell's text is cut.
        for (const int always : {MarkRole, ExplanationRole}) {
            // The first text found wins, so on a summed cell that is also marked the findings hide
            // the explanation.
            if (const QString text = index.data(always).toString(); !text.isEmpty()) {
                QToolTip::showText(help->globalPos(), text, viewport(), visualRect(index));
                return true;
            }
        }
        // Only a cut text shows as a tool tip.
        const QRect cell = visualRect(index);
        const int margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
        const int needed = fontMetrics().horizontalAdvance(index.data(Qt::DisplayRole).toString()) + margin;
        int available = cell.width();
        auto* typed = dynamic_cast<TypedCells*>(model());
        if (typed && typed->codesOf(index)) {
            QStyleOptionViewItem option;
            initViewItemOption(&option);
            option.rect = cell;
            // The button takes room from the text: with a margin of 6, a text of 70 pixels needs
            // 76 and fits a cell of 80, but beside a button of 18 only 62 remain and the tip
            // appears.
            available -= cellDelegate()->buttonWidth(option);
        }
        if (!tip.isEmpty() && needed > available)
            QToolTip::showText(help->globalPos(), tip, viewport(), cell);
        else
            QToolTip::hideText();
        return true;
    }
    return QTableView::viewportEvent(event);
}

void GridView::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    // A click on the drop-down button of a code cell opens its list.
    const QModelIndex index = indexAt(event->position().toPoint());
    auto* typed = dynamic_cast<TypedCells*>(model());
    // The base class has handled the release by now; if an editor is already open, the click must
    // not start a second edit.
    if (!index.isValid() || !typed || !typed->codesOf(index) || !(index.flags() & Qt::ItemIsEditable) ||
        state() == QAbstractItemView::EditingState)
        return;
    const QRect cell = visualRect(index);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = cell;
    // QRect's right() is the last pixel inside the cell, hence the 1. A cell starting at 100 and
    // 80 wide ends at 180, so a button of 18 reacts from 162 on.
    if (event->position().x() >= cell.right() + 1 - cellDelegate()->buttonWidth(option))
        edit(index);
}

// Until a store is set, the grid selects single cells and the block commands do nothing.
// Contiguous selection keeps the selected cells one rectangle, which is the form copy, paste and
// clear work on.
void GridView::setBlockStore(CellBlockStore* store)
{
    m_blocks = store;
    setSelectionMode(QAbstractItemView::ContiguousSelection);
}

// Skipped while an editor is open, so a refresh does not touch the cell being typed. An Error from
// the store passes to the caller; EntryPage catches it when the window is activated.
void GridView::showStoredFigures()
{
    if (m_blocks && !m_delegate->openEditor())
        m_blocks->showStoredFigures();
}

// During editing the keys are left alone, so that copy, paste and Delete act on the text in the
// editor. Otherwise a matching key counts as handled even when its command finds nothing to do.
bool GridView::handleBlockKey(QKeyEvent* event)
{
    if (!m_blocks || state() == QAbstractItemView::EditingState)
        return false;
    if (event->matches(QKeySequence::Copy))
        copySelection();
    else if (event->matches(QKeySequence::Paste))
        pasteClipboard();
    else if (event->key() == Qt::Key_Delete && !(event->modifiers() & ~Qt::KeypadModifier))
        clearSelectedCells();
    else
        return false;
    return true;
}

// Gives the rectangle around the selected cells, or the current cell when nothing is selected.
// With neither, the range is invalid, which each caller tests before using it.
QItemSelectionRange GridView::selectedBlock() const
{
    const QModelIndexList selected = selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
    if (selected.isEmpty()) {
        const QModelIndex current = currentIndex();
        return current.isValid() ? QItemSelectionRange(current) : QItemSelectionRange();
    }
    int top = selected.front().row(), bottom = top, left = selected.front().column(), right = left;
    for (const QModelIndex& index : selected) {
        top = std::min(top, index.row());
        bottom = std::max(bottom, index.row());
        left = std::min(left, index.column());
        right = std::max(right, index.column());
    }
    return QItemSelectionRange(model()->index(top, left), model()->index(bottom, right));
}

void GridView::selectBlock(int top, int left, int bottom, int right)
{
    const QModelIndex first = model()->index(top, left);
    // Making a cell current also reduces the selection to that cell, so the block has to be
    // selected afterwards.
    setCurrentIndex(first);
    selectionModel()->select(QItemSelection(first, model()->index(bottom, right)), QItemSelectionModel::ClearAndSelect);
    scrollTo(first);
}

void GridView::copySelection()
{
    const QItemSelectionRange block = selectedBlock();
    if (!m_blocks || !block.isValid())
        return;
    CellBlock cells;
    for (int row = block.top(); row <= block.bottom(); ++row) {
        QStringList texts;
        // A cell that takes no typing is copied as an empty text, which keeps the later columns of
        // the row in their places.
        for (int column = block.left(); column <= block.right(); ++column) {
            // A number as spreadsheets read it: the decimal comma stays, the digit groups are joined.
            QString text = m_blocks->takesTyping(row, column)
                               ? model()->index(row, column).data(FieldTextRole).toString()
                               : QString();
            text.remove(GroupSeparator);
            texts.append(text);
        }
        cells.append(texts);
    }
    QGuiApplication::clipboard()->setText(writeClipboardText(cells));
}

void GridView::pasteClipboard()
{
    // The pending text is stored first; if it is refused, nothing is pasted.
    if (!m_blocks || !commitEdit())
        return;
    const CellBlock block = parseClipboardText(QGuiApplication::clipboard()->text());
    const QItemSelectionRange target = selectedBlock();
    if (block.isEmpty() || !target.isValid())
        return;
    // Only the top left corner of the selection counts, the size comes from the clipboard: a block
    // of one row and four columns fills four columns even when a single cell is selected.
    pasteBlock(block, target.top(), target.left());
}

void GridView::clearSelectedCells()
{
    if (!m_blocks || !commitEdit())
        return;
    const QItemSelectionRange target = selectedBlock();
    if (!target.isValid())
        return;
    // Clearing is pasting empty texts: a selection 2 rows high and 3 columns wide gives two lists
    // of three empty strings. It therefore passes the same check and shows the same messages as a
    // paste.
    const CellBlock empty(target.height(), QStringList(target.width()));
    pasteBlock(empty, target.top(), target.left());
}

// Checks the whole block first and then hands the accepted values to the store in one call. When
// the store throws, the error is shown and the selection stays as it was.
void GridView::pasteBlock(const CellBlock& block, int top, int left)
{
    const PasteCheck check = checkPastedBlock(block, top, left, *m_blocks);
    try {
        m_blocks->storeValues(check.writes);
    } catch (const platform::Error& error) {
        platform::messageService().showMessage(
            platform::Message{platform::captions::Error, error.message(), platform::MessageIcon::Error});
        return;
    }
    int width = 0;
    for (const QStringList& row : block)
        width = std::max(width, static_cast<int>(row.size()));
    // Rows may differ in length, so the longest sets the width, and the block is cut at the edge
    // of the grid: five rows pasted at row 8 of a grid with 10 rows end at min(13, 10) - 1 = 9.
    selectBlock(top, left, std::min(top + static_cast<int>(block.size()), model()->rowCount()) - 1,
                std::min(left + width, model()->columnCount()) - 1);
    if (const std::optional<platform::Message> message = pasteMessage(check, *m_blocks); message)
        platform::messageService().showMessage(*message);
}

void GridView::restoreChanges(const QList<CellChange>& changes, bool before)
{
    if (!m_blocks)
        return;
    commitEdit();
    // An Error is not caught here, unlike in pasteBlock; it passes to the caller before any cell
    // is selected.
    m_blocks->restoreChanges(changes, before);
    // The bounds start inside out, so the first cell found sets all four. If none of the changes
    // has a cell in this grid, bottom stays -1 and the selection is left alone.
    int top = model()->rowCount(), bottom = -1, left = model()->columnCount(), right = -1;
    for (const CellChange& change : changes) {
        const std::optional<GridCell> cell = m_blocks->cellOf(change);
        if (!cell)
            continue;
        top = std::min(top, cell->row);
        bottom = std::max(bottom, cell->row);
        left = std::min(left, cell->column);
        right = std::max(right, cell->column);
    }
    if (bottom >= 0)
        selectBlock(top, left, bottom, right);
}

void GridView::contextMenuEvent(QContextMenuEvent* event)
{
    if (!m_blocks) {
        QTableView::contextMenuEvent(event);
        return;
    }
    QMenu menu(this);
    menu.setWindowTitle(QStringLiteral("Ячейки"));
    // The shortcuts put the keys beside the menu entries; in the grid itself handleBlockKey
    // answers them. The entries are disabled while the store has no data loaded.
    const auto add = [&](const QString& text, const QKeySequence& keys, void (GridView::*command)()) {
        QAction* action = menu.addAction(text, this, command);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WidgetShortcut);
        action->setEnabled(m_blocks->isLoaded());
    };
    add(QStringLiteral("Копировать"), QKeySequence(Qt::CTRL | Qt::Key_C), &GridView::copySelection);
    add(QStringLiteral("Вставить"), QKeySequence(Qt::CTRL | Qt::Key_V), &GridView::pasteClipboard);
    add(QStringLiteral("Очистить"), QKeySequence(Qt::Key_Delete), &GridView::clearSelectedCells);
    if (!m_windowActions.isEmpty()) {
        menu.addSeparator();
        // The menu does not take ownership of these actions, so they outlive it when it is
        // destroyed at the end of this method.
        menu.addActions(m_windowActions);
    }
    menu.exec(event->globalPos());
    event->accept();
}

} // namespace zorv::entry
