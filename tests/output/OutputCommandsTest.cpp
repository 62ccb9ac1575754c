// zorvctl hash, output and branch-file run as a separate program on a temporary program folder.

#include "TestConfig.h"
#include "data/DataHash.h"
#include "output/BranchDataFile.h"
#include "platform/Settings.h"
#include "platform/ZipArchive.h"
#include "support/FilledOrganisation.h"
#include "support/OutputFixture.h"
#include "support/ZipTools.h"
#include "support/Zorvctl.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zorv;
using namespace zorv::test;

TEST(OutputCommands, HashPrintsTheTextAndItsDigest)
{
    ProgramFolder folder;
    {
        // The inner block closes this connection before zorvctl opens the database as a separate
        // process. The later tests do the same, or use a connection that lives for one statement.
        const auto db = folder.open();
        addOrganisation(*db, 1001, 1001, QStringLiteral("Головная"), {});
        addOrganisation(*db, 1002, 1001, QStringLiteral("Филиал"), {});
        addOrganisation(*db, 1003, 1003, QStringLiteral("Без данных"), {});
        putRow(*db, 1001, 1, 1, 0, {1, 2.5});
        putRow(*db, 1002, 1, 1, 0, {1});
    }
    const QString zeros9 = QStringLiteral("000000000");
    ZorvctlResult run = runZorvctl(folder.path(), {QStringLiteral("hash"), QStringLiteral("1001")});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    // The text comes on the first line and its digest on the second. Without the option only the
    // head's own row counts: 1 and 2.5 with nine zeros.
    EXPECT_EQ(run.out, QStringLiteral("12,5") + zeros9 + QLatin1Char('\n') +
                           data::md5Digest(QStringLiteral("12,5") + zeros9) + QLatin1Char('\n'));
    run = runZorvctl(folder.path(), {QStringLiteral("hash"), QStringLiteral("1001"), QStringLiteral("--consolidated")});
    // With the branch added the first column is 1 + 1 = 2 and the second stays 2.5, hence 22,5.
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("22,5") + zeros9 + QLatin1Char('\n')));
    // An organisation without data has the digest of the empty text.
    run = runZorvctl(folder.path(), {QStringLiteral("hash"), QStringLiteral("1003")});
    EXPECT_EQ(run.out, QStringLiteral("\nD41D8CD98F00B204E9800998ECF8427E\n"));
}

TEST(OutputCommands, OutputRunsTheReadinessCheckFirst)
{
    ProgramFolder folder;
    {
        const auto db = folder.open();
        insertFilledOrganisation(*db, 1001, 1001);
        insertFilledOrganisation(*db, 1002, 1001);
        db->exec(QStringLiteral("UPDATE T_INSTITUTION SET INN = '1234567890' WHERE ID = 1002"));
    }
    QTemporaryDir target;
    ZorvctlResult run = runZorvctl(folder.path(), {QStringLiteral("output"), QStringLiteral("1001"), target.path()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, QStringLiteral("Выходной файл не формируется.\n\rНаличие ошибок в протоколе контроля.\n"));
    // The file is asked for 1001, but the protocol printed begins with its branch 1002: the check
    // of a head organisation covers its branches, and one bad ИНН there holds back the whole file.
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("1002\t447\t0\t1\t")));
    EXPECT_TRUE(QDir(target.path()).isEmpty());

    // Asking for the output file of a branch ends with 2, unlike the 1 of a check that did not
    // pass.
    EXPECT_EQ(runZorvctl(folder.path(), {QStringLiteral("output"), QStringLiteral("1002"), target.path()}).status, 2);

    folder.open()->exec(QStringLiteral("UPDATE T_INSTITUTION SET INN = ? WHERE ID = 1002"), {validCodes::INN});
    run = runZorvctl(folder.path(), {QStringLiteral("output"), QStringLiteral("1001"), target.path()});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    // The file is named after the ИНН and the current date, as the command is given no date of its
    // own.
    const QString name = QStringLiteral("ZORV_za2018_%1_%2")
                             .arg(validCodes::INN, QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    EXPECT_EQ(run.out, QDir(target.path()).filePath(name + QStringLiteral(".zip\n")));
    // The option -Z1 lists the names of the entries, one to a line. Comparing the whole output
    // shows that the archive holds this single document, named like the archive.
    EXPECT_EQ(runUnzip({QStringLiteral("-Z1"), QDir(target.path()).filePath(name + QStringLiteral(".zip"))}).output,
              name.toUtf8() + ".xml\n");
}

