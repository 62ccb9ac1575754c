#include "app/ui/ProgramStart.h"

#include "app/Startup.h"
#include "app/ui/AddBranchDialog.h"
#include "app/ui/MainWindow.h"
#include "platform/InstallationRecord.h"
#include "platform/ProgramLocale.h"
#include "platform/QtTranslations.h"
#include "platform/ui/ProgramIcon.h"

#include <QApplication>
#include <QScreen>

#include <future>

namespace zorv::app {

std::unique_ptr<QWidget> createFirstWindow(const QString& programDir)
{
    const platform::InstallationAtStart installation = platform::checkInstallationAtStart(programDir);
    if (installation.message)
        platform::messageService().showMessage(*installation.message);
    if (!installation.mayContinue)
        return nullptr;
    // Opening the encrypted database derives its key, which takes about as long as building the main window's
    // widgets: the start-up runs on a thread of its own meanwhile, and the window, which needs nothing from the
    // database before it is shown, takes over the connection once the start-up has handed it back.
    std::future<StartupResult> startup = std::async(std::launch::async, runStartup, programDir);
    auto mainWindow = std::make_unique<MainWindow>(programDir);
    StartupResult result = startup.get();
    if (result.window != FirstWindow::MainWindow)
        mainWindow.reset();
    if (result.failure)
        platform::messageService().showMessage(*result.failure);
    switch (result.window) {
    case FirstWindow::MainWindow:
        mainWindow->takeStartConnection(std::move(result.connection));
        return mainWindow;
    case FirstWindow::AddBranch:
        return std::make_unique<AddBranchDialog>(programDir);
    case FirstWindow::None:
        break;
    }
    return nullptr;
}

void setUpApplication()
{
    platform::setProgramLocale();
    platform::installQtRussianTranslations();
    QApplication::setWindowIcon(platform::programIcon());
    // Desktops that take a window's icon and name from its desktop entry find it by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("zorv"));
}

void showFirstWindow(QWidget& window)
{
    if (!qobject_cast<MainWindow*>(&window)) {
        window.show();
        return;
    }
    // Without a window manager "maximised" means nothing: cover the screen's work area first.
    if (const QScreen* screen = window.screen())
        window.setGeometry(screen->availableGeometry());
    window.showMaximized();
}

} // namespace zorv::app
