#include "app/ui/ProgramStart.h"

#include "app/Startup.h"
#include "app/ui/AddBranchDialog.h"
#include "app/ui/MainWindow.h"

namespace zorv::app {

std::unique_ptr<QWidget> createFirstWindow(const QString& programDir)
{
    const StartupResult result = runStartup(programDir);
    if (result.failure)
        messageService().showMessage(*result.failure);
    switch (result.window) {
    case FirstWindow::MainWindow:
        return std::make_unique<MainWindow>(programDir);
    case FirstWindow::AddBranch:
        return std::make_unique<AddBranchDialog>(programDir);
    case FirstWindow::None:
        break;
    }
    return nullptr;
}

QIcon programIcon()
{
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/zorv-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace zorv::app
