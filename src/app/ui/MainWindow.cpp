#include "app/ui/MainWindow.h"

#include "app/ui/OrganisationChooser.h"
#include "app/ui/ProtocolSplitter.h"
#include "app/ui/WindowKeys.h"
#include "backup/Backup.h"
#include "college/ui/HeadOverviewWindow.h"
#include "control/ControlRun.h"
#include "control/ui/ProtocolPanel.h"
#include "data/DbError.h"
#include "data/ReportDatabase.h"
#include "entry/ui/EntryPage.h"
#include "help/ui/AboutBox.h"
#include "help/ui/HelpCommands.h"
#include "output/ui/BranchMergeWindow.h"
#include "platform/Error.h"
#include "platform/ui/TransferProgressDialog.h"
#include "printed_forms/ui/PrintedFormCommands.h"
#include "reports/ui/ReportPreview.h"
#include "requisites/ui/RequisitesDialog.h"
#include "update_check/VersionCheck.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace zorv::app {

MainWindow::MainWindow(const QString& programDir, QWidget* parent)
    : QMainWindow(parent)
    , m_programDir(programDir)
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(data::CurrentForm.windowTitle.toString());
    buildLayout();
    connectCommands();
    m_commands.takeKeyboard([this] { focusCurrentCell(); });
    addWindowKeys(*this);
    // Undo and redo of the cell edits: the window's keys, and the history that each edit of a page joins.
    m_history = new entry::EditHistory(
        m_commands.undoAction, m_commands.redoAction,
        [this](const entry::CellEdit& edit, bool before) { return restoreEdit(edit, before); },
        [this] { return postPendingEdit(); }, this);
}

MainWindow::~MainWindow()
{
    // The pages hold models over the connection: they go first.
    for (entry::EntryPage* page : m_entryPages) {
        // Members such as m_db are destroyed before the base class deletes its child widgets, so
        // the pages have to let go of the connection here. An entry is null while its page has not
        // been built.
        if (page)
            page->unload();
    }
}

void MainWindow::buildLayout()
{
    m_commands = CommandBar::build(this);
    addToolBar(Qt::TopToolBarArea, m_commands.bar);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_chooser = addChooserPanel(layout, central);

    auto* infoPanel = new QWidget(central);
    infoPanel->setObjectName(QStringLiteral("informationPanel"));
    infoPanel->setMinimumHeight(35);
    auto* infoLayout = new QHBoxLayout(infoPanel);
    infoLayout->setContentsMargins(8, 2, 8, 2);
    m_information = new QLabel(infoPanel);
    m_information->setObjectName(QStringLiteral("informationLabel"));
    m_information->setWordWrap(true);
    m_information->setStyleSheet(QStringLiteral("color: maroon;"));
    infoLayout->addWidget(m_information);
    layout->addWidget(infoPanel);

    m_pages = new QTabWidget(central);
    m_pages->setObjectName(QStringLiteral("pages"));
    m_pages->setUsesScrollButtons(true);
    // The page keeps its tab, titles and a few rows in view when the protocol takes its share; the pages scroll
    // within what is left, so the window never grows past the screen.
    m_pages->setMinimumHeight(m_pages->tabBar()->sizeHint().height() + 6 * (fontMetrics().height() + 8));
    m_protocolPanel = new control::ProtocolPanel(central);
    m_protocolPanel->setMinimumHeight(80);
    m_splitter = new ProtocolSplitter(m_pages, m_protocolPanel, central);
    layout->addWidget(m_splitter, 1);
    setCentralWidget(central);

    connect(m_pages, &QTabWidget::currentChanged, this, [this] {
        reloadPage();
        focusCurrentCell();
    });
    connect(m_protocolPanel, &control::ProtocolPanel::protocolVisibilityChanged, this, [this](bool visible) {
        // The protocol opens with the share of the height it had when the clerk last moved the splitter.
        if (visible)
            m_splitter->shareWithProtocol(pageNeeds());
        else
            m_findings.clear();
    });
    connect(m_protocolPanel, &control::ProtocolPanel::rowActivated, this,
            [this](const QStringList& cells) { m_findings.goTo(cells); });
    // A choice in the drop-down, by mouse or keys, hands the keyboard to the page: the next figures typed go into
    // the current cell.
    connect(m_chooser, &OrganisationChooser::closedUp, this, [this] {
        organisationChanged();
        focusCurrentCell();
    });
    // Wheel, keys and typed letters change the choice without the drop-down.
    connect(m_chooser, &QComboBox::activated, this, [this] {
        if (!m_chooser->isPoppedUp())
            organisationChanged();
    });
    connect(m_chooser, &OrganisationChooser::entered, this, [this] {
        // Organisations added meanwhile appear; the choice stays on the same organisation.
        if (!m_db || m_chooser->isPoppedUp())
            return;
        try {
            const qlonglong current = currentOrganisation() ? currentOrganisation()->id : 0;
            const QList<Organisation> list = data::readOrganisations(*m_db);
            m_chooser->setOrganisations(list);
            m_chooser->setCurrentOrganisation(data::initialOrganisationIndex(list, current));
        } catch (const platform::Error& error) {
            platform::showMessage(platform::captions::Error, error.message(), platform::MessageIcon::Warning);
        }
    });
}

