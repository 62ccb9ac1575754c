/*
 * Starts the updater: finds the program folder to work on, checks the installation there and shows
 * the update window for that folder. The message service is registered before these two checks.
 * Either check can end the run with exit code 1 before a window is made; otherwise the exit code
 * is that of the event loop.
 */
#include "platform/InstallationRecord.h"
#include "platform/ProgramLocale.h"
#include "platform/ProgramVersion.h"
#include "platform/QtTranslations.h"
#include "platform/UserProgramFolder.h"
#include "platform/ui/DialogMessageService.h"
#include "platform/ui/ProgramIcon.h"
#include "updater/ui/UpdaterWindow.h"

#include <QApplication>

int main(int argc, char** argv)
{
    const QString notContinued = zorv::platform::continueInUserProgramFolder(argv);
    QApplication application(argc, argv);
    QApplication::setApplicationVersion(zorv::platform::executableVersion());
    QApplication::setWindowIcon(zorv::platform::programIcon());
    zorv::platform::setProgramLocale();
    zorv::platform::installQtRussianTranslations();
    // Registered by address, so it has to outlive its users; being declared before the window, it
    // is destroyed after it.
    zorv::platform::DialogMessageService dialogs;
    zorv::platform::setMessageService(&dialogs);
    // The folder of the running executable, never the current directory: the updater replaces files there.
    const std::optional<QString> programDir = zorv::platform::startingProgramFolder(notContinued);
    if (!programDir)
        return 1;
    const zorv::platform::InstallationAtStart installation = zorv::platform::checkInstallationAtStart(*programDir);
    if (installation.message)
        dialogs.showMessage(*installation.message);
    // A message alone does not stop the run: the updater goes on after showing it as long as
    // mayContinue is set.
    if (!installation.mayContinue)
        return 1;
    zorv::updater::UpdaterWindow window(*programDir);
    window.show();
    return application.exec();
}
