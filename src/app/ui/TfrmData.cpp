/*
 * Runs the main window around one database connection, which may be missing: `m_db` is null after
 * a failed open and between `disconnectDb` and the next `DbActivate`. The constructor builds
 * widgets; the first show connects, builds the pages and loads the current one. After that, a
 * change of tab or a closed chooser leads to `cxPageControl1Change`, which applies what the chosen
 * organisation permits and loads the visible page. Commands other than closing pass through
 * `runCommand`, and those that work on the database behind this connection's back finish by
 * reconnecting and reloading.
 */
#include "app/ui/TfrmData.h"

#include "app/Startup.h"
#include "app/ui/OrganisationChooser.h"
#include "app/ui/TfrmShellTView.h"
#include "backup/Backup.h"
#include "control/ControlRun.h"
#include "control/ui/ProtocolPanel.h"
#include "help/HelpCommands.h"
#include "help/TfrmLogo.h"
#include "reports/ui/ReportPreview.h"
#include "output/OutputXml.h"
#include "output/ui/TfrmLoadData.h"
#include "output/ReadinessChecks.h"
#include "platform/Settings.h"
#include "requisites/ui/TfrmInfo.h"
#include "data/ReportDatabase.h"
#include "entry/EntryPage.h"
#include "platform/Error.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QWheelEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace zorv::app {

namespace {

// A label that reports clicks, for "Выбрать ОO".
class ClickableLabel : public QLabel
{
public:
    using QLabel::QLabel;
    // The class has no Q_OBJECT and so no signal of its own; the owner stores a callback instead.
    // Calling an empty std::function would throw, hence the test below.
    std::function<void()> clicked;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QLabel::mouseReleaseEvent(event);
        if (clicked)
            clicked();
    }
};

} // namespace

TfrmData::TfrmData(const QString& programDir, QWidget* parent)
    : QMainWindow(parent)
    , FormId(data::ReportDatabase::FormId)
    , FormTitleShort(data::ReportDatabase::FormTitleShort)
    , FormCodeTemplate(data::ReportDatabase::FormCodeTemplate)
    , m_programDir(programDir)
{
    setObjectName(QStringLiteral("frmData"));
    setWindowTitle(Title);
    // `connectCommands` works on the actions that `buildLayout` puts into `m_commands`, so this
    // order is fixed. The database waits for `FormShow`.
    buildLayout();
    connectCommands();
}

// Members are destroyed before the base class deletes the child widgets, so `m_db` would vanish
// while pages still had models over it. After a normal close the pages are unloaded already, so
// `unload` must bear a second call.
TfrmData::~TfrmData()
{
    // The pages hold models over the connection: they go first.
    for (entry::EntryPage* page : m_entryPages)
        page->unload();
}

