#include "college/ui/ConsolidatedSectionWindow.h"

#include "college/ui/ConsolidatedSectionView.h"
#include "data/Organisations.h"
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

std::unique_ptr<reports::Report> consolidatedReport(const QString& headName, const std::vector<ConsolidatedPage>& pages)
{
    QList<Sheet> sheets;
    for (const ConsolidatedPage& page : pages)
        sheets.append(page.sheet());
    const SheetsReport sheetsReport = consolidatedSheets(headName, sheets);
    auto report = std::make_unique<reports::Report>();
    report->loadFromHtml(sheetsReport.html);
    for (auto it = sheetsReport.variables.cbegin(); it != sheetsReport.variables.cend(); ++it)
        report->setVariable(it.key(), it.value());
    report->prepare();
    return report;
}

void previewConsolidated(const QString& headName, const std::vector<ConsolidatedPage>& pages, QWidget* parent)
{
    reports::ReportPreviewDialog preview(consolidatedReport(headName, pages), consolidatedTitle(headName),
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
        const QList<data::NamedOrganisation> organisations = data::headAndBranches(*db, headId);
        m_headName = organisations.isEmpty() ? QString() : organisations.first().name;
        m_pages = readConsolidatedPages(*db, headId, data::ReportDatabase::FormId, section);
    }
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

    resize(QSize(1200, 700).expandedTo(minimumSizeHint()));
    fitIntoScreen(*this, parentWidget());
}

ConsolidatedSectionWindow::~ConsolidatedSectionWindow() = default;

void ConsolidatedSectionWindow::print()
{
    try {
        previewConsolidated(m_headName, m_pages, this);
    } catch (const Error& error) {
        showMessage(captions::Error, error.message(), MessageIcon::Error);
    }
}

} // namespace zorv::college
