#include "entry/ui/SectionGrid.h"

#include "entry/NumberPicture.h"
#include "entry/SectionDataModel.h"
#include "entry/ui/CellDelegate.h"
#include "entry/ui/MultiLevelHeader.h"
#include "platform/Error.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>

namespace zorv::entry {

SectionGrid::SectionGrid(SectionDataModel* model, QWidget* parent)
    : GridView(parent)
    , m_model(model)
    , m_grid(model->grid())
{
    setModel(model);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    layOut();
}

SectionGrid::SectionGrid(QAbstractItemModel* model, const GridTemplate& grid, QWidget* parent)
    : GridView(parent)
    , m_grid(grid)
{
    setModel(model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    layOut();
}

void SectionGrid::layOut()
{
    verticalHeader()->hide();
    const GridTemplate& grid = m_grid;
    for (int column = 0; column < grid.columns.size(); ++column)
        setColumnWidth(column, grid.columns[column].width);
    fitRowNameColumn();
    titleHeader()->widenColumnsToWords();
    fitCodeColumns();
    if (grid.frozenColumns > 0 && grid.frozenColumns < grid.columns.size())
        setUpFrozenColumns(grid.frozenColumns);
}

void SectionGrid::fitRowNameColumn()
{
    const GridTemplate& grid = m_grid;
    const auto column = std::find_if(grid.columns.cbegin(), grid.columns.cend(),
                                     [](const ColumnTemplate& c) { return c.field == QLatin1String("ID_ROW_NAME"); });
    if (column == grid.columns.cend() || grid.rowNumbers.names.isEmpty())
        return;
    // Wide enough for two names in three in one line, but never more than a third of the screen: the rest
    // stays cut with the full name as its tool tip, and the clerk can widen the column.
    QList<int> widths;
    for (const QString& name : grid.rowNumbers.names)
        widths.append(fontMetrics().horizontalAdvance(name) + 12);
    std::sort(widths.begin(), widths.end());
    const int common = widths[std::min(widths.size() - 1, widths.size() * 2 / 3)];
    const int limit = screen() ? screen()->availableGeometry().width() / 3 : common;
    const int index = static_cast<int>(column - grid.columns.cbegin());
    setColumnWidth(index, std::max(columnWidth(index), std::min(common, limit)));
}

void SectionGrid::setUpFrozenColumns(int count)
{
    m_frozenCount = count;
    m_frozen = new GridView(this);
    m_frozen->setModel(model());
    m_frozen->setSelectionModel(selectionModel());
    m_frozen->titleHeader()->followBandsOf(titleHeader());
    m_frozen->setFocusPolicy(Qt::NoFocus);
    m_frozen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_frozen->verticalHeader()->hide();
    m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setFrameShape(QFrame::NoFrame);
    for (int column = 0; column < model()->columnCount(); ++column) {
        if (column < count)
            m_frozen->setColumnWidth(column, columnWidth(column));
        else
            m_frozen->setColumnHidden(column, true);
    }
    viewport()->stackUnder(m_frozen);
    m_frozen->viewport()->installEventFilter(this);

    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (column < m_frozenCount) {
            m_frozen->setColumnWidth(column, size);
            updateFrozenGeometry();
        }
    });
    connect(m_frozen->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (column < m_frozenCount)
            setColumnWidth(column, size);
    });
    connect(verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int row, int, int size) { m_frozen->setRowHeight(row, size); });
    connect(m_frozen->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, m_frozen->verticalScrollBar(), &QScrollBar::setValue);
    m_frozen->show();
    updateFrozenGeometry();
}

int SectionGrid::frozenWidth() const
{
    int width = 0;
    for (int column = 0; column < m_frozenCount; ++column)
        width += columnWidth(column);
    return width;
}

void SectionGrid::updateFrozenGeometry()
{
    if (!m_frozen)
        return;
    const int left = frameWidth() + (verticalHeader()->isVisible() ? verticalHeader()->width() : 0);
    m_frozen->setGeometry(left, frameWidth(), frozenWidth(), viewport()->height() + horizontalHeader()->height());
    titleHeader()->setCoveredLeft(frozenWidth());
}

void SectionGrid::resizeEvent(QResizeEvent* event)
{
    GridView::resizeEvent(event);
    updateFrozenGeometry();
}

void SectionGrid::updateGeometries()
{
    GridView::updateGeometries();
    updateFrozenGeometry();
}

bool SectionGrid::eventFilter(QObject* object, QEvent* event)
{
    // The overlay takes no focus of its own: a click on it works in this grid.
    if (m_frozen && object == m_frozen->viewport() && event->type() == QEvent::MouseButtonPress)
        setFocus(Qt::MouseFocusReason);
    return GridView::eventFilter(object, event);
}

void SectionGrid::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (!index.isValid())
        return;
    if (index.column() < m_frozenCount) {
        // The frozen columns are always in view: only scroll to the row.
        const int horizontal = horizontalScrollBar()->value();
        GridView::scrollTo(index, hint);
        horizontalScrollBar()->setValue(horizontal);
        return;
    }
    GridView::scrollTo(index, hint);
    const int covered = m_frozen ? frozenWidth() - visualRect(index).left() : 0;
    if (covered > 0)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - covered);
}