bool MainWindow::restoreEdit(const entry::CellEdit& edit, bool before)
{
    const Organisation* organisation = currentOrganisation();
    entry::EntryPage* target = page(edit.section - 1);
    if (!m_db || !organisation || organisation->id != edit.organisation || !target || !m_pages->isEnabled())
        return false;
    // The page of the cells comes into view (and is read afresh), then the values are stored there.
    m_pages->setCurrentIndex(static_cast<int>(m_entryPages.indexOf(target)));
    try {
        target->restoreCells(edit.part, edit.changes, before);
    } catch (const platform::Error& error) {
        platform::showMessage(platform::captions::Error, error.message(), platform::MessageIcon::Error);
        return false;
    }
    return true;
}

int MainWindow::pageNeeds() const
{
    // The tab, the page's heading and titles and six rows, as laid out at the font in use.
    constexpr int Rows = 6;
    const int index = m_pages->currentIndex();
    const entry::EntryPage* shown = index >= 0 && index < m_entryPages.size() ? m_entryPages[index] : nullptr;
    const auto* grid = shown ? qobject_cast<const QTableView*>(shown->entryGrid()) : nullptr;
    if (!grid || !grid->isVisible())
        return m_pages->minimumHeight();
    const int above = grid->mapTo(m_pages, QPoint(0, 0)).y();
    return above + grid->horizontalHeader()->height() + Rows * grid->verticalHeader()->defaultSectionSize() +
           2 * grid->frameWidth() + grid->horizontalScrollBar()->sizeHint().height();
}

void MainWindow::connectCommands()
{
    const CommandBar& c = m_commands;
    connect(c.controlAction, &QAction::triggered, this, [this] { runControl(); });
    connect(c.makeBranchDataFileAction, &QAction::triggered, this,
            [this] { runCommand([this] { m_files.makeBranchDataFile(); }); });
    connect(c.makeOutputFileAction, &QAction::triggered, this,
            [this] { runCommand([this] { m_files.makeOutputFile(); }); });
    connect(c.makeBackupAction, &QAction::triggered, this, [this] { runCommand([this] { m_files.makeBackup(); }); });
    connect(c.restoreBackupAction, &QAction::triggered, this,
            [this] { runCommand([this] { m_files.restoreBackup(); }); });
    connect(c.loadBranchDataAction, &QAction::triggered, this, [this] { loadBranchData(); });
    connect(c.headOverviewAction, &QAction::triggered, this, [this] { openHeadOverview(); });
    connect(c.requisitesAction, &QAction::triggered, this, [this] { openRequisites(); });
    connect(c.helpContentsAction, &QAction::triggered, this,
            [this] { runCommand([this] { help::openHelp(m_programDir, this); }); });
    connect(c.fillingInstructionsAction, &QAction::triggered, this,
            [this] { runCommand([this] { help::openInstructions(m_programDir); }); });
    connect(c.aboutAction, &QAction::triggered, this, [this] {
        runCommand([this] {
            help::AboutBox about(m_programDir, this);
            about.exec();
        });
    });
    connect(c.reportAction, &QAction::triggered, this, [this] {
        runCommand([this] {
            if (const Organisation* organisation = currentOrganisation(); organisation && m_db)
                printed_forms::showReport(this, *m_db, m_programDir, organisation->id);
        });
    });
    connect(c.emptyBlankAction, &QAction::triggered, this,
            [this] { runCommand([this] { printed_forms::showBlank(this, m_programDir); }); });
    connect(c.updateAction, &QAction::triggered, this, [this] {
        runCommand([this] {
            platform::TransferProgressDialog progress(QStringLiteral("Обновление"),
                                                      QStringLiteral("Проверка наличия обновлений программы…"), this);
            update_check::runUpdateCommand(
                m_programDir, [this] { close(); }, &progress);
        });
    });
    connect(c.exitAction, &QAction::triggered, this, [this] { close(); });
}

