#include "app/ui/ProgramStart.h"

#include "app/Startup.h"
#include "app/ui/AddBranchDialog.h"
#include "app/ui/MainWindow.h"
#include "platform/UpdateInProgress.h"

namespace zorv::app {

std::unique_ptr<QWidget> createFirstWindow(const QString& programDir)
{
    if (updateInProgress(programDir)) {
        showMessage(captions::Notice, zorv::messages::UpdateInProgress, MessageIcon::Warning);
        return nullptr;
    }
    StartupResult result = runStartup(programDir);
    if (result.failure)
        messageService().showMessage(*result.failure);
    switch (result.window) {
    case FirstWindow::MainWindow:
        return std::make_unique<MainWindow>(programDir, std::move(result.connection));
    case FirstWindow::AddBranch:
        return std::make_unique<AddBranchDialog>(programDir);
    case FirstWindow::None:
        break;
    }
    return nullptr;
}

} // namespace zorv::app