TypedKey SectionGrid::filterKey(const QModelIndex& index, QChar typed)
{
    if (!index.isValid() || !m_model)
        return TypedKey::Keep;
    const int section = m_model->section();
    const int rowNumber = m_model->rowNumber(index.row());
    if (codeDigitRuleApplies(section, rowNumber))
        cellDelegate()->postPendingEdit();
    const QString thirdFieldText =
        m_model->columnCount() > 2 ? m_model->index(index.row(), 2).data(FieldTextRole).toString() : QString();
    return filterTypedKey(typed, section, rowNumber, thirdFieldText);
}

QItemSelectionRange SectionGrid::selectedBlock() const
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

void SectionGrid::selectBlock(int top, int left, int bottom, int right)
{
    const QModelIndex first = model()->index(top, left);
    setCurrentIndex(first);
    selectionModel()->select(QItemSelection(first, model()->index(bottom, right)), QItemSelectionModel::ClearAndSelect);
    scrollTo(first);
}

void SectionGrid::copySelection()
{
    const QItemSelectionRange block = selectedBlock();
    if (!block.isValid())
        return;
    CellBlock cells;
    for (int row = block.top(); row <= block.bottom(); ++row) {
        QStringList texts;
        for (int column = block.left(); column <= block.right(); ++column) {
            // A number as spreadsheets read it: the decimal comma stays, the digit groups are joined.
            QString text = m_model->takesTyping(row, column)
                               ? m_model->index(row, column).data(FieldTextRole).toString()
                               : QString();
            text.remove(GroupSeparator);
            texts.append(text);
        }
        cells.append(texts);
    }
    QGuiApplication::clipboard()->setText(writeClipboardText(cells));
}

void SectionGrid::pasteClipboard()
{
    if (!commitEdit())
        return;
    const CellBlock block = parseClipboardText(QGuiApplication::clipboard()->text());
    const QItemSelectionRange target = selectedBlock();
    if (block.isEmpty() || !target.isValid())
        return;
    pasteBlock(block, target.top(), target.left());
}

void SectionGrid::clearSelectedCells()
{
    if (!commitEdit())
        return;
    const QItemSelectionRange target = selectedBlock();
    if (!target.isValid())
        return;
    const CellBlock empty(target.height(), QStringList(target.width()));
    pasteBlock(empty, target.top(), target.left());
}

void SectionGrid::pasteBlock(const CellBlock& block, int top, int left)
{
    const PasteCheck check = checkPastedBlock(block, top, left, *m_model);
    try {
        m_model->storeValues(check.writes);
    } catch (const Error& error) {
        messageService().showMessage(Message{captions::Error, error.message(), MessageIcon::Error});
        return;
    }
    int width = 0;
    for (const QStringList& row : block)
        width = std::max(width, static_cast<int>(row.size()));
    selectBlock(top, left, std::min(top + static_cast<int>(block.size()), m_model->rowCount()) - 1,
                std::min(left + width, m_model->columnCount()) - 1);
    if (const std::optional<Message> message = pasteMessage(check, *m_model); message)
        messageService().showMessage(*message);
}

void SectionGrid::restoreChanges(const QList<CellChange>& changes, bool before)
{
    commitEdit();
    m_model->restoreChanges(changes, before);
    int top = m_model->rowCount(), bottom = -1, left = m_model->columnCount(), right = -1;
    for (const CellChange& change : changes) {
        const int row = m_model->rowOf(change.rowNumber);
        const int column = m_model->columnOf(change.valueColumn);
        if (row < 0 || column < 0)
            continue;
        top = std::min(top, row);
        bottom = std::max(bottom, row);
        left = std::min(left, column);
        right = std::max(right, column);
    }
    if (bottom >= 0)
        selectBlock(top, left, bottom, right);
}

void SectionGrid::keyPressEvent(QKeyEvent* event)
{
    if (state() != QAbstractItemView::EditingState) {
        if (event->matches(QKeySequence::Copy)) {
            copySelection();
            event->accept();
            return;
        }
        if (event->matches(QKeySequence::Paste)) {
            pasteClipboard();
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_Delete && !(event->modifiers() & ~Qt::KeypadModifier)) {
            clearSelectedCells();
            event->accept();
            return;
        }
    }
    GridView::keyPressEvent(event);
}

void SectionGrid::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    const auto add = [&](const QString& text, const QKeySequence& keys, void (SectionGrid::*command)()) {
        QAction* action = menu.addAction(text, this, command);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WidgetShortcut);
        action->setEnabled(m_model->isLoaded());
    };
    add(QStringLiteral("Копировать"), QKeySequence(Qt::CTRL | Qt::Key_C), &SectionGrid::copySelection);
    add(QStringLiteral("Вставить"), QKeySequence(Qt::CTRL | Qt::Key_V), &SectionGrid::pasteClipboard);
    add(QStringLiteral("Очистить"), QKeySequence(Qt::Key_Delete), &SectionGrid::clearSelection);
    if (!m_windowActions.isEmpty()) {
        menu.addSeparator();
        menu.addActions(m_windowActions);
    }
    menu.exec(event->globalPos());
    event->accept();
}

} // namespace zorv::entry
