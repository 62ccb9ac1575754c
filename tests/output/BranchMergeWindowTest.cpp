// The branch data merge window driven like a user, with the recorder answering the file dialog and the question.

#include "output/ui/BranchMergeWindow.h"
#include "control/ControlRun.h"
#include "data/ReportDatabase.h"
#include "output/ui/BranchOrganisationModel.h"
#include "platform/RecordingMessageService.h"
#include "platform/ui/DialogMessageService.h"
#include "support/MergeFixture.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QScreen>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace zorv;
using namespace zorv::output;
using namespace zorv::test;

namespace {

// Drives a BranchMergeWindow by mouse clicks on its toolbar, with a head database and a branch
// installation on disk behind it. A test queues the file name or the answer in the recorder,
// clicks, then looks at the widgets, the recorded messages and the head's database, read back
// through a connection of its own. The queueing has to come before the click, since the window
// asks during the click. Choosing a file only previews the merge, and data is replaced after a Yes
// to the question behind the load button. Two tests leave the fixture aside and work the real
// dialogs from timers.
class BranchMergeWindowTest : public ::testing::Test
{
protected:
    // Members are built before SetUp runs, so the window object already exists when these rows are
    // written. Tests call show() later, and by then the head and its branches are in the database.
    void SetUp() override { addHeadAndBranches(*head.open()); }

    // The click lands on the button the toolbar made for the action, so a disabled button swallows
    // it as it would for a user. The action must be on the toolbar, because widgetForAction
    // returns null otherwise.
    void click(QAction* action) { QTest::mouseClick(window->toolBar()->widgetForAction(action), Qt::LeftButton); }

    // The queued name serves one dialog. A click on the select button with nothing queued counts
    // as a cancelled dialog, which other tests use on purpose.
    void chooseFile(const QString& path)
    {
        messages.setNextFileName(path);
        click(window->selectFileAction());
    }

    // Titles come in the model's column order with hidden columns left out, so a comparison checks
    // both which columns are shown and their order.
    QStringList visibleTitles() const
    {
        QStringList titles;
        for (int column = 0; column < window->grid()->model()->columnCount(); ++column) {
            if (!window->grid()->isColumnHidden(column))
                titles << window->grid()->model()->headerData(column, Qt::Horizontal).toString();
        }
        return titles;
    }

    // The position of the field in organisationFields() is taken as the column in the model, so
    // the two must keep the same order. An unknown field, or a grid without rows, gives an empty
    // string and shows up as a failed comparison.
    QString cell(const QString& field) const
    {
        for (int column = 0; column < organisationFields().size(); ++column) {
            if (organisationFields()[column].name == field)
                return window->grid()->model()->index(0, column).data().toString();
        }
        return {};
    }

    // The lock file in the head's folder stands for an open database connection: present while the
    // window holds one, gone once it is closed.
    bool locked() const { return QFile::exists(head.file(data::ReportDatabase::LockFileName)); }

