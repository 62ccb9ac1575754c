/*
 * Lets the user pick a folder in a tree and runs the caller's write on it while the dialog is
 * still open. The constructor fills in the tree, makes the default folder and passes it to
 * selectFolder, which stores its path in m_followed. The model reads folders in the background, so
 * its signals call scrollToSelection, which looks that path up again until a move in the tree
 * clears it. Both createFolder and accept start from the tree's current folder.
 */
#include "app/ui/FolderChooser.h"

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/MessageService.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTreeView>
#include <QVBoxLayout>

namespace zorv::app {

FolderChooser::FolderChooser(const QString& programDir, Operation operation, Write write, QWidget* parent)
    : QDialog(parent)
    , m_write(std::move(write))
    , m_model(new QFileSystemModel(this))
    , m_tree(new QTreeView(this))
{
    setObjectName(QStringLiteral("folderChooser"));
    m_model->setFilter(QDir::AllDirs | QDir::Drives | QDir::NoDotAndDotDot);
    m_model->setReadOnly(true);
    m_model->setRootPath(QDir::rootPath());
    m_tree->setObjectName(QStringLiteral("folderTree"));
    m_tree->setAccessibleName(QStringLiteral("Папка"));
    m_tree->setModel(m_model);
    for (int column = 1; column < m_model->columnCount(); ++column)
        m_tree->hideColumn(column);
    m_tree->setHeaderHidden(true);
    m_tree->setContextMenuPolicy(Qt::NoContextMenu);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    // Branches open as the user moves through the tree.
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        m_tree->expand(current);
        // Inside selectFolder this runs before the new path is stored, so it drops only the
        // earlier one; a later move to another folder ends the following.
        if (m_model->filePath(current) != m_followed)
            m_followed.clear();
    });
    // The tree reads folders in the background and sorts them as they come: the selected folder moves down
    // as the folders above it appear, and is brought back into view each time.
    connect(m_model, &QFileSystemModel::directoryLoaded, this, [this] { scrollToSelection(); });
    connect(m_model, &QAbstractItemModel::layoutChanged, this, [this] { scrollToSelection(); });

    auto* buttons = new QDialogButtonBox(this);
    auto* newFolder = buttons->addButton(NewFolderCaption, QDialogButtonBox::ActionRole);
    newFolder->setObjectName(QStringLiteral("newFolderButton"));
    // Keeps Enter for OK: an auto-default button becomes the dialog's default while it has the
    // focus.
    newFolder->setAutoDefault(false);
    connect(newFolder, &QPushButton::clicked, this, &FolderChooser::createFolder);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("okButton"));
    buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("cancelButton"));
    // accept is virtual, so this reaches FolderChooser::accept and the write runs before the
    // dialog closes.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tree, 1);
    layout->addWidget(buttons);
    resize(336, 361);
    // Needs the size set above: at 336 x 361 rect().center() is (167, 180), so a free area of 1920
    // x 1040 at the origin, centred on (959, 519), puts the corner at (792, 339).
    if (const QScreen* screen = parent ? parent->screen() : this->screen())
        move(screen->availableGeometry().center() - rect().center());

    const QDir program(programDir);
    const QString name = defaultFolderName(operation);
    // mkpath also succeeds when the folder already exists. After a failure the dialog still opens,
    // so another folder can be chosen.
    if (!program.mkpath(name))
        platform::showMessage(platform::captions::Error,
                              QStringLiteral("Не удалось создать папку ") +
                                  QDir::toNativeSeparators(program.filePath(name)),
                              platform::MessageIcon::Error);
    selectFolder(program.filePath(name));
    setWindowTitle(QDir::toNativeSeparators(selectedFolder()));
    // The title is the folder; a screen reader names the window by what it asks for.
    setAccessibleName(QStringLiteral("Выбор папки"));
}

QString FolderChooser::defaultFolderName(Operation operation)
{
    switch (operation) {
    case BranchDataFile:
        return QStringLiteral("SubmitData");
    case OutputFile:
        return QStringLiteral("Outputdata");
    case Backup:
        return QStringLiteral("Copy");
    }
    return {};
}

QString FolderChooser::selectedFolder() const
{
    // Empty when the tree has no current folder; createFolder and accept then do nothing.
    return m_model->filePath(m_tree->currentIndex());
}

void FolderChooser::selectFolder(const QString& path)
{
    const QModelIndex index = m_model->index(QDir(path).absolutePath());
    // A path the model cannot find leaves the selection and the followed path as they were.
    if (!index.isValid())
        return;
    m_tree->setCurrentIndex(index);
    m_followed = m_model->filePath(index);
    scrollToSelection();
}

void FolderChooser::scrollToSelection()
{
    if (m_followed.isEmpty())
        return;
    // Looked up by path each time, because the row changes as folders are read and sorted.
    const QModelIndex index = m_model->index(m_followed);
    if (!index.isValid())
        return;
    // Opens the ancestors from the nearest up: for /opt/app/Copy these are app, opt and the root.
    for (QModelIndex above = index.parent(); above.isValid(); above = above.parent())
        m_tree->expand(above);
    m_tree->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void FolderChooser::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The scroll made in the constructor came before the dialog was laid out at its shown size.
    scrollToSelection();
}

void FolderChooser::createFolder()
{
    const QString parent = selectedFolder();
    if (parent.isEmpty())
        return;
    bool ok = false;
    const QString name = QInputDialog::getText(this, NewFolderCaption,
                                               QStringLiteral("Имя новой папки в папке\n") +
                                                   QDir::toNativeSeparators(parent) + QLatin1Char(':'),
                                               QLineEdit::Normal, QStringLiteral("Новая папка"), &ok);
    // Tells Cancel from an empty name, which goes on to makeFolder.
    if (!ok)
        return;
    // An empty result means the folder was made; otherwise the text is the reason put into the
    // message.
    if (const QString refused = platform::makeFolder(parent, name); !refused.isEmpty()) {
        platform::showMessage(platform::captions::Error,
                              QStringLiteral("Папка «%1» не создана: %2.").arg(name.trimmed(), refused),
                              platform::MessageIcon::Warning);
        return;
    }
    selectFolder(QDir(parent).filePath(name.trimmed()));
}

void FolderChooser::accept()
{
    const QString folder = selectedFolder();
    if (folder.isEmpty())
        return;
    try {
        // May run more than once in one dialog, since OK can be pressed again after an error.
        if (const std::optional<QString> done = m_write(folder)) {
            platform::showMessage(platform::captions::Notice, *done, platform::MessageIcon::Information);
            platform::messageService().openPath(folder);
        }
    } catch (const platform::Error& error) {
        // The file was not written: say why and let the clerk choose again.
        platform::showMessage(platform::captions::Error, error.message(), platform::MessageIcon::Error);
        return;
    }
    // Also reached when the write returned nothing: the dialog closes without a success message or
    // an opened folder.
    QDialog::accept();
}

} // namespace zorv::app
