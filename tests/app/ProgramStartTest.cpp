/*
 * Drives createFirstWindow against program folders prepared in different states and checks both
 * the window it returns and the messages it shows. A usable folder gives a window, which a
 * qobject_cast identifies as the main window or the add-branch dialog; a refused start gives
 * nullptr and one message. The message recorder is set up before the start, so that what would be
 * shown to the clerk can be compared as a list. The later tests hold the database lock, mark an
 * update in progress or leave an installation half done before they start the program.
 */
#include "app/ui/ProgramStart.h"
#include "app/ui/AddBranchDialog.h"
#include "app/ui/MainWindow.h"
#include "app/ui/OrganisationChooser.h"
#include "data/ReportDatabase.h"
#include "platform/InstallationRecord.h"
#include "platform/LockFile.h"
#include "platform/RecordingMessageService.h"
#include "platform/UpdateInProgress.h"
#include "support/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace zorv;
using namespace zorv::app;
using zorv::test::ProgramFolder;

TEST(ProgramStart, FirstStartOpensTheMainWindowWithTheList)
{
    platform::ScopedRecordingMessages messages;
    ProgramFolder folder;
    folder.addDemoOrganisationList();
    const std::unique_ptr<QWidget> window = createFirstWindow(folder.path());
    auto* main = qobject_cast<MainWindow*>(window.get());
    ASSERT_NE(main, nullptr);
    main->show();
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Форма № ЗОРВ за 2018 год"));
    EXPECT_TRUE(messages.messages().isEmpty());
    // The head organisation with its three branches under it.
    QTreeWidget* tree = main->organisationChooser()->tree();
    // An assertion that ends the test, because the next line dereferences topLevelItem(0), which
    // is null in an empty tree.
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 3);
    EXPECT_EQ(main->currentOrganisation()->id, 1001);
}

TEST(ProgramStart, BranchInstallationOpensTheAddBranchWindow)
{
    platform::ScopedRecordingMessages messages;
    ProgramFolder folder(ProgramFolder::Installation::Branch);
    const std::unique_ptr<QWidget> window = createFirstWindow(folder.path());
    auto* dialog = qobject_cast<AddBranchDialog*>(window.get());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Введите наименование филиала"));
}

TEST(ProgramStart, AFailureIsShownAndNoWindowIsCreated)
{
    platform::ScopedRecordingMessages messages;
    ProgramFolder folder;
    // No list was added to this folder, so an installation without organisations has nothing to
    // load them from.
    EXPECT_EQ(createFirstWindow(folder.path()), nullptr);
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages()[0].icon, platform::MessageIcon::Error);
    EXPECT_TRUE(messages.messages()[0].text.startsWith(QStringLiteral("Не найден файл со списком")));
}

