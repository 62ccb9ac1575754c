// The branch data merge: a branch installation writes its branch data file, a head installation merges it.

#include "output/BranchMerge.h"
#include "TestConfig.h"
#include "platform/Error.h"
#include "support/MergeFixture.h"

#include "support/Zorvctl.h"

#include <gtest/gtest.h>

#include <functional>

using namespace zorv;
using namespace zorv::output;
using namespace zorv::test;

namespace {

Message question(const QString& text)
{
    return {captions::Notice, text, MessageIcon::Warning};
}

TEST(BranchMerge, BranchArrivesWithItsOwnRequisitesAndValuesUnderTheHeadDatabasesIds)
{
    BranchInstallation branch;
    HeadInstallation head;
    const QStringList others = head.othersDump();
    EXPECT_TRUE(head.merge.loadFile(branch.writeBranchFile(), branch.password()).isEmpty());
    ASSERT_TRUE(head.merge.branchFound());

    const BranchMerge::Question first = head.merge.replaceQuestion(*head.db);
    EXPECT_FALSE(first.refused);
    EXPECT_EQ(first.message, question(QStringLiteral("Заменить в БД данные: ") + OldBranchName +
                                      QStringLiteral("\r\nна данные: ") + BranchName + QStringLiteral("?")));
    EXPECT_EQ(head.merge.replace(*head.db),
              Message({captions::Notice, BranchName + QStringLiteral(" заменен в БД"), MessageIcon::Information}));

    const auto branchDb = branch.folder.open();
    EXPECT_EQ(organisationDump(*head.db, BranchId), organisationDump(*branchDb, BranchId));
    EXPECT_EQ(
        head.db->scalar(QStringLiteral("SELECT PARENT_ID FROM T_INSTITUTION WHERE ID = ?"), {BranchId}).toLongLong(),
        HeadId);
    EXPECT_EQ(head.db
                  ->scalar(QStringLiteral("SELECT GR3 FROM T_DATA WHERE ID = ? AND ID_SECTION = 3 AND ID_ROW = 13"),
                           {BranchId})
                  .toDouble(),
              0.0000001);
    EXPECT_EQ(head.othersDump(), others);

    // The same file once more: the branch now has data, the question says so, and the result is the same.
    head.readBranches();
    const QStringList afterFirst = databaseDump(*head.db);
    EXPECT_EQ(head.merge.replaceQuestion(*head.db).message,
              question(QStringLiteral("В БД уже есть данные по: ") + BranchName +
                       QStringLiteral("\r\nЗаменить его данными: ") + BranchName + QStringLiteral("?")));
    head.merge.replace(*head.db);
    EXPECT_EQ(databaseDump(*head.db), afterFirst);
}

TEST(BranchMerge, EveryOldValueOfTheBranchGoes)
{
    BranchInstallation branch;
    HeadInstallation head;
    putRow(*head.db, BranchId, 2, 1, 3, 447, 77); // a building the branch no longer reports
    putRow(*head.db, BranchId, 1, 1, 1, 999);     // a value of another form
    head.merge.loadFile(branch.writeBranchFile(), branch.password());
    EXPECT_TRUE(
        head.merge.replaceQuestion(*head.db).message.text.startsWith(QStringLiteral("В БД уже есть данные по: ")));
    head.merge.replace(*head.db);
    const auto branchDb = branch.folder.open();
    EXPECT_EQ(organisationDump(*head.db, BranchId), organisationDump(*branchDb, BranchId));
}

// Empty values, missing value columns and rows without a building kind arrive as 0; requisites the file
// leaves empty stay empty.
TEST(BranchMerge, EmptyValuesArriveAsZero)
{
    HeadInstallation head;
    QTemporaryDir outbox;
    const QString file = QDir(outbox.path()).filePath(QStringLiteral("DBZORVf.zip"));
    zip::writeEntry(
        file, QStringLiteral("DBZORVf.xml"),
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Report><Service><CodeTemplate>4444447_2018_P"
                       "</CodeTemplate></Service><Institutions><Institution><ID>999000</ID><NAME>Филиал</NAME>"
                       "<POST></POST><Data>01.02.2019</Data></Institution></Institutions><Data>"
                       "<Sections INSTITUTION_ID=\"999000\"><Section ID=\"4\"><Row ID=\"1\"><Column Field=\"GR3\">"
                       "</Column><Column Field=\"GR4\">2,5</Column></Row></Section></Sections></Data></Report>")
            .toUtf8(),
        Settings(head.folder.path()).archivePassword());
    head.merge.loadFile(file, Settings(head.folder.path()).archivePassword());
    head.merge.replace(*head.db);
    EXPECT_EQ(tableDump(*head.db, QStringLiteral("SELECT * FROM T_DATA WHERE ID = ?"), {BranchId}),
              QStringList{QStringLiteral("999000\t447\t4\t1\t0\t0\t2.5\t0\t0\t0\t0\t0\t0\t0\t0\t0")});
    EXPECT_EQ(tableDump(*head.db,
                        QStringLiteral("SELECT ID, PARENT_ID, NAME, POST, Data, OKPO FROM T_INSTITUTION WHERE ID = ?"),
                        {BranchId}),
              QStringList{QStringLiteral("999000\t1001\tФилиал\t<null>\t2019-02-01\t<null>")});
}

