#pragma once

#include "app/WorkingState.h"
#include "app/ui/CommandBar.h"
#include "data/Connection.h"

#include <QMainWindow>

#include <memory>
#include <optional>

class QLabel;
class QSplitter;
class QTabWidget;

namespace zorv::entry {
class EntryPage;
}
namespace zorv::control {
class ProtocolPanel;
}

namespace zorv::app {

class OrganisationChooser;

// The main window: working constants, the connection `DBconn`, the organisation chooser, the section pages,
// the control-protocol panel and the command bar.
class TfrmData : public QMainWindow
{
    Q_OBJECT

public:
    explicit TfrmData(const QString& programDir, QWidget* parent = nullptr);
    ~TfrmData() override;

    static inline const QString Title = QStringLiteral("Форма № ЗОРВ за 2018 год");

    // Working constants.
    const int FormId;
    const QString FormTitleShort;
    const QString FormCodeTemplate;
    quint8 DbType = 0;

    // (Re)connects DBconn and re-reads the organisations; chooses the remembered organisation.
    void DbActivate();
    // Reloads the current page for the current organisation.
    void cxPageControl1Change();
    // Posts a pending edit of the current page; false when the typed text was refused.
    bool CheckBrowse();
    // Before a backup or restore, with DBconn disconnected: false (after a message) while another
    // connection holds the database.
    bool CheckConnDB();
    void disconnectDb();

    data::Connection* DBconn() const { return m_db.get(); }
    const Organisation* currentOrganisation() const;
    const QString& programDir() const { return m_programDir; }

    // Widgets, for the commands of other windows and for tests.
    OrganisationChooser* List_Inst() const { return m_chooser; }
    QTabWidget* cxPageControl1() const { return m_pages; }
    QLabel* cxlbl_PanelInfo() const { return m_information; }
    control::ProtocolPanel* Panel_ReportVerification() const { return m_protocolPanel; }
    const CommandBar& commands() const { return m_commands; }
    entry::EntryPage* page(int index) const;

    // Command handlers.
    void dxBarButtonControlClick();
    // The three commands that end in a file, told apart by the tag of their button: 1 the branch data file,
    // 2 the output file, 4 the database backup.
    void OperationINOUT(int tag);
    void dxBarButtonLoadFromBackupClick();
    void dxBarButtonLoadDataFilClick();
    void dxBarButtonInfoClick();

Q_SIGNALS:
    // The window has closed (FormClose done).
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormShow();
    void buildPages();
    void buildLayout();
    void connectCommands();
    void applyAccess(const WorkingAccess& access);
    void reconnectAndReload();
    std::optional<QString> writeBranchDataFile(const QString& folder);
    std::optional<QString> writeOutputFile(const QString& folder, bool headWithoutData);
    std::optional<QString> writeBackup(const QString& folder);
    // Runs a command's handler after CheckBrowse; the handler's errors are shown, never lost.
    void runCommand(const std::function<void()>& handler, bool checkBrowse = true);

    QString m_programDir;
    std::unique_ptr<data::Connection> m_db;
    CommandBar m_commands;
    OrganisationChooser* m_chooser = nullptr;
    QLabel* m_information = nullptr;
    QTabWidget* m_pages = nullptr;
    QSplitter* m_splitter = nullptr;
    control::ProtocolPanel* m_protocolPanel = nullptr;
    QList<entry::EntryPage*> m_entryPages;
    bool m_shown = false;
    bool m_reloading = false;
};

} // namespace zorv::app
