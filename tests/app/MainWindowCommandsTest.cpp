// Commands of the main window driven like a clerk: the control, the files, backup and restore.

#include "app/ui/FolderChooser.h"
#include "app/ui/MainWindow.h"
#include "app/ui/OrganisationChooser.h"
#include "control/ProtocolReport.h"
#include "control/ui/ProtocolPanel.h"
#include "entry/SectionDataModel.h"
#include "entry/TypedCells.h"
#include "entry/TypedValue.h"
#include "entry/ui/SectionGrid.h"
#include "entry/ui/SectionPage.h"
#include "platform/RecordingMessageService.h"
#include "platform/ZipArchive.h"
#include "requisites/ui/RequisitesDialog.h"
#include "support/FilledOrganisation.h"
#include "support/ShownMainWindow.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using namespace zorv;
using namespace zorv::app;
using zorv::test::ProgramFolder;

using zorv::test::TestBranch;
using zorv::test::TestHead;

namespace {

// Triggers the commands of a real main window and checks their effect in the database, in the
// files of the program folder and in the recorded messages. Modal dialogs block the command that
// opens them, so a test first queues an answer on a timer and then triggers the command; results
// are read once trigger() returns. The fixture offers a filled head organisation, a filled branch
// and this branch without form data. The last test replaces the fixture's window with one window
// per state and presses the command keys in each.
constexpr qlonglong EmptyBranch = 3;

// Holds what the queued answer saw of the folder chooser, so that tests can check it after the
// dialog is gone.
class MainWindowCommands : public test::ShownMainWindow
{
protected:
    void SetUp() override
    {
        // The organisations are stored before showWindow(), so that the window's chooser lists
        // them from the start.
        fillHeadAndBranch();
        auto db = folder.open();
        test::insertOrganisation(*db, EmptyBranch, TestHead);
        showWindow();
    }

    // Makes an organisation current by its ID. The chooser takes a position in its list, so the ID
    // is looked up first; an ID that is not listed leaves the choice as it was, and the final
    // ASSERT reports it.
    void choose(qlonglong id)
    {
        const auto& list = window->organisationChooser()->organisations();
        for (int i = 0; i < list.size(); ++i) {
            if (list[i].id == id)
                window->organisationChooser()->setCurrentOrganisation(i);
        }
        // Loads the page for the organisation just chosen, before the test touches cells or
        // commands.
        window->reloadPage();
        ASSERT_EQ(window->currentOrganisation()->id, id);
    }

    // Answers the folder chooser that the command opens: OK on its default folder, or "Отмена". beforeAnswer
    // runs while the chooser is open.
    void answerChooser(bool ok, const std::function<void()>& beforeAnswer = {})
    {
        // Fires in the event loop of the chooser. The lambda copies its arguments because
        // answerChooser() has returned by then. It must be called before the command is triggered,
        // once for each chooser expected.
        QTimer::singleShot(0, [this, ok, beforeAnswer] {
            auto* chooser = qobject_cast<FolderChooser*>(QApplication::activeModalWidget());
            if (!chooser) {
                // No chooser is open when the command refused before asking. Resetting the flag
                // keeps a true value from an earlier answer from being taken for this one.
                chooserSeen = false;
                return;
            }
            chooserSeen = true;
            // Copied while the chooser exists; the tests compare it with the default folder after
            // the dialog has closed.
            chooserCaption = chooser->windowTitle();
            if (beforeAnswer)
                beforeAnswer();
            const QString name = ok ? QStringLiteral("okButton") : QStringLiteral("cancelButton");
            chooser->findChild<QPushButton*>(name)->click();
            // If the click leaves the chooser open, it is rejected here, because otherwise the
            // command would wait for it and the test would hang.
            if (chooser->isVisible())
                chooser->reject();
        });
    }

    // Meaningful once the queued timer has fired: during trigger() if a dialog opened, otherwise
    // at the next processing of events.
    bool chooserSeen = false;
    QString chooserCaption;
};

} // namespace

