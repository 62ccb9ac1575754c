// "Справка": the help file, the filling instructions and the about box.

#include "app/ui/MainWindow.h"
#include "help/AboutBox.h"
#include "platform/RecordingMessageService.h"
#include "support/ProgramFolder.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace zorv;
using zorv::test::ProgramFolder;

TEST(Help, DocumentsAreHandedToTheDesktopAndTheAboutBoxShowsTheVersion)
{
    ScopedRecordingMessages messages;
    ProgramFolder folder;
    folder.open()->exec(QStringLiteral("INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME) VALUES (1, 1, 'Колледж')"));
    app::MainWindow window(folder.path());
    window.show();

    // The files are absent: the desktop is asked anyway and the program says nothing.
    window.commands().helpContentsAction->trigger();
    window.commands().fillingInstructionsAction->trigger();
    EXPECT_EQ(messages.openedPaths(),
              (QStringList{folder.file(QStringLiteral("ZORVHELP.CHM")),
                           folder.file(QStringLiteral("Указания по заполнению формы ЗОРВ.doc"))}));
    EXPECT_TRUE(messages.messages().isEmpty());

    QString version;
    QTimer::singleShot(0, [&] {
        auto* about = qobject_cast<help::AboutBox*>(QApplication::activeModalWidget());
        ASSERT_NE(about, nullptr);
        EXPECT_EQ(about->windowTitle(), QStringLiteral("О программе"));
        version = about->versionLabel()->text();
        QTest::mouseClick(about->siteLink(), Qt::LeftButton);
        QTest::mouseClick(about->mailLink(), Qt::LeftButton);
        about->close();
    });
    window.commands().aboutAction->trigger();
    EXPECT_EQ(version.split(QLatin1Char('.')).size(), 4);
    ASSERT_EQ(messages.openedPaths().size(), 4);
    EXPECT_TRUE(messages.openedPaths()[2].startsWith(QStringLiteral("http")));
    EXPECT_TRUE(messages.openedPaths()[3].startsWith(QStringLiteral("mailto:")));
}
