#include "app/ui/ProgramStart.h"

#include "app/Startup.h"
#include "app/ui/TfrmAddFil.h"
#include "app/ui/TfrmData.h"

namespace zorv::app {

std::unique_ptr<QWidget> createFirstWindow(const QString& programDir)
{
    const StartupResult result = runStartup(programDir);
    if (result.failure)
        messageService().showMessage(*result.failure);
    switch (result.window) {
    case FirstWindow::MainWindow: return std::make_unique<TfrmData>(programDir);
    case FirstWindow::AddBranch: return std::make_unique<TfrmAddFil>(programDir);
    case FirstWindow::None: break;
    }
    return nullptr;
}

} // namespace zorv::app
