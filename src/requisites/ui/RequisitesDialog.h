#pragma once

#include "requisites/RequisiteFields.h"

#include <QDialog>
#include <QHash>
#include <QMap>
#include <QVariant>

#include <memory>

class QAction;
class QLabel;
class QPushButton;
class QToolBar;
class QTreeWidget;

namespace zorv::data {
class Connection;
}

namespace zorv::requisites {

// The requisites dialog: one organisation chosen in a tree, its requisites in editors below. A change is written
// to the report database when the user leaves a text or date editor; a drop-down choice waits for the next such
// write or for closing.
class RequisitesDialog : public QDialog
{
    Q_OBJECT

public:
    // Remembers `currentOrganisation` in "Temp.txt", shows the dialog modally on a connection of its own and
    // writes the pending change on closing. The caller reconnects and reloads its page afterwards.
    // `field`, when given, is the column whose editor takes the keyboard first.
    static void run(const QString& programDir, qlonglong currentOrganisation, QWidget* parent = nullptr,
                    const QString& field = {});

    RequisitesDialog(const QString& programDir, QWidget* parent = nullptr);
    ~RequisitesDialog() override;

    // Connects, reads the dictionaries and the organisations and selects the remembered one.
    void load();
    // Moves to another organisation (navigation only).
    void selectOrganisation(qlonglong id);
    qlonglong selectedOrganisation() const { return m_selected; }

    void addBranch();
    void deleteBranch();

    QWidget* editor(const QString& column) const { return m_editors.value(column); }
    QLabel* caption(const QString& column) const { return m_captions.value(column); }
    QAction* addBranchAction() const { return m_addBranch; }
    QAction* deleteBranchAction() const { return m_deleteBranch; }
    QPushButton* chooserButton() const { return m_chooser; }
    QTreeWidget* tree() const { return m_tree; }

    void done(int result) override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    void buildEditors(QWidget* area);
    void fillTree();
    void showTree();
    void showRecord();
    void applyHeadOrBranch(bool head);
    QVariant editorValue(const RequisiteField& field) const;
    void setEditorValue(const RequisiteField& field, const QVariant& value);
    void noteChange(const RequisiteField& field);
    // Leaving an editor, another organisation or the dialog: writes the pending changes, or refuses a blank
    // short name and reverts them.
    void writePending();

    QString m_programDir;
    std::unique_ptr<data::Connection> m_db;
    bool m_branchCommands = false;
    qlonglong m_selected = 0;
    QMap<QString, QVariant> m_stored;
    QMap<QString, QVariant> m_pending;
    bool m_loading = false;

    QToolBar* m_toolBar;
    QAction* m_addBranch;
    QAction* m_deleteBranch;
    QPushButton* m_chooser;
    QTreeWidget* m_tree;
    QHash<QString, QWidget*> m_editors;
    QHash<QString, QLabel*> m_captions;
    QHash<QObject*, const RequisiteField*> m_fieldOf;
};

} // namespace zorv::requisites
