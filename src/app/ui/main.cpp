#include "app/ui/ProgramStart.h"
#include "platform/Error.h"
#include "platform/UserProgramFolder.h"
#include "platform/ui/DialogMessageService.h"

#include <QApplication>

int main(int argc, char** argv)
{
    const QString notContinued = zorv::continueInUserProgramFolder(argv);
    QApplication application(argc, argv);
    zorv::app::setUpApplication();
    zorv::DialogMessageService dialogs;
    zorv::setMessageService(&dialogs);
    if (!notContinued.isEmpty()) {
        zorv::showMessage(zorv::captions::Error, notContinued, zorv::MessageIcon::Error);
        return 1;
    }

    QString programDir;
    try {
        programDir = zorv::ownProgramFolder();
    } catch (const zorv::Error& error) {
        zorv::showMessage(zorv::captions::Error, error.message(), zorv::MessageIcon::Error);
        return 1;
    }
    const std::unique_ptr<QWidget> window = zorv::app::createFirstWindow(programDir);
    if (!window)
        return 0;
    zorv::app::showFirstWindow(*window);
    return application.exec();
}