TEST_F(MainWindowCommands, ControlShowsFindingsAndACleanRunHidesThem)
{
    choose(TestBranch);
    // Arguments after the connection: organisation, section, row, column, value. Section 1, row 1,
    // column 3 becomes 1.
    test::setValue(*window->connection(), TestBranch, 1, 1, 3, 1); // fixed assets total below its parts
    window->commands().controlAction->trigger();
    EXPECT_TRUE(window->protocolPanel()->isVisible());
    // Findings are shown in the panel and bring no message box; the clean run below does the
    // opposite.
    EXPECT_TRUE(messages.messages().isEmpty());

    test::insertFilledOrganisation(*window->connection(), 4, TestHead);
    // The spoiled rows are deleted before the consistent form is written, so nothing of the wrong
    // total is left for the second run.
    window->connection()->exec(QStringLiteral("DELETE FROM T_DATA WHERE ID = ?"), {TestBranch});
    test::writeRows(*window->connection(), TestBranch, test::consistentForm());
    window->commands().controlAction->trigger();
    // The panel was still open from the first run, so this shows that the clean run closes it.
    EXPECT_FALSE(window->protocolPanel()->isVisible());
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages()[0], (platform::Message{QStringLiteral("Сообщение"),
                                                         QStringLiteral("Ошибки в протоколе контроля отсутствуют."),
                                                         platform::MessageIcon::Information}));
}

TEST_F(MainWindowCommands, ControlWithoutDataKeepsThePanel)
{
    choose(TestBranch);
    // A finding is needed first: it opens the panel and fills the protocol that the second run has
    // to deal with.
    test::setValue(*window->connection(), TestBranch, 1, 1, 3, 1);
    window->commands().controlAction->trigger();
    ASSERT_TRUE(window->protocolPanel()->isVisible());

    // The switch to an organisation without data happens while the panel is open, so the refusal
    // must leave the panel as it stands.
    choose(EmptyBranch);
    window->commands().controlAction->trigger();
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages()[0],
              (platform::Message{QStringLiteral("Ошибка"),
                                 QStringLiteral("Невозможно провести проверку по формулам контроля, т.к.\r\n"
                                                "отсутствуют данные по выбранной образовательной организации."),
                                 platform::MessageIcon::Warning}));
    EXPECT_TRUE(window->protocolPanel()->isVisible());
    // The second run emptied the protocol of the first organisation.
    EXPECT_EQ(window->connection()->scalar(QStringLiteral("SELECT count(*) FROM T_ERROR")).toInt(), 0);
}

TEST_F(MainWindowCommands, BranchDataFileIsRefusedWithoutDataAndWrittenWithIt)
{
    choose(EmptyBranch);
    answerChooser(true);
    window->commands().makeBranchDataFileAction->trigger();
    // The refused command opens no dialog, so the queued answer is still waiting. It is let run
    // here, where it records that there was no chooser; otherwise it could fire later and disturb
    // the next command.
    QApplication::processEvents();
    EXPECT_FALSE(chooserSeen);
    ASSERT_EQ(messages.messages().size(), 1);
    // The reason follows this sentence in the message; the common beginning is enough to tell a
    // refusal from a success.
    EXPECT_TRUE(messages.messages()[0].text.startsWith(
        QStringLiteral("Данные для головной образовательной организации не формируются.")));

    // Drops the refusal, so that the counts below concern the second attempt alone.
    messages.clear();
    choose(TestBranch);
    answerChooser(true);
    window->commands().makeBranchDataFileAction->trigger();
    EXPECT_TRUE(chooserSeen);
    const QString target = folder.file(QStringLiteral("SubmitData"));
    // The chooser's title is the folder it stands on, so this checks the default folder.
    EXPECT_EQ(chooserCaption, target);
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages()[0],
              (platform::Message{QStringLiteral("Сообщение"),
                                 QStringLiteral("Данные для головной образовательной организации сформированы.\r\n"
                                                "Проверьте наличие файла DBZORVf.zip в папке\r\n") +
                                     target,
                                 platform::MessageIcon::Information}));
    // After writing, the command opens the target folder, once, for the clerk to look at.
    EXPECT_EQ(messages.openedPaths(), QStringList{target});
    EXPECT_TRUE(QFile::exists(QDir(target).filePath(QStringLiteral("DBZORVf.zip"))));
}

