/*
 * Shows the findings of a control run as a report in a panel that appears only when there is
 * something to show. Both public show methods go through showSavedQuery, which reads the rows,
 * fills the report template, hands the report to the preview and only then makes the panel
 * visible. Having no findings, a zorv::Error and the Close command all end in closeProtocol, which
 * clears the preview before hiding. Visibility changes pass through setProtocolVisible, so the
 * signal follows the panel's real state.
 */
#include "control/ui/ProtocolPanel.h"

#include "control/ProtocolDataSet.h"
#include "data/ReportDatabase.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/MessageService.h"
#include "reports/Report.h"
#include "reports/ui/ReportPreview.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace zorv::control {

namespace {

// Filled, not laid out: the preview lays it out.
std::unique_ptr<reports::Report> protocolReport(const QString& programDir, const reports::ReportDataSet& rows)
{
    // The template is searched for without regard to case. If nothing is found, the plain path is
    // used all the same, so that loading fails on the expected file name instead of an empty one.
    QString path = findFileIgnoringCase(programDir, ProtocolPanel::TemplateFileName);
    if (path.isEmpty())
        path = QDir(programDir).filePath(ProtocolPanel::TemplateFileName);
    auto report = std::make_unique<reports::Report>();
    report->loadFromFile(path);
    report->setDataSet(rows);
    report->setVariable(QStringLiteral("Date"),
                        QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy H:mm")));
    // Counts the rows of the data set, so the number printed is that of the rows the query
    // returned.
    report->setVariable(QStringLiteral("ErrorCount"), QString::number(rows.rows.size()));
    return report;
}

} // namespace

ProtocolPanel::ProtocolPanel(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("protocolPanel"));
    setFrameStyle(QFrame::StyledPanel | QFrame::Plain);

    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("toolBar"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toolBar->setIconSize(QSize(16, 16));
    using reports::ReportCommand;
    m_toolBar->addSeparator();
    connect(reports::addReportCommand(m_toolBar, ReportCommand::Print), &QAction::triggered, this,
            &ProtocolPanel::printProtocol);
    m_toolBar->addSeparator();
    connect(reports::addReportCommand(m_toolBar, ReportCommand::Export), &QAction::triggered, this,
            &ProtocolPanel::exportProtocol);
    m_toolBar->addSeparator();
    connect(reports::addReportCommand(m_toolBar, ReportCommand::Close), &QAction::triggered, this,
            &ProtocolPanel::closePanel);
    m_toolBar->addSeparator();

    m_preview = new reports::ReportPreview(this);
    // Signal to signal: the panel passes the activated row on and leaves the reaction to its
    // owner.
    connect(m_preview, &reports::ReportPreview::tableRowActivated, this, &ProtocolPanel::rowActivated);
    m_preview->setObjectName(QStringLiteral("preview"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    // The stretch factor gives all spare height to the preview; the tool bar keeps its own.
    layout->addWidget(m_preview, 1);

    // An explicit hide keeps a child widget hidden when its parent is shown later. No signal is
    // sent, as nothing can be connected yet.
    hide();
}

ProtocolPanel::~ProtocolPanel() = default;

bool ProtocolPanel::showProtocol(data::Connection& db, qlonglong organisation, const QString& programDir)
{
    // Parameters are positional: the organisation first, then the form number, which is passed as
    // text. The query for all organisations takes the form number alone.
    return showSavedQuery(db, QStringLiteral("Q_Err_Rep"),
                          {organisation, QString::number(data::ReportDatabase::FormId)}, programDir);
}

bool ProtocolPanel::showProtocolAll(data::Connection& db, const QString& programDir)
{
    return showSavedQuery(db, QStringLiteral("Q_Err_Rep_All_OU"), {QString::number(data::ReportDatabase::FormId)},
                          programDir);
}

bool ProtocolPanel::showSavedQuery(data::Connection& db, const QString& savedQuery, const QVariantList& parameters,
                                   const QString& programDir)
{
    try {
        const reports::ReportDataSet rows = ProtocolDataSet::read(db, savedQuery, parameters);
        if (rows.rows.isEmpty()) {
            showMessage(captions::Notice, NoFindingsText, MessageIcon::Information);
            // Drops the protocol of an earlier run as well, which would otherwise stay on screen
            // after the message.
            closeProtocol();
            return false;
        }
        // A long protocol shows its first page while the rest is laid out.
        m_preview->layOutAndShow(protocolReport(programDir, rows));
    } catch (const Error&) {
        // Clears and hides first, then rethrows the same exception, so the caller can report it
        // while no outdated protocol is left.
        closeProtocol();
        throw;
    }
    setProtocolVisible(true);
    return true;
}

void ProtocolPanel::printProtocol()
{
    m_preview->print();
}

void ProtocolPanel::exportProtocol()
{
    const reports::Report* report = m_preview->report();
    // The preview holds no report until a protocol is shown, and none after closeProtocol.
    if (!report)
        return;
    const QString path = reports::exportReportAs(
        *report, QStringLiteral("Экспорт протокола контроля"), QStringLiteral("Протокол контроля.txt"),
        QStringLiteral("Текстовый файл (*.txt);;Документ PDF (*.pdf)"), QStringLiteral("txt"));
    // An empty path means that no file was written, so there is nothing to open.
    if (!path.isEmpty())
        messageService().openPath(path);
}

void ProtocolPanel::closePanel()
{
    closeProtocol();
}

void ProtocolPanel::closeProtocol()
{
    m_preview->clear();
    setProtocolVisible(false);
}

void ProtocolPanel::setProtocolVisible(bool visible)
{
    // isHidden() reflects the panel's own state, whereas isVisible() is also false while the
    // parent window is hidden. Returning when nothing changes keeps the signal to real
    // transitions, for example when a second protocol replaces the one shown.
    if (isHidden() == !visible)
        return;
    setVisible(visible);
    emit protocolVisibilityChanged(visible);
}

} // namespace zorv::control
