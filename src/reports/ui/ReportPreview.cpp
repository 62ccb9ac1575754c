#include "reports/ui/ReportPreview.h"

#include "reports/Report.h"

#include <QApplication>
#include <QGraphicsView>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace zorv::reports {

ReportPreview::ReportPreview(QWidget* parent)
    : QWidget(parent)
    , m_printer(QPrinter::HighResolution)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    createPreviewWidget();
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::createPreviewWidget()
{
    delete m_preview;
    m_preview = new QPrintPreviewWidget(&m_printer, this);
    m_preview->setViewMode(QPrintPreviewWidget::SinglePageView);
    m_preview->setZoomMode(QPrintPreviewWidget::CustomZoom);
    m_preview->setZoomFactor(1.0); // the sheet at its printed size, as readable as on paper
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, &ReportPreview::paintPages);
    layout()->addWidget(m_preview);
    m_preview->show();
    setFocusProxy(m_preview);
    if (QGraphicsView* view = pageView()) {
        view->setFocusPolicy(Qt::StrongFocus);
        view->viewport()->installEventFilter(this);
    }
}

void ReportPreview::setReport(std::unique_ptr<Report> report)
{
    if (!report) {
        clear();
        return;
    }
    m_report = std::move(report);
    m_printer.setPageLayout(m_report->pageLayout());
    m_preview->updatePreview();
}

void ReportPreview::clear()
{
    // The preview keeps the pictures of its last pages until it paints again; a fresh one holds nothing.
    m_report.reset();
    createPreviewWidget();
}

int ReportPreview::pageCount() const
{
    // Without a report the preview still shows one empty sheet.
    return m_report ? m_preview->pageCount() : 0;
}

bool ReportPreview::print()
{
    if (!m_report)
        return false;
    QPrintDialog dialog(&m_printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    m_preview->print();
    return true;
}

void ReportPreview::scrollByWheel(const QPoint& angleDelta)
{
    QGraphicsView* view = pageView();
    if (!view)
        return;
    // Delivered without modifiers, so that it scrolls and never zooms.
    const QPointF centre = QRectF(view->viewport()->rect()).center();
    QWheelEvent wheel(centre, view->viewport()->mapToGlobal(centre), QPoint(), angleDelta, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &wheel);
}

bool ReportPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (QGraphicsView* view = pageView(); view && watched == view->viewport())
            view->setFocus(Qt::MouseFocusReason);
    }
    return QWidget::eventFilter(watched, event);
}

void ReportPreview::paintPages(QPrinter* printer)
{
    if (m_report)
        m_report->print(printer);
}

QGraphicsView* ReportPreview::pageView() const
{
    return m_preview->findChild<QGraphicsView*>();
}

} // namespace zorv::reports