// Another program changes the figures while the folder chooser is open: the check runs again before writing.
TEST_F(MainWindowCommands, BranchDataFileChecksAgainAfterTheFolderIsChosen)
{
    choose(TestBranch);
    // The change goes through a second connection, as another program's would, while the command
    // waits in the chooser.
    answerChooser(true, [this] { test::setValue(*folder.open(), TestBranch, 1, 1, 3, 1); });
    window->commands().makeBranchDataFileAction->trigger();
    // The chooser did open, so the first check had passed; the refusal below can come only from
    // the check made after the answer.
    ASSERT_TRUE(chooserSeen);
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages()[0].text,
              QStringLiteral("Данные для головной образовательной организации не формируются.\n\r"
                             "Наличие ошибок в протоколе контроля."));
    EXPECT_TRUE(window->protocolPanel()->isVisible());
    // The message alone would not prove that the check came before the writing; the missing file
    // does.
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("SubmitData/DBZORVf.zip"))));
}

TEST_F(MainWindowCommands, BackupOpensTheChooserAtOnceAndCancelWritesNothing)
{
    // Cancel comes first, while no archive exists yet, so a file found afterwards could only be
    // one written despite the cancel.
    answerChooser(false);
    window->commands().makeBackupAction->trigger();
    EXPECT_TRUE(chooserSeen);
    const QString copy = folder.file(QStringLiteral("Copy"));
    // The default folder is created before the chooser opens, so it exists even after a cancel.
    EXPECT_TRUE(QDir(copy).exists());
    EXPECT_FALSE(QFile::exists(QDir(copy).filePath(QStringLiteral("DBZORV.zip"))));
    EXPECT_TRUE(messages.messages().isEmpty());

    answerChooser(true);
    window->commands().makeBackupAction->trigger();
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages()[0].text, QStringLiteral("Копия БД ЗОРВ сформирована.\r\n"
                                                          "Проверьте наличие файла DBZORV.zip в папке\r\n") +
                                               copy);
    // The archive must hold the database under its own name and nothing else.
    EXPECT_EQ(zip::entryNames(QDir(copy).filePath(QStringLiteral("DBZORV.zip"))),
              QStringList{QStringLiteral("DBZORV.mdb")});
    // After the backup the window must have a connection again and stand on the organisation it
    // had before.
    EXPECT_NE(window->connection(), nullptr);
    EXPECT_EQ(window->currentOrganisation()->id, TestHead);
}

