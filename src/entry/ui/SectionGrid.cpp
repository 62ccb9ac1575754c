/*
 * Shows a table in a grid whose leading columns can stay in view while the others scroll, and
 * judges typed characters by the section and row they fall in. The frozen columns are a second
 * GridView laid over the left edge; it shares the model and selection model, and signal
 * connections keep column widths, row heights and vertical scrolling in step. Columns are laid out
 * once, at construction, while the row-name column and the row heights are fitted again after
 * resizes, model resets and row insertions. Scrolling to a cell allows for the strip that the
 * overlay hides.
 */
#include "entry/ui/SectionGrid.h"

#include "entry/RowNameWidth.h"

#include "entry/SectionDataModel.h"
#include "entry/TypedValue.h"
#include "entry/ui/CellDelegate.h"
#include "entry/ui/MultiLevelHeader.h"

#include <QEvent>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>

namespace zorv::entry {

SectionGrid::SectionGrid(SectionDataModel* model, QWidget* parent)
    : GridView(parent)
    , m_model(model)
    , m_grid(model->grid())
{
    // The model has to be in place before layOut(): the header has no sections to size without it,
    // and the overlay takes over this grid's model and selection model.
    setModel(model);
    setBlockStore(model);
    layOut();
}

// For a model that is not a SectionDataModel: no block store is set and no edit trigger opens an
// editor.
SectionGrid::SectionGrid(QAbstractItemModel* model, const GridTemplate& grid, QWidget* parent)
    : GridView(parent)
    , m_grid(grid)
{
    setModel(model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    layOut();
}

// The order matters: template widths come first, the fitting steps then adjust them, and the
// overlay is set up last because it copies the resulting widths and the word wrap.
void SectionGrid::layOut()
{
    verticalHeader()->hide();
    const GridTemplate& grid = m_grid;
    for (int column = 0; column < grid.columns.size(); ++column)
        setColumnWidth(column, grid.columns[column].width);
    fitRowNameColumn();
    titleHeader()->widenColumnsToWords();
    fitCodeColumns();
    // With every column frozen nothing would be left to scroll, so 2 of 8 columns get an overlay
    // but 8 of 8 do not.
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
    // With 9 sorted widths this takes index 6, the seventh; with a single name the index is 0.
    const int common = widths[std::min(widths.size() - 1, widths.size() * 2 / 3)];
    const int limit = screen() ? screen()->availableGeometry().width() / 3 : common;
    const int index = static_cast<int>(column - grid.columns.cbegin());
    // The template's width is the lower bound: at 120, with a common width of 500 and a limit of
    // 400, the column becomes 400.
    setColumnWidth(index, std::max(columnWidth(index), std::min(common, limit)));
    m_nameColumn = index;
    m_fittedNameWidth = columnWidth(index);
    m_longestName = widths.last();
    // Names wider than the column wrap onto further lines, so that each can be read whole.
    setWordWrap(true);
    // Queued: the frozen columns' grid resets its own rows after this one, and then takes these heights.
    connect(model(), &QAbstractItemModel::modelReset, this, &SectionGrid::fitRowNamesToWidth, Qt::QueuedConnection);
    connect(model(), &QAbstractItemModel::rowsInserted, this, &SectionGrid::fitRowNamesToWidth, Qt::QueuedConnection);
}

void SectionGrid::fitRowNamesToWidth()
{
    if (m_nameColumn < 0 || m_fitting)
        return;
    // A new column width can show or hide a scroll bar, which resizes the viewport and comes back
    // here through resizeEvent(); the flag stops that nested call.
    m_fitting = true;
    int others = 0;
    for (int column = 0; column < model()->columnCount(); ++column) {
        if (column != m_nameColumn && !isColumnHidden(column))
            others += columnWidth(column);
    }
    const int width = rowNameColumnWidth(m_fittedNameWidth, m_longestName, others, viewport()->width());
    if (width != columnWidth(m_nameColumn))
        setColumnWidth(m_nameColumn, width);
    const int line = verticalHeader()->defaultSectionSize();
    // The spare height of a one-line row is kept for wrapped names: with a default row of 24 and a
    // font height of 16 it is 8, so a text 32 high gets a row of 40.
    const int padding = std::max(0, line - fontMetrics().height());
    for (int row = 0; row < model()->rowCount(); ++row) {
        const QString name = model()->index(row, m_nameColumn).data().toString();
        // The 12 taken off is the same margin that fitRowNameColumn() adds to each name; only the
        // width limits the text, as the rectangle is far taller than a name needs.
        const QRect text =
            fontMetrics().boundingRect(QRect(0, 0, std::max(1, width - 12), 100000), Qt::TextWordWrap, name);
        const int height = std::max(line, text.height() + padding);
        if (rowHeight(row) != height)
            setRowHeight(row, height);
        // Compared separately, because the overlay may have lost its heights in a reset while this
        // grid's row is already right and so sends no resize signal.
        if (m_frozen && m_frozen->rowHeight(row) != height)
            m_frozen->setRowHeight(row, height);
    }
    m_fitting = false;
}

void SectionGrid::setUpFrozenColumns(int count)
{
    m_frozenCount = count;
    m_frozen = new GridView(this);
    m_frozen->setModel(model());
    // Must follow setModel(), which installs a selection model of its own; sharing this grid's
    // gives both views one current cell and one selection.
    m_frozen->setSelectionModel(selectionModel());
    m_frozen->titleHeader()->followBandsOf(titleHeader());
    m_frozen->setFocusPolicy(Qt::NoFocus);
    m_frozen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_frozen->verticalHeader()->hide();
    m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setFrameShape(QFrame::NoFrame);
    m_frozen->setWordWrap(wordWrap());
    // The overlay keeps all columns of the model and hides the rest, so column numbers mean the
    // same in both grids.
    for (int column = 0; column < model()->columnCount(); ++column) {
        if (column < count)
            m_frozen->setColumnWidth(column, columnWidth(column));
        else
            m_frozen->setColumnHidden(column, true);
    }
    // Both widgets are children of this grid, and the viewport has to lie below the overlay or it
    // would paint over the frozen columns.
    viewport()->stackUnder(m_frozen);
    m_frozen->viewport()->installEventFilter(this);

    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (column < m_frozenCount) {
            m_frozen->setColumnWidth(column, size);
            updateFrozenGeometry();
        }
    });
    // Widths pass both ways without looping, since a header signals only a size that really
    // changed; the scroll bars below stop in the same way.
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
    // The overlay has a title header of its own, so it starts at the top of the frame and spans
    // the header's height as well as the viewport's.
    m_frozen->setGeometry(left, frameWidth(), frozenWidth(), viewport()->height() + horizontalHeader()->height());
    titleHeader()->setCoveredLeft(frozenWidth());
}

