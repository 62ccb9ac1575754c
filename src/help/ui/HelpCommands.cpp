/*
 * Opens the help window or hands the instructions document to the desktop. Both first check that
 * the file they need is there; if not, the user gets a message and nothing opens.
 */
#include "help/ui/HelpCommands.h"

#include "help/ui/HelpWindow.h"
#include "platform/MessageService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zorv::help {

namespace {

// False (after a message naming it) when the file is not there.
bool fileShipped(const QString& path)
{
    if (QFileInfo(path).isFile())
        return true;
    platform::showMessage(platform::captions::Error,
                          QStringLiteral("Не найден файл %1").arg(QDir::toNativeSeparators(path)),
                          platform::MessageIcon::Error);
    return false;
}

} // namespace

void openHelp(const QString& programDir, QWidget* mainWindow)
{
    // The open window is found as a child of mainWindow, which therefore must not be null. Closing
    // deletes the window (WA_DeleteOnClose below), so the next call builds a new one and reads the
    // contents again.
    if (auto* open = mainWindow->findChild<HelpWindow*>()) {
        open->show();
        open->raise();
        open->activateWindow();
        return;
    }
    const QDir pages(QDir(programDir).filePath(HelpPagesFolder));
    const QString contentsPath = pages.filePath(HelpContentsFileName);
    if (!fileShipped(contentsPath))
        return;
    QFile contents(contentsPath);
    contents.open(QIODevice::ReadOnly);
    auto* window = new HelpWindow(pages.path(), parseHelpContents(QString::fromUtf8(contents.readAll())), mainWindow);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
}

void openInstructions(const QString& programDir)
{
    const QString path = QDir(programDir).filePath(InstructionsFileName);
    if (fileShipped(path))
        platform::messageService().openPath(path);
}

} // namespace zorv::help
