#include "app/ui/ProgramStart.h"
#include "app/ui/AddBranchDialog.h"
#include "app/ui/MainWindow.h"
#include "app/ui/OrganisationChooser.h"
#include "platform/RecordingMessageService.h"
#include "platform/UpdateInProgress.h"
#include "support/ProgramFolder.h"

#include <QFile>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace zorv;
using namespace zorv::app;
using zorv::test::ProgramFolder;

TEST(ProgramStart, FirstStartOpensTheMainWindowWithTheList)
{
    ScopedRecordingMessages messages;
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
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 3);
    EXPECT_EQ(main->currentOrganisation()->id, 1001);
}

TEST(ProgramStart, BranchInstallationOpensTheAddBranchWindow)
{
    ScopedRecordingMessages messages;
    ProgramFolder folder(ProgramFolder::Installation::Branch);
    const std::unique_ptr<QWidget> window = createFirstWindow(folder.path());
    auto* dialog = qobject_cast<AddBranchDialog*>(window.get());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Введите наименование филиала"));
}

TEST(ProgramStart, AFailureIsShownAndNoWindowIsCreated)
{
    ScopedRecordingMessages messages;
    ProgramFolder folder;
    EXPECT_EQ(createFirstWindow(folder.path()), nullptr);
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages()[0].icon, MessageIcon::Error);
    EXPECT_TRUE(messages.messages()[0].text.startsWith(QStringLiteral("Не найден файл со списком")));
}

TEST(ProgramStart, AStartDuringAnUpdatesInstallationSaysSoAndOpensNothing)
{
    ScopedRecordingMessages messages;
    ProgramFolder folder;
    folder.addDemoOrganisationList();
    const auto installing = markUpdateInProgress(folder.path());
    ASSERT_TRUE(installing);
    EXPECT_EQ(createFirstWindow(folder.path()), nullptr);
    EXPECT_EQ(messages.messages(),
              (QList<Message>{{captions::Notice, zorv::messages::UpdateInProgress, MessageIcon::Warning}}));
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("DBZORV.ldb"))));
}