    BranchInstallation branch;
    ProgramFolder head;
    platform::ScopedRecordingMessages messages;
    // Declared last because it needs head.path(), and because members are destroyed in reverse:
    // the window goes first, while the recorder and the head's folder still exist.
    std::unique_ptr<BranchMergeWindow> window = std::make_unique<BranchMergeWindow>(head.path(), HeadId);
};

// The head clerk sees the check of the chosen file, and the branch's failing figures, before anything is replaced.
TEST_F(BranchMergeWindowTest, ShowsTheCheckOfTheChosenFileBeforeReplacing)
{
    window->show();
    EXPECT_FALSE(window->checkVerdict()->isVisible());
    // One figure is changed to 999 so that the control formulas fail. The expected findings are
    // then computed from the branch's database and not taken from the window, and the assertion
    // below keeps the test from passing with nothing to find.
    setValue(*branch.folder.open(), BranchId, 5, 2, 3, 999);
    const std::vector<control::ProtocolRow> failing = control::formulaFindings(*branch.folder.open(), BranchId);
    ASSERT_FALSE(failing.empty());
    const QStringList before = organisationDump(*head.open(), BranchId);

    chooseFile(branch.writeBranchFile());
    EXPECT_TRUE(window->checkVerdict()->isVisible());
    const QString shown = window->checkVerdict()->text();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Проверка файла: замечаний %1.\n").arg(failing.size())))
        << shown.toStdString();
    // The first findings are listed, as the control words them.
    for (std::size_t i = 0; i < std::min<std::size_t>(failing.size(), 10); ++i) {
        // The heading gives the full number of findings, but no more than the first ten are looked
        // for: with 14 findings the text says 14 and the loop stops after the tenth.
        EXPECT_TRUE(shown.contains(QStringLiteral("организация 999000: ") + failing[i].name + QStringLiteral(": ") +
                                   failing[i].err));
    }
    EXPECT_TRUE(window->loadDataAction()->isEnabled()) << "the clerk still decides";
    // The head's copy of the branch is the same as before the file was chosen, so the check has
    // written nothing.
    EXPECT_EQ(organisationDump(*head.open(), BranchId), before);
}

TEST_F(BranchMergeWindowTest, ReplacesTheBranchWithTheChosenFile)
{
    const QString file = branch.writeBranchFile();
    window->show();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Объединение данных филиала"));
    EXPECT_FALSE(window->loadDataAction()->isEnabled());
    EXPECT_EQ(window->loadDataAction()->toolTip(), QStringLiteral("Заменить филиал"));
    EXPECT_FALSE(window->gridPanel()->isVisible());
    EXPECT_TRUE(locked()) << "the window's own connection";

    chooseFile(file);
    EXPECT_EQ(messages.fileFilters(), QStringList{QStringLiteral("Архив ZIP (dbzorvf.zip);;Все архивы (*.zip)")});
    EXPECT_TRUE(messages.messages().isEmpty());
    EXPECT_TRUE(window->gridPanel()->isVisible());
    EXPECT_TRUE(window->loadDataAction()->isEnabled());
    EXPECT_FALSE(window->choicePanel()->isVisible()) << "the file's ID names the branch";
    EXPECT_TRUE(window->changesPanel()->isVisible());
    EXPECT_EQ(window->changes()->rowCount(),
              static_cast<int>(window->merge().mergedRequisites(*head.open()).changes.size()));
    // Without this bound the comparison above would also hold for two empty lists. At least three
    // requisites must differ.
    EXPECT_GT(window->changes()->rowCount(), 2);
    EXPECT_EQ(visibleTitles(),
              (QStringList{QStringLiteral("Наименование филиала"), QStringLiteral("ОКПО"), QStringLiteral("Адрес"),
                           QStringLiteral("Должность"), QStringLiteral("ФИО ответственного"), QStringLiteral("Телефон"),
                           QStringLiteral("Дата")}));
    EXPECT_EQ(window->grid()->model()->rowCount(), 1);
    EXPECT_EQ(cell(QStringLiteral("NAME")), BranchName);
    EXPECT_EQ(cell(QStringLiteral("Data")), QStringLiteral("01.02.2019"));

    // The answer has to be queued before the click, because the question is asked and answered
    // while the click is being handled.
    messages.setNextAnswer(true);
    click(window->loadDataAction());
    ASSERT_EQ(messages.questions().size(), 1);
    // The question still uses the name the head had for the branch, while the notice after the
    // merge uses the name from the file. Together they show that the name was replaced along with
    // the figures.
    EXPECT_TRUE(messages.questions()[0].text.startsWith(QStringLiteral("Заменить в БД данные: ") + OldBranchName +
                                                        QStringLiteral(" (ID 999000): значений нет,\r\nна данные "
                                                                       "файла от ") +
                                                        window->merge().file().written));
    // Replacing a branch's figures takes a deliberate "Да": Enter answers "Нет".
    EXPECT_EQ(messages.defaultAnswers(), QList<platform::DefaultAnswer>{platform::DefaultAnswer::No});
    EXPECT_EQ(messages.messages(), QList<platform::Message>{platform::Message(
                                       {platform::captions::Notice, BranchName + QStringLiteral(" заменен в БД"),
                                        platform::MessageIcon::Information})});
    // Both dumps use the same ID, one from the head and one from the branch, so equality means the
    // organisation arrived as the branch holds it.
    EXPECT_EQ(organisationDump(*head.open(), BranchId), organisationDump(*branch.folder.open(), BranchId));
    EXPECT_TRUE(window->loadDataAction()->isEnabled());

    // Once more: the branch list was read again, so the question knows the branch has data now.
    messages.setNextAnswer(true);
    click(window->loadDataAction());
    EXPECT_TRUE(messages.questions().last().text.startsWith(QStringLiteral("В БД уже есть данные по: ") + BranchName));

    click(window->exitAction());
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(locked()) << "the window's connection is closed";
}

// Before a file is chosen the window says what to do; after, what the file holds, so that two versions of
// one branch's file can be told apart.
TEST_F(BranchMergeWindowTest, ShowsWhatTheChosenFileHolds)
{
    window->show();
    // Labels are found by their object names, so renaming one in the window needs the same change
    // here.
    const auto label = [this](const char* name) {
        return window->detailsPanel()->findChild<QLabel*>(QLatin1String(name));
    };
    EXPECT_TRUE(label("hint")->isVisible());
    EXPECT_TRUE(label("hint")->text().contains(QStringLiteral("«Выбрать файл»")));
    EXPECT_FALSE(label("filePath")->isVisible());

    // Two versions: the second written a week later, with section 1.5 emptied.
    const auto writeVersion = [&](const QString& folder, const QDateTime& written) {
        // The time of writing is passed in and not taken from the clock, which lets the test
        // expect exact dates below.
        return output::createBranchDataFile(*branch.folder.open(), folder, BranchId, branch.password(), written)
            .archivePath;
    };
    // A separate folder keeps the second archive apart from the first, as both must still exist
    // when the loop chooses them in turn.
    QTemporaryDir laterFolder;
    const QString first = writeVersion(branch.outbox.path(), QDateTime(QDate(2019, 3, 1), QTime(10, 15, 30)));
    // The rows stay and their values become zero. Section 1.5 must then vanish from the list,
    // which shows that a section counts as filled by its values and not by having rows.
    branch.folder.open()->exec(QStringLiteral(
        "UPDATE T_DATA SET GR3 = 0, GR4 = 0, GR5 = 0, GR6 = 0, GR7 = 0, GR8 = 0, GR9 = 0, GR10 = 0, GR11 = 0, "
        "GR12 = 0, GR13 = 0 WHERE ID_SECTION = 5"));
    const QString second = writeVersion(laterFolder.path(), QDateTime(QDate(2019, 3, 8), QTime(9, 0, 5)));

    QStringList shown;
    for (const QString& path : {first, second}) {
        chooseFile(path);
        EXPECT_FALSE(label("hint")->isVisible());
        EXPECT_EQ(label("filePath")->text(), path);
        EXPECT_EQ(label("fileBranch")->text(), QStringLiteral("ID 999000, «") + BranchName + QStringLiteral("»"));
        // The three texts are joined as written|sections|values, so section('|', 2) further down
        // picks out the values part.
        shown << label("fileWritten")->text() + QLatin1Char('|') + label("fileSections")->text() + QLatin1Char('|') +
                     label("fileValues")->text();
    }
    // The details belong to the file chosen last, so this amount is that of the second version.
    const FilledAmount secondAmount = window->merge().details()->amount;
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("01.03.2019 10:15:30|1.1, 1.2, 1.3, 1.4, 1.5, ")))
        << shown[0].toStdString();
    // Hours carry no leading zero but minutes and seconds do: 9:00:05. The list goes from 1.4
    // straight to 2.1.
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("08.03.2019 9:00:05|1.1, 1.2, 1.3, 1.4, 2.1")))
        << shown[1].toStdString();
    EXPECT_TRUE(shown[1].endsWith(QString::number(secondAmount.values) + QStringLiteral(" (отличных от нуля)")));
    EXPECT_NE(shown[0].section(QLatin1Char('|'), 2), shown[1].section(QLatin1Char('|'), 2));
    EXPECT_TRUE(messages.messages().isEmpty());
}