void TfrmData::buildLayout()
{
    m_commands = CommandBar::build(this);
    addToolBar(Qt::TopToolBarArea, m_commands.bar);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* chooserPanel = new QWidget(central);
    chooserPanel->setObjectName(QStringLiteral("Panel1"));
    chooserPanel->setMinimumHeight(41);
    auto* chooserLayout = new QHBoxLayout(chooserPanel);
    chooserLayout->setContentsMargins(8, 4, 8, 4);
    auto* chooseLabel = new ClickableLabel(QStringLiteral("Выбрать ОO"), chooserPanel);
    chooseLabel->setObjectName(QStringLiteral("cxLabel1"));
    chooseLabel->setCursor(Qt::PointingHandCursor);
    QFont bold = chooseLabel->font();
    bold.setBold(true);
    chooseLabel->setFont(bold);
    m_chooser = new OrganisationChooser(chooserPanel);
    m_chooser->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    chooseLabel->setBuddy(m_chooser);
    chooseLabel->clicked = [this] { m_chooser->showPopup(); };
    chooserLayout->addWidget(chooseLabel);
    chooserLayout->addWidget(m_chooser, 1);
    layout->addWidget(chooserPanel);

    auto* infoPanel = new QWidget(central);
    infoPanel->setObjectName(QStringLiteral("PanelInfo"));
    infoPanel->setMinimumHeight(35);
    auto* infoLayout = new QHBoxLayout(infoPanel);
    infoLayout->setContentsMargins(8, 2, 8, 2);
    m_information = new QLabel(infoPanel);
    m_information->setObjectName(QStringLiteral("cxlbl_PanelInfo"));
    m_information->setWordWrap(true);
    m_information->setStyleSheet(QStringLiteral("color: maroon;"));
    infoLayout->addWidget(m_information);
    layout->addWidget(infoPanel);

    m_splitter = new QSplitter(Qt::Vertical, central);
    m_splitter->setObjectName(QStringLiteral("cxSplitter1"));
    // Otherwise a pane could be dragged down to nothing, in spite of the panel's minimum height of
    // 80.
    m_splitter->setChildrenCollapsible(false);
    m_pages = new QTabWidget(m_splitter);
    m_pages->setObjectName(QStringLiteral("cxPageControl1"));
    m_pages->setUsesScrollButtons(true);
    m_protocolPanel = new control::ProtocolPanel(m_splitter);
    m_protocolPanel->setMinimumHeight(80);
    m_splitter->addWidget(m_pages);
    m_splitter->addWidget(m_protocolPanel);
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 0);
    m_splitter->setSizes({400, 192});
    layout->addWidget(m_splitter, 1);
    setCentralWidget(central);

    connect(m_pages, &QTabWidget::currentChanged, this, [this] { cxPageControl1Change(); });
    // Listens for the closing rather than for a changed index, so choosing the same organisation
    // again also reloads the page.
    connect(m_chooser, &OrganisationChooser::closedUp, this, [this] { cxPageControl1Change(); });
    connect(m_chooser, &OrganisationChooser::entered, this, [this] {
        // Organisations added meanwhile appear; the choice stays on the same organisation.
        if (!m_db || m_chooser->isPoppedUp())
            return;
        try {
            // The id is copied before the list is replaced, since the pointer leads into the old
            // list; 0 stands for no choice. The new list is read before the chooser is touched, so
            // a failed read leaves the old entries in place.
            const qlonglong current = currentOrganisation() ? currentOrganisation()->id : 0;
            const QList<Organisation> list = readOrganisations(*m_db);
            m_chooser->setOrganisations(list);
            m_chooser->setCurrentOrganisation(initialOrganisationIndex(list, current));
        } catch (const Error& error) {
            showMessage(captions::Error, error.message(), MessageIcon::Warning);
        }
    });
}

void TfrmData::connectCommands()
{
    const CommandBar& c = m_commands;
    connect(c.dxBarButtonControl, &QAction::triggered, this, [this] { dxBarButtonControlClick(); });
    for (QAction* action : {c.dxBarButtonMakeForMainInst, c.dxBarButtonMakeXML, c.dxBarButton_MakeBackup})
        connect(action, &QAction::triggered, this, [this, action] { OperationINOUT(action->data().toInt()); });
    connect(c.dxBarButtonLoadFromBackup, &QAction::triggered, this, [this] { dxBarButtonLoadFromBackupClick(); });
    connect(c.dxBarButtonLoadDataFil, &QAction::triggered, this, [this] { dxBarButtonLoadDataFilClick(); });
    connect(c.dxBarButtonInfo, &QAction::triggered, this, [this] { dxBarButtonInfoClick(); });
    connect(c.dxBarButtonHelp, &QAction::triggered, this, [this] { runCommand([this] { help::openHelp(m_programDir); }); });
    connect(c.dxBarLargeButton1, &QAction::triggered, this,
            [this] { runCommand([this] { help::openInstructions(m_programDir); }); });
    connect(c.dxBarButtonAbout, &QAction::triggered, this, [this] {
        runCommand([this] {
            help::TfrmLogo about(m_programDir, this);
            about.exec();
        });
    });
    // Commands whose windows are not part of this release only post the pending edit.
    for (QAction* action : {c.dxBarButtonEmptyReport, c.dxBarButtonReport})
        connect(action, &QAction::triggered, this, [this] { runCommand([] {}); });
    connect(c.dxBarLargeButton2, &QAction::triggered, this, [this] { runCommand([] {}, false); });
    connect(c.dxBarLargeButton9, &QAction::triggered, this, [this] { close(); });
}

// `CheckBrowse` runs inside the try, so an error while posting is shown like one from the handler.
// A refused edit ends the command before the handler starts. Exceptions other than `Error` pass
// through.
void TfrmData::runCommand(const std::function<void()>& handler, bool checkBrowse)
{
    try {
        if (checkBrowse && !CheckBrowse())
            return;
        handler();
    } catch (const Error& error) {
        showMessage(captions::Error, error.message(), MessageIcon::Error);
    }
}