TEST_F(MainWindowCommands, RestorePutsTheCopyBackAndReconnects)
{
    answerChooser(true);
    window->commands().makeBackupAction->trigger();
    const QString archive = folder.file(QStringLiteral("Copy/DBZORV.zip"));
    ASSERT_TRUE(QFile::exists(archive));
    // The branch's rows are deleted after the backup. From here on, no rows means the current data
    // and some rows mean the restored copy.
    window->connection()->exec(QStringLiteral("DELETE FROM T_DATA WHERE ID = ?"), {TestBranch});
    // Removes the report of the backup, so the restore's messages can be counted from zero.
    messages.clear();
    const platform::Message confirmation{
        QStringLiteral("Сообщение"),
        QStringLiteral("Текущие данные будут заменены данными резервной копии. Продолжить?"),
        platform::MessageIcon::Question};
    // Asks the window for its connection at each call, because a restore puts a new one in place
    // of the old.
    const auto branchRows = [&] {
        return window->connection()
            ->scalar(QStringLiteral("SELECT count(*) FROM T_DATA WHERE ID = ?"), {TestBranch})
            .toInt();
    };

    // "Нет" to the question: the current data stay.
    messages.setNextFileName(archive);
    // The recorded service plays the clerk: it returns the preset file name and answers the
    // question with this value.
    messages.setNextAnswer(false);
    window->commands().restoreBackupAction->trigger();
    EXPECT_EQ(messages.questions(), QList<platform::Message>{confirmation});
    // The question offers "Нет" as the default, so a hasty Enter does not replace the data.
    EXPECT_EQ(messages.defaultAnswers(), QList<platform::DefaultAnswer>{platform::DefaultAnswer::No});
    EXPECT_TRUE(messages.messages().isEmpty());
    EXPECT_EQ(branchRows(), 0);
    // The dialog opens on the archive as the backup writes it.
    EXPECT_EQ(messages.fileDialogStarts(), QStringList{archive});
    // Empties the recorded questions too, so the second run must ask exactly once again.
    messages.clear();

    messages.setNextFileName(archive);
    messages.setNextAnswer(true);
    window->commands().restoreBackupAction->trigger();
    EXPECT_EQ(messages.questions(), QList<platform::Message>{confirmation});
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages()[0],
              (platform::Message{QStringLiteral("Сообщение"), QStringLiteral("Резервная копия БД восстановлена"),
                                 platform::MessageIcon::Information}));
    // The file dialog is limited to the name that the backup gives its archive.
    EXPECT_EQ(messages.fileFilters(), QStringList{QStringLiteral("Архив ZIP (dbzorv.zip)")});
    ASSERT_NE(window->connection(), nullptr);
    // The deleted rows are back, read through the connection that the window opened after the
    // restore.
    EXPECT_GT(
        window->connection()->scalar(QStringLiteral("SELECT count(*) FROM T_DATA WHERE ID = ?"), {TestBranch}).toInt(),
        0);

    // Cancelling the file dialog does nothing.
    messages.clear();
    // No file name is set after the clear, so the recorded dialog answers as if it had been
    // cancelled.
    window->commands().restoreBackupAction->trigger();
    EXPECT_TRUE(messages.messages().isEmpty());
}

// Backup, a refused backup and restore reconnect the window; the organisation the clerk chose stays current,
// whatever "Temp.txt" remembers from the last close.
TEST_F(MainWindowCommands, TheChosenOrganisationStaysCurrentAfterBackupAndRestore)
{
    // Temp.txt names the head organisation while another one is chosen below. A window that read
    // the file when reconnecting would jump back to the head and fail the checks.
    data::rememberOrganisation(folder.path(), TestHead);
    OrganisationChooser* chooser = window->organisationChooser();
    chooser->setFocus();
    // The choice is made by key, as a clerk would make it, not by the fixture's choose(). The
    // ASSERT below makes sure that it really left the head.
    QTest::keyClick(chooser, Qt::Key_Down);
    const qlonglong chosen = window->currentOrganisation()->id;
    ASSERT_NE(chosen, TestHead);

    answerChooser(true);
    window->commands().makeBackupAction->trigger();
    ASSERT_TRUE(QFile::exists(folder.file(QStringLiteral("Copy/DBZORV.zip"))));
    EXPECT_EQ(window->currentOrganisation()->id, chosen);

    {
        // Another program holds the database: the backup is refused and the window reconnects.
        auto other = folder.open();
        // The answer is queued as for a normal backup; the refusal comes from the second
        // connection, which lives until the end of this block.
        answerChooser(true);
        window->commands().makeBackupAction->trigger();
    }
    // Makes sure that the backup was really disturbed and said so; otherwise the next check would
    // repeat the successful case.
    ASSERT_FALSE(messages.messages().isEmpty());
    EXPECT_EQ(window->currentOrganisation()->id, chosen);

    // The other connection went out of scope with the block above, so the restore finds the
    // database free.
    messages.setNextFileName(folder.file(QStringLiteral("Copy/DBZORV.zip")));
    messages.setNextAnswer(true);
    window->commands().restoreBackupAction->trigger();
    EXPECT_EQ(messages.messages().last().text, QStringLiteral("Резервная копия БД восстановлена"));
    EXPECT_EQ(window->currentOrganisation()->id, chosen);
    // The chooser's text is compared as well, because the list could show one organisation while
    // the window works on another.
    EXPECT_EQ(chooser->currentText(), window->currentOrganisation()->name);
}