void MainWindow::runCommand(const std::function<void()>& handler, bool checkBrowse)
{
    try {
        if (checkBrowse && !postPendingEdit())
            return;
        handler();
    } catch (const platform::Error& error) {
        platform::showMessage(platform::captions::Error, error.message(), platform::MessageIcon::Error);
    }
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!m_shown) {
        // Set before firstShow(), which can open a message box: another show event arriving
        // meanwhile must not start it a second time.
        m_shown = true;
        firstShow();
    }
}

// The order matters: reconnect() opens the database from which buildPages() reads its plans, and
// the tabs must exist before a page can be loaded. reloadPage() is called outright because
// buildPages() blocks the tab signals, and setCurrentIndex(0) emits nothing when the first tab is
// already current.
void MainWindow::firstShow()
{
    m_protocolPanel->hide();
    reconnect();
    buildPages();
    m_pages->setCurrentIndex(0);
    reloadPage();
    focusCurrentCell();
}

void MainWindow::focusCurrentCell()
{
    // Typing goes into the page's current cell at once.
    if (entry::EntryPage* current = page(m_pages->currentIndex()); current && m_pages->isEnabled())
        current->entryGrid()->setFocus();
}

void MainWindow::buildPages()
{
    // Planned once; a window that opened without its database plans them on the first good reconnection.
    if (!m_db || !m_pagePlans.isEmpty())
        return;
    try {
        m_pagePlans = entry::planEntryPages(*m_db, data::ReportDatabase::FormId);
    } catch (const platform::Error& error) {
        platform::showMessage(platform::captions::Error, error.message(), platform::MessageIcon::Error);
    }
    m_entryPages = QList<entry::EntryPage*>(m_pagePlans.size(), nullptr);
    const QSignalBlocker blocker(m_pages);
    for (const entry::EntryPagePlan& plan : m_pagePlans) {
        // A page taller than the room left beside the protocol scrolls as a whole.
        auto* scroller = new QScrollArea(m_pages);
        scroller->setObjectName(QStringLiteral("pageScroller") + QString::number(plan.section));
        scroller->setFrameShape(QFrame::NoFrame);
        scroller->setWidgetResizable(true);
        // No stop of its own for Tab: the keyboard goes from the page's grids straight on to the rest of the window.
        scroller->setFocusPolicy(Qt::NoFocus);
        scroller->setAccessibleName(entry::pageCaption(plan.shortName));
        m_pages->addTab(scroller, entry::pageCaption(plan.shortName));
    }
}

entry::EntryPage* MainWindow::buildPage(int index)
{
    // Building every page at the start would make the clerk wait for pages not yet looked at.
    auto* scroller = static_cast<QScrollArea*>(m_pages->widget(index));
    entry::EntryPage* page = entry::buildEntryPage(m_pagePlans[index], m_pages);
    connect(page, &entry::EntryPage::valueStored, this, [this] { m_findings.followEdit(); });
    connect(page, &entry::EntryPage::cellsEdited, this,
            [this, page](qlonglong organisation, int part, const QList<entry::CellChange>& changes) {
                m_history->record(entry::CellEdit{organisation, page->section(), part, changes});
            });
    page->setWindowActions({m_commands.undoAction, m_commands.redoAction});
    page->setMarks(m_findings.marksOf(page->section()));
    scroller->setWidget(page);
    return page;
}

