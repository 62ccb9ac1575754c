#include "app/ui/MainWindow.h"
#include "app/ui/ProgramStart.h"
#include "platform/Error.h"
#include "platform/ProgramLocale.h"
#include "platform/QtTranslations.h"
#include "platform/UserProgramFolder.h"
#include "platform/ui/DialogMessageService.h"
#include "platform/ui/ProgramIcon.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char** argv)
{
    const QString notContinued = zorv::continueInUserProgramFolder(argv);
    QApplication application(argc, argv);
    zorv::setProgramLocale();
    zorv::installQtRussianTranslations();
    QApplication::setWindowIcon(zorv::programIcon());
    // Desktops that take a window's icon and name from its desktop entry find it by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("zorv"));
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
    if (qobject_cast<zorv::app::MainWindow*>(window.get())) {
        // Without a window manager "maximised" means nothing: cover the screen's work area first.
        if (const QScreen* screen = window->screen())
            window->setGeometry(screen->availableGeometry());
        window->showMaximized();
    } else {
        window->show();
    }
    return application.exec();
}
