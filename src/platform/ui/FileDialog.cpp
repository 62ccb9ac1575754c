#include "platform/ui/FileDialog.h"

#include "platform/ui/ScreenFit.h"

#include <QApplication>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QTreeView>

namespace zorv::platform {

namespace {

void fitColumns(QFileDialog& dialog)
{
    auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!list)
        return;
    QHeaderView* header = list->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    // The size, type and date as wide as the longest of them in the folder shown, never cut.
    for (int column = 1; column < header->count(); ++column)
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
}

} // namespace

QString runFileDialog(QFileDialog::AcceptMode mode, const QString& caption, const QString& path, const QString& filter)
{
    QFileDialog dialog(QApplication::activeWindow(), caption, path, filter);
    dialog.setObjectName(QStringLiteral("fileDialog"));
    // Qt's own dialog matches the filter's names without regard to letter case, as the program compares file
    // names; a desktop's native dialog may not, and would hide "DBZORVf.zip" behind the filter "dbzorvf.zip".
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setViewMode(QFileDialog::Detail);
    fitColumns(dialog);
    dialog.resize(dialog.sizeHint().expandedTo(QSize(760, 460)));
    fitIntoScreen(dialog, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

} // namespace zorv::platform
