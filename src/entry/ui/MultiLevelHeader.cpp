/*
 * Draws column titles on several levels, where one title may cover several columns and several
 * horizontal bands. rebuildTitles reads the titles from the model and notes which cells cover each
 * column, relayoutBands derives the band heights from the column widths and the font, and
 * bandsChanged announces the new height. A header with a leader works out no heights itself; the
 * leader passes each change on to its followers. Painting goes column by column, each column
 * drawing its share of the cells that cover it.
 */
#include "entry/ui/MultiLevelHeader.h"

#include "entry/TypedCells.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace zorv::entry {

namespace {

// Titles wrap between words; inside a word only when the clerk narrows a column below its longest word.
QTextOption titleOption()
{
    QTextOption option(Qt::AlignCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

} // namespace

MultiLevelHeader::MultiLevelHeader(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(false);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignCenter);
    // A new column width can wrap a title into more or fewer lines, so the band heights are worked
    // out again.
    connect(this, &QHeaderView::sectionResized, this, [this] { relayoutBands(); });
    // Scrolling moves the drawn titles as pixels; a title kept in view must be drawn anew.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(parent))
        connect(area->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { viewport()->update(); });
}

void MultiLevelHeader::followBandsOf(MultiLevelHeader* leader)
{
    m_leader = leader;
    if (leader)
        leader->m_followers.append(this);
    bandsChanged();
}

void MultiLevelHeader::setModel(QAbstractItemModel* model)
{
    // This comes before the base call, while model() still returns the old model; otherwise the
    // old one would go on triggering rebuilds.
    if (this->model())
        disconnect(this->model(), nullptr, this, nullptr);
    QHeaderView::setModel(model);
    if (model) {
        // Qt calls slots in the order they were connected. These connections follow the base
        // class's own, so its sections are up to date when the titles are measured.
        connect(model, &QAbstractItemModel::headerDataChanged, this, [this] { rebuildTitles(); });
        connect(model, &QAbstractItemModel::modelReset, this, [this] { rebuildTitles(); });
        connect(model, &QAbstractItemModel::columnsInserted, this, [this] { rebuildTitles(); });
        connect(model, &QAbstractItemModel::columnsRemoved, this, [this] { rebuildTitles(); });
    }
    rebuildTitles();
}

int MultiLevelHeader::padding() const
{
    // A fifth of the font height, but at least 3 pixels: a height of 20 gives 4, a height of 12
    // gives 3.
    return std::max(3, fontMetrics().height() / 5);
}

int MultiLevelHeader::textHeight(const QString& text, int width) const
{
    // The text is laid out with the same options paintSection draws with, so the measured wrapping
    // matches the drawn one. Fractions are rounded up at the end: three lines of 14.5 take 44
    // pixels.
    QTextLayout layout(text, font());
    layout.setTextOption(titleOption());
    layout.beginLayout();
    qreal height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        height += line.height();
    }
    layout.endLayout();
    return static_cast<int>(std::ceil(height));
}

// Sets how many pixels at the viewport's left edge paintSection counts as out of view when it
// places a title's text.
void MultiLevelHeader::setCoveredLeft(int width)
{
    if (width != m_coveredLeft) {
        m_coveredLeft = width;
        viewport()->update();
    }
}

