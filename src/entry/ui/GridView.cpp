#include "entry/ui/GridView.h"

#include "entry/TypedCells.h"
#include "entry/ui/CellDelegate.h"
#include "entry/ui/MultiLevelHeader.h"
#include "entry/ui/RowIndicatorHeader.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolTip>

namespace zorv::entry {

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

void GridView::fitRowHeights()
{
    // Rows as tall as the font needs, whatever the screen scaling.
    const int height = fontMetrics().height() + 8;
    verticalHeader()->setMinimumSectionSize(height);
    verticalHeader()->setDefaultSectionSize(height);
}

void GridView::fitCodeColumns()
{
    auto* typed = dynamic_cast<TypedCells*>(model());
    if (!typed)
        return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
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
        setColumnWidth(column, std::max(columnWidth(column), widest + cellDelegate()->buttonWidth(option) + margins));
    }
}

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
    setCurrentIndex(QModelIndex());
    if (!model() || model()->rowCount() == 0)
        return;
    moveToEditableCell(true);
    if (!currentIndex().isValid())
        setCurrentIndex(model()->index(0, 0));
}

GridView::Place GridView::place() const
{
    const QModelIndex current = currentIndex();
    return Place{current.row(), current.column(), horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void GridView::restorePlace(const Place& place)
{
    const QModelIndex cell = model() ? model()->index(place.row, place.column) : QModelIndex();
    if (!cell.isValid()) {
        goToFirstCell();
        return;
    }
    setCurrentIndex(cell);
    // The scroll ranges follow the reloaded rows only after the delayed layout.
    executeDelayedItemsLayout();
    horizontalScrollBar()->setValue(place.horizontal);
    verticalScrollBar()->setValue(place.vertical);
}

void GridView::moveToEditableCell(bool forward)
{
    if (!model())
        return;
    const int rows = model()->rowCount();
    const int columns = model()->columnCount();
    const QModelIndex current = currentIndex();
    int position = current.isValid() ? current.row() * columns + current.column() : (forward ? -1 : rows * columns);
    while (true) {
        position += forward ? 1 : -1;
        if (position < 0 || position >= rows * columns)
            return;
        const QModelIndex index = model()->index(position / columns, position % columns);
        if (!isColumnHidden(index.column()) && (index.flags() & Qt::ItemIsEditable)) {
            setCurrentIndex(index);
            return;
        }
    }
}

TypedKey GridView::filterKey(const QModelIndex&, QChar)
{
    return TypedKey::Keep;
}

void GridView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        moveToEditableCell(event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier));
        event->accept();
        return;
    case Qt::Key_Enter:
    case Qt::Key_Return:
        if (state() != QAbstractItemView::EditingState) {
            moveToEditableCell(true);
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    // A character typed on a cell passes the key rules before it may start an edit.
    const QChar typed = typedCharacter(*event);
    if (state() != QAbstractItemView::EditingState && currentIndex().isValid() && typed.isPrint() &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        const TypedKey verdict = filterKey(currentIndex(), typed);
        if (verdict == TypedKey::WholeNumbersOnly)
            showHint(currentIndex(), WholeNumbersOnlyHint);
        if (verdict != TypedKey::Keep) {
            event->accept();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

bool GridView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (state() != QAbstractItemView::EditingState)
        m_delegate->setOpeningByTyping(trigger == QAbstractItemView::AnyKeyPressed);
    return QTableView::edit(index, trigger, event);
}

void GridView::showHint(const QModelIndex& index, const QString& text)
{
    const QRect cell = visualRect(index);
    QToolTip::showText(viewport()->mapToGlobal(cell.bottomLeft()), text, viewport(), cell);
}

void GridView::keyboardSearch(const QString&)
{
    // Typing never jumps to another row: it starts editing or is refused.
}

bool GridView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        const QString tip = index.data(Qt::ToolTipRole).toString();
        // The findings on a marked cell always show; another tip only when the cell's text is cut.
        if (const QString mark = index.data(MarkRole).toString(); !mark.isEmpty()) {
            QToolTip::showText(help->globalPos(), mark, viewport(), visualRect(index));
            return true;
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
    if (!index.isValid() || !typed || !typed->codesOf(index) || !(index.flags() & Qt::ItemIsEditable) ||
        state() == QAbstractItemView::EditingState)
        return;
    const QRect cell = visualRect(index);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = cell;
    if (event->position().x() >= cell.right() + 1 - cellDelegate()->buttonWidth(option))
        edit(index);
}

} // namespace zorv::entry
