// "Обновление" in the main window: on agreement the updater of the program folder starts and the window closes;
// the cell being typed is stored first, and a check that hangs shows its progress and ends at "Отмена".

#include "app/ui/MainWindow.h"
#include "entry/SectionDataModel.h"
#include "entry/ui/SectionGrid.h"
#include "entry/ui/SectionPage.h"
#include "platform/RecordingMessageService.h"
#include "platform/Settings.h"
#include "platform/ui/TransferProgressDialog.h"
#include "support/FilledOrganisation.h"
#include "support/ProgramFolder.h"
#include "support/TestHttpServer.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace zorv;

TEST(UpdateCommand, AnAgreedUpdateStartsTheUpdaterAndClosesTheMainWindow)
{
    platform::ScopedRecordingMessages messages;
    test::ProgramFolder folder;
    test::TestHttpServer server;
    server.answer("/update/CheckVersion.php", {200, "http://updates.test/update.zip#1", {}});
    // The settings object is a temporary whose destructor writes the file, so the server address
    // is on disk before the main window is created.
    QSettings(folder.file(platform::Settings::FileName), QSettings::IniFormat)
        .setValue(platform::Settings::UpdateServerKey, server.url());
    // An updater that only leaves a mark that it ran.
    QFile updater(folder.file(QStringLiteral("update")));
    ASSERT_TRUE(updater.open(QIODevice::WriteOnly));
    updater.write("#!/bin/sh\ntouch started\n");
    // Closed before it is run: the text must be on disk, and Linux refuses to execute a file that
    // is still open for writing.
    updater.close();
    updater.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    app::MainWindow window(folder.path());
    window.show();
    QSignalSpy closed(&window, &app::MainWindow::closed);
    // No answer was set, so the recorded question counts as No. The window then stays open and no
    // Updateinfo.zip appears.
    window.commands().updateAction->trigger();
    EXPECT_EQ(messages.questions().size(), 1);
    EXPECT_TRUE(closed.isEmpty()) << "answered No: the window stays";
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("Updateinfo.zip"))));

    // Applies to the next question, so it has to be set before the command is triggered again.
    messages.setNextAnswer(true);
    window.commands().updateAction->trigger();
    EXPECT_EQ(closed.size(), 1);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("Updateinfo.zip"))));
    // The window object still exists here, so it is closing the window, not destroying it, that
    // makes this file go.
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("DBZORV.ldb"))));
    // The updater is a separate process and may write its mark after the window has closed, hence
    // the wait of up to ten seconds. Its script names the file without a path, so finding it here
    // also shows that it ran in the program folder.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(folder.file(QStringLiteral("started"))); }, 10000));
}

TEST(UpdateCommand, TheCheckStoresTheCellBeingTypedAndEndsAtCancel)
{
    platform::ScopedRecordingMessages messages;
    test::ProgramFolder folder;
    test::TestHttpServer server;
    // The last field makes the server accept the request and leave it unanswered.
    server.answer("/update/CheckVersion.php", {200, {}, {}, true});
    QSettings(folder.file(platform::Settings::FileName), QSettings::IniFormat)
        .setValue(platform::Settings::UpdateServerKey, server.url());
    constexpr qlonglong Head = 1;
    test::insertOrganisation(*folder.open(), Head, Head);

    app::MainWindow window(folder.path());
    window.show();
    window.activateWindow();
    // The keys below go to the focus widget, which exists only once the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_EQ(window.currentOrganisation()->id, Head);
    window.pages()->setCurrentIndex(4); // section 1.5
    auto* grid = qobject_cast<entry::SectionPage*>(window.page(4))->mainGrid();
    grid->setFocus();
    // rowOf turns row number 2 of the section into a row of the model. Column 2, counted from
    // zero, is the one stored as GR3, which the query at the end reads.
    grid->setCurrentIndex(grid->model()->index(grid->dataModel()->rowOf(2), 2));
    for (const char key : {'3', '7'})
        QTest::keyClick(QApplication::focusWidget(), key); // the first key opens the editor, which takes the second

    // The check waits for an answer that never comes: its progress shows, modal, until "Отмена".
    bool progressShown = false;
    // The trigger below does not return while the progress window is modal, so the click on its
    // button has to come from a timer that runs inside that wait. Each tick does nothing until the
    // window is up and the request has reached the server.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        auto* progress = qobject_cast<platform::TransferProgressDialog*>(QApplication::activeModalWidget());
        if (!progress || server.requests().isEmpty())
            return;
        // Stopped before the click, so that no further tick can press the button again while the
        // window is closing.
        poll.stop();
        progressShown = progress->isVisible();
        QTest::mouseClick(progress->cancelButton(), Qt::LeftButton);
    });
    poll.start(10);
    window.commands().updateAction->trigger();

    EXPECT_TRUE(progressShown);
    EXPECT_TRUE(messages.messages().isEmpty());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // No key ended the editing, so 37 can be in the database only because the command stored the
    // open cell. The window is still open at this point, which rules out a save on closing.
    EXPECT_EQ(
        folder.open()
            ->scalar(QStringLiteral("SELECT GR3 FROM T_DATA WHERE ID = ? AND ID_SECTION = 5 AND ID_ROW = 2"), {Head})
            .toDouble(),
        37.0);
}
