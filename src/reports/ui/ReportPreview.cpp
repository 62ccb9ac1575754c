#include "reports/ui/ReportPreview.h"

#include "platform/Error.h"
#include "platform/MessageService.h"
#include "reports/Report.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QStandardPaths>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace zorv::reports {

QAction* addToolBarButton(QToolBar* bar, const QString& name, const QString& text, const QIcon& icon)
{
    QAction* action = bar->addAction(icon, text);
    action->setObjectName(name);
    bar->widgetForAction(action)->setObjectName(name);
    return action;
}

QAction* addReportCommand(QToolBar* bar, ReportCommand command)
{
    const QStyle* look = bar->style();
    switch (command) {
    case ReportCommand::Print:
        return addToolBarButton(
            bar, QStringLiteral("printButton"), QStringLiteral("Печать"),
            QIcon::fromTheme(QStringLiteral("document-print"), look->standardIcon(QStyle::SP_FileIcon)));
    case ReportCommand::Export:
        return addToolBarButton(
            bar, QStringLiteral("exportButton"), QStringLiteral("Экспорт"),
            QIcon::fromTheme(QStringLiteral("document-save-as"), look->standardIcon(QStyle::SP_DialogSaveButton)));
    case ReportCommand::Close:
        break;
    }
    return addToolBarButton(
        bar, QStringLiteral("closeButton"), QStringLiteral("Закрыть"),
        QIcon::fromTheme(QStringLiteral("window-close"), look->standardIcon(QStyle::SP_DialogCloseButton)));
}

QString exportReportAs(const Report& report, const QString& caption, const QString& suggestedName,
                       const QString& filters, const QString& defaultSuffix)
{
    const QString suggested =
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(suggestedName);
    QString path = messageService().saveFileName(caption, suggested, filters);
    if (path.isEmpty())
        return {};
    if (QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + defaultSuffix;
    try {
        report.exportToFile(path);
    } catch (const Error& error) {
        showMessage(captions::Error, error.message(), MessageIcon::Error);
        return {};
    }
    return path;
}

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
    // Only mouse presses look at the page view: other events also come while the preview is being torn down.
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
        return QWidget::eventFilter(watched, event);
    QGraphicsView* view = pageView();
    if (view && watched == view->viewport()) {
        if (event->type() == QEvent::MouseButtonPress)
            view->setFocus(Qt::MouseFocusReason);
        if (event->type() == QEvent::MouseButtonDblClick) {
            const QStringList cells = tableRowAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            if (!cells.isEmpty())
                emit tableRowActivated(cells);
        }
    }
    return QWidget::eventFilter(watched, event);
}

QStringList ReportPreview::tableRowAt(const QPoint& viewportPoint) const
{
    QGraphicsView* view = pageView();
    if (!view || !m_report)
        return {};
    // The preview's pages are the scene's top-level items, one under another in page order.
    QList<QGraphicsItem*> pages;
    for (QGraphicsItem* item : view->scene()->items()) {
        if (!item->parentItem())
            pages.append(item);
    }
    std::sort(pages.begin(), pages.end(), [](const QGraphicsItem* a, const QGraphicsItem* b) {
        return a->pos().y() != b->pos().y() ? a->pos().y() < b->pos().y() : a->pos().x() < b->pos().x();
    });
    const QPointF scenePoint = view->mapToScene(viewportPoint);
    for (int page = 0; page < pages.size(); ++page) {
        const QPointF inPage = pages[page]->mapFromScene(scenePoint);
        // The item's bounds hold the sheet and a one-unit border around it.
        const QRectF sheet = pages[page]->boundingRect().adjusted(1, 1, -1, -1);
        if (sheet.contains(inPage))
            return m_report->tableRowAt(page, QPointF((inPage.x() - sheet.left()) / sheet.width(),
                                                      (inPage.y() - sheet.top()) / sheet.height()));
    }
    return {};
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