void MainWindow::reconnect()
{
    const Organisation* current = currentOrganisation();
    const std::optional<qlonglong> chosen = current ? std::optional<qlonglong>(current->id) : std::nullopt;
    disconnectDb();
    try {
        m_db = m_startConnection ? std::move(m_startConnection) : data::ReportDatabase::open(m_programDir);
        const QList<Organisation> list = data::readOrganisations(*m_db);
        m_chooser->setOrganisations(list);
        m_chooser->setCurrentOrganisation(
            data::reconnectedOrganisationIndex(list, chosen, data::rememberedOrganisation(m_programDir)));
    } catch (const platform::Error& error) {
        platform::showMessage(platform::captions::Error, data::messages::ConnectionFailedPrefix + error.message(),
                              platform::MessageIcon::Warning);
    }
}

// The built pages drop what they hold over the connection before it is closed. Until reconnect()
// succeeds m_db stays empty, which the handlers test for.
void MainWindow::disconnectDb()
{
    for (entry::EntryPage* page : m_entryPages) {
        if (page)
            page->unload();
    }
    m_db.reset();
}

// May be null, so callers test the result. Don't keep the pointer across a refill of the chooser.
const Organisation* MainWindow::currentOrganisation() const
{
    return m_chooser->currentOrganisation();
}

// Gives the page of a tab and builds it on first use. An index out of range gives null, such as
// the -1 that currentIndex() returns while there are no tabs.
entry::EntryPage* MainWindow::page(int index)
{
    if (index < 0 || index >= m_entryPages.size())
        return nullptr;
    if (!m_entryPages[index])
        m_entryPages[index] = buildPage(index);
    return m_entryPages[index];
}

void MainWindow::applyAccess(const WorkingAccess& access)
{
    const CommandBar& c = m_commands;
    c.makeBranchDataFileAction->setVisible(access.makeBranchDataFile);
    c.loadBranchDataAction->setVisible(access.loadBranchData);
    c.outputFileMenu->setVisible(access.outputFileMenu);
    // A command hidden with its menu, or not offered, must not run by its key either: a hidden or disabled
    // action takes no key.
    c.makeOutputFileAction->setVisible(access.outputFileMenu);
    c.headOverviewAction->setVisible(access.outputFileMenu);
    c.headOverviewAction->setEnabled(access.headOverview);
    for (QAction* action : {c.requisitesAction, c.reportAction, c.controlAction})
        action->setEnabled(access.organisationCommands);
    if (!access.pagesEnabled)
        m_pages->setCurrentIndex(0);
    m_pages->setEnabled(access.pagesEnabled);
    m_information->setText(access.information);
    // No empty band between the chooser and the pages while there is nothing to tell.
    m_information->parentWidget()->setVisible(!access.information.isEmpty());
}

void MainWindow::organisationChanged()
{
    postPendingEdit();
    if (const Organisation* organisation = currentOrganisation())
        m_history->follow(organisation->id);
    else
        m_history->clear();
    reloadPage();
    m_findings.apply();
}

void MainWindow::reloadPage()
{
    if (m_reloading)
        return;
    m_reloading = true;
    // The page is hidden while it reloads, so that the clerk never sees half a page.
    m_pages->setUpdatesEnabled(false);
    const Organisation* organisation = currentOrganisation();
    if (organisation) {
        applyAccess(workingAccess(*organisation, m_chooser->organisations()));
    } else {
        applyAccess(noOrganisationAccess());
    }
    entry::EntryPage* current = page(m_pages->currentIndex());
    if (current && organisation && m_db) {
        try {
            current->load(*m_db, organisation->id, data::ReportDatabase::FormId);
        } catch (const platform::Error& error) {
            platform::showMessage(platform::captions::Error, error.message(), platform::MessageIcon::Error);
        }
    }
    m_pages->setUpdatesEnabled(true);
    m_reloading = false;
}

// Stores the value being typed on the current page. True means the caller may go on, which
// includes having no page at all; false means the page refused the value, and callers that can
// still stop do so.
bool MainWindow::postPendingEdit()
{
    entry::EntryPage* current = page(m_pages->currentIndex());
    return !current || current->commitEdit();
}

bool MainWindow::checkDatabaseFree()
{
    const std::optional<platform::Message> refusal = backup::inUseRefusal(m_programDir, backup::Operation::Backup);
    if (!refusal)
        return true;
    platform::messageService().showMessage(*refusal);
    reconnect();
    reloadPage();
    return false;
}

