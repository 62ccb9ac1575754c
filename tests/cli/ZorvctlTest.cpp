// zorvctl run as a separate program on a temporary program folder.

#include "support/Zorvctl.h"
#include "TestConfig.h"
#include "support/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

using zorv::test::ProgramFolder;
using zorv::test::runZorvctl;
using zorv::test::ZorvctlResult;

// What refuses the data or reports the system reads Russian, as the window says it; Qt's own warnings (printed
// when the session's runtime folder is not set) stay off the standard error.
TEST(Zorvctl, RefusalsOfTheDataAndOfTheSystemReadRussian)
{
    ProgramFolder broken;
    // The damaged list takes the name under which init looks for the organisation list, so init
    // finds a file and fails in reading it. That gives status 2, while a list that is absent gives
    // 1, as InitOrgsAndOrg shows.
    broken.addFixture(QStringLiteral("orglist/broken.xml"), QStringLiteral("InfoScriptGenerate.xml"));
    ZorvctlResult run = runZorvctl(broken.path(), {QStringLiteral("init")});
    EXPECT_EQ(run.status, 2);
    // Only the end is compared, which leaves the text before the parser's message free to change.
    EXPECT_TRUE(run.err.endsWith(QStringLiteral("Неожиданный конец документа.\n"))) << run.err.toStdString();

    ProgramFolder folder;
    QTemporaryDir target;
    // The parent folder does not exist, so the file cannot be created. The spaces and Cyrillic
    // letters also show that the path comes back unharmed in the message.
    const QString missing = QDir(target.path()).filePath(QStringLiteral("нет такой папки/бланк.pdf"));
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    // The child processes inherit this environment, so both runs have to happen before the
    // variable is put back. The checks follow after that, and a failing one does not leave the
    // variable unset.
    qunsetenv("XDG_RUNTIME_DIR");
    run = runZorvctl(folder.path(), {QStringLiteral("blank"), missing});
    // The same command with a folder that exists: it must succeed under the same missing variable
    // and print nothing on the standard error.
    const ZorvctlResult saved =
        runZorvctl(folder.path(), {QStringLiteral("blank"), QDir(target.path()).filePath(QStringLiteral("бланк.pdf"))});
    qputenv("XDG_RUNTIME_DIR", runtime);
    EXPECT_EQ(run.status, 2);
    // Compared as std::string so that a failure prints the Cyrillic text readably.
    EXPECT_EQ(run.err.toStdString(),
              QStringLiteral("Не удалось записать файл %1: файл или папка не найдены\n").arg(missing).toStdString());
    EXPECT_EQ(saved.status, 0);
    // A null QString equals an empty one, so this means no output at all.
    EXPECT_EQ(saved.err, QString());
}

TEST(Zorvctl, InitOrgsAndOrg)
{
    ProgramFolder folder;
    ZorvctlResult run = runZorvctl(folder.path(), {QStringLiteral("init")});
    // A list that is not there gives status 1, and the same folder can be initialised afterwards
    // once the list has been added.
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("Не найден файл со списком")));

    folder.addDemoOrganisationList();
    run = runZorvctl(folder.path(), {QStringLiteral("init")});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("head-organisation installation: 4 organisations loaded from "
                                      "InfoScriptGenerate.xml\n"));

    // The line begins with the organisation's ID and its parent's. 1001 is its own parent and
    // therefore the head; 1002 belongs to it.
    run = runZorvctl(folder.path(), {QStringLiteral("orgs")});
    const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("1001\t1001\t")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("1002\t1001\t")));

    // Three cases in one command: "OKPO=" empties a field, the name shows that a value may hold
    // spaces, and "data" shows that the case of a field name does not matter, as it is printed as
    // "Data" below.
    run = runZorvctl(folder.path(),
                     {QStringLiteral("org"), QStringLiteral("1002"), QStringLiteral("OKPO="),
                      QStringLiteral("Leader_Fio=Иванова Мария Петровна"), QStringLiteral("data=01.02.2019")});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    run = runZorvctl(folder.path(), {QStringLiteral("org"), QStringLiteral("1002")});
    // The newlines on both sides make this a whole line, so it holds only if nothing stands after
    // the tab.
    EXPECT_TRUE(run.out.contains(QStringLiteral("\nOKPO\t\n")));
    EXPECT_TRUE(run.out.contains(QStringLiteral("\nLeader_Fio\tИванова Мария Петровна\n")));
    EXPECT_TRUE(run.out.contains(QStringLiteral("\nData\t01.02.2019\n")));

    // A field that does not exist and a value of the wrong type change nothing.
    run = runZorvctl(folder.path(), {QStringLiteral("org"), QStringLiteral("1002"), QStringLiteral("OKPO=12345678"),
                                     QStringLiteral("NOSUCH=1")});
    EXPECT_EQ(run.status, 2);
    run = runZorvctl(folder.path(), {QStringLiteral("org"), QStringLiteral("1002"), QStringLiteral("OKFS=abc")});
    EXPECT_EQ(run.status, 2);
    // OKPO was emptied above. Had the valid pair OKPO=12345678 been saved before NOSUCH was
    // refused, it would show here.
    EXPECT_TRUE(runZorvctl(folder.path(), {QStringLiteral("org"), QStringLiteral("1002")})
                    .out.contains(QStringLiteral("\nOKPO\t\n")));
}

