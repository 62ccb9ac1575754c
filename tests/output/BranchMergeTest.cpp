// The branch data merge: a branch installation writes its branch data file, a head installation merges it.

#include "output/BranchMerge.h"
#include "TestConfig.h"
#include "output/ReadinessChecks.h"
#include "platform/Error.h"
#include "support/MergeFixture.h"

#include "support/Zorvctl.h"

#include <gtest/gtest.h>

#include <functional>

using namespace zorv;
using namespace zorv::output;
using namespace zorv::test;

namespace {

// Writes data files in a branch installation, loads them in a head installation with loadFile and,
// where a branch was found, goes on to replaceQuestion and replace on the head's database.
// loadFile has to come first, because it sets the file and the matched branch that the other two
// use; replace throws when there is no branch. What a merge changed, or left alone, is checked by
// comparing text dumps of the database taken before and after. The command line test runs the same
// path through zorvctl, and the tests of amounts, matching and requisites call the functions
// beneath it directly, without a database.
platform::Message question(const QString& text)
{
    return {platform::captions::Notice, text, platform::MessageIcon::Warning};
}

TEST(BranchMerge, BranchArrivesWithItsOwnRequisitesAndValuesUnderTheHeadDatabasesIds)
{
    BranchInstallation branch;
    HeadInstallation head;
    // Taken before the merge and compared after it, to show that no other organisation is touched.
    const QStringList others = head.othersDump();
    // An empty list means that loadFile has nothing to tell the clerk: the file was read and no
    // refusal applies.
    EXPECT_TRUE(head.merge.loadFile(branch.writeBranchFile(), branch.password()).isEmpty());
    ASSERT_TRUE(head.merge.branchFound());

    // The file holds every figure of the branch; the question says what is replaced by what.
    const auto branchDb = branch.folder.open();
    const FilledAmount sent = storedAmount(*branchDb, BranchId);
    // Guards the comparisons below, which would also hold between two nearly empty amounts.
    ASSERT_GT(sent.values, 100);
    ASSERT_EQ(head.merge.details()->amount, sent);
    ASSERT_FALSE(head.merge.file().written.isEmpty());
    const QString fromFile = QStringLiteral("файла от ") + head.merge.file().written + QStringLiteral(": ") +
                             amountText(sent, requiredSections(*head.db)) + QStringLiteral("?");
    // The captions are taken from the merge itself, in its own order, because the question lists
    // them in that order.
    QStringList captions;
    for (const RequisiteChange& change : head.merge.mergedRequisites(*head.db).changes) {
        // The name is left out here because the question announces it in a sentence of its own.
        if (change.field != QLatin1String("NAME"))
            captions << change.caption;
    }
    // Makes sure the list built above is not empty or trivial before it becomes part of the
    // expected text.
    EXPECT_TRUE(captions.contains(QStringLiteral("ОКПО")) && captions.contains(QStringLiteral("Почтовый адрес")));
    const QString changedRequisites = captions.join(QStringLiteral(", "));
    // Asking changes nothing in the database; the head has no values for the branch yet, so this
    // is the form of the question that names the old branch and says "значений нет".
    const BranchMerge::Question first = head.merge.replaceQuestion(*head.db);
    EXPECT_FALSE(first.refused);
    EXPECT_EQ(first.message,
              question(QStringLiteral("Заменить в БД данные: ") + OldBranchName +
                       QStringLiteral(" (ID 999000): значений нет,\r\nна данные ") + fromFile +
                       QStringLiteral("\r\nНаименование филиала в БД станет: «") + BranchName +
                       QStringLiteral("».\r\nФайл изменит реквизиты: ") + changedRequisites + QStringLiteral(".")));
    EXPECT_EQ(head.merge.replace(*head.db),
              platform::Message({platform::captions::Notice, BranchName + QStringLiteral(" заменен в БД"),
                                 platform::MessageIcon::Information}));

    EXPECT_EQ(storedAmount(*head.db, BranchId), sent);
    EXPECT_EQ(organisationDump(*head.db, BranchId), organisationDump(*branchDb, BranchId));
    // The parent stays the head organisation of this database, whatever the file brings for the
    // other requisites.
    EXPECT_EQ(
        head.db->scalar(QStringLiteral("SELECT PARENT_ID FROM T_INSTITUTION WHERE ID = ?"), {BranchId}).toLongLong(),
        HeadId);
    // A value this small would arrive as 0 if the file's text kept only a few decimals, so it
    // shows that numbers pass through the file without loss.
    EXPECT_EQ(head.db
                  ->scalar(QStringLiteral("SELECT GR3 FROM T_DATA WHERE ID = ? AND ID_SECTION = 3 AND ID_ROW = 13"),
                           {BranchId})
                  .toDouble(),
              0.0000001);
    EXPECT_EQ(head.othersDump(), others);

    // The same file once more: the branch now has data, the question says so, and the result is the same.
    head.readBranches();
    // A dump of the whole database: a second merge of the same file must leave it equal, without
    // doubled rows.
    const QStringList afterFirst = databaseDump(*head.db);
    // File and database now agree, so the question has neither the sentence about the name nor the
    // list of changed requisites.
    EXPECT_EQ(head.merge.replaceQuestion(*head.db).message,
              question(QStringLiteral("В БД уже есть данные по: ") + BranchName + QStringLiteral(" (ID 999000): ") +
                       amountText(sent, requiredSections(*head.db)) + QStringLiteral(".\r\nЗаменить их данными ") +
                       fromFile));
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
    // The two rows put in above are enough for the branch to count as having data, which selects
    // the other form of the question.
    EXPECT_TRUE(
        head.merge.replaceQuestion(*head.db).message.text.startsWith(QStringLiteral("В БД уже есть данные по: ")));
    head.merge.replace(*head.db);
    const auto branchDb = branch.folder.open();
    // Equality with the branch's own dump means that neither added row survived: replacing deletes
    // everything stored for the branch first, and does not just overwrite the rows the file holds.
    EXPECT_EQ(organisationDump(*head.db, BranchId), organisationDump(*branchDb, BranchId));
}

// Empty values, missing value columns and rows without a building kind arrive as 0; requisites the file
// leaves empty keep the head database's values.
TEST(BranchMerge, EmptyValuesArriveAsZero)
{
    // The document is written by hand here, to hold exactly the gaps under test: an empty POST, no
    // OKPO, an empty GR3, no columns after GR4 and no DIC_VAL.
    HeadInstallation head;
    QTemporaryDir outbox;
    const QString file = QDir(outbox.path()).filePath(QStringLiteral("DBZORVf.zip"));
    // The archive is locked with the password from the head's own settings, the same one that
    // loadFile gets below.
    zip::writeEntry(
        file, QStringLiteral("DBZORVf.xml"),
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Report><Service><CodeTemplate>4444447_2018_P"
                       "</CodeTemplate></Service><Institutions><Institution><ID>999000</ID><NAME>Филиал</NAME>"
                       "<POST></POST><Data>01.02.2019</Data></Institution></Institutions><Data>"
                       "<Sections INSTITUTION_ID=\"999000\"><Section ID=\"4\"><Row ID=\"1\"><Column Field=\"GR3\">"
                       "</Column><Column Field=\"GR4\">2,5</Column></Row></Section></Sections></Data></Report>")
            .toUtf8(),
        platform::Settings(head.folder.path()).archivePassword());
    head.merge.loadFile(file, platform::Settings(head.folder.path()).archivePassword());
    head.merge.replace(*head.db);
    // The first five columns are the keys, with DIC_VAL 0 as the fifth. Then come eleven values:
    // the empty GR3 as 0, GR4 "2,5" as 2.5, and 0 for the nine columns the file lacks.
    EXPECT_EQ(tableDump(*head.db, QStringLiteral("SELECT * FROM T_DATA WHERE ID = ?"), {BranchId}),
              QStringList{QStringLiteral("999000\t447\t4\t1\t0\t0\t2.5\t0\t0\t0\t0\t0\t0\t0\t0\t0")});
    // NAME and Data come from the file. The empty POST and the absent OKPO keep what the head had,
    // and PARENT_ID is still the head organisation.
    EXPECT_EQ(tableDump(*head.db,
                        QStringLiteral("SELECT ID, PARENT_ID, NAME, POST, Data, OKPO FROM T_INSTITUTION WHERE ID = ?"),
                        {BranchId}),
              QStringList{QStringLiteral("999000\t1001\tФилиал\tстарый адрес\t2019-02-01\t87654321")});
}