// Each refusal shows its message or ends with its error, leaves the load command disabled and the database
// as it was.
TEST(BranchMerge, RefusalsChangeNothing)
{
    BranchInstallation branch;
    const QByteArray document = branch.document();
    const auto changedDocument = [&](const QByteArray& from, const QByteArray& to) {
        return [&branch, document, from, to](HeadInstallation&) {
            EXPECT_TRUE(document.contains(from));
            return branch.writeArchive(QByteArray(document).replace(from, to), branch.password());
        };
    };
    const auto removeBranches = [&branch](const QString& condition) {
        return [&branch, condition](HeadInstallation& head) {
            head.db->exec(QStringLiteral("DELETE FROM T_INSTITUTION WHERE ") + condition);
            head.readBranches();
            return branch.writeBranchFile();
        };
    };
    const auto notice = [](const QString& text, MessageIcon icon) { return Message{captions::Notice, text, icon}; };
    struct Case
    {
        const char* name;
        std::function<QString(HeadInstallation&)> chooseFile;
        std::optional<Message> shown; // else an error whose text contains errorText
        QString errorText;
    };
    const Case cases[] = {
        {"file that is not there",
         [&](HeadInstallation&) { return QDir(branch.outbox.path()).filePath(QStringLiteral("dbzorvf.zip")); },
         notice(QStringLiteral("Файл dbzorvf.zip для объединения не выбран."), MessageIcon::Information),
         {}},
        {"another year's template",
         changedDocument("<CodeTemplate>4444447_2018_P<", "<CodeTemplate>4444447_2017_P<"),
         Message{captions::Error,
                 QStringLiteral("Невозможно загрузить данные филиала. Несоответствие версий шаблонов формы"),
                 MessageIcon::Warning},
         {}},
        {"head database without branches",
         removeBranches(QStringLiteral("ID <> PARENT_ID")),
         notice(QStringLiteral("Невозможно загрузить информацию филиала.\n\rВ программе для головной образовательной "
                               "организации филиалы отсутствуют."),
                MessageIcon::Warning),
         {}},
        {"unknown branch",
         removeBranches(QStringLiteral("ID = 999000")),
         notice(QStringLiteral("Невозможно загрузить информацию филиала.\n\rВ программе для головной образовательной "
                               "организации данный филиал отсутствует."),
                MessageIcon::Error),
         {}},
        {"wrong archive password",
         [&](HeadInstallation&) { return branch.writeArchive(document, QStringLiteral("не тот пароль")); },
         std::nullopt, QStringLiteral("Неверный пароль архива")},
        {"damaged archive",
         [&](HeadInstallation&) {
             const QString path = branch.writeBranchFile();
             QFile::resize(path, QFileInfo(path).size() / 2);
             return path;
         },
         std::nullopt, QStringLiteral("Архив повреждён")},
        {"Institution element that names no field", changedDocument("</ORG_TYPE>", "</ORG_TYPE><Hash>ABC</Hash>"),
         std::nullopt, QStringLiteral("«Hash»")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadInstallation head;
        putRow(*head.db, BranchId, 1, 1, 4);
        const QString file = c.chooseFile(head);
        const QStringList before = databaseDump(*head.db);
        if (c.shown) {
            EXPECT_EQ(head.merge.loadFile(file, branch.password()), QList<Message>{*c.shown});
        } else {
            try {
                head.merge.loadFile(file, branch.password());
                ADD_FAILURE() << "no error";
            } catch (const Error& error) {
                EXPECT_TRUE(error.message().contains(c.errorText)) << error.message().toStdString();
            }
        }
        EXPECT_FALSE(head.merge.branchFound());
        EXPECT_EQ(databaseDump(*head.db), before);
    }
}

// A file read completely replaces the one before: when it names an unknown branch, the branch found for the
// earlier file can no longer be replaced with it.
TEST(BranchMerge, FileNamingAnUnknownBranchDisablesTheLoadCommand)
{
    BranchInstallation branch;
    HeadInstallation head;
    head.merge.loadFile(branch.writeBranchFile(), branch.password());
    ASSERT_TRUE(head.merge.branchFound());
    const QByteArray other = branch.document()
                                 .replace("<ID>999000</ID>", "<ID>555</ID>")
                                 .replace("INSTITUTION_ID=\"999000\"", "INSTITUTION_ID=\"555\"");
    EXPECT_EQ(head.merge.loadFile(branch.writeArchive(other, branch.password()), branch.password()).size(), 1);
    EXPECT_FALSE(head.merge.branchFound());
    EXPECT_TRUE(head.merge.replaceQuestion(*head.db).refused);
    EXPECT_THROW(head.merge.replace(*head.db), Error);
}

// An import that fails midway, after the old organisation row was deleted, leaves it and its values in place.
TEST(BranchMerge, FailedImportLeavesTheDatabaseAsItWas)
{
    BranchInstallation branch;
    HeadInstallation head;
    putRow(*head.db, BranchId, 1, 1, 4);
    const QByteArray document = branch.document();
    const qsizetype lastSection = document.lastIndexOf("</Section>");
    const struct
    {
        const char* name;
        QByteArray document;
    } cases[] = {
        {"row number the form cannot hold",
         QByteArray(document).insert(lastSection, "<Row ID=\"300\"><Column Field=\"GR3\">1</Column></Row>")},
        {"the same row twice", QByteArray(document).insert(lastSection, "<Row ID=\"40\"/><Row ID=\"40\"/>")},
        {"classification code that is no number",
         QByteArray(document).replace("<OKOPF>75203</OKOPF>", "<OKOPF>75 203</OKOPF>")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList before = databaseDump(*head.db);
        head.merge.loadFile(branch.writeArchive(c.document, branch.password()), branch.password());
        ASSERT_TRUE(head.merge.branchFound());
        EXPECT_THROW(head.merge.replace(*head.db), Error);
        EXPECT_EQ(databaseDump(*head.db), before);
    }
}

// zorvctl merge runs the same merge, answering yes.
TEST(BranchMerge, CommandLine)
{
    BranchInstallation branch;
    ProgramFolder head;
    addHeadAndBranches(*head.open());
    const QString file = branch.writeBranchFile();
    const auto merge = [&](const QString& headId) {
        return test::runZorvctl(head.path(), {QStringLiteral("merge"), headId, file});
    };

    test::ZorvctlResult run = merge(QStringLiteral("1001"));
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("Заменить в БД данные: ") + OldBranchName + QStringLiteral("\r\nна данные: ") +
                           BranchName + QStringLiteral("?\n") + BranchName + QStringLiteral(" заменен в БД\n"));
    EXPECT_EQ(organisationDump(*head.open(), BranchId), organisationDump(*branch.folder.open(), BranchId));

    head.open()->exec(QStringLiteral("DELETE FROM T_INSTITUTION WHERE ID = ?"), {BranchId});
    run = merge(QStringLiteral("1001"));
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("данный филиал отсутствует"))) << run.err.toStdString();

    EXPECT_EQ(merge(QStringLiteral("1002")).status, 2) << "a branch is no head organisation";
}

} // namespace