void MultiLevelHeader::widenColumnsToWords()
{
    const QFontMetrics metrics = fontMetrics();
    const int pad = padding();
    // Single columns first, so that a title over several columns sees their final widths.
    QList<TitleCell> cells = m_titles.cells;
    std::stable_sort(cells.begin(), cells.end(), [](const TitleCell& a, const TitleCell& b) {
        return a.lastColumn - a.firstColumn < b.lastColumn - b.firstColumn;
    });
    for (const TitleCell& cell : cells) {
        int longest = 0;
        for (const QString& word : cell.text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            longest = std::max(longest, metrics.horizontalAdvance(word));
        int width = 0;
        int last = -1;
        // Hidden columns add no width, and the last visible one is remembered to take the growth;
        // if all are hidden, last stays -1 and the title is passed over.
        for (int column = cell.firstColumn; column <= cell.lastColumn && column < count(); ++column) {
            if (isSectionHidden(column))
                continue;
            width += sectionSize(column);
            last = column;
        }
        // A longest word of 90 with a padding of 4 needs 100; over columns of 40 and 45 the
        // missing 15 go to the last one, which becomes 60. Each resize emits sectionResized and so
        // lays out the bands again.
        const int needed = longest + 2 * pad + 2;
        if (last >= 0 && width < needed)
            resizeSection(last, sectionSize(last) + needed - width);
    }
}

void MultiLevelHeader::rebuildTitles()
{
    QList<QStringList> levels;
    if (QAbstractItemModel* source = model()) {
        for (int column = 0; column < source->columnCount(); ++column)
            levels.append(source->headerData(column, Qt::Horizontal, TitleLevelsRole).toStringList());
    }
    m_titles = layoutTitles(levels);
    // A cell over columns 2 to 4 is listed under each of the three, since each column paints its
    // own part of it.
    m_cellsOfColumn = QList<QList<int>>(levels.size());
    for (int i = 0; i < m_titles.cells.size(); ++i) {
        const TitleCell& cell = m_titles.cells[i];
        for (int column = cell.firstColumn; column <= cell.lastColumn; ++column)
            m_cellsOfColumn[column].append(i);
    }
    relayoutBands();
}

void MultiLevelHeader::relayoutBands()
{
    // The heights come from the leader, so a follower only announces and repaints.
    if (m_leader) {
        bandsChanged();
        return;
    }
    const QFontMetrics metrics = fontMetrics();
    const int pad = padding();
    const int bands = std::max(m_titles.bands, 1);
    // Every band starts at the height of one text line with padding and can only grow from there.
    QList<int> heights(bands, metrics.height() + 2 * pad);

    // Cells of one band first; a taller cell over several bands then widens the lowest band it may.
    QList<TitleCell> cells = m_titles.cells;
    std::stable_sort(cells.begin(), cells.end(), [](const TitleCell& a, const TitleCell& b) {
        return a.lastBand - a.firstBand < b.lastBand - b.firstBand;
    });
    for (const TitleCell& cell : cells) {
        int width = 0;
        for (int column = cell.firstColumn; column <= cell.lastColumn && column < count(); ++column)
            width += isSectionHidden(column) ? 0 : sectionSize(column);
        // Such a cell leaves no room for text, as when its columns are all hidden, and must not
        // stretch a band.
        if (width <= 2 * pad)
            continue;
        const int needed = textHeight(cell.text, width - 2 * pad) + 2 * pad;
        int available = 0;
        for (int band = cell.firstBand; band <= cell.lastBand; ++band)
            available += heights[band];
        if (needed > available) {
            // A cell that reaches the last band from above puts its extra height into the band
            // before it, so the last band stays low. With three bands of 20, a cell over all of
            // them needing 75 lacks 15, and the heights become 20, 35, 20.
            const bool reachesNumbers = cell.lastBand == bands - 1 && cell.firstBand < bands - 1;
            heights[reachesNumbers ? bands - 2 : cell.lastBand] += needed - available;
        }
    }
    // There is one more top than there are bands: heights 20, 35, 20 give 0, 20, 55, 75, the last
    // being the total height that sizeHint returns.
    QList<int> tops{0};
    for (int height : heights)
        tops.append(tops.last() + height);
    // Unchanged heights are not announced, which spares a new geometry pass at every resize step;
    // the repaint below still happens, as titles or widths may differ.
    if (tops != m_bandTops) {
        m_bandTops = tops;
        bandsChanged();
    }
    viewport()->update();
}

void MultiLevelHeader::bandsChanged()
{
    updateGeometry();
    emit geometriesChanged();
    viewport()->update();
    // The call runs down through followers of followers, so headers must not follow each other in
    // a circle. A follower that has been destroyed leaves a null QPointer and is skipped.
    for (const QPointer<MultiLevelHeader>& follower : std::as_const(m_followers)) {
        if (follower)
            follower->bandsChanged();
    }
}

bool MultiLevelHeader::event(QEvent* event)
{
    const bool handled = QHeaderView::event(event);
    // Line height and padding both depend on the font and style, so the bands are measured again
    // once the base class has handled the change.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        relayoutBands();
    return handled;
}

QSize MultiLevelHeader::sizeHint() const
{
    const QList<int>& tops = bandTops();
    // Until the bands are first laid out there are no tops, and the base class's height serves
    // instead.
    const int height = tops.isEmpty() ? QHeaderView::sizeHint().height() : tops.last();
    return {length(), height};
}

QSize MultiLevelHeader::sectionSizeFromContents(int logicalIndex) const
{
    return {QHeaderView::sectionSizeFromContents(logicalIndex).width(), sizeHint().height()};
}

QRect MultiLevelHeader::cellRect(const TitleCell& cell) const
{
    const QList<int>& tops = bandTops();
    int left = -1;
    int right = -1;
    for (int column = cell.firstColumn; column <= cell.lastColumn && column < count(); ++column) {
        if (isSectionHidden(column))
            continue;
        const int position = sectionViewportPosition(column);
        if (left < 0)
            left = position;
        right = position + sectionSize(column);
    }
    if (left < 0 || cell.lastBand + 1 >= tops.size())
        return {};
    // The bottom is the top of the band after the last one: with tops 0, 20, 55, 75, a cell over
    // bands 0 and 1 starts at 0 and is 55 high.
    return QRect(left, tops[cell.firstBand], right - left, tops[cell.lastBand + 1] - tops[cell.firstBand]);
}

void MultiLevelHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    const MultiLevelHeader* source = bandSource();
    // A column the titles do not cover is drawn as an ordinary header section.
    if (logicalIndex >= source->m_cellsOfColumn.size()) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    const int pad = padding();
    for (int i : source->m_cellsOfColumn[logicalIndex]) {
        const TitleCell& cell = source->m_titles.cells[i];
        const QRect area = cellRect(cell);
        if (area.isEmpty())
            continue;
        painter->save();
        // Each covered column draws the whole cell but clipped to its own rectangle, so the pieces
        // join into one frame with one text centred across it.
        painter->setClipRect(rect);
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.rect = area;
        option.section = logicalIndex;
        option.position = QStyleOptionHeader::Middle;
        style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);
        // A cell wider than the part in view keeps its text in that part, shortened when it does not fit there.
        QRect textArea = area.adjusted(pad, pad, -pad, -pad);
        QString text = cell.text;
        if (area.left() < m_coveredLeft || area.right() >= viewport()->width()) {
            // With 60 pixels covered in a viewport of 400, a cell from 100 to 500 shows 300
            // pixels; with a padding of 4 the text gets 292.
            const QRect inView(m_coveredLeft, area.top(), viewport()->width() - m_coveredLeft, area.height());
            const QRect visible = area.intersected(inView).adjusted(pad, pad, -pad, -pad);
            if (visible.width() > 0) {
                textArea = visible;
                // When the wrapped text is too tall for the visible part, it is cut to a single
                // line with an ellipsis.
                if (textHeight(text, visible.width()) > visible.height())
                    text = fontMetrics().elidedText(text, Qt::ElideRight, visible.width());
            }
        }
        painter->setPen(palette().color(QPalette::ButtonText));
        painter->drawText(QRectF(textArea), text, titleOption());
        painter->restore();
    }
}

} // namespace zorv::entry
