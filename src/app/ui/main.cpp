/*
 * Starts the program: settles the program folder, creates the first window for it and runs the
 * event loop until exit.
 */
#include "app/ui/ProgramStart.h"
#include "platform/UserProgramFolder.h"
#include "platform/ui/DialogMessageService.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // Runs before QApplication exists; its text is kept for startingProgramFolder, called once the
    // message service is set.
    const QString notContinued = zorv::platform::continueInUserProgramFolder(argv);
    QApplication application(argc, argv);
    zorv::app::setUpApplication();
    zorv::platform::DialogMessageService dialogs;
    zorv::platform::setMessageService(&dialogs);
    const std::optional<QString> programDir = zorv::platform::startingProgramFolder(notContinued);
    if (!programDir)
        return 1;
    const std::unique_ptr<QWidget> window = zorv::app::createFirstWindow(*programDir);
    if (!window)
        return 0;
    zorv::app::showFirstWindow(*window);
    return application.exec();
}
