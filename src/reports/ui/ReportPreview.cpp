/*
 * Shows a report in a scrolling page view, prints it, and provides the tool bar and export helpers
 * for report windows. A report arrives prepared through setReport(), or unprepared through
 * layOutAndShow(), which lays out the first pages at once and leaves the rest to a timer. Until
 * that ends m_layout owns the report and m_report is null; then ownership passes to m_report. The
 * page view only borrows the report, so code that changes the owner must also give the view its
 * new pointer before events are handled again. print() and report() finish a running layout first.
 */
#include "reports/ui/ReportPreview.h"

#include "platform/Error.h"
#include "platform/MessageService.h"
#include "reports/Report.h"
#include "reports/StepwiseLayout.h"
#include "reports/ui/ReportPageView.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QStandardPaths>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace zorv::reports {

QAction* addToolBarButton(QToolBar* bar, const QString& name, const QString& text, const QIcon& icon)
{
    QAction* action = bar->addAction(icon, text);
    action->setObjectName(name);
    // The button exists only once addAction() has made it, so it is looked up and named
    // afterwards.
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
    // The dialog starts in the clerk's documents folder, made if the desktop has not made it yet; a dialog given a
    // folder that does not exist would start in the program folder, for an installed copy a hidden one.
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty() || !QDir().mkpath(documents))
        documents = QDir::homePath();
    const QString suggested = QDir(documents).filePath(suggestedName);
    QString path = platform::messageService().saveFileName(caption, suggested, filters);
    if (path.isEmpty())
        return {};
    // The suffix chooses the format, so a name typed without one gets the default: "otchet" with
    // "pdf" becomes "otchet.pdf", while "otchet.rtf" stays as it is.
    if (QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + defaultSuffix;
    try {
        report.exportToFile(path);
    } catch (const platform::Error& error) {
        platform::showMessage(platform::captions::Error, error.message(), platform::MessageIcon::Error);
        return {};
    }
    return path;
}

ReportPreview::ReportPreview(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pages = new ReportPageView(this);
    m_pages->setObjectName(QStringLiteral("pages"));
    m_pages->setFocusPolicy(Qt::StrongFocus);
    m_pages->setAccessibleName(QStringLiteral("Страницы отчета"));
    // Mouse events of a scroll area arrive at its viewport, so the filter for presses and double
    // clicks is installed there.
    m_pages->viewport()->installEventFilter(this);
    layout->addWidget(m_pages);
    setFocusProxy(m_pages);
    // A timer of no interval fires once the window has been painted and the clerk's input handled.
    m_layoutSteps.setSingleShot(true);
    m_layoutSteps.setInterval(0);
    connect(&m_layoutSteps, &QTimer::timeout, this, &ReportPreview::continueLayout);
}

// Defined here, where Report and StepwiseLayout are complete types, as the unique_ptr members need
// in order to delete them; the header only declares both.
ReportPreview::~ReportPreview() = default;

void ReportPreview::setReport(std::unique_ptr<Report> report)
{
    if (!report) {
        clear();
        return;
    }
    // Stopped before m_layout goes: a timer still due would run a step on a null layout.
    m_layoutSteps.stop();
    m_report = std::move(report);
    m_pages->setReport(m_report.get());
    // Released last, since the view may have been showing the report this layout owns.
    m_layout.reset();
}

// The first step runs here on a local layout, so that its failure can be thrown to the caller;
// later steps run from the timer, where no caller could catch it, and end in a message instead. A
// report that one step finishes goes straight to setReport() and never counts as being laid out.
void ReportPreview::layOutAndShow(std::unique_ptr<Report> report)
{
    auto layout = std::make_unique<StepwiseLayout>(std::move(report));
    try {
        layout->step();
    } catch (const platform::Error&) {
        clear();
        throw;
    }
    if (layout->finished()) {
        setReport(layout->takeReport());
        return;
    }
    // The view moves to the new report before m_report and the former m_layout are released, as
    // either may own the one it was showing.
    m_pages->setReport(layout->shown(), layout->settledPages());
    m_report.reset();
    m_layout = std::move(layout);
    m_layoutSteps.start();
}

