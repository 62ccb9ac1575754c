#pragma once

#include <QDialog>

#include <functional>
#include <optional>

class QFileSystemModel;
class QTreeView;

namespace zorv::app {

// The folder chooser of the commands that end in a file: a tree of folders only, "OK" and "Отмена".
// It opens on the operation's default sub-folder of the program folder (created when missing).
// OK runs the operation on the chosen folder; when the operation returns a text, it is shown as
// the success message and the folder is opened in the desktop's file browser. An error of the operation
// is shown and leaves the dialog open.
class FolderChooser : public QDialog
{
    Q_OBJECT

public:
    // Pending operation codes.
    enum Operation { BranchDataFile = 1, OutputFile = 2, Backup = 4 };

    // Writes into the chosen folder; returns the success message, or nothing when the operation was refused
    // (it has then shown its own message).
    using Write = std::function<std::optional<QString>(const QString& folder)>;

    FolderChooser(const QString& programDir, Operation operation, Write write, QWidget* parent = nullptr);

    static QString defaultFolderName(Operation operation);

    QString selectedFolder() const;
    // Selects the folder and keeps it in view while the tree reads the folders above it.
    void selectFolder(const QString& path);
    QTreeView* tree() const { return m_tree; }

    // "Создать папку": asks for a name and makes that folder in the selected one, which it then selects; a
    // name that cannot be made is refused with the reason.
    void createFolder();

    void accept() override;

    static inline const QString NewFolderCaption = QStringLiteral("Создать папку");

protected:
    void showEvent(QShowEvent* event) override;

private:
    void scrollToSelection();

    Write m_write;
    // The folder selected by the program, followed until the clerk moves in the tree.
    QString m_followed;
    QFileSystemModel* m_model = nullptr;
    QTreeView* m_tree = nullptr;
};

} // namespace zorv::app
