// The main window driven like a user: choosing organisations, the refusal for higher education, commands.

#include "app/ui/MainWindow.h"
#include "app/ui/OrganisationChooser.h"
#include "data/ReportDatabase.h"
#include "platform/RecordingMessageService.h"
#include "support/ProgramFolder.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace zorv;
using namespace zorv::app;
using zorv::test::ProgramFolder;

namespace {

// Drives a real main window over a database seeded with four organisations and checks what a clerk
// would see after each action. SetUp fills the database first; a test then opens its window with
// openWindow() and changes the organisation through the chooser, by mouse, wheel or keys. Results
// are read back from the window, from the recorded messages, from files in the folder and through
// separate database connections.
class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A head organisation is its own parent: 1 and 5 are heads, 2 belongs to 1 and 6 to 5.
        // Only 5 has the type ВПО; 6 is СПО under it, which shows that the lock goes by the
        // organisation's own type and not by its head's.
        folder.open()->exec(QStringLiteral("INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME, ORG_TYPE) VALUES "
                                           "(1, 1, 'Колледж', 'СПО'), (2, 1, 'Филиал колледжа', 'СПО'), "
                                           "(5, 5, 'Университет', 'ВПО'), (6, 5, 'Колледж университета', 'СПО')"));
    }

    // The window reads the folder as it stands at this call, so a test that needs a changed or
    // missing database must prepare it beforehand.
    std::unique_ptr<MainWindow> openWindow()
    {
        auto window = std::make_unique<MainWindow>(folder.path());
        window->show();
        return window;
    }

    // Drops the chooser down and clicks the organisation's node, as a clerk does.
    static void choose(MainWindow& window, qlonglong id)
    {
        OrganisationChooser* chooser = window.organisationChooser();
        chooser->showPopup();
        QTreeWidget* tree = chooser->tree();
        QTreeWidgetItemIterator it(tree);
        for (; *it; ++it) {
            // The node carries an index into organisations(), not the ID, so the ID has to be
            // looked up through the list.
            const int index = (*it)->data(0, Qt::UserRole + 1).toInt();
            if (chooser->organisations()[index].id == id)
                break;
        }
        // A fatal assertion here leaves only choose(); the calling test runs on with the
        // organisation it had.
        ASSERT_TRUE(*it) << id;
        // The click below uses viewport coordinates, so a node outside the visible part must be
        // scrolled in first.
        tree->scrollToItem(*it);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(*it).center());
        ASSERT_FALSE(chooser->isPoppedUp());
        ASSERT_EQ(window.currentOrganisation()->id, id);
    }

    static bool shown(QAction* action) { return action->isVisible(); }

    platform::ScopedRecordingMessages messages;
    ProgramFolder folder;
};

} // namespace

TEST_F(MainWindowTest, CommandsAndPagesFollowTheChosenOrganisation)
{
    auto window = openWindow();
    const CommandBar& c = window->commands();
    EXPECT_EQ(window->currentOrganisation()->id, 1); // no "Temp.txt": the organisation with ID 1
    EXPECT_GT(window->pages()->count(), 0);

    choose(*window, 2);
    EXPECT_TRUE(shown(c.makeBranchDataFileAction));
    EXPECT_FALSE(shown(c.loadBranchDataAction));
    EXPECT_FALSE(shown(c.outputFileMenu));
    EXPECT_TRUE(window->pages()->isEnabled());

    choose(*window, 1);
    EXPECT_FALSE(shown(c.makeBranchDataFileAction));
    EXPECT_TRUE(shown(c.loadBranchDataAction));
    EXPECT_TRUE(shown(c.outputFileMenu));

    // Leaves the first page on purpose, so that the return to page 0 below is a real change.
    window->pages()->setCurrentIndex(4);
    choose(*window, 5);
    EXPECT_FALSE(window->pages()->isEnabled());
    EXPECT_EQ(window->pages()->currentIndex(), 0);
    EXPECT_TRUE(window->informationLabel()->text().startsWith(QStringLiteral("Запрещено заполнение отчета")));
    // Locking the pages does not take the head's commands away: 5 may still load branch data.
    EXPECT_TRUE(shown(c.loadBranchDataAction));

    // Going straight from the locked 5 to its branch 6 shows that both the lock and the notice are
    // lifted again.
    choose(*window, 6);
    EXPECT_TRUE(window->pages()->isEnabled());
    EXPECT_TRUE(window->informationLabel()->text().isEmpty());
    EXPECT_TRUE(messages.messages().isEmpty());
}

