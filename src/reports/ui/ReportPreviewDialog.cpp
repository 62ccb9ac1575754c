/*
 * Puts a prepared report in a modal window with a tool bar for paging, zooming, printing,
 * exporting and closing. The constructor builds the bar before the preview; this works because the
 * button handlers reach the preview only when triggered. Page and zoom are not stored here but
 * read from the page view, and updateNavigation() copies them into the bar's controls, with
 * signals blocked so that the copy is not taken for the user's input. Closing passes through
 * done(), which releases the report.
 */
#include "reports/ui/ReportPreviewDialog.h"

#include "platform/MessageService.h"
#include "platform/ui/ToolBarKeys.h"
#include "platform/ui/WheelGuard.h"
#include "reports/Report.h"
#include "reports/ui/ReportPageView.h"
#include "reports/ui/ReportPreview.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace zorv::reports {

namespace {

// Percents in rising order, which the loops of both zoom buttons rely on; the same numbers are the
// data of the zoom list's entries.
const QList<int> ZoomSteps = {25, 50, 75, 100, 125, 150, 200, 300};

// Pictures alone, their text in the tool tip, so that the bar fits a small screen.
void showIconOnly(QToolBar* bar, const QList<QAction*>& actions)
{
    // Has to come after the bar's own setToolButtonStyle(), which passes the bar's style on to its
    // buttons and would undo this.
    for (QAction* action : actions) {
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action)))
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
}

} // namespace