void TfrmData::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!m_shown) {
        // Set before the call, so a show event arriving while `FormShow` still runs cannot start
        // it twice. Later shows, such as restoring a minimised window, do not reconnect.
        m_shown = true;
        FormShow();
    }
}

void TfrmData::FormShow()
{
    m_protocolPanel->hide();
    // Numbers are typed and shown with the decimal comma throughout the program.
    QLocale russian(QLocale::Russian, QLocale::Russia);
    // With grouping off, 1234567.5 printed to one decimal is 1234567,5 with no separators between
    // the thousands.
    russian.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(russian);
    // The pages need the connection and the first load needs the pages. `buildPages` blocks the
    // tab signal and leaves index 0 current, so `setCurrentIndex` then announces nothing and the
    // direct call does the loading.
    DbActivate();
    buildPages();
    m_pages->setCurrentIndex(0);
    cxPageControl1Change();
}

void TfrmData::buildPages()
{
    // Built once; a window that opened without its database builds them on the first good reconnection.
    if (!m_db || !m_entryPages.isEmpty())
        return;
    try {
        // If this throws, `m_entryPages` stays empty and the next `buildPages` tries again.
        m_entryPages = entry::DataGrid(*m_db, FormId, m_pages);
    } catch (const Error& error) {
        showMessage(captions::Error, error.message(), MessageIcon::Error);
    }
    // The first tab added becomes current and would start a reload before the rest are in; the
    // callers reload once afterwards.
    const QSignalBlocker blocker(m_pages);
    for (entry::EntryPage* page : m_entryPages)
        m_pages->addTab(page, page->caption());
}

void TfrmData::DbActivate()
{
    // The old connection goes before the new one is opened, so a failed `open` leaves `m_db` null,
    // which the commands test for. The chooser then still shows its previous list.
    disconnectDb();
    try {
        m_db = data::ReportDatabase::open(m_programDir);
        DbType = static_cast<quint8>(data::ReportDatabase::installationKind(*m_db).toUInt());
        const QList<Organisation> list = readOrganisations(*m_db);
        m_chooser->setOrganisations(list);
        // The choice returns to the remembered organisation, not to the one selected a moment ago.
        // Nothing here emits `closedUp`, so callers follow with `cxPageControl1Change`.
        m_chooser->setCurrentOrganisation(initialOrganisationIndex(list, rememberedOrganisation(m_programDir)));
    } catch (const Error& error) {
        showMessage(captions::Error, messages::ConnectionFailedPrefix + error.message(), MessageIcon::Warning);
    }
}

void TfrmData::disconnectDb()
{
    // The models must go before the connection they use. The page objects and their tabs stay, to
    // be filled again by `load`.
    for (entry::EntryPage* page : m_entryPages)
        page->unload();
    m_db.reset();
}

const Organisation* TfrmData::currentOrganisation() const
{
    return m_chooser->currentOrganisation();
}

// Tab and list positions agree because `buildPages` adds the tabs in list order. A tab widget
// without pages reports -1, which gives nullptr.
entry::EntryPage* TfrmData::page(int index) const
{
    return index >= 0 && index < m_entryPages.size() ? m_entryPages[index] : nullptr;
}

void TfrmData::applyAccess(const WorkingAccess& access)
{
    const CommandBar& c = m_commands;
    c.dxBarButtonMakeForMainInst->setVisible(access.makeForMainInst);
    c.dxBarButtonLoadDataFil->setVisible(access.loadDataFil);
    c.dxBarSubItem5->setVisible(access.outputFileMenu);
    // Has to happen before the caller looks up the page to load: with tab 3 open and the pages
    // disabled, tab 0 becomes current and is the one loaded.
    if (!access.pagesEnabled)
        m_pages->setCurrentIndex(0);
    m_pages->setEnabled(access.pagesEnabled);
    m_information->setText(access.information);
}

void TfrmData::cxPageControl1Change()
{
    // `applyAccess` can switch the tab, whose signal calls this method again; the flag makes that
    // inner call return and leaves the loading to the outer one.
    if (m_reloading)
        return;
    m_reloading = true;
    // The page is hidden while it reloads, so that the clerk never sees half a page.
    m_pages->setUpdatesEnabled(false);
    const Organisation* organisation = currentOrganisation();
    if (organisation) {
        applyAccess(workingAccess(*organisation));
    } else {
        // Without an organisation the flags are off and the text is empty: the tabs are disabled
        // and the commands that depend on access are hidden.
        applyAccess(WorkingAccess{false, {}, false, false, false});
    }
    entry::EntryPage* current = page(m_pages->currentIndex());
    if (current && organisation && m_db) {
        // Catching the error here lets the two closing lines run; with `m_reloading` left true, no
        // later tab change would load anything.
        try {
            current->load(*m_db, organisation->id, FormId);
        } catch (const Error& error) {
            showMessage(captions::Error, error.message(), MessageIcon::Error);
        }
    }
    m_pages->setUpdatesEnabled(true);
    m_reloading = false;
}