// buildPages() does nothing once the tabs are planned, and otherwise makes up for a start without
// a database. Pages other than the current one stay unloaded until their tabs are opened.
void MainWindow::reconnectAndReload()
{
    reconnect();
    buildPages();
    reloadPage();
}

void MainWindow::runControl()
{
    runCommand([this] {
        const Organisation* organisation = currentOrganisation();
        if (!m_db || !organisation)
            return;
        const control::ControlRunResult result = control::runControl(*m_db, organisation->id);
        if (result.refusal) {
            // The protocol panel keeps what it showed.
            platform::messageService().showMessage(*result.refusal);
            return;
        }
        m_findings.clear();
        if (m_protocolPanel->showProtocol(*m_db, organisation->id, m_programDir)) {
            m_findings.show(organisation->id, result.protocol);
            // The keyboard on the first finding; the list's name tells a screen reader how many were found.
            m_protocolPanel->takeKeyboard();
        }
    });
}

void MainWindow::openRequisites(const QString& field)
{
    runCommand([this, field] {
        const Organisation* organisation = currentOrganisation();
        if (!organisation)
            return;
        requisites::RequisitesDialog::run(m_programDir, organisation->id, this, field);
        // The dialog saved through its own connection; the chooser shows the names as they are now. The clerk
        // goes on typing where they were.
        reconnectAndReload();
        focusCurrentCell();
    });
}

void MainWindow::loadBranchData()
{
    runCommand([this] {
        const Organisation* organisation = currentOrganisation();
        if (!organisation || !workingAccess(*organisation).loadBranchData)
            return;
        output::BranchMergeWindow::run(m_programDir, organisation->parentId, this);
        // The merge changed the database through its own connection.
        dataReplaced();
        reconnectAndReload();
    });
}

void MainWindow::openHeadOverview()
{
    runCommand([this] {
        const Organisation* organisation = currentOrganisation();
        if (!organisation || !workingAccess(*organisation, m_chooser->organisations()).headOverview)
            return;
        // One overview at a time; the command brings it up to date.
        if (m_headOverview && m_headOverview->headId() != organisation->id)
            m_headOverview->close();
        if (m_headOverview) {
            m_headOverview->reload();
        } else {
            m_headOverview = new college::HeadOverviewWindow(m_programDir, organisation->id, this);
            m_headOverview->setAttribute(Qt::WA_DeleteOnClose);
            connect(m_headOverview, &college::HeadOverviewWindow::organisationChosen, this,
                    [this](qlonglong id) { chooseOrganisation(id); });
        }
        m_headOverview->show();
        m_headOverview->raise();
        m_headOverview->activateWindow();
    });
}

college::HeadOverviewWindow* MainWindow::headOverview() const
{
    return m_headOverview;
}

// Switches to an organisation by id. An id missing from the list changes nothing, and a refused
// value keeps the present organisation, because it is checked before the chooser moves.
void MainWindow::chooseOrganisation(qlonglong id)
{
    const QList<Organisation>& organisations = m_chooser->organisations();
    const auto found = std::ranges::find(organisations, id, &Organisation::id);
    if (found == organisations.end() || !postPendingEdit())
        return;
    m_chooser->setCurrentOrganisation(static_cast<int>(found - organisations.begin()));
    // QComboBox::activated does not follow a choice made in code, so the change is carried out
    // directly.
    organisationChanged();
    activateWindow();
    raise();
}

void MainWindow::wheelEvent(QWheelEvent* event)
{
    // A wheel turn that no focused control used scrolls the control protocol.
    if (m_protocolPanel->isVisible()) {
        m_protocolPanel->preview()->scrollByWheel(event->angleDelta());
        event->accept();
        return;
    }
    QMainWindow::wheelEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The cell being typed is stored first; a refused text keeps the window open with its message shown.
    if (!postPendingEdit()) {
        event->ignore();
        return;
    }
    if (const Organisation* organisation = currentOrganisation()) {
        try {
            data::rememberOrganisation(m_programDir, organisation->id);
        } catch (const platform::Error& error) {
            platform::showMessage(platform::captions::Error, error.message(), platform::MessageIcon::Error);
        }
    }
    disconnectDb();
    event->accept();
    Q_EMIT closed();
}

} // namespace zorv::app