ReportPreviewDialog::ReportPreviewDialog(std::unique_ptr<Report> report, const QString& title,
                                         const QString& exportName, QWidget* parent)
    : QDialog(parent)
    , m_exportName(exportName)
{
    setObjectName(QStringLiteral("reportPreviewDialog"));
    setWindowTitle(title);
    setModal(true);
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("toolBar"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(addReportCommand(m_toolBar, ReportCommand::Print), &QAction::triggered, this, &ReportPreviewDialog::print);
    connect(addReportCommand(m_toolBar, ReportCommand::Export), &QAction::triggered, this,
            &ReportPreviewDialog::exportReport);
    m_toolBar->addSeparator();
    addNavigation();
    m_toolBar->addSeparator();
    addZoom();
    m_toolBar->addSeparator();
    connect(addReportCommand(m_toolBar, ReportCommand::Close), &QAction::triggered, this, &QDialog::accept);
    platform::reachByTab(m_toolBar);

    m_preview = new ReportPreview(this);
    m_preview->setObjectName(QStringLiteral("preview"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_preview, 1);

    m_preview->setReport(std::move(report));
    connect(m_preview->pageView(), &ReportPageView::viewChanged, this, &ReportPreviewDialog::updateNavigation);
    updateNavigation();

    // Nine tenths of the free screen area. The multiplication comes first, since 9 / 10 in whole
    // numbers is 0: a width of 1920 gives 1728.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    resize(screen.width() * 9 / 10, screen.height() * 9 / 10);
}

ReportPreviewDialog::~ReportPreviewDialog() = default;

void ReportPreviewDialog::addNavigation()
{
    QStyle* look = style();
    QAction* first = addToolBarButton(m_toolBar, QStringLiteral("firstPageButton"), QStringLiteral("Первая страница"),
                                      look->standardIcon(QStyle::SP_MediaSkipBackward));
    connect(first, &QAction::triggered, this, [this] { showPage(1); });
    QAction* previous =
        addToolBarButton(m_toolBar, QStringLiteral("previousPageButton"), QStringLiteral("Предыдущая страница"),
                         look->standardIcon(QStyle::SP_ArrowBack));
    connect(previous, &QAction::triggered, this, [this] { showPage(currentPage() - 1); });
    m_page = new QSpinBox(m_toolBar);
    m_page->setObjectName(QStringLiteral("pageNumber"));
    // A typed number counts only once it is entered; with tracking on, typing 12 would first jump
    // to page 1.
    m_page->setKeyboardTracking(false);
    m_page->setAccessibleName(QStringLiteral("Номер страницы"));
    m_toolBar->addWidget(m_page);
    m_pageCount = new QLabel(m_toolBar);
    m_pageCount->setObjectName(QStringLiteral("pageCount"));
    m_toolBar->addWidget(m_pageCount);
    connect(m_page, &QSpinBox::valueChanged, this, [this](int page) {
        if (page != currentPage())
            showPage(page);
    });
    QAction* next = addToolBarButton(m_toolBar, QStringLiteral("nextPageButton"), QStringLiteral("Следующая страница"),
                                     look->standardIcon(QStyle::SP_ArrowForward));
    connect(next, &QAction::triggered, this, [this] { showPage(currentPage() + 1); });
    QAction* last = addToolBarButton(m_toolBar, QStringLiteral("lastPageButton"), QStringLiteral("Последняя страница"),
                                     look->standardIcon(QStyle::SP_MediaSkipForward));
    connect(last, &QAction::triggered, this, [this] { showPage(pageCount()); });
    showIconOnly(m_toolBar, {first, previous, next, last});
}

void ReportPreviewDialog::addZoom()
{
    connect(addToolBarButton(m_toolBar, QStringLiteral("zoomOutButton"), QStringLiteral("Уменьшить"),
                             QIcon::fromTheme(QStringLiteral("zoom-out"))),
            &QAction::triggered, this, [this] {
                // The steps rise, so the last one below the present zoom wins: from 110 the loop
                // passes 25, 50 and 75 and ends at 100. At 25 no step is lower and the zoom stays.
                int percent = ZoomSteps.first();
                for (int step : ZoomSteps) {
                    if (step < zoomPercent())
                        percent = step;
                }
                setZoomPercent(percent);
            });
    m_zoom = new QComboBox(m_toolBar);
    m_zoom->setObjectName(QStringLiteral("zoom"));
    m_zoom->setAccessibleName(QStringLiteral("Масштаб"));
    for (int step : ZoomSteps)
        m_zoom->addItem(QStringLiteral("%1 %").arg(step), step);
    // The two fits carry negative data, which cannot be mistaken for a percent, so the handler
    // below can tell them from the steps.
    m_zoom->addItem(QStringLiteral("По ширине страницы"), -1);
    m_zoom->addItem(QStringLiteral("Страница целиком"), -2);
    m_toolBar->addWidget(m_zoom);
    platform::keepWheelFromUnfocusedEditors(m_toolBar);
    // The activated signal comes from the user's choice and not from setCurrentIndex(). It also
    // comes when the entry already shown is picked again, so a fit can be asked for anew.
    connect(m_zoom, &QComboBox::activated, this, [this](int index) {
        const int choice = m_zoom->itemData(index).toInt();
        if (choice == -1)
            m_preview->pageView()->fit(ReportPageView::Fit::Width);
        else if (choice == -2)
            m_preview->pageView()->fit(ReportPageView::Fit::WholePage);
        else
            setZoomPercent(choice);
    });
    connect(addToolBarButton(m_toolBar, QStringLiteral("zoomInButton"), QStringLiteral("Увеличить"),
                             QIcon::fromTheme(QStringLiteral("zoom-in"))),
            &QAction::triggered, this, [this] {
                // The zoom-out loop mirrored: walking down from 300, the last step above the
                // present zoom wins, so 110 gives 125. At 300 nothing is higher and the zoom
                // stays.
                int percent = ZoomSteps.last();
                for (auto it = ZoomSteps.crbegin(); it != ZoomSteps.crend(); ++it) {
                    if (*it > zoomPercent())
                        percent = *it;
                }
                setZoomPercent(percent);
            });
}

const Report* ReportPreviewDialog::report() const
{
    return m_preview->report();
}

int ReportPreviewDialog::pageCount() const
{
    return m_preview->pageCount();
}

int ReportPreviewDialog::currentPage() const
{
    return m_preview->pageView()->currentPage();
}

void ReportPreviewDialog::showPage(int page)
{
    if (pageCount() == 0)
        return;
    m_preview->pageView()->setCurrentPage(page);
    // Filled from the view and not from `page`, so that the box shows the page the view settled
    // on.
    updateNavigation();
}

int ReportPreviewDialog::zoomPercent() const
{
    // Rounded, because fitting can give fractions: a factor of 0.8333 reads as 83.
    return qRound(m_preview->pageView()->zoomFactor() * 100);
}

void ReportPreviewDialog::setZoomPercent(int percent)
{
    // Divided by 100.0, as the whole-number division 75 / 100 would give 0.
    m_preview->pageView()->setZoomFactor(percent / 100.0);
    updateNavigation();
}

void ReportPreviewDialog::updateNavigation()
{
    // Without the blocker a narrower range could change the value, emit valueChanged and send the
    // view to a page nobody asked for.
    const QSignalBlocker blocker(m_page);
    // The range is set before the value, because setValue() clamps to it; with no pages both ends
    // are 0.
    m_page->setRange(pageCount() > 0 ? 1 : 0, pageCount());
    m_page->setValue(currentPage());
    m_pageCount->setText(QStringLiteral(" из %1 ").arg(pageCount()));
    const QSignalBlocker zoomBlocker(m_zoom);
    // A zoom that is not among the steps, say 83 after a fit, is not found and leaves the list on
    // its present entry.
    if (const int index = m_zoom->findData(zoomPercent()); index >= 0)
        m_zoom->setCurrentIndex(index);
}

void ReportPreviewDialog::print()
{
    m_preview->print();
}

void ReportPreviewDialog::exportReport()
{
    const Report* shown = report();
    if (!shown)
        return;
    const QString path = exportReportAs(
        *shown, QStringLiteral("Экспорт"), m_exportName + QStringLiteral(".pdf"),
        QStringLiteral("Документ PDF (*.pdf);;Документ RTF (*.rtf);;Текстовый файл (*.txt)"), QStringLiteral("pdf"));
    if (path.isEmpty())
        return;
    platform::messageService().showMessage(
        {platform::captions::Notice, QStringLiteral("Отчет сохранен в файл\r\n") + QDir::toNativeSeparators(path),
         platform::MessageIcon::Information});
    // Decided by the extension of the path written, in either letter case, and not by the filter
    // picked in the dialog.
    if (QFileInfo(path).suffix().compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0)
        platform::messageService().openPath(path);
}

// accept(), reject() and the window's close button all end here, so this one override covers each
// way of closing.
void ReportPreviewDialog::done(int result)
{
    // The report's values live no longer than its window.
    m_preview->clear();
    updateNavigation();
    QDialog::done(result);
}

} // namespace zorv::reports