// The wheel, the arrow keys and a typed letter change the organisation as the drop-down does: the page, the
// commands and the higher-education lock follow at once.
TEST_F(MainWindowTest, EveryWayOfChangingTheOrganisationReloads)
{
    auto window = openWindow();
    const CommandBar& c = window->commands();
    OrganisationChooser* chooser = window->organisationChooser();
    ASSERT_EQ(window->currentOrganisation()->id, 1);
    // Loading an organisation's page leaves rows in T_DATA under its ID, so their presence tells
    // that the reload took place. Each call asks through a connection of its own, not the
    // window's.
    const auto pageLoadedFor = [&](qlonglong id) {
        return folder.open()->scalar(QStringLiteral("SELECT count(*) FROM T_DATA WHERE ID = ?"), {id}).toInt() > 0;
    };
    // Without this the later check for 2 would prove nothing, as the rows could have been there
    // from the start.
    ASSERT_FALSE(pageLoadedFor(2));

    chooser->setFocus();
    QTest::keyClick(chooser, Qt::Key_Down);
    ASSERT_EQ(window->currentOrganisation()->id, 2);
    EXPECT_TRUE(pageLoadedFor(2));
    EXPECT_TRUE(shown(c.makeBranchDataFileAction));
    EXPECT_FALSE(shown(c.outputFileMenu));

    // An angle delta of -120 is one notch of an ordinary wheel towards the user; it moves one
    // organisation on, from 2 to 5.
    QWheelEvent wheelDown(QPointF(5, 5), chooser->mapToGlobal(QPointF(5, 5)), {}, QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(chooser, &wheelDown);
    ASSERT_EQ(window->currentOrganisation()->id, 5);
    EXPECT_FALSE(window->pages()->isEnabled()) << "higher education: the pages are locked";
    EXPECT_TRUE(shown(c.outputFileMenu));

    QTest::keyClick(chooser, Qt::Key_Up);
    ASSERT_EQ(window->currentOrganisation()->id, 2);
    EXPECT_TRUE(window->pages()->isEnabled());

    // A typed Cyrillic letter (QTest types ASCII keys only).
    QKeyEvent letter(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("К"));
    // The event has key code 0, so the chooser can go only by its text.
    QApplication::sendEvent(chooser, &letter);
    // Both 1 and 6 have names beginning with К and either is accepted; 2 begins with Ф, so the
    // choice must move.
    EXPECT_NE(window->currentOrganisation()->id, 2);
    EXPECT_TRUE(window->currentOrganisation()->name.startsWith(QStringLiteral("К")));
    EXPECT_TRUE(pageLoadedFor(window->currentOrganisation()->id));
    EXPECT_TRUE(messages.messages().isEmpty());
}

TEST_F(MainWindowTest, RemembersTheOrganisationAcrossARestart)
{
    {
        // The inner block destroys the first window before the second one opens, as a restart
        // would.
        auto window = openWindow();
        choose(*window, 6);
        window->close();
    }
    // The file holds the bare ID in decimal, with no line end.
    EXPECT_EQ(test::readFile(folder.file(QStringLiteral("Temp.txt"))), QByteArray("6"));
    EXPECT_FALSE(QFile::exists(data::ReportDatabase::lockFilePath(folder.path())));
    auto window = openWindow();
    EXPECT_EQ(window->currentOrganisation()->id, 6);
    EXPECT_EQ(window->organisationChooser()->currentText(), QStringLiteral("Колледж университета"));
}

TEST_F(MainWindowTest, OrganisationsAddedMeanwhileAppearOnFocus)
{
    auto window = openWindow();
    folder.open()->exec(
        QStringLiteral("INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME) VALUES (3, 1, 'Новый филиал')"));
    window->organisationChooser()->setFocus();
    // Lets events queued by the focus change run before the list is counted.
    QApplication::processEvents();
    // Four seeded organisations and the one inserted after the window opened; the refreshed list
    // keeps the current choice.
    EXPECT_EQ(window->organisationChooser()->organisations().size(), 5);
    EXPECT_EQ(window->currentOrganisation()->id, 1);
}

TEST_F(MainWindowTest, BackupIsRefusedWhileAnotherConnectionIsOpen)
{
    auto window = openWindow();
    // The window gives up its own connection before each check, so what remains open belongs to
    // someone else.
    window->disconnectDb();
    EXPECT_TRUE(window->checkDatabaseFree());

    // The handle has to live until the check is done, since it is the foreign connection being
    // detected.
    auto other = folder.open();
    window->disconnectDb();
    EXPECT_FALSE(window->checkDatabaseFree());
    // One message in total also shows that the successful check before it said nothing.
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages()[0], (platform::Message{QStringLiteral("Сообщение"),
                                                         QStringLiteral("Невозможно создать резервную копию БД.\n\r"
                                                                        "Наличие активных подключений к БД."),
                                                         platform::MessageIcon::Error}));
    EXPECT_NE(window->connection(), nullptr); // reconnected
}

TEST_F(MainWindowTest, ConnectionFailureIsShownAndTheWindowStays)
{
    // Removed before the window opens, so that its very first connection fails.
    QFile::remove(folder.databasePath());
    auto window = openWindow();
    // Only the first message is pinned down; others may follow it.
    ASSERT_FALSE(messages.messages().isEmpty());
    EXPECT_EQ(messages.messages()[0],
              (platform::Message{
                  QStringLiteral("Ошибка"),
                  QStringLiteral("Ошибка подключения к БД - не удалось открыть файл базы данных %1: файл или папка "
                                 "не найдены")
                      .arg(folder.databasePath()),
                  platform::MessageIcon::Warning}));
    EXPECT_TRUE(window->isVisible());
    // With no database there is no current organisation, and the pointer is null.
    EXPECT_EQ(window->currentOrganisation(), nullptr);
}
