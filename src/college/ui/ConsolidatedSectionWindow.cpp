/*
 * Shows one summed section in a dialog and prints it through the report preview. The constructor
 * reads the pages once and keeps them in m_pages, from which both the view and the printed report
 * are made, so the print shows the figures on screen even if the database has changed since.
 */
#include "college/ui/ConsolidatedSectionWindow.h"

#include "college/ConsolidatedReport.h"
#include "college/ui/ConsolidatedSectionView.h"
#include "data/ReportDatabase.h"
#include "platform/Error.h"
#include "platform/MessageService.h"
#include "platform/ui/ScreenFit.h"
#include "reports/Report.h"
#include "reports/ui/ReportPreviewDialog.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace zorv::college {

void previewConsolidated(std::unique_ptr<reports::Report> report, const QString& headName, QWidget* parent)
{
    // The preview takes over the report and lives on the stack, which works because exec() returns
    // only when the dialog is closed.
    reports::ReportPreviewDialog preview(std::move(report), consolidatedTitle(headName),
                                         QStringLiteral("Сводные данные"), parent);
    preview.exec();
}

ConsolidatedSectionWindow::ConsolidatedSectionWindow(const QString& programDir, qlonglong headId, int section,
                                                     QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("consolidatedSectionWindow"));
    {
        const auto db = data::ReportDatabase::open(programDir);
        m_headName = headNameOf(*db, headId);
        m_pages = readConsolidatedPages(*db, headId, data::ReportDatabase::FormId, section);
    }
    // Points into m_pages, whose models the view goes on using, so the vector must not be changed
    // after this. With no page the window opens without a view and with printing disabled.
    const ConsolidatedPage* page = m_pages.empty() ? nullptr : &m_pages.front();
    setWindowTitle(consolidatedTitle(m_headName) +
                   (page ? QStringLiteral(": раздел ") + page->layout.shortName : QString()));
    auto* layout = new QVBoxLayout(this);
    if (page) {
        m_view = new ConsolidatedSectionView(*page, this);
        layout->addWidget(m_view, 1);
    }
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* print = buttons->addButton(QStringLiteral("Печать"), QDialogButtonBox::ActionRole);
    print->setObjectName(QStringLiteral("printButton"));
    print->setEnabled(page != nullptr);
    buttons->addButton(QStringLiteral("Закрыть"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(print, &QPushButton::clicked, this, &ConsolidatedSectionWindow::print);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The window starts at 1200 by 700, or larger where its contents need more, before being
    // fitted to the screen.
    resize(QSize(1200, 700).expandedTo(minimumSizeHint()));
    platform::fitIntoScreen(*this, parentWidget());
}

ConsolidatedSectionWindow::~ConsolidatedSectionWindow() = default;

void ConsolidatedSectionWindow::print()
{
    // Errors are shown here because an exception must not leave a slot and pass through Qt's event
    // loop.
    try {
        previewConsolidated(consolidatedReport(m_headName, m_pages), m_headName, this);
    } catch (const platform::Error& error) {
        platform::showMessage(platform::captions::Error, error.message(), platform::MessageIcon::Error);
    }
}

} // namespace zorv::college