bool TfrmData::CheckBrowse()
{
    entry::EntryPage* current = page(m_pages->currentIndex());
    // Having no page counts as success, so commands can still start when no database could be
    // opened.
    return !current || current->commitEdit();
}

bool TfrmData::CheckConnDB()
{
    // This window's own connection has to be closed by now, or it could count as the one in use.
    // On refusal the connection is restored here, so the caller just returns.
    if (!backup::databaseInUse(m_programDir))
        return true;
    showMessage(captions::Notice, backup::messages::BackupRefused, MessageIcon::Error);
    DbActivate();
    cxPageControl1Change();
    return false;
}

// `buildPages` does nothing unless the pages are still missing. The reload comes last because
// `DbActivate` has unloaded the pages and chosen the organisation anew.
void TfrmData::reconnectAndReload()
{
    DbActivate();
    buildPages();
    cxPageControl1Change();
}

void TfrmData::dxBarButtonControlClick()
{
    runCommand([this] {
        const Organisation* organisation = currentOrganisation();
        if (!m_db || !organisation)
            return;
        const control::ControlRunResult result = control::runControl(*m_db, organisation->id);
        if (result.refusal) {
            // The protocol panel keeps what it showed.
            messageService().showMessage(*result.refusal);
            return;
        }
        m_protocolPanel->Report_Err(*m_db, organisation->id, m_programDir);
    });
}

void TfrmData::OperationINOUT(int tag)
{
    runCommand([this, tag] {
        const Organisation* organisation = currentOrganisation();
        if (!m_db || !organisation)
            return;
        TfrmShellTView::Write write;
        TfrmShellTView::Operation operation = TfrmShellTView::Backup;
        // The two data files are checked for readiness before a folder is asked for; a backup
        // skips this. With tag 2, `CheckOutputXML` runs and, if it passes, its `headWithoutData`
        // goes along to `writeOutputFile`; an unknown tag such as 3 opens no window.
        if (tag == TfrmShellTView::BranchDataFile || tag == TfrmShellTView::OutputFile) {
            const output::Readiness readiness = tag == TfrmShellTView::BranchDataFile
                                                    ? output::CheckOutputXMLforFIL(*m_db, organisation->id)
                                                    : output::CheckOutputXML(*m_db, organisation->id);
            if (!readiness.passed) {
                if (readiness.refusal)
                    messageService().showMessage(*readiness.refusal);
                if (readiness.protocol == output::ProtocolView::AllOrganisations)
                    m_protocolPanel->showProtocolAll(*m_db, m_programDir);
                else if (readiness.protocol == output::ProtocolView::Organisation)
                    m_protocolPanel->Report_Err(*m_db, organisation->id, m_programDir);
                return;
            }
            operation = static_cast<TfrmShellTView::Operation>(tag);
            if (operation == TfrmShellTView::BranchDataFile)
                write = [this](const QString& folder) { return writeBranchDataFile(folder); };
            else
                write = [this, readiness](const QString& folder) { return writeOutputFile(folder, readiness.headWithoutData); };
        } else if (tag == TfrmShellTView::Backup) {
            write = [this](const QString& folder) { return writeBackup(folder); };
        } else {
            return;
        }
        // The write functions look up the organisation again when they run. They must not keep the
        // pointer from above, because a backup reconnects and so replaces the list it leads into.
        TfrmShellTView chooser(m_programDir, operation, write, this);
        chooser.exec();
    });
}

namespace {

QString fileWrittenText(const QString& firstLine, const QString& fileName, const QString& folder)
{
    return firstLine + QStringLiteral("\r\nПроверьте наличие файла ") + fileName + QStringLiteral(" в папке\r\n")
           + QDir::toNativeSeparators(folder);
}

} // namespace

