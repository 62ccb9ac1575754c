#include "app/ui/ProgramStart.h"

#include "app/Startup.h"
#include "app/ui/AddBranchDialog.h"
#include "app/ui/MainWindow.h"
#include "platform/ProgramLocale.h"
#include "platform/QtTranslations.h"
#include "platform/UpdateInProgress.h"
#include "platform/ui/ProgramIcon.h"

#include <QApplication>
#include <QScreen>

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

void setUpApplication()
{
    setProgramLocale();
    installQtRussianTranslations();
    QApplication::setWindowIcon(programIcon());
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