TEST(OutputCommands, BranchFile)
{
    ProgramFolder folder(ProgramFolder::Installation::Branch);
    // The organisation is there but has no figures, which is enough for the check to refuse it. In
    // this kind of installation the branch has 0 as its parent, there being no head organisation
    // in the database.
    folder.open()->exec(QStringLiteral("INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME) VALUES (999000, 0, 'Филиал')"));
    QTemporaryDir target;
    ZorvctlResult run =
        runZorvctl(folder.path(), {QStringLiteral("branch-file"), QStringLiteral("999000"), target.path()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, QStringLiteral("Данные для головной образовательной организации не формируются.\n\r"
                                      "Отсутствуют данные по филиалу.\n"));
    EXPECT_TRUE(run.out.isEmpty());

    {
        const auto db = folder.open();
        // The filled organisation takes the same ID, so the bare one has to go first.
        db->exec(QStringLiteral("DELETE FROM T_INSTITUTION"));
        insertFilledOrganisation(*db, 999000, 0);
    }
    run = runZorvctl(folder.path(), {QStringLiteral("branch-file"), QStringLiteral("999000"), target.path()});
    EXPECT_EQ(run.status, 0) << run.err.toStdString() << run.out.toStdString();
    // Unlike the output file, the branch data file has a fixed name, without ИНН or date.
    EXPECT_EQ(run.out, QDir(target.path()).filePath(QStringLiteral("DBZORVf.zip\n")));
    EXPECT_TRUE(QFileInfo::exists(QDir(target.path()).filePath(QStringLiteral("DBZORVf.zip"))));
}

// The branch data file is a branch's, as the output file is a head organisation's: the window offers neither to the
// other kind, and zorvctl refuses them alike.
TEST(OutputCommands, BranchFileOfAHeadOrganisationIsRefused)
{
    ProgramFolder folder;
    insertFilledOrganisation(*folder.open(), 1001, 1001);
    QTemporaryDir target;
    const ZorvctlResult run =
        runZorvctl(folder.path(), {QStringLiteral("branch-file"), QStringLiteral("1001"), target.path()});
    // The status is 2, as for the output file of a branch: the wrong kind of organisation is
    // refused, however well it is filled.
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, QStringLiteral(
                           "zorvctl: organisation 1001 is a head organisation; the branch data file is a branch's\n"));
    EXPECT_TRUE(QDir(target.path()).isEmpty());
}

