// "Обновление" in the main window: on agreement the updater of the program folder starts and the window closes.

#include "app/ui/MainWindow.h"
#include "platform/RecordingMessageService.h"
#include "platform/Settings.h"
#include "support/ProgramFolder.h"
#include "support/TestHttpServer.h"

#include <QAction>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace zorv;

TEST(UpdateCommand, AnAgreedUpdateStartsTheUpdaterAndClosesTheMainWindow)
{
    ScopedRecordingMessages messages;
    test::ProgramFolder folder;
    test::TestHttpServer server;
    server.answer("/update/CheckVersion.php", {200, "http://updates.test/update.zip#1", {}});
    QSettings(folder.file(Settings::FileName), QSettings::IniFormat).setValue(Settings::UpdateServerKey, server.url());
    // An updater that only leaves a mark that it ran.
    QFile updater(folder.file(QStringLiteral("update")));
    ASSERT_TRUE(updater.open(QIODevice::WriteOnly));
    updater.write("#!/bin/sh\ntouch started\n");
    updater.close();
    updater.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    app::MainWindow window(folder.path());
    window.show();
    QSignalSpy closed(&window, &app::MainWindow::closed);
    window.commands().updateAction->trigger();
    EXPECT_EQ(messages.questions().size(), 1);
    EXPECT_TRUE(closed.isEmpty()) << "answered No: the window stays";
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("Updateinfo.zip"))));

    messages.setNextAnswer(true);
    window.commands().updateAction->trigger();
    EXPECT_EQ(closed.size(), 1);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("Updateinfo.zip"))));
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("DBZORV.ldb"))));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(folder.file(QStringLiteral("started"))); }, 10000));
}
