#include "platform/ProgramLocale.h"
#include "platform/ProgramVersion.h"
#include "platform/QtTranslations.h"
#include "platform/ui/DialogMessageService.h"
#include "updater/ui/UpdaterWindow.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationVersion(zorv::executableVersion());
    zorv::setProgramLocale();
    zorv::installQtRussianTranslations();
    zorv::DialogMessageService dialogs;
    zorv::setMessageService(&dialogs);

    zorv::updater::UpdaterWindow window(QApplication::applicationDirPath());
    window.show();
    return application.exec();
}