TEST_F(MainWindowCommands, ACommandFirstPostsTheCellBeingTyped)
{
    choose(EmptyBranch);
    // Tabs count from 0 and sections from 1, so index 4 is ID_SECTION = 5 in the query below.
    window->pages()->setCurrentIndex(4); // section 1.5
    auto* page = qobject_cast<entry::SectionPage*>(window->page(4));
    ASSERT_NE(page, nullptr);
    entry::SectionGrid* grid = page->mainGrid();
    grid->setFocus();
    // rowOf() turns the form's row number into the model's row. Model column 2 is the form's
    // column 3, stored as GR3.
    grid->setCurrentIndex(grid->model()->index(grid->dataModel()->rowOf(2), 2));
    for (const char key : {'3', '7'})
        QTest::keyClick(QApplication::focusWidget(), key); // the first key opens the editor, which takes the second

    // The editor is still open with "37" in it; no Enter was sent. The command itself has to store
    // the cell before the control reads the data.
    window->commands().controlAction->trigger();
    EXPECT_EQ(window->connection()
                  ->scalar(QStringLiteral("SELECT GR3 FROM T_DATA WHERE ID = ? AND ID_SECTION = 5 AND ID_ROW = 2"),
                           {EmptyBranch})
                  .toDouble(),
              37.0);
    // With data now, the control ran instead of refusing for lack of data.
    for (const platform::Message& message : messages.messages())
        EXPECT_FALSE(message.text.startsWith(QStringLiteral("Невозможно провести проверку")));
}

// "Выйти" and the close box store the cell being typed; a refused text keeps the window open with its message.
TEST_F(MainWindowCommands, ClosingStoresTheCellBeingTyped)
{
    choose(EmptyBranch);
    window->pages()->setCurrentIndex(4); // section 1.5
    auto* grid = qobject_cast<entry::SectionPage*>(window->page(4))->mainGrid();
    // Leaves the editor open on purpose: no Enter follows the keys, so storing them is up to the
    // closing.
    const auto typeIntoRow2 = [&](const char* keys) {
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(grid->dataModel()->rowOf(2), 2));
        for (const char* key = keys; *key; ++key)
            QTest::keyClick(QApplication::focusWidget(), *key);
    };
    // Opens its own connection, so the value can also be read after the window has closed. A value
    // that was never stored reads as 0.
    const auto stored = [&] {
        return folder.open()
            ->scalar(QStringLiteral("SELECT GR3 FROM T_DATA WHERE ID = ? AND ID_SECTION = 5 AND ID_ROW = 2"),
                     {EmptyBranch})
            .toDouble();
    };

    // Eleven digits are more than the cell takes. The exit must be refused with the message, and
    // the text must not reach the database in part.
    typeIntoRow2("12345678901");
    window->commands().exitAction->trigger();
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages()[0].text, entry::messages::ValueTooLong);
    EXPECT_EQ(stored(), 0);

    // The same cell with a value that fits. The window is closed directly this time, so both ways
    // out are covered.
    typeIntoRow2("37");
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(stored(), 37);
}