// zorvctl org saves as the requisites window does: what the window refuses changes nothing, the other pairs
// of the command included.
TEST(Zorvctl, OrgRefusesWhatTheRequisitesWindowRefuses)
{
    ProgramFolder folder;
    folder.addDemoOrganisationList();
    ASSERT_EQ(runZorvctl(folder.path(), {QStringLiteral("init")}).status, 0);
    // The full listing is the measure for the cases below, so a change in any printed field is
    // noticed, not just in the one being refused.
    const QString before = runZorvctl(folder.path(), {QStringLiteral("org"), QStringLiteral("1002")}).out;
    // Two empty outputs would compare equal, so the listing must be known to hold something before
    // it serves as the measure.
    ASSERT_TRUE(before.contains(QStringLiteral("\nNAME\t")));
    // The status tells the refusals apart: 1 for a value that the requisites do not accept, 2 for
    // a field that is not one of them. A name of blanks counts as empty, and 31.02.2019 has the
    // form of a date but is no day of the calendar.
    const struct
    {
        QString pair;
        int status;
        QString refusal;
    } cases[] = {
        {QStringLiteral("NAME="), 1, QStringLiteral("Наименование образовательного учреждения не введено.")},
        {QStringLiteral("NAME=   "), 1, QStringLiteral("Наименование образовательного учреждения не введено.")},
        {QStringLiteral("Data=31.02.2019"), 1, QStringLiteral("Дата составления документа 31.02.2019 не существует.")},
        {QStringLiteral("TER=12345"), 2, QStringLiteral("Поле TER не относится к реквизитам организации")},
    };
    for (const auto& c : cases) {
        // The valid OKPO pair stands before the refused one. If pairs were saved one after
        // another, 87654321 would be left in the database and the listing would differ from the
        // first.
        const ZorvctlResult run = runZorvctl(
            folder.path(), {QStringLiteral("org"), QStringLiteral("1002"), QStringLiteral("OKPO=87654321"), c.pair});
        EXPECT_EQ(run.status, c.status) << c.pair.toStdString();
        EXPECT_TRUE(run.err.startsWith(c.refusal)) << run.err.toStdString();
        EXPECT_EQ(runZorvctl(folder.path(), {QStringLiteral("org"), QStringLiteral("1002")}).out, before)
            << c.pair.toStdString();
    }
}