// The file dialog starts where the clerk took a file from the last time, and also offers every archive, so that
// an e-mailed copy saved under another name can be chosen.
TEST_F(BranchMergeWindowTest, FileDialogStartsInTheFolderUsedLast)
{
    window->show();
    QTemporaryDir mail;
    // This name does not match the dialog's first filter, yet the file must load, because its
    // content decides and not its name.
    const QString copy = QDir(mail.path()).filePath(QStringLiteral("DBZORVf (1).zip"));
    ASSERT_TRUE(QFile::copy(branch.writeBranchFile(), copy));
    chooseFile(copy);
    EXPECT_TRUE(window->loadDataAction()->isEnabled());
    // No name is queued, so this dialog only records the folder it started in.
    click(window->selectFileAction()); // cancelled
    ASSERT_EQ(messages.fileDialogStarts().size(), 2);
    EXPECT_EQ(messages.fileDialogStarts()[1], mail.path());

    BranchMergeWindow another(head.path(), HeadId);
    another.show();
    // The click helper is tied to the fixture's window, so the second window is clicked directly.
    QTest::mouseClick(another.toolBar()->widgetForAction(another.selectFileAction()), Qt::LeftButton);
    EXPECT_EQ(messages.fileDialogStarts().last(), mail.path()) << "remembered while the program runs";
}