// At start and after a page change the current cell has the keyboard: typing goes straight into it.
TEST_F(MainWindowCommands, TypingGoesIntoTheCurrentCellAtStartAndAfterAPageChange)
{
    // Sends each key to whatever has the focus at that moment, because the first key opens an
    // editor that takes the rest. The focus is never set here: having it in the right place is
    // what the test checks.
    const auto typeAndEnter = [](const char* keys) {
        for (const char* key = keys; *key; ++key)
            QTest::keyClick(QApplication::focusWidget(), *key);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    };
    auto* first = qobject_cast<entry::SectionPage*>(window->page(0))->mainGrid();
    ASSERT_EQ(QApplication::focusWidget(), first);
    // Kept before typing, so the value is read from the cell typed into even if Enter moves the
    // current cell.
    const QModelIndex cell = first->currentIndex();
    typeAndEnter("50");
    EXPECT_EQ(cell.data(entry::ValueRole).toDouble(), 50);

    QTabBar* tabs = window->pages()->tabBar();
    // A real click on the tab, unlike setCurrentIndex(), can move the keyboard to the tab bar; the
    // page has to bring it back to its grid.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(4).center());
    ASSERT_EQ(window->pages()->currentIndex(), 4);
    auto* fifth = qobject_cast<entry::SectionPage*>(window->page(4))->mainGrid();
    ASSERT_EQ(QApplication::focusWidget(), fifth);
    const QModelIndex next = fifth->currentIndex();
    typeAndEnter("7");
    EXPECT_EQ(next.data(entry::ValueRole).toDouble(), 7);
    // Both numbers were accepted without a complaint.
    EXPECT_TRUE(messages.messages().isEmpty());
}

// The commands have keys that work wherever the clerk is in the window, named in their tool tips.
TEST_F(MainWindowCommands, CommandKeysWorkFromTheGrid)
{
    EXPECT_EQ(window->commands().controlAction->toolTip(), QStringLiteral("Протокол контроля (F9)"));
    // The key must work while the grid has the keyboard, so the starting point is checked first.
    ASSERT_EQ(QApplication::focusWidget(), window->page(0)->entryGrid());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
    ASSERT_EQ(messages.messages().size(), 1); // the consistent head organisation has no findings
    EXPECT_EQ(messages.messages()[0].text, control::NoFindingsText);

    // Ctrl+Q is sent to the focused widget as well, so it must reach the window from there.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MainWindowCommands, OutputFileOfTheHeadOrganisation)
{
    // Removes the branch without data, so the head is left with its filled branch when the output
    // file is made.
    window->connection()->exec(QStringLiteral("DELETE FROM T_INSTITUTION WHERE ID = ?"), {EmptyBranch});
    choose(TestHead);
    answerChooser(true);
    window->commands().makeOutputFileAction->trigger();
    ASSERT_TRUE(chooserSeen);
    const QString target = folder.file(QStringLiteral("Outputdata"));
    ASSERT_EQ(messages.messages().size(), 1);
    const platform::Message& done = messages.messages()[0];
    EXPECT_EQ(done.caption, QStringLiteral("Сообщение"));
    // The part of the file name between this beginning and ".zip" is not compared.
    EXPECT_TRUE(done.text.startsWith(
        QStringLiteral("Данные для Ормадер сформированы.\r\nПроверьте наличие файла ZORV_za2018_")));
    EXPECT_TRUE(done.text.endsWith(QStringLiteral(".zip в папке\r\n") + target));
    // One archive in the folder, and no other left beside it from the same run.
    EXPECT_EQ(QDir(target).entryList({QStringLiteral("*.zip")}, QDir::Files).size(), 1);
    EXPECT_EQ(messages.openedPaths(), QStringList{target});
}

TEST_F(MainWindowCommands, RequisitesOpenForTheCurrentOrganisation)
{
    choose(TestBranch);
    bool opened = false;
    // The dialog blocks trigger(), so it is found and closed from a timer queued beforehand. The
    // flag proves that it was this dialog that opened.
    QTimer::singleShot(0, [&opened] {
        if (auto* dialog = qobject_cast<requisites::RequisitesDialog*>(QApplication::activeModalWidget())) {
            opened = true;
            dialog->close();
        }
    });
    window->commands().requisitesAction->trigger();
    EXPECT_TRUE(opened);
    // Temp.txt holds the ID of the organisation for which the requisites were opened, as bare
    // text.
    EXPECT_EQ(test::readFile(folder.file(QStringLiteral("Temp.txt"))), QByteArray("2"));
    // After the dialog the window must be connected and still on the same organisation.
    ASSERT_NE(window->connection(), nullptr);
    EXPECT_EQ(window->currentOrganisation()->id, TestBranch);
}

namespace {

// Closes every modal window a command opens (a dialog, the folder chooser, a preview) and names it.
class ModalCloser
{
public:
    // The timer keeps firing inside the event loops of modal windows, so a command that opens
    // several in a row is freed from each in turn. One created before the key press covers
    // whatever that key opens.
    ModalCloser()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            // The class name is noted before closing, so a failed check can say which window
            // appeared.
            seen << QString::fromLatin1(modal->metaObject()->className());
            // A dialog is rejected, which counts as a cancel, so the command writes nothing; other
            // modal windows know only close().
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        });
        m_timer.start(20);
    }
    QStringList seen;