TEST(Zorvctl, InitSaysWhatItFoundAndDid)
{
    ProgramFolder head;
    head.addDemoOrganisationList();
    // The first init loads the list, so the run in the loop below is the second one and has to
    // report it as loaded before.
    ASSERT_EQ(runZorvctl(head.path(), {QStringLiteral("init")}).status, 0);
    ProgramFolder branch(ProgramFolder::Installation::Branch);
    branch.addDemoOrganisationList();
    ProgramFolder namedBranch(ProgramFolder::Installation::Branch);
    // The branch's organisation is written straight into the database, as no zorvctl command in
    // this test gives a branch its name.
    namedBranch.open()->exec(
        QStringLiteral("INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME) VALUES (999000, 0, 'Филиал')"));
    const struct
    {
        // A reference, so the run uses the folder prepared above; the folders are declared before
        // the cases and outlive them.
        const ProgramFolder& folder;
        const char* out;
    } cases[] = {
        {head, "head-organisation installation: the organisation list was loaded before\n"},
        {branch, "branch installation: no organisation yet, zorv asks for the branch's name on its start\n"},
        {namedBranch, "branch installation: its organisation is in the database\n"},
    };
    for (const auto& c : cases) {
        const ZorvctlResult run = runZorvctl(c.folder.path(), {QStringLiteral("init")});
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, QString::fromUtf8(c.out));
    }
    // The branch installation's first start loads no organisation list.
    EXPECT_EQ(runZorvctl(branch.path(), {QStringLiteral("orgs")}).out, QString());
}

// Every command that takes an organisation says so when there is none with the ID, and changes nothing.
TEST(Zorvctl, CommandsOnAMissingOrganisationFail)
{
    ProgramFolder folder;
    folder.addDemoOrganisationList();
    ASSERT_EQ(runZorvctl(folder.path(), {QStringLiteral("init")}).status, 0);
    for (const QStringList& args :
         {QStringList{QStringLiteral("values"), QStringLiteral("99999")},
          QStringList{QStringLiteral("hash"), QStringLiteral("99999")},
          QStringList{QStringLiteral("hash"), QStringLiteral("99999"), QStringLiteral("--consolidated")},
          QStringList{QStringLiteral("put"), QStringLiteral("99999")},
          QStringList{QStringLiteral("org"), QStringLiteral("99999")},
          QStringList{QStringLiteral("control"), QStringLiteral("99999")},
          QStringList{QStringLiteral("overview"), QStringLiteral("99999")},
          QStringList{QStringLiteral("consolidated"), QStringLiteral("99999")}}) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        // The input is a valid line for put. It can therefore be refused for the missing
        // organisation alone, and not for what it reads.
        const ZorvctlResult run = runZorvctl(folder.path(), args, "1\t1\t\t7\n");
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, QString());
        EXPECT_EQ(run.err, QStringLiteral("zorvctl: no organisation with ID 99999\n"));
    }
    // Looks into the database itself, because "values" refuses this ID and could not show a row
    // that put had left behind.
    EXPECT_EQ(folder.open()->scalar(QStringLiteral("SELECT count(*) FROM T_DATA WHERE ID = 99999")).toInt(), 0);
}

