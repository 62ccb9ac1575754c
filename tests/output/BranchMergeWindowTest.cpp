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
#include <QLabel>
#include <QListView>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace zorv;
using namespace zorv::output;
using namespace zorv::test;

namespace {

class BranchMergeWindowTest : public ::testing::Test
{
protected:
    void SetUp() override { addHeadAndBranches(*head.open()); }

    void click(QAction* action) { QTest::mouseClick(window->toolBar()->widgetForAction(action), Qt::LeftButton); }

    void chooseFile(const QString& path)
    {
        messages.setNextFileName(path);
        click(window->selectFileAction());
    }

    QStringList visibleTitles() const
    {
        QStringList titles;
        for (int column = 0; column < window->grid()->model()->columnCount(); ++column) {
            if (!window->grid()->isColumnHidden(column))
                titles << window->grid()->model()->headerData(column, Qt::Horizontal).toString();
        }
        return titles;
    }

    QString cell(const QString& field) const
    {
        for (int column = 0; column < organisationFields().size(); ++column) {
            if (organisationFields()[column].name == field)
                return window->grid()->model()->index(0, column).data().toString();
        }
        return {};
    }

    bool locked() const { return QFile::exists(head.file(data::ReportDatabase::LockFileName)); }

    BranchInstallation branch;
    ProgramFolder head;
    ScopedRecordingMessages messages;
    std::unique_ptr<BranchMergeWindow> window = std::make_unique<BranchMergeWindow>(head.path(), HeadId);
};

// The head clerk sees the check of the chosen file, and the branch's failing figures, before anything is replaced.
TEST_F(BranchMergeWindowTest, ShowsTheCheckOfTheChosenFileBeforeReplacing)
{
    window->show();
    EXPECT_FALSE(window->checkVerdict()->isVisible());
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
        EXPECT_TRUE(shown.contains(QStringLiteral("организация 999000: ") + failing[i].name + QStringLiteral(": ") +
                                   failing[i].err));
    }
    EXPECT_TRUE(window->loadDataAction()->isEnabled()) << "the clerk still decides";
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
    EXPECT_EQ(messages.fileFilters(), QStringList{QStringLiteral("Архив ZIP (dbzorvf.zip)")});
    EXPECT_TRUE(messages.messages().isEmpty());
    EXPECT_TRUE(window->gridPanel()->isVisible());
    EXPECT_TRUE(window->loadDataAction()->isEnabled());
    EXPECT_EQ(visibleTitles(),
              (QStringList{QStringLiteral("Наименование филиала"), QStringLiteral("ОКПО"), QStringLiteral("Адрес"),
                           QStringLiteral("Должность"), QStringLiteral("ФИО ответственного"), QStringLiteral("Телефон"),
                           QStringLiteral("Дата")}));
    EXPECT_EQ(window->grid()->model()->rowCount(), 1);
    EXPECT_EQ(cell(QStringLiteral("NAME")), BranchName);
    EXPECT_EQ(cell(QStringLiteral("Data")), QStringLiteral("01.02.2019"));

    messages.setNextAnswer(true);
    click(window->loadDataAction());
    EXPECT_EQ(messages.questions(),
              QList<Message>{Message({captions::Notice,
                                      QStringLiteral("Заменить в БД данные: ") + OldBranchName +
                                          QStringLiteral("\r\nна данные: ") + BranchName + QStringLiteral("?"),
                                      MessageIcon::Warning})});
    EXPECT_EQ(messages.messages(),
              QList<Message>{
                  Message({captions::Notice, BranchName + QStringLiteral(" заменен в БД"), MessageIcon::Information})});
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

TEST_F(BranchMergeWindowTest, NothingChangesWithoutAChoiceAndAYes)
{
    const QString file = branch.writeBranchFile();
    window->show();
    click(window->selectFileAction()); // the file dialog is cancelled
    EXPECT_FALSE(window->gridPanel()->isVisible());
    EXPECT_TRUE(messages.messages().isEmpty());

    const QStringList before = databaseDump(*head.open());
    chooseFile(file);
    click(window->loadDataAction()); // the question is answered No
    EXPECT_EQ(messages.questions().size(), 1);
    EXPECT_TRUE(messages.messages().isEmpty());
    EXPECT_EQ(databaseDump(*head.open()), before);
}

TEST_F(BranchMergeWindowTest, RefusalsAndErrorsAreShown)
{
    window->show();
    chooseFile(QDir(branch.outbox.path()).filePath(QStringLiteral("dbzorvf.zip")));
    chooseFile(branch.writeArchive(branch.document(), QStringLiteral("не тот пароль")));
    ASSERT_EQ(messages.messages().size(), 2);
    EXPECT_EQ(messages.messages()[0],
              Message({captions::Notice, QStringLiteral("Файл dbzorvf.zip для объединения не выбран."),
                       MessageIcon::Information}));
    EXPECT_EQ(messages.messages()[1].caption, captions::Error);
    EXPECT_EQ(messages.messages()[1].icon, MessageIcon::Error);
    EXPECT_TRUE(messages.messages()[1].text.startsWith(QStringLiteral("Неверный пароль архива")));
    EXPECT_FALSE(window->loadDataAction()->isEnabled());
}

TEST_F(BranchMergeWindowTest, ConnectionFailureIsShownAndNothingCanBeLoaded)
{
    const QString file = branch.writeBranchFile();
    {
        QFile database(head.databasePath());
        ASSERT_TRUE(database.open(QIODevice::WriteOnly | QIODevice::Truncate));
        database.write(QByteArray(4096, 'x'));
    }
    window->show();
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages()[0].caption, captions::Error);
    EXPECT_EQ(messages.messages()[0].icon, MessageIcon::Warning);
    EXPECT_TRUE(messages.messages()[0].text.startsWith(QStringLiteral("Ошибка подключения к БД - ")));

    chooseFile(file);
    EXPECT_TRUE(messages.messages().last().text.endsWith(QStringLiteral("филиалы отсутствуют.")));
    EXPECT_FALSE(window->loadDataAction()->isEnabled());
}

TEST_F(BranchMergeWindowTest, OrganisationModel)
{
    BranchOrganisationModel model;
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
    for (const char* name : {"DBZORVf.zip", "other.zip"}) {
        QFile file(QDir(folder.path()).filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QStringList listed;
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        auto* view = dialog ? dialog->findChild<QListView*>(QStringLiteral("listView")) : nullptr;
        if (!view)
            return;
        listed.clear();
        for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
            listed << view->model()->index(row, 0, view->rootIndex()).data().toString();
        if (!listed.isEmpty() || clock.elapsed() > 10000)
            dialog->reject();
    });
    poll.start(50);
    DialogMessageService dialogs;
    EXPECT_TRUE(
        dialogs.openFileName(QStringLiteral("Открыть"), folder.path(), BranchMergeWindow::FileFilter).isEmpty());
    EXPECT_EQ(listed, QStringList{QStringLiteral("DBZORVf.zip")});
}

} // namespace
