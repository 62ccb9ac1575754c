/*
 * Shows a report's pages as a scrollable column of sheets. layoutPages() computes the sheets'
 * rectangles in content coordinates from the zoom, sheetRect() shifts them into the viewport, and
 * painting renders pictures on demand into a cache keyed by page. A change of report, zoom or view
 * size goes through layoutPages() first, because page count, fitting and scrolling all read the
 * rectangles it leaves. The current page follows the scroll bars except while the code itself
 * moves them, which m_scrollingToPage marks.
 */
#include "reports/ui/ReportPageView.h"

#include "reports/Report.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace zorv::reports {

namespace {

constexpr int Gap = 12; // around the sheets, in screen pixels
// A lower bound above zero matters: applyFit() divides by the current zoom.
constexpr qreal MinimumZoom = 0.1;
constexpr qreal MaximumZoom = 5;

} // namespace

ReportPageView::ReportPageView(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
    viewport()->setCursor(Qt::OpenHandCursor);
}

void ReportPageView::setReport(const Report* report, int pages)
{
    m_report = report;
    m_pageLimit = pages;
    // The sheets come first, since pageCount() counts them and applyFit() measures the current
    // one.
    layoutPages();
    m_currentPage = pageCount() > 0 ? 1 : 0;
    applyFit();
    setCurrentPage(m_currentPage);
    // setCurrentPage() returns without a signal when there are no pages, so an emptied view is
    // announced here.
    emit viewChanged();
}

void ReportPageView::continueWith(const Report* report, int pages)
{
    // Read before the new layout, whose scroll ranges may clamp the values.
    const QPoint scrolled(horizontalScrollBar()->value(), verticalScrollBar()->value());
    m_report = report;
    m_pageLimit = pages;
    layoutPages();
    m_currentPage = pageCount() > 0 ? qBound(1, m_currentPage, pageCount()) : 0;
    applyFit();
    // Restoring the position must not choose another current page by what happens to fill the
    // view.
    m_scrollingToPage = true;
    horizontalScrollBar()->setValue(scrolled.x());
    verticalScrollBar()->setValue(scrolled.y());
    m_scrollingToPage = false;
    emit viewChanged();
}

int ReportPageView::pageCount() const
{
    return int(m_sheets.size());
}

void ReportPageView::setCurrentPage(int page)
{
    if (pageCount() == 0)
        return;
    m_currentPage = qBound(1, page, pageCount());
    m_scrollingToPage = true;
    // Leaves the gap visible above the sheet. Near the end the scroll bar stops short of this
    // value and another page may fill more of the view; the flag keeps the chosen page current all
    // the same.
    verticalScrollBar()->setValue(m_sheets[m_currentPage - 1].top() - Gap);
    m_scrollingToPage = false;
    viewport()->update();
    emit viewChanged();
}

void ReportPageView::setZoomFactor(qreal zoom)
{
    // A fit left on would replace this zoom at the next resize.
    m_fit = Fit::None;
    m_zoom = qBound(MinimumZoom, zoom, MaximumZoom);
    layoutPages();
    setCurrentPage(m_currentPage);
    emit viewChanged();
}

void ReportPageView::fit(Fit fit)
{
    m_fit = fit;
    applyFit();
    setCurrentPage(m_currentPage);
    emit viewChanged();
}

void ReportPageView::applyFit()
{
    // Page 0 means that there are no sheets to measure.
    if (m_fit == Fit::None || m_currentPage == 0)
        return;
    // The sheets' sizes at zoom 1 follow from their sizes at the current zoom.
    const QSizeF sheet = QSizeF(m_sheets[m_currentPage - 1].size()) / m_zoom;
    const QSizeF room = QSizeF(viewport()->size()) - QSizeF(2 * Gap, 2 * Gap);
    qreal zoom = 0;
    if (m_fit == Fit::WholePage) {
        // The smaller ratio wins, so neither side of the sheet runs out of the view.
        zoom = std::min(room.width() / sheet.width(), room.height() / sheet.height());
    } else {
        // Every sheet fits the width, the landscape ones of a report with both orientations too: the sheets
        // stand in one column as wide as the widest of them.
        const qreal widest = m_contentSize.width() - 2 * Gap;
        // With a view 824 wide the room is 800; sheets 1200 wide at zoom 2 are 600 at zoom 1,
        // which gives a zoom of 1.33.
        zoom = room.width() / (widest / m_zoom);
    }
    // A view smaller than its gaps gives a negative zoom, which the lower bound catches.
    m_zoom = qBound(MinimumZoom, zoom, MaximumZoom);
    layoutPages();
}

