// A whole start of the program as a process of its own, for startup_bench: `startup_process FOLDER` starts
// as the program does on the program folder FOLDER, `startup_process --bare` shows a bare maximised window
// with a table; either quits as soon as its first window has been painted.

#include "app/ui/ProgramStart.h"
#include "platform/ui/DialogMessageService.h"

#include <QApplication>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>

#include <memory>

namespace {

// Quits once a widget of the window has been painted: the whole window is painted in that same pass.
class QuitAfterFirstPaint : public QObject
{
public:
    explicit QuitAfterFirstPaint(QWidget* window)
        : m_window(window)
    {
        QApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Paint && widget && widget->window() == m_window && !m_quitting) {
            m_quitting = true;
            QTimer::singleShot(0, QApplication::instance(), &QCoreApplication::quit);
        }
        return false;
    }

private:
    QPointer<QWidget> m_window;
    bool m_quitting = false;
};

std::unique_ptr<QWidget> bareWindow()
{
    auto window = std::make_unique<QMainWindow>();
    window->setCentralWidget(new QTableWidget(40, 12, window.get()));
    if (const QScreen* screen = window->screen())
        window->setGeometry(screen->availableGeometry());
    window->showMaximized();
    return window;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc != 2)
        return 2;
    const QString argument = QString::fromLocal8Bit(argv[1]);
    zorv::platform::DialogMessageService dialogs;
    std::unique_ptr<QWidget> window;
    if (argument == QStringLiteral("--bare")) {
        window = bareWindow();
    } else {
        zorv::app::setUpApplication();
        zorv::platform::setMessageService(&dialogs);
        window = zorv::app::createFirstWindow(argument);
        if (!window)
            return 1;
        zorv::app::showFirstWindow(*window);
    }
    const QuitAfterFirstPaint quit(window.get());
    return application.exec();
}
