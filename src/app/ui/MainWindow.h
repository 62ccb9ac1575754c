#pragma once

#include "app/WorkingState.h"
#include "app/ui/CommandBar.h"
#include "app/ui/FileCommands.h"
#include "app/ui/PageFindings.h"
#include "data/Connection.h"
#include "entry/ui/EditHistory.h"
#include "entry/ui/EntryPage.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>
#include <optional>

class QLabel;
class QTabWidget;
class QUndoStack;

namespace zorv::control {
class ProtocolPanel;
}
namespace zorv::college {
class HeadOverviewWindow;
}

namespace zorv::app {

class OrganisationChooser;
class ProtocolSplitter;

// The main window: the report database connection, the organisation chooser, the section pages,
// the control-protocol panel and the command bar. The commands that end in a file, the control's findings on the
// pages and the edit history are classes of their own, which the window wires to its commands and pages.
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
    // Gives the keyboard to the current cell of the page in view.
    void focusCurrentCell();
    // Before a backup or restore, with the connection closed: false (after a message) while another
    // connection holds the database.
    bool checkDatabaseFree();
    void disconnectDb();
    // After a command that changed the database through its own connection: reconnects, plans the pages of a
    // window that opened without its database, reloads the page in view.
    void reconnectAndReload();
    // The data were replaced underneath (a merge, a restore): the edit history starts empty.
    void dataReplaced() { m_history->clear(); }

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
    QUndoStack* editHistory() const { return m_history->steps(); }
    // The section page at the index, built when first asked for (the page in view at the latest).
    entry::EntryPage* page(int index);
    // The section page at the index when it was built, else null.
    entry::EntryPage* builtPage(int index) const { return m_entryPages.value(index); }

    // Command handlers.
    void runControl();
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
    void buildLayout();
    void connectCommands();
    // Shows the edit's page and stores its earlier or later values there; false (after a message) when not.
    bool restoreEdit(const entry::CellEdit& edit, bool before);
    // The height the page in view needs to keep its tab, titles and six rows.
    int pageNeeds() const;
    void applyAccess(const WorkingAccess& access);
    // Runs a command's handler after posting the pending edit; the handler's errors are shown, never lost.
    void runCommand(const std::function<void()>& handler, bool checkBrowse = true);

    QString m_programDir;
    std::unique_ptr<data::Connection> m_db;
    std::unique_ptr<data::Connection> m_startConnection; // until the first connection takes it
    CommandBar m_commands;
    OrganisationChooser* m_chooser = nullptr;
    QLabel* m_information = nullptr;
    QTabWidget* m_pages = nullptr;
    ProtocolSplitter* m_splitter = nullptr;
    control::ProtocolPanel* m_protocolPanel = nullptr;
    QList<entry::EntryPagePlan> m_pagePlans;
    // The section pages by index; null until built.
    QList<entry::EntryPage*> m_entryPages;
    PageFindings m_findings{*this};
    FileCommands m_files{*this};
    entry::EditHistory* m_history = nullptr;
    QPointer<college::HeadOverviewWindow> m_headOverview;
    bool m_shown = false;
    bool m_reloading = false;
};

} // namespace zorv::app