// Each refusal shows its message or ends with its error, leaves the load command disabled and the database
// as it was. A file that cannot be merged is told in Russian: what is wrong with it, the branch it is for as
// far as it could be read, what to do, and which file it is.
TEST(BranchMerge, RefusalsChangeNothing)
{
    BranchInstallation branch;
    const QByteArray document = branch.document();
    // Makes a case's chooseFile step. The inner function runs only later, in the loop, so it holds
    // its own copies of the document and the two texts; the branch is held by reference and
    // outlives it.
    const auto changedDocument = [&](const QByteArray& from, const QByteArray& to) {
        return [&branch, document, from, to](HeadInstallation&) {
            // Without this check, a text that no longer occurs in the document would leave the
            // file valid, and the case would test nothing.
            EXPECT_TRUE(document.contains(from));
            return branch.writeArchive(QByteArray(document).replace(from, to), branch.password());
        };
    };
    // Changes the head database instead of the file. The branches are read again afterwards, since
    // loadFile would otherwise still work with the deleted ones.
    const auto removeBranches = [&branch](const QString& condition) {
        return [&branch, condition](HeadInstallation& head) {
            head.db->exec(QStringLiteral("DELETE FROM T_INSTITUTION WHERE ") + condition);
            head.readBranches();
            return branch.writeBranchFile();
        };
    };
    // Expected wherever the Institution element could be read before the fault was met; archives
    // that do not open give no such line.
    const QString named = QStringLiteral("Филиал в файле: ID 999000, «") + BranchName + QStringLiteral("».");
    const QString askAgain =
        QStringLiteral("Попросите филиал сформировать файл данных для головной организации заново и прислать его.");
    struct Case
    {
        const char* name;
        // Prepares the head installation if the case needs it and returns the path of the file to
        // load.
        std::function<QString(HeadInstallation&)> chooseFile;
        std::optional<platform::Message> shown; // the text holds `lines`; else an error whose text holds them
        QStringList lines;
    };
    const auto notice = [](platform::MessageIcon icon) {
        return platform::Message{platform::captions::Notice, {}, icon};
    };
    // The order of faults follows the path of a file: finding it, opening the archive, then
    // reading the document. Cases with a message set expect loadFile to return it; those with
    // std::nullopt expect loadFile to throw.
    const Case cases[] = {
        {"file that is not there",
         [&](HeadInstallation&) { return QDir(branch.outbox.path()).filePath(QStringLiteral("dbzorvf.zip")); },
         notice(platform::MessageIcon::Information),
         {QStringLiteral("Файл dbzorvf.zip для объединения не выбран.")}},
        {"another year's template",
         changedDocument("<CodeTemplate>4444447_2018_P<", "<CodeTemplate>4444447_2017_P<"),
         platform::Message{platform::captions::Error, {}, platform::MessageIcon::Warning},
         {QStringLiteral("Невозможно загрузить данные филиала. Несоответствие версий шаблонов формы.\r\n") + named,
          QStringLiteral("Попросите филиал сформировать файл данных заново в программе этого года")}},
        {"head database without branches",
         removeBranches(QStringLiteral("ID <> PARENT_ID")),
         notice(platform::MessageIcon::Warning),
         {QStringLiteral("Невозможно загрузить информацию филиала.\n\rВ программе для головной образовательной "
                         "организации филиалы отсутствуют.")}},
        {"wrong archive password",
         [&](HeadInstallation&) { return branch.writeArchive(document, QStringLiteral("не тот пароль")); },
         std::nullopt,
         {QStringLiteral("Файл данных филиала не загружен: архив не открывается паролем программы: файл повреждён "
                         "или сформирован другой программой.\r\n") +
          askAgain}},
        {"damaged archive",
         [&](HeadInstallation&) {
             const QString path = branch.writeBranchFile();
             // A zip archive keeps its directory at the end, so half a file cannot be opened at
             // all, whatever the password.
             QFile::resize(path, QFileInfo(path).size() / 2);
             return path;
         },
         std::nullopt,
         {QStringLiteral("Файл данных филиала не загружен: файл повреждён или не является zip-архивом.\r\n") +
          askAgain}},
        {"text file under the archive's name",
         [&](HeadInstallation&) {
             const QString path = QDir(branch.outbox.path()).filePath(QStringLiteral("DBZORVf.zip"));
             QFile file(path);
             EXPECT_TRUE(file.open(QIODevice::WriteOnly));
             file.write("Добрый день! Высылаем данные.");
             return path;
         },
         std::nullopt,
         {QStringLiteral("файл повреждён или не является zip-архивом.\r\n") + askAgain}},
        {"document cut off",
         [&](HeadInstallation&) {
             // The archive itself is whole and only the XML inside stops early. The institution
             // stands before the sections, so the message can still name the branch.
             return branch.writeArchive(document.left(document.indexOf("<Section ID=\"5\"")), branch.password());
         },
         std::nullopt,
         {QStringLiteral("Файл данных филиала не загружен: файл обрывается, он записан или передан не полностью "
                         "(строка "),
          QStringLiteral(").\r\n") + named + QStringLiteral("\r\n") + askAgain}},
        {"Institution element that names no field",
         changedDocument("</ORG_TYPE>", "</ORG_TYPE><Hash>ABC</Hash>"),
         std::nullopt,
         {QStringLiteral("не загружен: элемент организации «Hash» не соответствует ни одному её полю.\r\n") + named +
          QStringLiteral("\r\n") + askAgain}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new head for each case, because some of them delete branches.
        HeadInstallation head;
        // Gives the branch a value that could be lost; without it, a wrongly started replacement
        // might leave no trace in the dump.
        putRow(*head.db, BranchId, 1, 1, 4);
        const QString file = c.chooseFile(head);
        // Taken after chooseFile, which may itself delete organisations; an earlier dump would
        // differ for that reason alone.
        const QStringList before = databaseDump(*head.db);
        QString text;
        if (c.shown) {
            const QList<platform::Message> shown = head.merge.loadFile(file, branch.password());
            // Ends the test on failure, because the lines below read shown[0].
            ASSERT_EQ(shown.size(), 1);
            EXPECT_EQ(shown[0].caption, c.shown->caption);
            EXPECT_EQ(shown[0].icon, c.shown->icon);
            text = shown[0].text;
        } else {
            try {
                head.merge.loadFile(file, branch.password());
                ADD_FAILURE() << "no error";
            } catch (const platform::Error& error) {
                text = error.message();
                // The path comes last in thrown errors, so the clerk can tell which file was
                // meant; returned messages are not held to this.
                EXPECT_TRUE(text.endsWith(QStringLiteral("\r\nФайл: ") + file)) << text.toStdString();
            }
        }
        for (const QString& line : c.lines)
            EXPECT_TRUE(text.contains(line)) << text.toStdString();
        // Holds for both kinds of refusal: without a found branch the load command stays disabled.
        EXPECT_FALSE(head.merge.branchFound());
        EXPECT_EQ(databaseDump(*head.db), before);
    }
}

// How much of the form a file brings: the sections with a row that sums above 0, and the values other than 0
// of the organisation's own rows.
TEST(BranchMerge, AmountOfAFile)
{
    // Makes a row of form 447 with the given values from GR3 on; the remaining ones stay empty,
    // which is not the same as 0 in a FileDataRow.
    const auto row = [](qlonglong id, int section, std::initializer_list<double> values) {
        FileDataRow r{id, 447, section, 1, 0, {}};
        int i = 0;
        for (const double value : values)
            r.values[i++] = value;
        return r;
    };
    // Section 3 occurs twice, section 1 sums to 0, section 4 has no values, and one row belongs to
    // organisation 8.
    const QList<FileDataRow> rows{row(7, 3, {1, 0, 2}), row(7, 1, {5, -5}), row(7, 3, {4}), row(8, 2, {9}),
                                  row(7, 4, {})};
    // Organisation 7 has 1, 2, 5, -5 and 4 as values other than 0, which makes 5. Section 1 sums
    // to 5 - 5 = 0 and section 4 is empty, so only section 3 counts as filled, and it counts once
    // for its two rows.
    EXPECT_EQ(fileAmount(rows, 7), (FilledAmount{{3}, 5}));
    EXPECT_EQ(amountText(fileAmount(rows, 7), {1, 2, 3}), QStringLiteral("значений: 5, разделов: 1 из 3"));
    // Section 3 is not among the required sections 1 and 2, so it drops out of the section count,
    // while its values stay in the total of 5.
    EXPECT_EQ(amountText(fileAmount(rows, 7), {1, 2}), QStringLiteral("значений: 5, разделов: 0 из 2"));
    // With no values at all the text is a phrase of its own and the number of sections is left
    // out.
    EXPECT_EQ(amountText(fileAmount(rows, 9), {1, 2, 3}), QStringLiteral("значений нет"));
}

// A file read completely replaces the one before: when it names an unknown branch that nothing matches, the
// branch found for the earlier file can no longer be replaced with it until the clerk chooses one.
TEST(BranchMerge, FileNamingAnUnknownBranchDisablesTheLoadCommand)
{
    BranchInstallation branch;
    HeadInstallation head;
    head.merge.loadFile(branch.writeBranchFile(), branch.password());
    ASSERT_TRUE(head.merge.branchFound());
    // The ID stands in two places, the Institution element and the Sections that refer to it; both
    // change, so the document stays consistent and only the match with the head's branches fails.
    const QByteArray other = branch.document()
                                 .replace("<ID>999000</ID>", "<ID>555</ID>")
                                 .replace("INSTITUTION_ID=\"999000\"", "INSTITUTION_ID=\"555\"");
    // An unknown branch is no refusal: the file is kept and no message is shown, but
    // choiceNeeded() tells that the clerk has to pick the branch.
    EXPECT_TRUE(head.merge.loadFile(branch.writeArchive(other, branch.password()), branch.password()).isEmpty());
    EXPECT_TRUE(head.merge.choiceNeeded());
    EXPECT_FALSE(head.merge.branchFound());
    EXPECT_TRUE(head.merge.replaceQuestion(*head.db).refused);
    // replace guards itself as well and does not rely on the caller having looked at the refused
    // question.
    EXPECT_THROW(head.merge.replace(*head.db), platform::Error);
}

// An import that fails midway, after the old organisation row was deleted, leaves it and its values in place.
TEST(BranchMerge, FailedImportLeavesTheDatabaseAsItWas)
{
    BranchInstallation branch;
    HeadInstallation head;
    // An old value of the branch, which has to be there again after each failed import.
    putRow(*head.db, BranchId, 1, 1, 4);
    const QByteArray document = branch.document();
    // Rows inserted at this position become the last ones of the last section. The search does not
    // hit "</Sections>", because the closing bracket is part of the text looked for.
    const qsizetype lastSection = document.lastIndexOf("</Section>");
    // The kind of the first building: the digits between the quotes of its DIC_VAL.
    const qsizetype buildings = document.indexOf("<Section ID=\"2\">");
    ASSERT_GE(buildings, 0);
    // sizeof counts the terminating zero, so 1 is taken off: the text has 9 characters, and the
    // result is the position of the first digit after the quote.
    const qsizetype firstBuilding = document.indexOf("DIC_VAL=\"", buildings) + qsizetype(sizeof("DIC_VAL=\"")) - 1;
    const QByteArray firstValue = "<Column Field=\"GR3\">7600,125</Column>";
    // Both texts are replaced in cases below; if either were missing, replace would return the
    // document unchanged and the case would import without an error.
    ASSERT_TRUE(document.contains(firstValue));
    ASSERT_TRUE(document.contains("<Row ID=\"1\" DIC_VAL=\"0\">"));
    // Each call works on a new copy, so the cases do not build on each other's changes.
    const auto withFirstValue = [&](const char* text) {
        return QByteArray(document).replace(firstValue, "<Column Field=\"GR3\">" + QByteArray(text) + "</Column>");
    };
    // All of these documents are well-formed and pass the reader; their faults lie in what the
    // form or the dictionary allows. Row 300, for example, is read without complaint, whereas the
    // reader itself refuses row 70000.
    const struct
    {
        const char* name;
        QByteArray document;
        QString refusal; // empty: any error
    } cases[] = {
        {"row number the form cannot hold",
         QByteArray(document).insert(lastSection, "<Row ID=\"300\"><Column Field=\"GR3\">1</Column></Row>"),
         {}},
        {"the same row twice", QByteArray(document).insert(lastSection, "<Row ID=\"40\"/><Row ID=\"40\"/>"), {}},
        {"classification code that is no number",
         QByteArray(document).replace("<OKOPF>75203</OKOPF>", "<OKOPF>75 203</OKOPF>"),
         {}},
        {"building kind outside the buildings section",
         QByteArray(document).replace("<Row ID=\"1\" DIC_VAL=\"0\">", "<Row ID=\"1\" DIC_VAL=\"7\">"),
         QStringLiteral("раздел 1.1, строка 01: DIC_VAL=7 вне раздела 1.2")},
        {"building of a kind the dictionary does not know",
         QByteArray(document).replace(firstBuilding, document.indexOf('"', firstBuilding) - firstBuilding, "-1"),
         QStringLiteral("раздел 1.2, строка 01: неизвестный вид здания DIC_VAL=-1")},
        {"negative value", withFirstValue("-7600,125"),
         QStringLiteral("раздел 1.1, строка 01: GR3: Неверный формат или значение вне допустимого диапазона.")},
        {"value with eleven whole digits", withFirstValue("76000000000"),
         QStringLiteral("раздел 1.1, строка 01: GR3: Значение превышает предельно допустимое.\r\n")},
        {"value near the largest number", withFirstValue("1,7976931348623E308"),
         QStringLiteral("GR3: Значение превышает предельно допустимое.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One head serves all the cases, so each failure has to leave it fit for the next one.
        const QStringList before = databaseDump(*head.db);
        head.merge.loadFile(branch.writeArchive(c.document, branch.password()), branch.password());
        // Shows that loading succeeded and that the error below comes from replace, where the
        // writing happens.
        ASSERT_TRUE(head.merge.branchFound());
        try {
            head.merge.replace(*head.db);
            ADD_FAILURE() << "replaced";
        } catch (const platform::Error& error) {
            EXPECT_TRUE(error.message().contains(c.refusal)) << error.message().toStdString();
        }
        // Compares the whole database, not just the branch, so a half-finished import cannot hide
        // in another table or organisation.
        EXPECT_EQ(databaseDump(*head.db), before);
    }
    // Ten whole digits are what typing gives, with any decimals.
    head.merge.loadFile(branch.writeArchive(withFirstValue("9999999999,125"), branch.password()), branch.password());
    // Runs on the same head after all the failures, so it also shows that they left nothing behind
    // that blocks a later import.
    head.merge.replace(*head.db);
    // The value has ten digits before the comma, one fewer than the refused 76000000000. Its
    // fraction .125 is 1/8, which a double holds exactly, so the comparison can be exact.
    EXPECT_EQ(head.db
                  ->scalar(QStringLiteral("SELECT GR3 FROM T_DATA WHERE ID = ? AND ID_SECTION = 1 AND ID_ROW = 1"),
                           {BranchId})
                  .toDouble(),
              9999999999.125);
}

// zorvctl merge runs the same merge, answering yes.
TEST(BranchMerge, CommandLine)
{
    BranchInstallation branch;
    // Only a folder with a database is needed here, since zorvctl opens it and does the merge
    // itself.
    ProgramFolder head;
    addHeadAndBranches(*head.open());
    const QString file = branch.writeBranchFile();
    const auto merge = [&](const QString& headId) {
        return test::runZorvctl(head.path(), {QStringLiteral("merge"), headId, file});
    };

    test::ZorvctlResult run = merge(QStringLiteral("1001"));
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    // The question is printed even though nobody is asked, so the output still records what was
    // replaced by what.
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("Заменить в БД данные: ") + OldBranchName +
                                   QStringLiteral(" (ID 999000): значений нет,\r\nна данные файла от ")))
        << run.out.toStdString();
    // The result is the last line, and the dump comparison below confirms that the data really
    // arrived.
    EXPECT_TRUE(run.out.endsWith(QStringLiteral("\n") + BranchName + QStringLiteral(" заменен в БД\n")));
    EXPECT_EQ(organisationDump(*head.open(), BranchId), organisationDump(*branch.folder.open(), BranchId));

    // With the branch gone, the file names one that the head does not know. There is nobody to
    // choose another on the command line, so the run ends with status 1 and writes to the error
    // output.
    head.open()->exec(QStringLiteral("DELETE FROM T_INSTITUTION WHERE ID = ?"), {BranchId});
    run = merge(QStringLiteral("1001"));
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("данный филиал отсутствует"))) << run.err.toStdString();

    // The merge needs a head organisation as its first argument; another organisation's ID gives
    // status 2, apart from the 1 of a failed merge.
    EXPECT_EQ(merge(QStringLiteral("1002")).status, 2) << "a branch is no head organisation";
}

} // namespace