void ReportPageView::layoutPages()
{
    m_sheets.clear();
    // The pictures are keyed by page number alone, so those of another zoom or report have to go.
    m_pictures.clear();
    int pages = m_report ? m_report->pageCount() : 0;
    if (m_pageLimit >= 0)
        pages = std::min(pages, m_pageLimit);
    // A point is 1/72 inch. At 96 dpi and zoom 1 an A4 page of 595 x 842 points becomes 793 x 1123
    // pixels.
    const qreal pixelsPerPoint = logicalDpiX() / 72.0 * m_zoom;
    QList<QSize> sizes;
    int widest = 0;
    for (int page = 0; page < pages; ++page) {
        const QSizeF points = m_report->pageLayout(page).fullRectPoints().size();
        sizes.append(QSize(qRound(points.width() * pixelsPerPoint), qRound(points.height() * pixelsPerPoint)));
        widest = std::max(widest, sizes.last().width());
    }
    // Placing needs the widest sheet, hence a second pass. Beside a landscape sheet 1123 wide, a
    // portrait one of 793 starts at 12 + 165 = 177.
    int top = Gap;
    for (const QSize& size : std::as_const(sizes)) {
        m_sheets.append(QRect(QPoint(Gap + (widest - size.width()) / 2, top), size));
        top += size.height() + Gap;
    }
    m_contentSize = QSize(widest + 2 * Gap, top);

    // The ranges cover what does not fit in the view; content that fits leaves a range of zero.
    horizontalScrollBar()->setRange(0, std::max(0, m_contentSize.width() - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setRange(0, std::max(0, m_contentSize.height() - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    viewport()->update();
}

// `page` counts from 0 and must be below pageCount(); it is not checked here.
QRect ReportPageView::sheetRect(int page) const
{
    // Sheets narrower than the view stand in its middle.
    const int centring = std::max(0, (viewport()->width() - m_contentSize.width()) / 2);
    return m_sheets[page].translated(centring - horizontalScrollBar()->value(), -verticalScrollBar()->value());
}

QImage ReportPageView::pagePicture(int page)
{
    auto cached = m_pictures.constFind(page);
    if (cached != m_pictures.cend())
        return *cached;
    const qreal ratio = devicePixelRatioF();
    // Rendered in device pixels to stay sharp on dense screens: 96 dpi at zoom 1.5 and ratio 2
    // asks for 288 dpi.
    QImage picture = m_report->renderPage(page, qRound(logicalDpiX() * m_zoom * ratio));
    picture.setDevicePixelRatio(ratio);
    m_pictures.insert(page, picture);
    return picture;
}

void ReportPageView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), Qt::gray);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Collects the pages this event touches. After a partial repaint that may be fewer than are in
    // sight, so the cache is replaced by it after a full one.
    QHash<int, QImage> shown;
    for (int page = 0; page < pageCount(); ++page) {
        const QRect sheet = sheetRect(page);
        // The extra 3 pixels take in the shadow at the right and bottom edges.
        if (!sheet.adjusted(0, 0, 3, 3).intersects(event->rect()))
            continue;
        painter.fillRect(sheet.translated(3, 3), QColor(80, 80, 80));
        const QImage picture = pagePicture(page);
        painter.drawImage(sheet, picture);
        shown.insert(page, picture);
    }
    // Only the pictures of the pages in sight are kept: a long report at a large zoom would fill the memory.
    if (event->rect() == viewport()->rect())
        m_pictures = shown;
}

void ReportPageView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The scroll ranges depend on the viewport's size even when the zoom stays as it is.
    layoutPages();
    if (m_fit != Fit::None) {
        applyFit();
        setCurrentPage(m_currentPage);
    }
}

void ReportPageView::scrollContentsBy(int dx, int dy)
{
    QAbstractScrollArea::scrollContentsBy(dx, dy);
    if (m_scrollingToPage)
        return;
    const int page = pageFillingMostOfTheView();
    if (page != m_currentPage) {
        m_currentPage = page;
        emit viewChanged();
    }
}

void ReportPageView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    m_dragStart = event->position().toPoint();
    m_scrollAtDragStart = QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    viewport()->setCursor(Qt::ClosedHandCursor);
}

void ReportPageView::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return QAbstractScrollArea::mouseMoveEvent(event);
    // Measured from where the drag began and not from the last move, so a drag past the end of the
    // range and back returns to the same place.
    const QPoint moved = event->position().toPoint() - m_dragStart;
    horizontalScrollBar()->setValue(m_scrollAtDragStart.x() - moved.x());
    verticalScrollBar()->setValue(m_scrollAtDragStart.y() - moved.y());
}

void ReportPageView::mouseReleaseEvent(QMouseEvent* event)
{
    viewport()->setCursor(Qt::OpenHandCursor);
    QAbstractScrollArea::mouseReleaseEvent(event);
}

int ReportPageView::pageFillingMostOfTheView() const
{
    // With no sheet in sight the current page stays; of equal areas the upper page wins.
    int best = m_currentPage;
    qint64 bestArea = 0;
    for (int page = 0; page < pageCount(); ++page) {
        const QRect seen = sheetRect(page) & viewport()->rect();
        const qint64 area = qint64(seen.width()) * seen.height();
        if (area > bestArea) {
            bestArea = area;
            best = page + 1;
        }
    }
    return best;
}

int ReportPageView::pageAt(const QPoint& viewportPoint, QPointF* sheetFraction) const
{
    for (int page = 0; page < pageCount(); ++page) {
        const QRect sheet = sheetRect(page);
        if (!sheet.contains(viewportPoint))
            continue;
        // The half pixel takes the pixel's middle, so the fractions stay strictly between 0 and 1:
        // on a sheet 800 wide the first pixel gives 0.5 / 800 and the last 799.5 / 800. The
        // pointer may be null when the page number is enough.
        if (sheetFraction) {
            *sheetFraction = QPointF((viewportPoint.x() - sheet.left() + 0.5) / sheet.width(),
                                     (viewportPoint.y() - sheet.top() + 0.5) / sheet.height());
        }
        return page;
    }
    return -1;
}

} // namespace zorv::reports
