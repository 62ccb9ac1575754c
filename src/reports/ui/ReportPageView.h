#pragma once

#include <QAbstractScrollArea>
#include <QHash>
#include <QImage>

namespace zorv::reports {

class Report;

// The pages of a prepared report one under another, each on a sheet of its own size and orientation, drawn
// as pictures at the zoom shown. Zoom 1 is the sheet at its printed size on the screen. The pages are dragged
// with the mouse as well as scrolled.
class ReportPageView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    enum class Fit { None, Width, WholePage };

    explicit ReportPageView(QWidget* parent = nullptr);

    // Shows the pages of `report` (not owned; null shows nothing), from the first; only its first `pages`
    // pages when that is given.
    void setReport(const Report* report, int pages = -1);
    // Shows `report` in place of the report shown, whose pages are its first pages (the same report laid out
    // further), keeping the zoom, the current page and the scroll position.
    void continueWith(const Report* report, int pages = -1);
    int pageCount() const;

    // From 1: the page chosen last, or the one that fills most of the view after scrolling; 0 with none.
    int currentPage() const { return m_currentPage; }
    void setCurrentPage(int page);

    qreal zoomFactor() const { return m_zoom; }
    void setZoomFactor(qreal zoom);
    // Zooms so that the current page's width, or the whole page, fits the view, and keeps it so on resizing.
    void fit(Fit fit);

    // The sheet of a page (from 0) in viewport coordinates.
    QRect sheetRect(int page) const;
    // The page (from 0) under a point of the viewport and the point as fractions of that sheet's width and
    // height; -1 when no sheet is there.
    int pageAt(const QPoint& viewportPoint, QPointF* sheetFraction) const;

signals:
    // The current page, the zoom or the pages changed.
    void viewChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage pagePicture(int page);
    void layoutPages();
    void applyFit();
    int pageFillingMostOfTheView() const;

    const Report* m_report = nullptr;
    int m_pageLimit = -1; // the pages of the report shown; -1 for all
    qreal m_zoom = 1;
    Fit m_fit = Fit::None;
    int m_currentPage = 0;
    bool m_scrollingToPage = false;
    QList<QRect> m_sheets; // content coordinates, one per page
    QSize m_contentSize;
    QHash<int, QImage> m_pictures; // the pages drawn at the current zoom
    QPoint m_dragStart;            // viewport point and scroll position where the drag began
    QPoint m_scrollAtDragStart;
};

} // namespace zorv::reports