TEST(Zorvctl, PutAndValuesRoundTrip)
{
    ProgramFolder folder;
    folder.addDemoOrganisationList();
    ASSERT_EQ(runZorvctl(folder.path(), {QStringLiteral("init")}).status, 0);

    // A line holds section, row and Dic_Val, then the values from GR3 on. An empty Dic_Val is
    // stored as 0, values left out at the end become 0, and both comma and point are taken as the
    // decimal sign.
    const QByteArray input = "1\t1\t\t1500,5\t1200.25\n"
                             "2\t1\t3\t1987\t2\t3\t0\t1\t1\n"
                             "3\t13\t0\t9999999999.875\n" // ten whole digits, as typing gives
                             "1\t1\t\t1600\n";            // the same key again replaces the row
    ZorvctlResult run = runZorvctl(folder.path(), {QStringLiteral("put"), QStringLiteral("1001")}, input);
    EXPECT_EQ(run.status, 0) << run.err.toStdString();

    run = runZorvctl(folder.path(), {QStringLiteral("values"), QStringLiteral("1001")});
    // Fourteen fields: three of the key and eleven values, GR3 to GR13, with a decimal comma. The
    // last input line replaces the first one as a whole: the earlier 1200,25 in GR4 is gone and
    // reads 0, not just GR3 changed to 1600.
    EXPECT_EQ(run.out, QStringLiteral("1\t1\t0\t1600\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\n"
                                      "2\t1\t3\t1987\t2\t3\t0\t1\t1\t0\t0\t0\t0\t0\n"
                                      "3\t13\t0\t9999999999,875\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\n"));

    // A bad line refuses the whole input.
    run = runZorvctl(folder.path(), {QStringLiteral("put"), QStringLiteral("1001")}, "5\t1\t\t7\n5\t2\t\tmany\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("строка ввода 2")));
    // Here the input is good and the organisation does not exist.
    run = runZorvctl(folder.path(), {QStringLiteral("put"), QStringLiteral("4242")}, "5\t1\t\t7\n");
    EXPECT_EQ(run.status, 2);
    // Values that are no numbers of the form, whatever the reading of the text.
    for (const char* value : {"nan", "NaN", "-nan", "inf", "-inf", "Infinity", "1e999"}) {
        SCOPED_TRACE(value);
        run = runZorvctl(folder.path(), {QStringLiteral("put"), QStringLiteral("1001")},
                         QByteArray("5\t1\t\t") + value + "\n");
        EXPECT_EQ(run.status, 2);
        // The message names the first value column and quotes the value as it was typed, not as it
        // was read.
        EXPECT_TRUE(run.err.contains(QStringLiteral("графа GR3, «%1»: Неверный формат или значение вне допустимого "
                                                    "диапазона")
                                         .arg(QLatin1String(value))))
            << run.err.toStdString();
    }
    // The three rows of the first put are still the only ones, so nothing of section 5 came in
    // from the refused inputs.
    EXPECT_EQ(
        runZorvctl(folder.path(), {QStringLiteral("values"), QStringLiteral("1001")}).out.count(QLatin1Char('\n')), 3);
}

// put reads its whole input before it opens the database: while its producer is slow, other writers go on.
TEST(Zorvctl, PutHoldsNoLockWhileItsInputArrives)
{
    ProgramFolder folder;
    folder.addDemoOrganisationList();
    ASSERT_EQ(runZorvctl(folder.path(), {QStringLiteral("init")}).status, 0);

    // The first line waits in a pipe of the test's own before the program starts; the pipe stays open.
    int input[2];
    // With O_CLOEXEC the child does not keep the write end. If it did, closing the test's own end
    // would not bring the end of input, and put would wait for ever.
    ASSERT_EQ(::pipe2(input, O_CLOEXEC), 0);
    // The line has 8 bytes, tabs and newline included. A pipe buffers that much, so the write
    // returns although nobody reads yet.
    ASSERT_EQ(::write(input[1], "1\t1\t\t10\n", 8), 8);
    QProcess process;
    // Runs in the child between fork and exec, where little more than plain system calls such as
    // dup2 is permitted. The copy on the standard input does not carry the close-on-exec flag, so
    // it survives the exec.
    process.setChildProcessModifier([&input] { ::dup2(input[0], STDIN_FILENO); });
    process.start(QDir(QStringLiteral(ZORV_BIN_DIR)).filePath(QStringLiteral("zorvctl")),
                  {QStringLiteral("--dir"), folder.path(), QStringLiteral("put"), QStringLiteral("1001")});
    ASSERT_TRUE(process.waitForStarted());
    ::close(input[0]);

    // The program has read the first line and waits for more in read() on its standard input.
    const QString waitingForInput = QStringLiteral("%1 0x0 ").arg(SYS_read);
    QFile syscall(QStringLiteral("/proc/%1/syscall").arg(process.processId()));
    bool waiting = false;
    // 3000 tries of 10 ms wait about 30 seconds at most, enough for a slow machine, and stop as
    // soon as the state is seen.
    for (int tries = 0; tries < 3000 && !waiting; ++tries) {
        QThread::msleep(10);
        // Opened anew in each try, since the file describes the process at the time of reading and
        // not as a stored text.
        syscall.open(QIODevice::ReadOnly);
        waiting = QString::fromLatin1(syscall.readAll()).startsWith(waitingForInput);
        syscall.close();
    }
    // Without this certainty the update below might run before put has got to its input, and the
    // test would pass without proving anything.
    ASSERT_TRUE(waiting);

    // A second connection writes while put is still waiting. If put had already begun to write to
    // the database, this statement would run into its lock.
    folder.open()->exec(QStringLiteral("UPDATE T_INSTITUTION SET OKPO = '11111111' WHERE ID = 1002"));

    ::close(input[1]);
    // With the write end closed above, put sees the end of its input and can finish; until then it
    // would still be waiting here.
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    // Both changes must be there: the line that waited in the pipe and, below, the update made
    // meanwhile, which put must not overwrite.
    EXPECT_TRUE(runZorvctl(folder.path(), {QStringLiteral("values"), QStringLiteral("1001")})
                    .out.startsWith(QStringLiteral("1\t1\t0\t10\t")));
    EXPECT_TRUE(runZorvctl(folder.path(), {QStringLiteral("org"), QStringLiteral("1002")})
                    .out.contains(QStringLiteral("\nOKPO\t11111111\n")));
}

// Two programs writing one database at once: the second waits for the first's commit, neither fails.
TEST(Zorvctl, TwoWritersAtOnceBothSucceed)
{
    ProgramFolder folder;
    folder.addDemoOrganisationList();
    ASSERT_EQ(runZorvctl(folder.path(), {QStringLiteral("init")}).status, 0);
    const QStringList organisations{QStringLiteral("1001"), QStringLiteral("1002")};
    // One pair of programs may happen to run one after the other. Fifty rounds make it likely that
    // some of them meet, and the round's number as the value shows which write came last.
    for (int round = 1; round <= 50; ++round) {
        SCOPED_TRACE(round);
        std::vector<pid_t> writers;
        for (const QString& organisation : organisations) {
            // One input file for each organisation, as the two programs read at the same time. It
            // is closed before the start so that its content is complete on disk.
            const QString input = folder.file(QStringLiteral("input-") + organisation);
            QFile file(input);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QStringLiteral("1\t1\t\t%1\n").arg(round).toUtf8());
            file.close();
            // Starting does not wait for the program to end, so the second writer starts while the
            // first may still be at work. Waiting inside this loop would put them in sequence and
            // test nothing.
            writers.push_back(zorv::test::spawnZorvctl(folder.path(), {QStringLiteral("put"), organisation}, input));
        }
        // The writers of a round are waited for before the next one begins, because the next round
        // rewrites the input files.
        for (const pid_t writer : writers)
            EXPECT_EQ(zorv::test::waitForZorvctl(writer), 0);
    }
    // The last round wrote 50 for both organisations. An older number would mean that a write
    // reported as successful was lost.
    for (const QString& organisation : organisations)
        EXPECT_TRUE(runZorvctl(folder.path(), {QStringLiteral("values"), organisation})
                        .out.startsWith(QStringLiteral("1\t1\t0\t50\t")));
}

