#include "app/ui/ProgramStart.h"
#include "platform/ui/DialogMessageService.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    zorv::DialogMessageService dialogs;
    zorv::setMessageService(&dialogs);

    const std::unique_ptr<QWidget> window = zorv::app::createFirstWindow(QApplication::applicationDirPath());
    if (!window)
        return 0;
    window->showMaximized();
    return application.exec();
}
