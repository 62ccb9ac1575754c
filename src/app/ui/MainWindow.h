#pragma once

#include "app/WorkingState.h"
#include "app/ui/CommandBar.h"
#include "control/ProtocolTable.h"
#include "data/Connection.h"
#include "entry/CellChange.h"
#include "entry/ui/EntryPage.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>
#include <optional>

class QLabel;
class QSplitter;
class QTabWidget;
class QUndoStack;

namespace zorv::control {
class ProtocolPanel;
}
namespace zorv::output {
struct Readiness;
struct PassedCheck;
} // namespace zorv::output
namespace zorv::college {
class HeadOverviewWindow;
}

namespace zorv::app {

class OrganisationChooser;
struct CellEdit;

// The main window: the report database connection, the organisation chooser, the section pages,
// the control-protocol panel and the command bar.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(const QString& programDir, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The start-up's open connection, handed over after the window was built and before it is first shown: the
    // first connection takes it instead of opening the database again.
    void takeStartConnection(std::unique_ptr<data::Connection> connection)
    {
        m_startConnection = std::move(connection);
    }

    // (Re)connects to the report database and re-reads the organisations; chooses the remembered organisation.
    void reconnect();
    // Reloads the current page for the current organisation.
    void reloadPage();
    // Posts a pending edit of the current page; false when the typed text was refused.
    bool postPendingEdit();
    // Before a backup or restore, with the connection closed: false (after a message) while another
    // connection holds the database.
    bool checkDatabaseFree();
    void disconnectDb();

    data::Connection* connection() const { return m_db.get(); }
    const Organisation* currentOrganisation() const;
    const QString& programDir() const { return m_programDir; }

    // Widgets, for the commands of other windows and for tests.
    OrganisationChooser* organisationChooser() const { return m_chooser; }
    QTabWidget* pages() const { return m_pages; }
    QLabel* informationLabel() const { return m_information; }
    control::ProtocolPanel* protocolPanel() const { return m_protocolPanel; }
    const CommandBar& commands() const { return m_commands; }
    // The undo history of the cell edits of the current organisation.
    QUndoStack* editHistory() const { return m_history; }
    // The section page at the index, built when first asked for (the page in view at the latest).
    entry::EntryPage* page(int index);

    // Command handlers.
    void runControl();
    // The three commands that end in a file, told apart by the tag of their button: 1 the branch data file,
    // 2 the output file, 4 the database backup.
    void runFileCommand(int tag);
    void restoreBackup();
    void loadBranchData();
    // "Свод по организации": the overview of the head organisation's branches, beside the main window.
    void openHeadOverview();
    // Makes the organisation current, as a choice in the chooser does.
    void chooseOrganisation(qlonglong id);
    // The open overview, or null.
    college::HeadOverviewWindow* headOverview() const;
    // Opens the requisites dialog, with the keyboard in the field of that column when one is given.
    void openRequisites(const QString& field = {});

Q_SIGNALS:
    // The window has closed and remembered the current organisation.
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void firstShow();
    // The chooser's organisation changed, by the drop-down, the wheel, the arrow keys or a typed letter:
    // the cell being typed goes to the organisation it was typed for, then everything follows the new one.
    void organisationChanged();
    // Puts a tab for every section page; each page is built when first needed (page()).
    void buildPages();
    entry::EntryPage* buildPage(int index);
    // The marks shown on a section's cells (none while the findings are not shown).
    QList<entry::CellMark> shownMarks(int section) const;
    // Gives the keyboard to the current cell of the page in view.
    void focusCurrentCell();
    // The marks of the control findings on the pages: shown while the protocol panel shows the findings of
    // the current organisation, following the clerk's edits.
    void applyMarks();
    void followEditWithMarks();
    void clearFindings();
    // Leads to the first cell of the finding whose protocol row was double-clicked or chosen by Enter; a finding
    // of the requisites opens them at its field.
    void goToFinding(const QStringList& protocolCells);
    void buildLayout();
    void connectCommands();
    // Ctrl+PgDn and Ctrl+Tab go to the next section page, Ctrl+PgUp and Ctrl+Shift+Tab to the previous one.
    void addPageKeys();
    // F10 puts the keyboard on the command bar; F6 and Shift+F6 go round the window's regions.
    void addRegionKeys();
    enum class Region { CommandBar, Chooser, Page, Protocol };
    Region regionOfFocus() const;
    // Gives the keyboard to the region; false when it takes none now (hidden, disabled, empty).
    bool focusRegion(Region region);
    void goToRegion(int step);
    void turnPage(int step);
    // Undo and redo of the cell edits: the window's keys, and the history that each edit of a page joins.
    void setUpEditHistory();
    void recordEdit(const CellEdit& edit);
    // Shows the edit's page and stores its earlier or later values there; false (after a message) when not.
    bool restoreEdit(const CellEdit& edit, bool before);
    // A new organisation, or data replaced underneath (a merge, a restore): the history starts empty.
    void clearEditHistory();
    // Gives the protocol panel, just shown, its share of the height below the chooser.
    void shareWithProtocol();
    // The height the page in view needs to keep its tab, titles and six rows.
    int pageNeeds() const;
    void applyAccess(const WorkingAccess& access);
    void reconnectAndReload();
    std::optional<QString> writeBranchDataFile(const QString& folder, const output::PassedCheck& passed);
    std::optional<QString> writeOutputFile(const QString& folder, const output::PassedCheck& passed);
    void showRefusal(const output::Readiness& readiness, qlonglong organisationId);
    std::optional<QString> writeBackup(const QString& folder);
    // Runs a command's handler after posting the pending edit; the handler's errors are shown, never lost.
    void runCommand(const std::function<void()>& handler, bool checkBrowse = true);

    QString m_programDir;
    std::unique_ptr<data::Connection> m_db;
    std::unique_ptr<data::Connection> m_startConnection; // until the first connection takes it
    CommandBar m_commands;
    OrganisationChooser* m_chooser = nullptr;
    QLabel* m_information = nullptr;
    QTabWidget* m_pages = nullptr;
    QSplitter* m_splitter = nullptr;
    // The protocol panel's share of the splitter's height, as the clerk last left it.
    double m_protocolShare = 0.35;
    bool m_protocolShareByClerk = false;
    control::ProtocolPanel* m_protocolPanel = nullptr;
    QList<entry::EntryPagePlan> m_pagePlans;
    // The section pages by index; null until built.
    QList<entry::EntryPage*> m_entryPages;
    // The findings of the last control command (for the protocol rows) and the same findings as the edits
    // since then leave them (for the marks); both of organisation m_findingsOrganisation.
    std::vector<control::ProtocolRow> m_protocolFindings;
    std::vector<control::ProtocolRow> m_markedFindings;
    qlonglong m_findingsOrganisation = 0;
    QUndoStack* m_history = nullptr;
    qlonglong m_historyOrganisation = 0;
    QPointer<college::HeadOverviewWindow> m_headOverview;
    bool m_shown = false;
    bool m_reloading = false;
};

} // namespace zorv::app