private:
    // Destroyed together with the object, so the lambda that holds its pointer cannot be called
    // afterwards.
    QTimer m_timer;
};

// Whether the clerk can reach the command on the bar: the action, and the sub-menu that holds it, are shown
// and enabled.
bool offeredOnTheBar(const CommandBar& bar, QAction* action)
{
    // The action's own state comes first: hidden or disabled, it cannot be reached wherever it is
    // placed.
    if (!action->isVisible() || !action->isEnabled())
        return false;
    // A sub-menu's place on the bar; on a narrow screen the bar may move it into its extension menu.
    for (QObject* holder : action->associatedObjects()) {
        // An action can be held by a tool bar as well as by a menu; for a holder that is not a
        // menu the cast gives null and the inner loop finds nothing.
        auto* menu = qobject_cast<QMenu*>(holder);
        for (QAction* place : bar.bar->actions()) {
            auto* button = qobject_cast<QToolButton*>(bar.bar->widgetForAction(place));
            // The action may be enabled while the bar hides the whole sub-menu that holds it; it
            // then counts as not offered. The place's own visibility is asked, not the button's,
            // so a button moved to the extension menu still counts as offered.
            if (menu && button && button->menu() == menu && !place->isVisible())
                return false;
        }
    }
    return true;
}

} // namespace