// The window fits the screen it opens on, its buttons and the grid's columns within reach.
TEST_F(BranchMergeWindowTest, FitsTheScreen)
{
    window->show();
    // A file is chosen first because the grid and the panels appear only then, and the window
    // needs the most room with them.
    chooseFile(branch.writeBranchFile());
    const QRect screen = window->screen()->availableGeometry();
    // When the variable is set, for instance to 1366x768, the test fails on a screen of another
    // size, so a run meant for a small screen cannot pass on a larger one.
    if (const QString wanted = qEnvironmentVariable("ZORV_TEST_SCREEN"); !wanted.isEmpty()) {
        ASSERT_EQ(QStringLiteral("%1x%2").arg(window->screen()->size().width()).arg(window->screen()->size().height()),
                  wanted);
    }
    EXPECT_TRUE(screen.contains(window->frameGeometry())) << screen.width() << "x" << screen.height();
    for (QAction* action : {window->selectFileAction(), window->loadDataAction(), window->exitAction()}) {
        QWidget* button = window->toolBar()->widgetForAction(action);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isVisible());
        // The button's corner is mapped into the window's coordinates, the same ones rect() uses.
        // A button moved into the toolbar's overflow menu would already fail the visibility check
        // above.
        EXPECT_TRUE(window->rect().contains(QRect(button->mapTo(window.get(), QPoint()), button->size())));
    }
    EXPECT_TRUE(window->grid()->isVisible());
    EXPECT_LE(window->grid()->horizontalHeader()->length(), window->grid()->viewport()->width())
        << "every column in view without scrolling";
}

// The real question box: Enter on a question that defaults to "Нет" answers No.
TEST(ReplaceQuestion, EnterAnswersNo)
{
    platform::DialogMessageService dialogs;
    // Both defaults are tried: Enter must give false for No and true for Yes, which shows that the
    // answer follows the default and is not fixed.
    for (const platform::DefaultAnswer answer : {platform::DefaultAnswer::No, platform::DefaultAnswer::Yes}) {
        // askYesNo blocks in its own event loop, so the key press is scheduled beforehand and
        // fires once the box is up.
        QTimer::singleShot(0, [] {
            if (QWidget* box = QApplication::activeModalWidget())
                QTest::keyClick(box, Qt::Key_Return);
        });
        EXPECT_EQ(
            dialogs.askYesNo({platform::captions::Notice, QStringLiteral("Заменить?"), platform::MessageIcon::Warning},
                             answer),
            answer == platform::DefaultAnswer::Yes);
    }
}

TEST_F(BranchMergeWindowTest, NothingChangesWithoutAChoiceAndAYes)
{
    const QString file = branch.writeBranchFile();
    window->show();
    click(window->selectFileAction()); // the file dialog is cancelled
    EXPECT_FALSE(window->gridPanel()->isVisible());
    EXPECT_TRUE(messages.messages().isEmpty());

    // The whole database is dumped here, not just the branch, so a change to another organisation
    // would be noticed too.
    const QStringList before = databaseDump(*head.open());
    chooseFile(file);
    click(window->loadDataAction()); // the question is answered No
    // One recorded question proves that the click got through and that the missing Yes stopped the
    // merge, not a disabled button.
    EXPECT_EQ(messages.questions().size(), 1);
    EXPECT_TRUE(messages.messages().isEmpty());
    EXPECT_EQ(databaseDump(*head.open()), before);
}

TEST_F(BranchMergeWindowTest, RefusalsAndErrorsAreShown)
{
    window->show();
    // Nothing has been written to the outbox in this test, so the path names no existing file. The
    // window treats that as no choice made and gives a notice, not an error.
    chooseFile(QDir(branch.outbox.path()).filePath(QStringLiteral("dbzorvf.zip")));
    // The document is the normal one and only the password differs, so the refusal comes from
    // opening the archive.
    chooseFile(branch.writeArchive(branch.document(), QStringLiteral("не тот пароль")));
    ASSERT_EQ(messages.messages().size(), 2);
    EXPECT_EQ(messages.messages()[0], platform::Message({platform::captions::Notice,
                                                         QStringLiteral("Файл dbzorvf.zip для объединения не выбран."),
                                                         platform::MessageIcon::Information}));
    EXPECT_EQ(messages.messages()[1].caption, platform::captions::Error);
    EXPECT_EQ(messages.messages()[1].icon, platform::MessageIcon::Error);
    EXPECT_TRUE(messages.messages()[1].text.startsWith(
        QStringLiteral("Файл данных филиала не загружен: архив не открывается паролем программы")));
    EXPECT_FALSE(window->loadDataAction()->isEnabled());
}

