/*
 * Fills the protocol window part from a report data set and turns user actions on it into signals.
 * Both public show methods pass a reading function to one routine, which reads the findings,
 * builds the widgets on first need, hands the same rows to the preview and the list, and only then
 * makes the panel visible. An empty result or a platform error leads through the closing path
 * instead, which empties both views. The split pointer doubles as the mark that the widgets exist,
 * so code that may run before the first protocol must test it or build first.
 */
#include "control/ui/ProtocolPanel.h"

#include "control/ProtocolDataSet.h"
#include "control/ProtocolReport.h"
#include "platform/Error.h"
#include "platform/MessageService.h"
#include "platform/ui/ToolBarKeys.h"
#include "reports/Report.h"
#include "reports/ui/ReportPreview.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace zorv::control {

ProtocolPanel::ProtocolPanel(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("protocolPanel"));
    setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    // An explicit hide keeps the panel hidden when its parent window is shown, and gives
    // setProtocolVisible the starting state that it compares with.
    hide();
}

ProtocolPanel::~ProtocolPanel() = default;

// Creates the child widgets once; later calls return at once because m_split is set. The
// accessors, takeKeyboard and showFound call it before they touch a child.
void ProtocolPanel::buildContents()
{
    if (m_split)
        return;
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
    platform::reachByTab(m_toolBar);

    m_split = new QSplitter(Qt::Horizontal, this);
    m_split->setObjectName(QStringLiteral("protocolSplit"));
    m_split->setChildrenCollapsible(false);
    m_findings = new QTreeWidget(m_split);
    m_findings->setObjectName(QStringLiteral("findingsList"));
    m_findings->setAccessibleName(QStringLiteral("Протокол контроля"));
    m_findings->setRootIsDecorated(false);
    // Wrapped messages give rows of different heights, so the view must measure each row and not
    // take one height for the whole list.
    m_findings->setUniformRowHeights(false);
    m_findings->setWordWrap(true);
    m_findings->setAllColumnsShowFocus(true);
    m_findings->setHeaderLabels(
        {QStringLiteral("Раздел"), QStringLiteral("Строка"), QStringLiteral("Ошибка"), QStringLiteral("Значения")});
    m_findings->header()->setStretchLastSection(true);
    // Enter and a double-click lead to the finding's cell, with the cells of its printed row.
    connect(m_findings, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        emit rowActivated({item->text(1), item->text(2), item->text(3)});
    });

    m_preview = new reports::ReportPreview(m_split);
    // Signal joined to signal: a row activated in the preview leaves the panel as the same
    // rowActivated that the list emits.
    connect(m_preview, &reports::ReportPreview::tableRowActivated, this, &ProtocolPanel::rowActivated);
    m_preview->setObjectName(QStringLiteral("preview"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    // Both widgets are already children of the splitter; adding them again fixes their order, list
    // on the left and preview on the right, which the stretch factors by index below rely on.
    m_split->addWidget(m_findings);
    m_split->addWidget(m_preview);
    m_split->setStretchFactor(0, 1);
    m_split->setStretchFactor(1, 1);
    layout->addWidget(m_split, 1);
}

QToolBar* ProtocolPanel::toolBar()
{
    buildContents();
    return m_toolBar;
}

QTreeWidget* ProtocolPanel::findings()
{
    buildContents();
    return m_findings;
}

reports::ReportPreview* ProtocolPanel::preview()
{
    buildContents();
    return m_preview;
}

bool ProtocolPanel::showProtocol(data::Connection& db, qlonglong organisation, const QString& programDir)
{
    return showFound([&] { return organisationFindings(db, organisation); }, programDir);
}

bool ProtocolPanel::showProtocolAll(data::Connection& db, const QString& programDir)
{
    return showFound([&] { return everyOrganisationsFindings(db); }, programDir);
}

// The common path of both show methods. The reading function runs inside the try block, so an
// error while reading is handled like one while building the report.
bool ProtocolPanel::showFound(const std::function<reports::ReportDataSet()>& readFindings, const QString& programDir)
{
    try {
        const reports::ReportDataSet rows = readFindings();
        if (rows.rows.isEmpty()) {
            platform::showMessage(platform::captions::Notice, NoFindingsText, platform::MessageIcon::Information);
            closeProtocol();
            return false;
        }
        buildContents();
        // A long protocol shows its first page while the rest is laid out.
        m_preview->layOutAndShow(protocolReport(programDir, rows));
        showFindings(rows);
    } catch (const platform::Error&) {
        // The contents may be half replaced by now, for example a new preview beside the old list,
        // so both are emptied before the error goes on to the caller.
        closeProtocol();
        throw;
    }
    setProtocolVisible(true);
    return true;
}

void ProtocolPanel::showFindings(const reports::ReportDataSet& rows)
{
    m_findings->clear();
    const QList<ProtocolDataSet::FindingLine> lines = ProtocolDataSet::findingLines(rows);
    // The protocol of several organisations names each finding's organisation.
    const bool several = std::ranges::any_of(
        lines, [&](const ProtocolDataSet::FindingLine& line) { return line.institution != lines.first().institution; });
    QList<QTreeWidgetItem*> items;
    for (const ProtocolDataSet::FindingLine& line : lines) {
        const QString section = several ? line.institution + QStringLiteral(", ") + line.section : line.section;
        // Columns 1 to 3 are what the activation handler in buildContents sends out; column 0,
        // which may carry the organisation, stays in the list. A change of column order has to be
        // made in both places.
        auto* item = new QTreeWidgetItem(QStringList{section, line.row, line.message, line.values});
        for (int column = 0; column < item->columnCount(); ++column)
            item->setToolTip(column, item->text(column));
        items.append(item);
    }
    m_findings->addTopLevelItems(items);
    m_findings->setAccessibleName(QStringLiteral("Протокол контроля: найдено ошибок %1").arg(lines.size()));
    const int width = m_findings->fontMetrics().averageCharWidth();
    // Widths follow the font: with an average character of 7 pixels the columns get 126 and 266
    // pixels. The message column is fixed so that long texts wrap, and the last column takes the
    // rest.
    m_findings->setColumnWidth(0, 18 * width);
    m_findings->resizeColumnToContents(1);
    m_findings->setColumnWidth(2, 38 * width);
}

void ProtocolPanel::takeKeyboard()
{
    buildContents();
    // A current finding is kept, so returning to the list doesn't lose the user's place.
    if (!m_findings->currentItem() && m_findings->topLevelItemCount() > 0)
        m_findings->setCurrentItem(m_findings->topLevelItem(0));
    m_findings->setFocus(Qt::ShortcutFocusReason);
}

// Needs the contents built, since m_preview is null before that; the tool bar button that leads
// here is created together with the preview.
void ProtocolPanel::printProtocol()
{
    m_preview->print();
}

void ProtocolPanel::exportProtocol()
{
    const reports::Report* report = m_preview->report();
    if (!report)
        return;
    const QString path = reports::exportReportAs(
        *report, QStringLiteral("Экспорт протокола контроля"), QStringLiteral("Протокол контроля.txt"),
        QStringLiteral("Текстовый файл (*.txt);;Документ PDF (*.pdf)"), QStringLiteral("txt"));
    // An empty path means there is no exported file to open.
    if (!path.isEmpty())
        platform::messageService().openPath(path);
}

void ProtocolPanel::closePanel()
{
    closeProtocol();
}

void ProtocolPanel::closeProtocol()
{
    // Before the first protocol with findings there is nothing to clear, and the widgets are not
    // built just for that.
    if (m_split) {
        m_preview->clear();
        m_findings->clear();
    }
    setProtocolVisible(false);
}

void ProtocolPanel::setProtocolVisible(bool visible)
{
    // isHidden reports the panel's own state even while the parent window is not shown, where
    // isVisible would be false regardless. Returning on no change keeps the signal to real
    // changes, such as none when an already hidden panel is closed.
    if (isHidden() == !visible)
        return;
    setVisible(visible);
    emit protocolVisibilityChanged(visible);
}

} // namespace zorv::control