// Every command key does what its command on the bar does, in each state of the window: a command that is
// hidden or not offered in that state does nothing by its key.
TEST_F(MainWindowCommands, CommandKeysFollowTheirCommandsInEveryState)
{
    constexpr qlonglong University = 10;
    constexpr qlonglong UniversityBranch = 11;
    {
        const auto db = folder.open();
        // Its own ID as parent makes this organisation a head; the filled branch is placed under
        // it.
        test::insertOrganisation(*db, University, University);
        db->exec(QStringLiteral("UPDATE T_INSTITUTION SET ORG_TYPE = 'ВПО' WHERE ID = ?"), {University});
        test::insertFilledOrganisation(*db, UniversityBranch, University);
    }
    // No organisation is added to this folder, so a window opened on it has none to choose.
    ProgramFolder withoutOrganisations;
    // The fixture's window is removed, so that it neither holds the database nor competes for the
    // keys with the windows opened below.
    window.reset();

    // The action is a pointer to a member of CommandBar, so one table serves the bar of each
    // window made below.
    struct Key
    {
        const char* name;
        QKeySequence keys;
        QAction* CommandBar::*action;
    };
    const Key keys[] = {
        {"F2", Qt::Key_F2, &CommandBar::requisitesAction},
        {"Ctrl+S", QKeySequence(Qt::CTRL | Qt::Key_S), &CommandBar::makeOutputFileAction},
        {"Ctrl+B", QKeySequence(Qt::CTRL | Qt::Key_B), &CommandBar::makeBackupAction},
        {"F9", Qt::Key_F9, &CommandBar::controlAction},
        {"Ctrl+P", QKeySequence(Qt::CTRL | Qt::Key_P), &CommandBar::reportAction},
        {"Ctrl+Shift+P", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), &CommandBar::emptyBlankAction},
        {"F1", Qt::Key_F1, &CommandBar::helpContentsAction},
        {"Ctrl+Q", QKeySequence(Qt::CTRL | Qt::Key_Q), &CommandBar::exitAction}, // last: it closes the window
    };
    // Character k of `runs` belongs to keys[k]. "10111111" for the branch means that Ctrl+S alone
    // does nothing; "00100111" without an organisation leaves Ctrl+B, Ctrl+Shift+P, F1 and Ctrl+Q.
    // The last character is 1 in each state, because Ctrl+Q has to close the window.
    const struct
    {
        const char* name;
        const ProgramFolder& folder;
        qlonglong organisation; // 0: none to choose
        const char* runs;       // per key of `keys`: 1 the command runs
    } states[] = {
        {"head", folder, TestHead, "11111111"},
        {"branch", folder, TestBranch, "10111111"},
        {"higher-education head", folder, University, "11111111"},
        {"no organisation", withoutOrganisations, 0, "00100111"},
    };

    for (const auto& state : states) {
        SCOPED_TRACE(state.name);
        // A new window for each state, so nothing opened or chosen in one state carries over to
        // the next.
        MainWindow stateWindow(state.folder.path());
        stateWindow.show();
        const CommandBar& bar = stateWindow.commands();
        if (state.organisation != 0) {
            // The same lookup as in choose(), which works on the fixture's window and cannot be
            // used here.
            const auto& list = stateWindow.organisationChooser()->organisations();
            for (int i = 0; i < list.size(); ++i) {
                if (list[i].id == state.organisation)
                    stateWindow.organisationChooser()->setCurrentOrganisation(i);
            }
            stateWindow.reloadPage();
            ASSERT_EQ(stateWindow.currentOrganisation()->id, state.organisation);
        } else {
            ASSERT_EQ(stateWindow.currentOrganisation(), nullptr);
        }
        QStringList triggered;
        // Connected for the whole table, not for the key under test alone, so a key that sets off
        // another command of the table is noticed too.
        for (const Key& key : keys) {
            QAction* action = bar.*key.action;
            QObject::connect(action, &QAction::triggered, &stateWindow,
                             [&triggered, &key] { triggered << QLatin1String(key.name); });
        }

        for (int k = 0; k < std::ssize(keys); ++k) {
            const Key& key = keys[k];
            SCOPED_TRACE(key.name);
            const bool runs = state.runs[k] == '1';
            // Compares the table with the bar itself, so the key and the button cannot drift apart
            // unnoticed.
            EXPECT_EQ(offeredOnTheBar(bar, bar.*key.action), runs) << "the key follows what the bar offers";
            // An earlier command may have left another window in front, such as the help;
            // shortcuts work in the active window.
            stateWindow.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&stateWindow));
            // Cleared before each key, so what is recorded belongs to this key.
            triggered.clear();
            messages.clear();
            // Made anew for each key, so `seen` starts empty; it must exist before the key press,
            // which can block in a modal window.
            ModalCloser closer;
            // The key goes to the focused widget if that lies in this window, and otherwise to the
            // window itself.
            QWidget* target =
                stateWindow.isAncestorOf(QApplication::focusWidget()) ? QApplication::focusWidget() : &stateWindow;
            QTest::keyClick(target, key.keys[0].key(), key.keys[0].keyboardModifiers());
            // Lets work that the command has queued run while the closer is still alive.
            QApplication::processEvents();
            // Exactly one trigger is expected: a second one, or one from another command, fails as
            // well as none.
            EXPECT_EQ(triggered, runs ? QStringList{QLatin1String(key.name)} : QStringList{});
            // A key that is not offered must have no visible effect at all: no window, no message
            // and no question.
            if (!runs) {
                EXPECT_TRUE(closer.seen.isEmpty()) << closer.seen.join(QLatin1Char(' ')).toStdString();
                EXPECT_TRUE(messages.messages().isEmpty());
                EXPECT_TRUE(messages.questions().isEmpty());
            }
        }
        // Ctrl+Q was the last key of the table and runs in each state, so the window must be
        // closed by now.
        EXPECT_FALSE(stateWindow.isVisible());
    }
    // No output file was written under any name, in any folder the program offers.
    EXPECT_TRUE(QDir(folder.file(QStringLiteral("Outputdata"))).entryList(QDir::Files).isEmpty());
}
