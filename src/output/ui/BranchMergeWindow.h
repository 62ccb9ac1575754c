#pragma once

#include "output/BranchMerge.h"

#include <QDialog>

#include <memory>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QTableView;
class QTableWidget;
class QToolBar;

namespace zorv::data {
class Connection;
}

namespace zorv::output {

class BranchOrganisationModel;

// The branch data merge window: reads a branch data file and replaces that branch's requisites and
// values in the head organisation's database. Works on a connection of its own, open while the
// window is; the main window reconnects and reloads its page after the window has closed.
class BranchMergeWindow : public QDialog
{
    Q_OBJECT

public:
    // headId: the head organisation, the PARENT_ID of the main window's current organisation.
    BranchMergeWindow(const QString& programDir, qlonglong headId, QWidget* parent = nullptr);
    ~BranchMergeWindow() override;

    // Shows the window modally and returns when it has closed.
    static void run(const QString& programDir, qlonglong headId, QWidget* parent = nullptr);

    static inline const QString Caption = QStringLiteral("Объединение данных филиала");
    // The file dialog lists the branch data file whatever the letter case of its name; an e-mailed copy
    // saved under another name ("DBZORVf (1).zip") is found under all archives.
    static inline const QString FileFilter = QStringLiteral("Архив ZIP (dbzorvf.zip);;Все архивы (*.zip)");
    // Where the file dialog starts: the folder of the file chosen last while the program runs, at first the
    // user's downloads, where e-mailed files land.
    static QString fileDialogFolder();

    // On show: connects anew and reads the database's branches.
    void reloadBranches();
    // "Выбрать файл".
    void selectFile();
    // "Загрузить данные филиала".
    void loadData();

    QToolBar* toolBar() const { return m_toolBar; }
    QAction* selectFileAction() const { return m_selectFile; }
    QAction* loadDataAction() const { return m_loadData; }
    QAction* exitAction() const { return m_exit; }
    QFrame* gridPanel() const { return m_gridPanel; }
    // The check's verdict on the chosen file, shown before anything is replaced.
    QLabel* checkVerdict() const { return m_checkVerdict; }
    // What the chosen file holds, or before a choice what to do.
    QFrame* detailsPanel() const { return m_detailsPanel; }
    QTableView* grid() const { return m_grid; }
    // The choice of the branch a file is for, shown when the file's ID is none of the database's branches.
    QFrame* choicePanel() const { return m_choicePanel; }
    QComboBox* branchChoice() const { return m_branchChoice; }
    // The requisites the file changes: field, value now, value of the file.
    QFrame* changesPanel() const { return m_changesPanel; }
    QTableWidget* changes() const { return m_changes; }
    const BranchMerge& merge() const { return m_merge; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    // Shows the file's organisations and whether the load command is enabled.
    void showFile();
    void showDetails();
    void showChoice();
    void showChanges();
    // Fits the window to the screen it opens on.
    void fitToScreen();

    QString m_programDir;
    std::unique_ptr<data::Connection> m_db;
    BranchMerge m_merge;
    bool m_shown = false;

    QToolBar* m_toolBar = nullptr;
    QAction* m_selectFile = nullptr;
    QAction* m_loadData = nullptr;
    QAction* m_exit = nullptr;
    QLabel* m_checkVerdict = nullptr;
    QFrame* m_detailsPanel = nullptr;
    QLabel* m_hint = nullptr;
    QWidget* m_details = nullptr;
    QLabel* m_filePath = nullptr;
    QLabel* m_fileWritten = nullptr;
    QLabel* m_fileBranch = nullptr;
    QLabel* m_fileSections = nullptr;
    QLabel* m_fileValues = nullptr;
    QFrame* m_gridPanel = nullptr;
    QTableView* m_grid = nullptr;
    BranchOrganisationModel* m_model = nullptr;
    QFrame* m_choicePanel = nullptr;
    QLabel* m_choiceText = nullptr;
    QComboBox* m_branchChoice = nullptr;
    QFrame* m_changesPanel = nullptr;
    QLabel* m_changesTitle = nullptr;
    QTableWidget* m_changes = nullptr;
};

} // namespace zorv::output