TEST(ProgramStart, ADatabaseThatWillNotOpenIsShownOnceAndNoWindowIsCreated)
{
    const struct
    {
        const char* name;
        // The lambdas capture nothing, which lets them convert to this plain function pointer; the
        // folder to damage therefore comes as an argument.
        void (*spoil)(const ProgramFolder&);
        // {db} is filled in inside the loop, since the path is known only once that case's folder
        // exists. A text without {db} passes through unchanged.
        const char* text;
    } cases[] = {
        {"missing database", [](const ProgramFolder& folder) { QFile::remove(folder.databasePath()); },
         "Ошибка подключения к БД - не удалось открыть файл базы данных {db}: файл или папка не найдены"},
        {"wrong password",
         [](const ProgramFolder& folder) {
             // The file is local to the lambda, so its destructor closes it and the text is on
             // disk before createFirstWindow reads the settings.
             QFile ini(folder.file(QStringLiteral("zorv.ini")));
             ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
             ini.write("[Database]\nPassword=wrong\n");
         },
         "Ошибка подключения к БД - файл не является базой данных или пароль базы данных неверен"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A recorder for each case starts with an empty list. Comparing the whole list below then
        // shows that the failure was reported once and nothing else was.
        platform::ScopedRecordingMessages messages;
        ProgramFolder folder;
        c.spoil(folder);
        EXPECT_EQ(createFirstWindow(folder.path()), nullptr);
        EXPECT_EQ(
            messages.messages(),
            (QList<platform::Message>{{platform::captions::Error,
                                       QString::fromUtf8(c.text).replace(QStringLiteral("{db}"), folder.databasePath()),
                                       platform::MessageIcon::Warning}}));
    }
}

TEST(ProgramStart, AStartDuringARestoreWaitsForItAndOpensTheMainWindow)
{
    platform::ScopedRecordingMessages messages;
    ProgramFolder folder;
    folder.addDemoOrganisationList();
    // Holds the database's lock file exclusively, as a restore does, so that the start finds it
    // taken.
    auto restoring = platform::LockFile::tryExclusive(data::ReportDatabase::lockFilePath(folder.path()));
    ASSERT_NE(restoring, nullptr);
    // The lock has to be released from another thread, because createFirstWindow occupies this one
    // while it waits. The lambda refers to the local pointer, and this thread leaves that pointer
    // alone until the join.
    std::thread restore([&restoring] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        restoring.reset();
    });
    const std::unique_ptr<QWidget> window = createFirstWindow(folder.path());
    // Join before the assertions: one that fails returns from the test, and destroying a thread
    // that is still joinable ends the whole process.
    restore.join();
    auto* main = qobject_cast<MainWindow*>(window.get());
    ASSERT_NE(main, nullptr);
    main->show();
    EXPECT_TRUE(messages.messages().isEmpty());
    EXPECT_EQ(main->currentOrganisation()->id, 1001);
}

TEST(ProgramStart, AStartDuringAnUpdatesInstallationSaysSoAndOpensNothing)
{
    platform::ScopedRecordingMessages messages;
    ProgramFolder folder;
    // With the list in place the refusal cannot come from a missing list, only from the update.
    folder.addDemoOrganisationList();
    const auto installing = platform::markUpdateInProgress(folder.path());
    ASSERT_TRUE(installing);
    EXPECT_EQ(createFirstWindow(folder.path()), nullptr);
    EXPECT_EQ(messages.messages(),
              (QList<platform::Message>{
                  {platform::captions::Notice, platform::messages::UpdateInProgress, platform::MessageIcon::Warning}}));
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("DBZORV.ldb"))));
}

TEST(ProgramStart, AnInstallationCutShortIsPutInOrderAndSaidBeforeTheMainWindowOpens)
{
    platform::ScopedRecordingMessages messages;
    ProgramFolder folder;
    folder.addDemoOrganisationList();
    // Killed after the record was written: the one new file still waits in the unpacked folder.
    test::writeBytes(folder.file(QStringLiteral(".update-1-unpacked/readme.txt")), "new");
    // Left empty, which fits a readme.txt that is new and so has no earlier copy to set aside.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral(".update-1-replaced")));
    // The record gives the names of both folders and the one file still to be moved. Its direction
    // is undecided, so the start itself has to choose between finishing and undoing; the checks
    // below expect it to finish.
    platform::writeInstallationRecord(folder.path(),
                                      {QStringLiteral(".update-1-unpacked"),
                                       QStringLiteral(".update-1-replaced"),
                                       {{QStringLiteral("readme.txt"), QStringLiteral("readme.txt"), false}},
                                       platform::InstallationRecord::Direction::Undecided});
    const std::unique_ptr<QWidget> window = createFirstWindow(folder.path());
    EXPECT_NE(qobject_cast<MainWindow*>(window.get()), nullptr);
    EXPECT_EQ(messages.messages(), QList<platform::Message>{platform::messages::InstallationFinished});
    EXPECT_EQ(test::readFile(folder.file(QStringLiteral("readme.txt"))), "new");
    EXPECT_FALSE(QFile::exists(folder.file(platform::InstallationRecordName)));
}