void ReportPreview::continueLayout()
{
    runLayout(false);
}

void ReportPreview::finishLayout()
{
    if (!m_layout)
        return;
    m_layoutSteps.stop();
    runLayout(true);
}

// A single step returns to the event loop and rearms the timer if work is left; with toTheEnd the
// loop stays here under a wait cursor. The page view is not told of the steps in between: it keeps
// the pages of the first step until the last one is done.
void ReportPreview::runLayout(bool toTheEnd)
{
    if (toTheEnd)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    bool done = false;
    try {
        do
            done = m_layout->step();
        while (toTheEnd && !done);
    } catch (const platform::Error& error) {
        // Override cursors stack, so this one is taken off before the message box opens, or it
        // would stay over it.
        if (toTheEnd)
            QApplication::restoreOverrideCursor();
        clear();
        platform::showMessage(platform::captions::Error, error.message(), platform::MessageIcon::Error);
        return;
    }
    if (toTheEnd)
        QApplication::restoreOverrideCursor();
    if (!done) {
        m_layoutSteps.start();
        return;
    }
    m_report = m_layout->takeReport();
    // Order matters: the report has its new owner, the view is pointed at it without a page limit,
    // and only then does the layout go.
    m_pages->continueWith(m_report.get());
    m_layout.reset();
}

void ReportPreview::clear()
{
    m_layoutSteps.stop();
    m_pages->setReport(nullptr);
    m_layout.reset();
    m_report.reset();
}

const Report* ReportPreview::report()
{
    finishLayout();
    return m_report.get();
}

int ReportPreview::pageCount() const
{
    return m_pages->pageCount();
}

bool printChosenPages(const Report& report, QPrinter& printer, int currentPage)
{
    switch (printer.printRange()) {
    case QPrinter::PageRange:
        return report.print(&printer, printer.fromPage(), printer.toPage());
    case QPrinter::CurrentPage:
        return report.print(&printer, currentPage, currentPage);
    default:
        return report.print(&printer);
    }
}

bool ReportPreview::print()
{
    finishLayout();
    if (!m_report || m_report->pageCount() == 0)
        return false;
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // The dialog shows the sheet of the first page; every page then sets its own.
    m_printer->setPageLayout(m_report->pageLayout(0));
    // The printer is kept between prints, so a range chosen last time is set back to all pages.
    m_printer->setPrintRange(QPrinter::AllPages);
    QPrintDialog dialog(m_printer.get(), this);
    dialog.setMinMax(1, m_report->pageCount());
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    return printChosenPages(*m_report, *m_printer, m_pages->currentPage());
}

void ReportPreview::scrollByWheel(const QPoint& angleDelta)
{
    // Delivered without modifiers, so that it scrolls and never zooms.
    QWidget* target = m_pages->viewport();
    const QPointF centre = QRectF(target->rect()).center();
    QWheelEvent wheel(centre, target->mapToGlobal(centre), QPoint(), angleDelta, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
}

bool ReportPreview::eventFilter(QObject* watched, QEvent* event)
{
    // Only mouse presses look at the page view: other events also come while the preview is being torn down.
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
        return QWidget::eventFilter(watched, event);
    if (watched == m_pages->viewport()) {
        if (event->type() == QEvent::MouseButtonPress)
            m_pages->setFocus(Qt::MouseFocusReason);
        if (event->type() == QEvent::MouseButtonDblClick) {
            const QStringList cells = tableRowAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            if (!cells.isEmpty())
                emit tableRowActivated(cells);
        }
    }
    // The event is passed on and not swallowed, so that the same press can also begin a drag in
    // the page view.
    return QWidget::eventFilter(watched, event);
}

QStringList ReportPreview::tableRowAt(const QPoint& viewportPoint) const
{
    const Report* shown = m_layout ? m_layout->shown() : m_report.get();
    if (!shown)
        return {};
    QPointF fraction;
    const int page = m_pages->pageAt(viewportPoint, &fraction);
    return page < 0 ? QStringList() : shown->tableRowAt(page, fraction);
}

} // namespace zorv::reports