// Without the archive password no output file or branch data file is written, and none is read.
TEST(OutputCommands, ArchivesNeedTheArchivePassword)
{
    ProgramFolder folder;
    {
        const auto db = folder.open();
        insertFilledOrganisation(*db, 1001, 1001);
        insertFilledOrganisation(*db, 1002, 1001);
        db->exec(QStringLiteral("UPDATE T_INSTITUTION SET INN = ? WHERE ID = 1002"), {validCodes::INN});
    }
    QTemporaryDir target;
    const QString branchFile = QDir(target.path()).filePath(QStringLiteral("DBZORVf.zip"));
    // Read before zorv.ini is overwritten. The new file must still carry it, so that the archive
    // password is the only thing lacking.
    const QString databasePassword = platform::Settings(folder.path()).databasePassword();
    const QString refusal = QStringLiteral(
        "Не задан пароль архивов: параметр Archive/Password в файле настроек zorv.ini отсутствует или пуст.\n");
    // A missing section and an empty value must be refused alike, with the same message.
    for (const QString& archiveSection : {QString(), QStringLiteral("[Archive]\nPassword=\n")}) {
        SCOPED_TRACE(archiveSection.toStdString());
        QFile ini(folder.file(QStringLiteral("zorv.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(
            (QStringLiteral("[Database]\nPassword=") + databasePassword + QLatin1Char('\n') + archiveSection).toUtf8());
        // Closed before zorvctl starts, so that the new process reads the settings in full.
        ini.close();

        ZorvctlResult run =
            runZorvctl(folder.path(), {QStringLiteral("output"), QStringLiteral("1001"), target.path()});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, refusal);
        run = runZorvctl(folder.path(), {QStringLiteral("branch-file"), QStringLiteral("1002"), target.path()});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, refusal);
        EXPECT_TRUE(QDir(target.path()).isEmpty());

        // The merge needs a file to be given. This one is packed without a password, and still the
        // refusal must be about the missing setting and not about the file.
        zip::writeEntry(branchFile, QStringLiteral("DBZORVf.xml"), "<Report/>");
        // The database is compared byte for byte, since a merge that is refused must not have
        // written anything.
        const QByteArray before = readFile(folder.databasePath());
        run = runZorvctl(folder.path(), {QStringLiteral("merge"), QStringLiteral("1001"), branchFile});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, refusal);
        EXPECT_EQ(readFile(folder.databasePath()), before);
        // Removed so that the next pass finds the target folder empty again, as the expectation
        // above requires.
        QFile::remove(branchFile);
    }
}

// What zorvctl accepts is what the branch data file carries and its reader takes back; the rest is refused
// where it enters.
TEST(OutputCommands, WhatEntersIsWhatTheBranchDataFileGivesBack)
{
    ProgramFolder folder;
    insertFilledOrganisation(*folder.open(), 999000, 0);
    // This character takes two UTF-16 units, so the name is 510 units long but 255 characters. The
    // limit counts characters: this name is accepted, and one x more makes it 256 and is refused.
    QString emoji255;
    for (int i = 0; i < 255; ++i)
        emoji255 += QStringLiteral("😀");

    // The command reads tab-separated lines from its input: section, row, DIC_VAL, then the values
    // from GR3 on. So 1, 10, 7, 5, 3 means section 1, row 10, kind 7, GR3 = 5 and GR4 = 3. An
    // empty DIC_VAL is taken as 0.
    const QStringList put{QStringLiteral("put"), QStringLiteral("999000")};
    const struct
    {
        QStringList args;
        QByteArray input;
        QString refusal; // empty: accepted
    } cases[] = {
        {{QStringLiteral("org"), QStringLiteral("999000"), QStringLiteral("NAME=") + emoji255}, {}, {}},
        {{QStringLiteral("org"), QStringLiteral("999000"), QStringLiteral("NAME=") + emoji255 + QStringLiteral("x")},
         {},
         QStringLiteral("значение поля NAME длиннее 255 знаков")},
        {{QStringLiteral("org"), QStringLiteral("999000"), QStringLiteral("Leader_Fio=Иванов\tИван")},
         {},
         QStringLiteral("значение поля Leader_Fio содержит управляющий символ")},
        {{QStringLiteral("org"), QStringLiteral("999000"), QStringLiteral("OKFS=1099511627776")},
         {},
         QStringLiteral("значение «1099511627776» поля OKFS вне допустимого диапазона")},
        {{QStringLiteral("org"), QStringLiteral("999000"), QStringLiteral("POST=ул. Мира\uFFFE")},
         {},
         QStringLiteral("значение поля POST содержит знак U+FFFE, который нельзя записать в файл")},
        {put, "2\t1\t1099511627776\t1\n", QStringLiteral("DIC_VAL")},
        {put, "1\t11\t\t5\n", QStringLiteral("в разделе 1 нет строки 11")},
        // A building kind only in the buildings section, and there one of the dictionary's.
        {put, "1\t10\t7\t5\t3\n", QStringLiteral("раздел 1.1, строка 10: DIC_VAL=7 вне раздела 1.2")},
        {put, "2\t1\t-1\t1\n",
         QStringLiteral("строка ввода 1: раздел 1.2, строка 01: неизвестный вид здания DIC_VAL=-1")},
        {put, "2\t1\t\t1\n", QStringLiteral("неизвестный вид здания DIC_VAL=0")},
        {put, "1\t10\t0\t5\t3\n", {}},
        // Values typing could not give: a sign, more than ten digits before the decimal comma.
        {put, "1\t1\t\t1,7976931348623157E308\n",
         QStringLiteral("графа GR3, «1,7976931348623157E308»: Значение превышает предельно допустимое.")},
        {put, "1\t1\t\t0\t10000000000\n", QStringLiteral("графа GR4, «10000000000»: Значение превышает")},
        {put, "1\t1\t\t-0,5\n",
         QStringLiteral("графа GR3, «-0,5»: Неверный формат или значение вне допустимого диапазона")},
    };
    // The cases share one folder and run in order, so what the accepted ones store stays for the
    // branch data file written below.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const ZorvctlResult run = runZorvctl(folder.path(), c.args, c.input);
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(run.status, 0) << run.err.toStdString();
        } else {
            EXPECT_NE(run.status, 0);
            // The table holds only the telling part of each message, so it is looked for inside
            // the whole text.
            EXPECT_TRUE(run.err.contains(c.refusal)) << run.err.toStdString();
        }
    }

    QTemporaryDir target;
    const ZorvctlResult run =
        runZorvctl(folder.path(), {QStringLiteral("branch-file"), QStringLiteral("999000"), target.path()});
    // The file must come out after all the cases, accepted and refused. The reading below has
    // nothing to work on otherwise, so the test stops here.
    ASSERT_EQ(run.status, 0) << run.err.toStdString() << run.out.toStdString();
    const output::BranchFileReading reading =
        output::readBranchFile(QDir(target.path()).filePath(QStringLiteral("DBZORVf.zip")),
                               platform::Settings(folder.path()).archivePassword());
    ASSERT_FALSE(reading.refusal);
    ASSERT_EQ(reading.file.organisations.size(), 1);
    // The longest name allowed comes back whole, with no character cut or split on its way through
    // the database, the XML and the archive.
    EXPECT_EQ(reading.file.organisations[0].name(), emoji255);
    for (const output::FileDataRow& row : reading.file.rows) {
        // Row 11 of section 1 and kinds outside section 2 were refused at the input, so no row
        // read back may have them.
        EXPECT_FALSE(row.section == 1 && row.row > 10);
        EXPECT_TRUE(row.dicVal == 0 || row.section == 2) << row.section << " " << row.row;
    }
}

