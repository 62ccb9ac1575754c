// The main window and the windows it opens on a small screen, with frames as a window manager draws them: every
// window lies inside the screen, the control protocol too, and the clerk can share the height between them.

#include "app/ui/FolderChooser.h"
#include "app/ui/MainWindow.h"
#include "control/ui/ProtocolPanel.h"
#include "entry/ui/SectionGrid.h"
#include "entry/ui/SectionPage.h"
#include "help/ui/HelpWindow.h"
#include "platform/RecordingMessageService.h"
#include "support/FilledOrganisation.h"
#include "support/ShownMainWindow.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QProgressDialog>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace zorv;
using namespace zorv::app;

namespace {

constexpr qlonglong Head = 1;

class ScreenSizes : public test::ShownMainWindow
{
protected:
    void SetUp() override
    {
        auto db = folder.open();
        test::insertFilledOrganisation(*db, Head, Head);
        test::setValue(*db, Head, 1, 1, 3, 1); // fixed assets total below its parts: the control finds it
        openWindow();
        // As the program opens it.
        window->setGeometry(window->screen()->availableGeometry());
        window->showMaximized();
        waitActive();
    }

    // Every window on screen, with its frame, lies inside the screen's work area.
    static void expectAllInsideTheScreen(const char* when)
    {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible() || top->windowType() == Qt::ToolTip || top->windowType() == Qt::Popup)
                continue;
            const QRect area = top->screen()->availableGeometry();
            EXPECT_TRUE(area.contains(top->frameGeometry()))
                << when << ": " << top->metaObject()->className() << " " << top->frameGeometry().width() << "x"
                << top->frameGeometry().height() << "+" << top->frameGeometry().x() << "+" << top->frameGeometry().y()
                << " on " << area.width() << "x" << area.height();
        }
    }

    // Checks the windows while the window that `command` opens is modal, then closes it.
    static void checkWhileOpen(const char* name, const std::function<void()>& command)
    {
        bool seen = false;
        // A progress window may come first while the work behind the command runs (a slow machine): the window
        // checked is the one that stays open for the clerk.
        std::function<void()> check;
        check = [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (qobject_cast<QProgressDialog*>(modal)) {
                QTimer::singleShot(20, check);
                return;
            }
            if (!modal)
                return;
            seen = true;
            QTest::qWait(50);
            expectAllInsideTheScreen(name);
            modal->close();
        };
        QTimer::singleShot(0, check);
        command();
        EXPECT_TRUE(seen) << name;
    }

    int protocolHeight() const { return window->protocolPanel()->height(); }

    // Rows of the section's grid in view, after the page's scrolling and the splitter have cut it.
    int gridRowsInView() const
    {
        const entry::SectionGrid* grid = shownGrid();
        return grid->viewport()->visibleRegion().boundingRect().height() / grid->verticalHeader()->defaultSectionSize();
    }
};

} // namespace

TEST_F(ScreenSizes, EveryWindowFitsTheScreenAlsoWithTheProtocolOpen)
{
    expectAllInsideTheScreen("at start");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
    QApplication::processEvents();
    ASSERT_TRUE(window->protocolPanel()->isVisible());
    EXPECT_TRUE(messages.messages().isEmpty());
    expectAllInsideTheScreen("protocol open");
    EXPECT_GE(protocolHeight(), 120);
    EXPECT_GE(gridRowsInView(), 2);

    const CommandBar& c = window->commands();
    c.helpContentsAction->trigger();
    QApplication::processEvents();
    expectAllInsideTheScreen("help");
    for (help::HelpWindow* help : window->findChildren<help::HelpWindow*>())
        help->close();
    checkWhileOpen("about", [&] { c.aboutAction->trigger(); });
    checkWhileOpen("requisites", [&] { c.requisitesAction->trigger(); });
    checkWhileOpen("report", [&] { c.reportAction->trigger(); });
    checkWhileOpen("backup folder", [&] { c.makeBackupAction->trigger(); });

    window->protocolPanel()->findChild<QAction*>(QStringLiteral("closeButton"))->trigger(); // "Закрыть"
    expectAllInsideTheScreen("protocol closed");
}

// The splitter between the page and the protocol moves both ways, and the protocol opens again at the height
// the clerk gave it.
TEST_F(ScreenSizes, TheProtocolSplitMovesBothWaysAndIsKept)
{
    window->commands().controlAction->trigger();
    ASSERT_TRUE(window->protocolPanel()->isVisible());
    auto* splitter = window->findChild<QSplitter*>(QStringLiteral("pageSplitter"));
    ASSERT_NE(splitter, nullptr);
    QSplitterHandle* handle = splitter->handle(1);
    const auto drag = [&](int dy) {
        // Apart from the last press, so that two drags do not make a double-click.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        const QPoint grip = handle->rect().center();
        QTest::mousePress(handle, Qt::LeftButton, {}, grip);
        QTest::mouseMove(handle, grip + QPoint(0, dy));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(0, dy));
    };
    const int opened = protocolHeight();
    drag(-60);
    const int larger = protocolHeight();
    EXPECT_GT(larger, opened) << "the protocol grows when the splitter moves up";
    drag(30);
    EXPECT_LT(protocolHeight(), larger) << "and shrinks when it moves down";
    drag(-30);
    ASSERT_NEAR(protocolHeight(), larger, 2);

    window->protocolPanel()->findChild<QAction*>(QStringLiteral("closeButton"))->trigger(); // "Закрыть"
    window->commands().controlAction->trigger();
    ASSERT_TRUE(window->protocolPanel()->isVisible());
    EXPECT_NEAR(protocolHeight(), larger, 2);
    expectAllInsideTheScreen("protocol reopened");
}

// Every row name of every section can be read whole: the name column takes what the grid leaves free and a long
// name wraps onto further lines of its row.
TEST_F(ScreenSizes, EveryRowNameIsReadWhole)
{
    for (int index = 0; index < window->pages()->count(); ++index) {
        auto* page = qobject_cast<entry::SectionPage*>(window->page(index));
        if (!page)
            continue;
        window->pages()->setCurrentIndex(index);
        QCoreApplication::processEvents();
        for (entry::SectionGrid* grid : {page->mainGrid(), page->appendixGrid()}) {
            if (!grid || !grid->isVisible())
                continue;
            const QAbstractItemModel* model = grid->model();
            for (int row = 0; row < model->rowCount(); ++row) {
                const QString name = model->index(row, 0).data().toString();
                const QRect text = grid->fontMetrics().boundingRect(QRect(0, 0, grid->columnWidth(0) - 12, 100000),
                                                                    Qt::TextWordWrap, name);
                EXPECT_LE(text.height(), grid->rowHeight(row) - 2)
                    << grid->objectName().toStdString() << " row " << row << ": " << name.toStdString();
            }
        }
    }
}