TEST_F(BranchMergeWindowTest, ConnectionFailureIsShownAndNothingCanBeLoaded)
{
    const QString file = branch.writeBranchFile();
    {
        // The inner block closes the file, so the 4096 bytes are on disk before show() tries to
        // connect.
        QFile database(head.databasePath());
        ASSERT_TRUE(database.open(QIODevice::WriteOnly | QIODevice::Truncate));
        database.write(QByteArray(4096, 'x'));
    }
    window->show();
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages()[0].caption, platform::captions::Error);
    EXPECT_EQ(messages.messages()[0].icon, platform::MessageIcon::Warning);
    EXPECT_TRUE(messages.messages()[0].text.startsWith(QStringLiteral("Ошибка подключения к БД - ")));

    // The file itself is good, but without a connection no branches were read, so there is nothing
    // to match it with and loading stays disabled.
    chooseFile(file);
    EXPECT_TRUE(messages.messages().last().text.endsWith(QStringLiteral("филиалы отсутствуют.")));
    EXPECT_FALSE(window->loadDataAction()->isEnabled());
}

TEST_F(BranchMergeWindowTest, OrganisationModel)
{
    BranchOrganisationModel model;
    // The tester is attached while the model is empty, so it also watches the signals sent when
    // the organisations are set.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    model.setOrganisations(readBranchFile(branch.writeBranchFile(), branch.password()).file.organisations);
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.columnCount(), organisationFields().size());
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
}

// The program writes "DBZORVf.zip" and the filter names it in lower case: the file dialog lists it all the same.
TEST(BranchFileDialog, ListsTheBranchDataFileWhateverItsLetterCase)
{
    QTemporaryDir folder;
    // The first name fits the narrow filter apart from its letter case, the second fits only
    // *.zip, and the third fits neither and must not appear.
    for (const char* name : {"DBZORVf.zip", "DBZORVf (1).zip", "other.txt"}) {
        QFile file(QDir(folder.path()).filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // What the dialog lists under its first filter, then under "Все архивы".
    QList<QStringList> listed{{}, {}};
    int filter = 0;
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    // openFileName blocks until the dialog closes, so this handler does the user's part from
    // within the dialog's event loop. It looks for Qt's own dialog and list view, and returns to
    // wait for the next tick while they are not there.
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        auto* view = dialog ? dialog->findChild<QListView*>(QStringLiteral("listView")) : nullptr;
        if (!view)
            return;
        QStringList names;
        for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
            names << view->model()->index(row, 0, view->rootIndex()).data().toString();
        names.sort();
        // The folder is listed in the background, so each tick overwrites the last result until
        // the expected number of names is reached.
        listed[filter] = names;
        // The clock is never restarted: the first filter is given up after 10 seconds and the
        // second at 20 seconds from the start. After a timeout the last listing is kept and the
        // expectations below fail on it, so the test does not hang.
        if (filter == 0 && (names.size() == 1 || clock.elapsed() > 10000)) {
            filter = 1;
            dialog->selectNameFilter(QStringLiteral("Все архивы (*.zip)"));
        } else if (filter == 1 && (names.size() == 2 || clock.elapsed() > 20000)) {
            // Rejecting ends the blocking call, which is why openFileName is expected to return an
            // empty name.
            dialog->reject();
        }
    });
    poll.start(50);
    platform::DialogMessageService dialogs;
    EXPECT_TRUE(
        dialogs.openFileName(QStringLiteral("Открыть"), folder.path(), BranchMergeWindow::FileFilter).isEmpty());
    EXPECT_EQ(listed[0], QStringList{QStringLiteral("DBZORVf.zip")});
    // The names were sorted, and a space comes before a dot, so the copy with (1) is first.
    EXPECT_EQ(listed[1], (QStringList{QStringLiteral("DBZORVf (1).zip"), QStringLiteral("DBZORVf.zip")}));
}

} // namespace