// An argument that is no UTF-8 would be stored with replacement characters in place of its bytes.
TEST(OutputCommands, RequisiteThatIsNoUtf8IsRefused)
{
    ProgramFolder folder;
    insertFilledOrganisation(*folder.open(), 999000, 0);
    QProcess process;
    // QProcess takes its arguments as QString, which cannot hold a stray byte. The shell makes it
    // with printf: octal 321 204 is the letter ф in UTF-8, and 377 occurs in no UTF-8 text.
    // Through exec the exit code and the error output are those of zorvctl itself.
    process.start(QStringLiteral("/bin/sh"),
                  {QStringLiteral("-c"),
                   QStringLiteral("exec \"$0\" --dir \"$1\" org 999000 \"$(printf 'NAME=\\321\\204\\377')\""),
                   QDir(QStringLiteral(ZORV_BIN_DIR)).filePath(QStringLiteral("zorvctl")), folder.path()});
    // The exit code has a meaning only once the process has ended, so a timeout stops the test.
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 2);
    EXPECT_TRUE(QString::fromUtf8(process.readAllStandardError())
                    .contains(QStringLiteral("значение поля NAME не в кодировке UTF-8")));
    // Called without a new value, org shows what is stored. No replacement character there means
    // that the refused name was not saved in a damaged form.
    EXPECT_FALSE(runZorvctl(folder.path(), {QStringLiteral("org"), QStringLiteral("999000")})
                     .out.contains(QChar::ReplacementCharacter));
}
