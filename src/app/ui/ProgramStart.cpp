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

} // namespace zorv::app