TEST(Zorvctl, BackupAndRestore)
{
    ProgramFolder folder;
    folder.addDemoOrganisationList();
    ASSERT_EQ(runZorvctl(folder.path(), {QStringLiteral("init")}).status, 0);
    // 10 is the value at the time of the backup. It is overwritten with 20 before the restore, so
    // reading 10 again can only come from the archive.
    ASSERT_EQ(runZorvctl(folder.path(), {QStringLiteral("put"), QStringLiteral("1001")}, "1\t1\t\t10\n").status, 0);
    const QString target = folder.file(QStringLiteral("Copy"));
    QDir().mkpath(target);

    ZorvctlResult run = runZorvctl(folder.path(), {QStringLiteral("backup"), target});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    // The command prints the full path of the archive, which the restore below is given in the
    // same form.
    EXPECT_EQ(run.out, QDir(target).filePath(QStringLiteral("DBZORV.zip")) + QLatin1Char('\n'));

    ASSERT_EQ(runZorvctl(folder.path(), {QStringLiteral("put"), QStringLiteral("1001")}, "1\t1\t\t20\n").status, 0);
    run = runZorvctl(folder.path(), {QStringLiteral("restore"), QDir(target).filePath(QStringLiteral("DBZORV.zip"))});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("Резервная копия БД восстановлена\n"));
    EXPECT_TRUE(runZorvctl(folder.path(), {QStringLiteral("values"), QStringLiteral("1001")})
                    .out.startsWith(QStringLiteral("1\t1\t0\t10\t")));

    // A path without a file behind it is answered as if no archive had been chosen: the message
    // names DBZORV.zip, not the name that was given.
    run = runZorvctl(folder.path(), {QStringLiteral("restore"), folder.file(QStringLiteral("nothing.zip"))});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, QStringLiteral("Файл DBZORV.zip не выбран.\n"));
}