// The returned text reports success; nullopt means that no file was written.
std::optional<QString> TfrmData::writeBranchDataFile(const QString& folder)
{
    const Organisation* organisation = currentOrganisation();
    if (!m_db || !organisation)
        return std::nullopt;
    const output::OutputFile file = output::CreateOutputXMLforFIL(
        *m_db, folder, organisation->id, Settings(m_programDir).archivePassword(), QDateTime::currentDateTime());
    return fileWrittenText(QStringLiteral("Данные для головной образовательной организации сформированы."),
                           file.name + QStringLiteral(".zip"), folder);
}

std::optional<QString> TfrmData::writeOutputFile(const QString& folder, bool headWithoutData)
{
    const Organisation* organisation = currentOrganisation();
    if (!m_db || !organisation)
        return std::nullopt;
    const output::OutputFile file =
        output::CreateOutputXML(*m_db, folder, organisation->id, headWithoutData,
                                Settings(m_programDir).archivePassword(), QDateTime::currentDateTime());
    return fileWrittenText(QStringLiteral("Данные для Ормадер сформированы."), file.name + QStringLiteral(".zip"), folder);
}

std::optional<QString> TfrmData::writeBackup(const QString& folder)
{
    // The database file is copied whole: the main connection is closed meanwhile and reopened afterwards.
    disconnectDb();
    if (!CheckConnDB())
        return std::nullopt; // refused, reconnected
    backup::Outcome outcome;
    try {
        outcome = backup::MakeBackup(m_programDir, folder);
    } catch (...) {
        // Whatever was thrown, the window must be connected again before the exception travels on.
        reconnectAndReload();
        throw;
    }
    for (const Message& message : outcome.messages)
        messageService().showMessage(message);
    reconnectAndReload();
    // The messages above are shown whether or not the copy was made; the closing text is for a
    // finished one.
    if (!outcome.done)
        return std::nullopt;
    return fileWrittenText(QStringLiteral("Копия БД ЗОРВ сформирована."), QStringLiteral("dbzorv.zip"), folder);
}

void TfrmData::dxBarButtonInfoClick()
{
    runCommand([this] {
        const Organisation* organisation = currentOrganisation();
        if (!organisation)
            return;
        // `organisation` leads into the chooser's list, which the reconnection below replaces, so
        // it must not be used after that.
        requisites::TfrmInfo::run(m_programDir, organisation->id, this);
        // The dialog saved through its own connection; the chooser shows the names as they are now.
        reconnectAndReload();
    });
}

void TfrmData::dxBarButtonLoadDataFilClick()
{
    runCommand([this] {
        const Organisation* organisation = currentOrganisation();
        if (!organisation)
            return;
        output::TfrmLoadData::run(m_programDir, organisation->parentId, this);
        // The merge changed the database through its own connection.
        reconnectAndReload();
    });
}

void TfrmData::dxBarButtonLoadFromBackupClick()
{
    runCommand([this] {
        // The archive is chosen while the connection is still open, so a cancelled dialog changes
        // nothing. Neither a connection nor an organisation is required, so a restore can also
        // start when the database failed to open.
        const QString archive = messageService().openFileName(
            QString(), QDir(m_programDir).filePath(backup::CopyFolderName), QStringLiteral("Архив ZIP (dbzorv.zip)"));
        if (archive.isEmpty())
            return;
        disconnectDb();
        backup::Outcome outcome;
        try {
            outcome = backup::restoreDatabase(m_programDir, archive);
        } catch (...) {
            // Reconnects first, so that the window has its data back when `runCommand` shows an
            // `Error`.
            reconnectAndReload();
            throw;
        }
        // The restored database is open before the clerk reads that it is back.
        reconnectAndReload();
        for (const Message& message : outcome.messages)
            messageService().showMessage(message);
    });
}

void TfrmData::wheelEvent(QWheelEvent* event)
{
    // A wheel turn that no focused control used scrolls the control protocol.
    if (m_protocolPanel->isVisible()) {
        m_protocolPanel->frxPreview1()->scrollByWheel(event->angleDelta());
        event->accept();
        return;
    }
    QMainWindow::wheelEvent(event);
}

void TfrmData::closeEvent(QCloseEvent* event)
{
    // A failure to store the choice is reported but does not keep the window open.
    if (const Organisation* organisation = currentOrganisation()) {
        try {
            CurrentInst(m_programDir, organisation->id);
        } catch (const Error& error) {
            showMessage(captions::Error, error.message(), MessageIcon::Error);
        }
    }
    // `closed` is emitted after this, so its listeners find `DBconn()` null.
    disconnectDb();
    event->accept();
    Q_EMIT closed();
}

} // namespace zorv::app