namespace {

// Requisites by field name, as texts.
using Fields = std::vector<std::pair<const char*, const char*>>;

// Puts each text at the position its field has in organisationFields(), the order in which values
// are kept; fields not given stay null. A name that matches no field is passed over silently, and
// case matters, so a misspelt name in a test would simply be missing from the result.
FileOrganisation fileOrganisation(const Fields& fields)
{
    FileOrganisation organisation;
    // Sized to all fields first, because the assignment below writes by index.
    organisation.values.resize(organisationFields().size());
    for (const auto& [field, text] : fields) {
        for (int i = 0; i < organisationFields().size(); ++i) {
            if (organisationFields()[i].name == QLatin1String(field))
                organisation.values[i] = QString::fromUtf8(text);
        }
    }
    return organisation;
}

} // namespace

// The file's ID first; a branch installation's file is matched by its ИНН and КПП together, else by name,
// and only a single candidate is taken.
TEST(BranchMerge, FilesBranchIsMatchedByIdThenCodesThenName)
{
    using By = BranchMatch::By;
    // 1003 and 1004 share both codes, 1005 and 1006 share a name and have no codes, and the name
    // of 1003 has two blanks in it. Each way of matching thus has a case with more than one
    // candidate.
    const QList<StoredBranch> branches{
        {1002, 1001, QStringLiteral("Филиал № 1"), QStringLiteral("3328680962"), QStringLiteral("333401001")},
        {1003, 1001, QStringLiteral("Филиал  № 2"), QStringLiteral("3328680962"), QStringLiteral("333402001")},
        {1004, 1001, QStringLiteral("Филиал № 3"), QStringLiteral("3328680962"), QStringLiteral("333402001")},
        {1005, 1001, QStringLiteral("Филиал № 4"), {}, {}},
        {1006, 1001, QStringLiteral("Филиал № 4"), {}, {}},
    };
    const char* const inn = "3328680962";
    // The first case carries codes of 1002, yet ID 1004 wins. The KPP " 333401001 " matches 1002
    // in spite of its blanks. KPP 333402001 fits both 1003 and 1004, so the name decides, and
    // "филиал № 2" finds 1003 regardless of case and double blanks.
    const struct
    {
        const char* name;
        Fields file;
        BranchMatch expected;
    } cases[] = {
        {"the file's ID", {{"ID", "1004"}, {"NAME", "Другое"}, {"INN", inn}, {"KPP", "333401001"}}, {By::Id, 1004}},
        {"codes of one branch", {{"ID", "999000"}, {"INN", inn}, {"KPP", " 333401001 "}}, {By::Codes, 1002}},
        {"codes of two branches, then the name",
         {{"ID", "999000"}, {"NAME", "филиал № 2"}, {"INN", inn}, {"KPP", "333402001"}},
         {By::Name, 1003}},
        {"ИНН alone never matches", {{"ID", "999000"}, {"INN", inn}}, {}},
        {"empty codes never match the branches without codes", {{"ID", "999000"}, {"INN", ""}, {"KPP", ""}}, {}},
        {"a name two branches bear", {{"ID", "999000"}, {"NAME", "Филиал № 4"}}, {}},
        {"nothing alike", {{"ID", "999000"}, {"NAME", "Муромский филиал"}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const BranchMatch match = matchBranch(branches, fileOrganisation(c.file));
        EXPECT_EQ(match.by, c.expected.by);
        EXPECT_EQ(match.branchId, c.expected.branchId);
    }
    // Without branches even a file with an ID gives By::Nothing, the same as a default
    // BranchMatch.
    EXPECT_EQ(matchBranch({}, fileOrganisation({{"ID", "1002"}})).by, By::Nothing);
}

// A requisite the file leaves empty keeps the head's value; one the file changes is listed with both values.
TEST(BranchMerge, FileValuesWinWhereGivenAndTheChangesAreListed)
{
    // OKPO and POST are stored only here, so they show what is kept; OKFS and Data stand on both
    // sides with different values.
    const Fields stored{{"NAME", "Филиал № 2"}, {"INN", "3328680962"},  {"KPP", "333402001"}, {"OKPO", "12345678"},
                        {"OKFS", "13"},         {"Data", "2018-12-20"}, {"POST", "г. Муром"}};
    // The KPP is made of blanks only, which counts as empty, and Email has no stored value to
    // replace.
    const Fields incoming{{"ID", "999000"}, {"NAME", "Муромский филиал"}, {"INN", "3328680962"},  {"KPP", "   "},
                          {"OKFS", "14"},   {"Data", "2019-02-01"},       {"Email", "m@murom.ru"}};
    const MergedRequisites merged = mergeRequisites(fileOrganisation(stored).values, fileOrganisation(incoming).values);
    const FileOrganisation result{merged.values};
    // The file does give an ID, 999000, but it is not carried over; taking it would move the
    // branch to another key in the head's database.
    EXPECT_TRUE(result.value(QStringLiteral("ID")).isNull()) << "the keys are the caller's";
    const Fields expected{{"NAME", "Муромский филиал"}, {"INN", "3328680962"},  {"KPP", "333402001"},
                          {"OKPO", "12345678"},         {"OKFS", "14"},         {"Data", "2019-02-01"},
                          {"POST", "г. Муром"},         {"Email", "m@murom.ru"}};
    // Compares all the fields at once, so those that neither side gives must have stayed null.
    EXPECT_EQ(result.values, fileOrganisation(expected).values);
    const auto change = [](const char* field, const char* caption, const char* now, const char* file) {
        return RequisiteChange{QString::fromLatin1(field), QString::fromUtf8(caption), QString::fromUtf8(now),
                               QString::fromUtf8(file)};
    };
    // INN is equal on both sides and the blank KPP changes nothing, so neither is listed. The
    // changes do not follow the order of the incoming list, where OKFS stands before Data. Dates
    // are turned from 2018-12-20 into 20.12.2018 for the clerk, and a value missing in the
    // database is shown as empty text.
    EXPECT_EQ(merged.changes,
              (QList<RequisiteChange>{
                  change("NAME", "Наименование образовательной организации", "Филиал № 2", "Муромский филиал"),
                  change("Data", "Дата составления документа", "20.12.2018", "01.02.2019"),
                  change("Email", "Адрес электронной почты", "", "m@murom.ru"),
                  change("OKFS", "Код формы собственности по ОКФС", "13", "14"),
              }));
}