void SectionGrid::resizeEvent(QResizeEvent* event)
{
    GridView::resizeEvent(event);
    fitRowNamesToWidth();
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
        // The base class may also have moved the grid sideways to uncover the cell's own column,
        // which the overlay shows anyway.
        horizontalScrollBar()->setValue(horizontal);
        return;
    }
    GridView::scrollTo(index, hint);
    // Measured after the base class has scrolled: with 200 pixels frozen and the cell's left edge
    // at 150, 50 are covered and the bar goes back by 50. This counts in pixels, so it depends on
    // horizontal scrolling per pixel.
    const int covered = m_frozen ? frozenWidth() - visualRect(index).left() : 0;
    if (covered > 0)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - covered);
}

// Without a SectionDataModel or a valid index there is no section or row to judge by, so the key
// is kept.
TypedKey SectionGrid::filterKey(const QModelIndex& index, QChar typed)
{
    if (!index.isValid() || !m_model)
        return TypedKey::Keep;
    const int section = m_model->section();
    const int rowNumber = m_model->rowNumber(index.row());
    if (postsPendingEditFirst(typed, section, rowNumber)) {
        // A pending text the cell would refuse is not posted now: it is refused as a whole when it is entered.
        const QString pending = cellDelegate()->pendingText();
        const QString& picture = m_model->grid().columns[index.column()].editPicture;
        // A null text means there is nothing to post, whereas an empty one is still checked like
        // any other.
        if (!pending.isNull() && !checkTypedText(pending, section, rowNumber, picture).refusal)
            cellDelegate()->postPendingEdit();
    }
    // Read only after the pending edit was posted, so that the rules see the row as it then
    // stands; a model with fewer than three columns gives an empty text.
    const QString thirdFieldText =
        m_model->columnCount() > 2 ? m_model->index(index.row(), 2).data(FieldTextRole).toString() : QString();
    return filterTypedKey(typed, section, rowNumber, thirdFieldText);
}

} // namespace zorv::entry
