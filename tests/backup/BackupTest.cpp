/*
 * Runs backupDatabase and restoreDatabase on temporary program folders and compares the database
 * content before and after, along with the messages returned. The tests put known rows in with
 * fill, take a text picture with contentOf, run a command and take the picture again. A restore
 * must give exactly the archived content or leave the live database as it was. Both helpers close
 * their connection on return, which the tests depend on, because an open connection makes either
 * command refuse. Interrupted work is imitated with a killed child process, a throwing hook, a
 * file size limit and planted part files.
 */
#include "backup/Backup.h"
#include "data/Connection.h"
#include "data/ReportDatabase.h"
#include "platform/Error.h"
#include "platform/WholeFile.h"
#include "platform/ZipArchive.h"
#include "support/FileSizeLimit.h"
#include "support/KilledWriter.h"
#include "support/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace zorv;
using namespace zorv::backup;
using zorv::test::integrityOf;
using zorv::test::ProgramFolder;

namespace {

// Gives one line per row with the fields joined by "|", such as "1|1|Колледж" for an institution.
// The ORDER BY clauses make the text independent of the order of storage, so two databases can be
// compared as strings. Changes in other tables or columns do not show.
QString contentOf(const ProgramFolder& folder)
{
    auto db = folder.open();
    QStringList lines;
    for (const char* sql : {"SELECT ID, PARENT_ID, NAME FROM T_INSTITUTION ORDER BY ID",
                            "SELECT ID, ID_SECTION, ID_ROW, Dic_Val, GR3, GR4 FROM T_DATA ORDER BY 1, 2, 3, 4"}) {
        data::Statement rows = db->prepare(QString::fromLatin1(sql));
        while (rows.next()) {
            QStringList fields;
            for (int i = 0; i < rows.columnCount(); ++i)
                fields << rows.value(i).toString();
            lines << fields.join(QLatin1Char('|'));
        }
    }
    return lines.join(QLatin1Char('\n'));
}

// Leaves one institution, ID 1, as its own parent, with one value in form 447, the form a restore
// looks for. Different names and values let a test tell which state it is reading.
void fill(const ProgramFolder& folder, const QString& name, double value)
{
    auto db = folder.open();
    db->exec(QStringLiteral("DELETE FROM T_INSTITUTION"));
    db->exec(QStringLiteral("INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME) VALUES (1, 1, ?)"), {name});
    db->exec(QStringLiteral("INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, GR3) VALUES (1, 447, 1, 1, ?)"),
             {value});
}

// A writer killed in the middle of a transaction: the database file already holds some of its pages, and
// the hot rollback journal beside it holds those pages as they were.
void killWriterMidTransaction(const ProgramFolder& folder)
{
    // The writer has to be a process of its own, as SIGKILL ends a whole process. The function
    // returns void because the ASSERT macros need that.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto db = folder.open();
        // With room for only two pages, SQLite must write changed pages into the database file
        // before the commit, and to do so it first puts the old pages into the journal.
        db->exec(QStringLiteral("PRAGMA cache_size = 2"));
        db->exec(QStringLiteral("BEGIN"));
        db->exec(QStringLiteral("UPDATE T_INSTITUTION SET NAME = 'наполовину записано'"));
        // Adds 2000 rows with distinct keys: remainder and quotient of 200 make each pair unique,
        // from (100, 0) for row 100 to (99, 10) for row 2099.
        for (int row = 100; row < 2100; ++row)
            db->exec(QStringLiteral("INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val, GR3) "
                                    "VALUES (1, 447, 2, ?, ?, ?)"),
                     {row % 200, row / 200, row * 1.5});
        // The signal cannot be caught, so no destructor runs and nothing rolls back or closes the
        // open transaction.
        std::raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Tells the intended kill from a child that ended by itself, for instance after an SQL error.
    ASSERT_TRUE(WIFSIGNALED(status));
    // QFileInfo reports size 0 for a missing file, so this demands a journal that exists and has
    // content.
    ASSERT_GT(QFileInfo(folder.databasePath() + QStringLiteral("-journal")).size(), 0);
}

platform::Message notice(const QString& text, platform::MessageIcon icon)
{
    return {QStringLiteral("Сообщение"), text, icon};
}

platform::Message failure(const QString& text)
{
    return {QStringLiteral("Ошибка"), text, platform::MessageIcon::Warning};
}

} // namespace

TEST(Backup, BackupThenRestoreGivesBackTheSameContent)
{
    ProgramFolder folder;
    QTemporaryDir target;
    fill(folder, QStringLiteral("Колледж до копии"), 12.5);
    const QString saved = contentOf(folder);

    Outcome outcome = backupDatabase(folder.path(), target.path());
    EXPECT_TRUE(outcome.done);
    EXPECT_TRUE(outcome.messages.isEmpty());
    const QString archive = QDir(target.path()).filePath(QStringLiteral("DBZORV.zip"));
    EXPECT_EQ(zip::entryNames(archive), QStringList{QStringLiteral("DBZORV.mdb")});

    fill(folder, QStringLiteral("Изменено после копии"), 99);
    // If the content were still the same, a restore that did nothing would pass the comparison
    // below.
    ASSERT_NE(contentOf(folder), saved);

    outcome = restoreDatabase(folder.path(), archive);
    EXPECT_TRUE(outcome.done);
    EXPECT_EQ(outcome.messages, (QList<platform::Message>{notice(QStringLiteral("Резервная копия БД восстановлена"),
                                                                 platform::MessageIcon::Information)}));
    EXPECT_EQ(contentOf(folder), saved);
    // The copy that was unpacked for testing is removed after a success too, not just after a
    // refusal.
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("Copy/DBZORV.mdb"))));

    // A second backup into the same folder leaves one archive holding the newer database.
    fill(folder, QStringLiteral("Новее"), 1);
    const QString newer = contentOf(folder);
    ASSERT_TRUE(backupDatabase(folder.path(), target.path()).done);
    EXPECT_EQ(zip::entryNames(archive), QStringList{QStringLiteral("DBZORV.mdb")});
    // Changes the live database once more, so that the newer content can come from the archive
    // alone.
    fill(folder, QStringLiteral("Ещё новее"), 2);
    ASSERT_TRUE(restoreDatabase(folder.path(), archive).done);
    EXPECT_EQ(contentOf(folder), newer);
}

TEST(Backup, BothAreRefusedWhileAnotherConnectionHoldsTheDatabase)
{
    ProgramFolder folder;
    QTemporaryDir target;
    // Shows that the folder and the target work, so the refusal below is due to the connection.
    // The archive is then removed, or its absence after the refusal could not be checked.
    ASSERT_TRUE(backupDatabase(folder.path(), target.path()).done);
    const QString archive = QDir(target.path()).filePath(QStringLiteral("DBZORV.zip"));
    QFile::remove(archive);

    // The connection runs no statement and holds no transaction; being open is enough for a
    // refusal.
    auto other = folder.open();
    Outcome outcome = backupDatabase(folder.path(), target.path());
    EXPECT_FALSE(outcome.done);
    EXPECT_EQ(outcome.messages,
              (QList<platform::Message>{notice(QStringLiteral("Невозможно создать резервную копию БД.\n\r"
                                                              "Наличие активных подключений к БД."),
                                               platform::MessageIcon::Error)}));
    EXPECT_FALSE(QFile::exists(archive));

    // The connection is closed for one backup, so that the restore has a real archive and only the
    // reopened connection stands in its way.
    other.reset();
    ASSERT_TRUE(backupDatabase(folder.path(), target.path()).done);
    other = folder.open();
    outcome = restoreDatabase(folder.path(), archive);
    EXPECT_FALSE(outcome.done);
    EXPECT_EQ(outcome.messages,
              (QList<platform::Message>{notice(QStringLiteral("Невозможно восстановить резервную копию БД.\n\r"
                                                              "Наличие активных подключений к БД."),
                                               platform::MessageIcon::Error)}));
}

TEST(Backup, RestoreRefusesWhatIsNoReportDatabaseAndKeepsTheLiveOne)
{
    ProgramFolder folder;
    QTemporaryDir target;
    fill(folder, QStringLiteral("Живая база"), 7);
    const QString live = contentOf(folder);
    const QString archive = QDir(target.path()).filePath(QStringLiteral("DBZORV.zip"));

    // No such file.
    Outcome outcome = restoreDatabase(folder.path(), QDir(target.path()).filePath(QStringLiteral("nothing.zip")));
    EXPECT_EQ(outcome.messages, (QList<platform::Message>{notice(QStringLiteral("Файл DBZORV.zip не выбран."),
                                                                 platform::MessageIcon::Information)}));

    // An archive without "DBZORV.mdb": the copy cannot be opened.
    zip::writeEntry(archive, QStringLiteral("readme.txt"), "not a database");
    outcome = restoreDatabase(folder.path(), archive);
    EXPECT_FALSE(outcome.done);
    // Stops the test here if the count differs, because both messages are read by index below.
    ASSERT_EQ(outcome.messages.size(), 2);
    // Only the beginning is fixed; what follows the dash gives the cause and is left open.
    EXPECT_TRUE(outcome.messages[0].text.startsWith(
        QStringLiteral("Ошибка подключения к резервной БД. Резервная БД не восстановлена. - ")));
    EXPECT_EQ(outcome.messages[1],
              failure(QStringLiteral("Невозможно восстановить резервную копию БД. Резервная БД не восстановлена.")));
    EXPECT_EQ(contentOf(folder), live);

    // A database without form 447: only the second message; the tested copy is removed.
    ProgramFolder otherForm;
    // The database stays sound and lacks nothing but its form number. The connection is a
    // temporary that closes at the end of this statement, so the file is complete when it is
    // packed.
    otherForm.open()->exec(QStringLiteral("UPDATE T_FORMS SET ID = 448"));
    QFile::remove(archive);
    zip::writeFile(archive, otherForm.databasePath());
    outcome = restoreDatabase(folder.path(), archive);
    EXPECT_EQ(outcome.messages,
              (QList<platform::Message>{failure(QStringLiteral("Невозможно восстановить резервную копию БД. "
                                                               "Резервная БД не восстановлена."))}));
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("Copy/DBZORV.mdb"))));
    EXPECT_EQ(contentOf(folder), live);

    // A damaged archive ends the command with the archive's error.
    QFile damaged(archive);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // Starts with the signature of a ZIP entry, but no valid header follows. The space also ends
    // the escape, as "\x04b" would be read as a single character.
    damaged.write("PK\x03\x04 broken");
    damaged.close();
    // Unlike the refusals above, this comes as an exception and not in the Outcome, so callers
    // have to handle both ways.
    EXPECT_THROW(restoreDatabase(folder.path(), archive), platform::Error);
    EXPECT_EQ(contentOf(folder), live);
}

TEST(Backup, AnInterruptedRestoreLeavesTheDatabaseAsItWas)
{
    ProgramFolder folder;
    QTemporaryDir target;
    fill(folder, QStringLiteral("В копии"), 1);
    ASSERT_TRUE(backupDatabase(folder.path(), target.path()).done);
    fill(folder, QStringLiteral("Живая"), 2);
    const QString live = contentOf(folder);

    // Throws at the point just before the live file is replaced, when the new copy has been
    // prepared but the database is still the old one.
    setBeforeReplaceHook([] { throw platform::Error(QStringLiteral("диск заполнен")); });
    EXPECT_THROW(restoreDatabase(folder.path(), QDir(target.path()).filePath(QStringLiteral("DBZORV.zip"))),
                 platform::Error);
    // The hook outlives this test and would make later restores in the same process throw. The
    // check above is an EXPECT, so a failure there still reaches this line.
    setBeforeReplaceHook({});
    EXPECT_EQ(contentOf(folder), live);
    // Hidden files are listed as well, or a part file with a leading dot would go unnoticed.
    const QStringList left = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_TRUE(std::none_of(left.begin(), left.end(), platform::isPartFileName))
        << left.join(QLatin1Char(' ')).toStdString();
}

TEST(Backup, RestoreOverAWriterKilledMidTransactionGivesExactlyTheBackup)
{
    ProgramFolder folder;
    QTemporaryDir target;
    fill(folder, QStringLiteral("В копии"), 1);
    const QString saved = contentOf(folder);
    ASSERT_TRUE(backupDatabase(folder.path(), target.path()).done);
    fill(folder, QStringLiteral("Живая"), 2);
    // Nothing may read this database between here and the restore: SQLite would roll the journal
    // back and delete it, and the case under test would be gone.
    killWriterMidTransaction(folder);

    ASSERT_TRUE(restoreDatabase(folder.path(), QDir(target.path()).filePath(QStringLiteral("DBZORV.zip"))).done);
    // The old file's journal must not be rolled into the restored one.
    EXPECT_EQ(integrityOf(folder.path()), QStringLiteral("ok"));
    EXPECT_EQ(contentOf(folder), saved);
}

TEST(Backup, BackupAfterAWriterWasKilledHoldsTheLastCommittedState)
{
    ProgramFolder folder;
    QTemporaryDir target;
    fill(folder, QStringLiteral("Последнее сохранённое"), 3);
    // Read before the kill, because the backup has to hold this state without the half-written
    // name and rows.
    const QString committed = contentOf(folder);
    killWriterMidTransaction(folder);

    ASSERT_TRUE(backupDatabase(folder.path(), target.path()).done);
    // Restoring into a second folder shows what the archive itself holds, whatever state the first
    // folder is in.
    ProgramFolder elsewhere;
    ASSERT_TRUE(restoreDatabase(elsewhere.path(), QDir(target.path()).filePath(QStringLiteral("DBZORV.zip"))).done);
    EXPECT_EQ(integrityOf(elsewhere.path()), QStringLiteral("ok"));
    EXPECT_EQ(contentOf(elsewhere), committed);
}

TEST(Backup, RestoreRefusesADamagedCopyThatStillShowsItsForm)
{
    ProgramFolder folder;
    fill(folder, QStringLiteral("Живая база"), 7);
    const QString live = contentOf(folder);

    // A database with many value pages, one of them damaged; T_FORMS, on an early page, still reads.
    ProgramFolder damaged;
    {
        // The inner block closes this connection before the file is changed by hand, so no later
        // write by SQLite can cover the damage.
        auto db = damaged.open();
        fill(damaged, QStringLiteral("Повреждённая"), 1);
        db->exec(QStringLiteral("BEGIN"));
        for (int row = 100; row < 1100; ++row)
            db->exec(QStringLiteral("INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val, GR3) "
                                    "VALUES (1, 447, 2, ?, ?, ?)"),
                     {row % 200, row / 200, row});
        db->exec(QStringLiteral("COMMIT"));
    }
    QFile file(damaged.databasePath());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Goes to 3072 - 100 = 2972 bytes before the end. The 64 bytes written there stay inside the
    // file, so its size does not change and only the content is damaged.
    ASSERT_TRUE(file.seek(file.size() - 1024 * 3 + 100));
    file.write(QByteArray(64, '\x5a'));
    file.close();
    // Proves that a look at the form number alone would accept this database; the refusal must
    // come from a check that reads further.
    ASSERT_EQ(damaged.open()->scalar(QStringLiteral("SELECT count(*) FROM T_FORMS WHERE ID = 447")).toInt(), 1);

    QTemporaryDir target;
    const QString archive = QDir(target.path()).filePath(QStringLiteral("DBZORV.zip"));
    zip::writeFile(archive, damaged.databasePath());
    const Outcome outcome = restoreDatabase(folder.path(), archive);
    EXPECT_FALSE(outcome.done);
    ASSERT_FALSE(outcome.messages.isEmpty());
    // Only the last message is compared, as the ones before it may carry details of the damage.
    EXPECT_EQ(outcome.messages.last(),
              failure(QStringLiteral("Невозможно восстановить резервную копию БД. Резервная БД не восстановлена.")));
    EXPECT_EQ(contentOf(folder), live);
}

// A disk that fills up while backup or restore writes: the clerk reads why, and no part file stays.
TEST(Backup, AFullDiskIsNamedAndLeavesNothingBehind)
{
    // A limit of 16384 bytes per file takes the place of a full disk. runWithFileSizeLimit hands
    // back the error text, so the wording the clerk reads can be compared.
    ProgramFolder folder;
    fill(folder, QStringLiteral("Колледж"), 1);
    QTemporaryDir target;
    const QString archive = QDir(target.path()).filePath(BackupArchiveName);
    const QString reason = QStringLiteral(": файл больше, чем допускает диск или система");
    // Lists every kind of entry, hidden and system ones included, so an empty result means an
    // empty folder.
    const auto leftIn = [](const QString& path) {
        return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    };

    EXPECT_EQ(test::runWithFileSizeLimit(16384, [&] { backupDatabase(folder.path(), target.path()); }),
              QStringLiteral("Не удалось записать файл %1").arg(archive) + reason);
    EXPECT_EQ(leftIn(target.path()), QStringList());

    // Run without the limit, to get the intact archive that the limited restore needs.
    ASSERT_TRUE(backupDatabase(folder.path(), target.path()).done);
    fill(folder, QStringLiteral("Другой"), 2);
    const QString live = contentOf(folder);
    const QString refusal = test::runWithFileSizeLimit(16384, [&] { restoreDatabase(folder.path(), archive); });
    // The path between the two fixed parts is left open, so the test does not depend on the name
    // of the file being written.
    EXPECT_TRUE(refusal.startsWith(QStringLiteral("Не удалось записать файл "))) << refusal.toStdString();
    EXPECT_TRUE(refusal.endsWith(reason)) << refusal.toStdString();
    EXPECT_EQ(contentOf(folder), live);
    EXPECT_EQ(leftIn(folder.file(CopyFolderName)), QStringList());
}

// A backup or a restore killed halfway leaves part files (in the target, in "Copy", beside the database); the
// next command of its kind removes them.
TEST(Backup, WhatAKilledBackupOrRestoreLeftIsRemovedByTheNext)
{
    ProgramFolder folder;
    fill(folder, QStringLiteral("Колледж"), 1);
    QTemporaryDir target;
    const QString archive = QDir(target.path()).filePath(BackupArchiveName);
    const auto leftIn = [](const QString& path) {
        return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    };

    // leaveKilledWriter returns the path of the part file it left. Checking that it exists keeps
    // the test from passing with nothing to clean up.
    ASSERT_TRUE(QFileInfo::exists(test::leaveKilledWriter(archive)));
    ASSERT_TRUE(backupDatabase(folder.path(), target.path()).done);
    EXPECT_EQ(leftIn(target.path()), QStringList{BackupArchiveName});
    const QString backedUp = contentOf(folder);
    fill(folder, QStringLiteral("Другой"), 2);

    // No restore has run in this folder yet, so "Copy" may be missing; mkpath also succeeds when
    // it is there.
    ASSERT_TRUE(QDir().mkpath(folder.file(CopyFolderName)));
    const QString copyUnderTest = test::leaveKilledWriter(folder.file(CopyFolderName + QStringLiteral("/DBZORV.mdb")));
    // The journal has the part file's name plus a suffix, so removing the part file alone would
    // leave it. The empty listing of "Copy" below covers both.
    test::writeBytes(copyUnderTest + QStringLiteral("-journal"), "journal");
    const QString beside = test::leaveKilledWriter(folder.databasePath());
    ASSERT_TRUE(QFileInfo::exists(beside));
    ASSERT_TRUE(restoreDatabase(folder.path(), archive).done);
    EXPECT_EQ(leftIn(folder.file(CopyFolderName)), QStringList());
    // The program folder holds other files as well, so here the single path is checked and not the
    // whole listing.
    EXPECT_FALSE(QFileInfo::exists(beside));
    EXPECT_EQ(contentOf(folder), backedUp);
}

// A lock file that cannot be used at all is no sign of another program: the refusal says what it is.
TEST(Backup, AnUnusableLockFileIsNamed)
{
    ProgramFolder folder;
    const QString lock = data::ReportDatabase::lockFilePath(folder.path());
    // A link to itself fails to open for every account, root included, which taking away
    // permissions would not achieve.
    ASSERT_TRUE(QFile::link(lock, lock)); // opens nowhere, as another account's file does
    const QString why =
        QStringLiteral("Нельзя открыть файл блокировки %1: путь ведёт по кругу символических ссылок.").arg(lock);
    QTemporaryDir target;
    EXPECT_EQ(backupDatabase(folder.path(), target.path()).messages,
              QList<platform::Message>{notice(QStringLiteral("Невозможно создать резервную копию БД.\n\r") + why,
                                              platform::MessageIcon::Error)});
    // The archive does not exist yet, as the backup was refused; the restore must still answer
    // with a single message.
    EXPECT_EQ(restoreDatabase(folder.path(), QDir(target.path()).filePath(BackupArchiveName)).messages.size(), 1);
    QFile::remove(lock);
    ASSERT_TRUE(backupDatabase(folder.path(), target.path()).done);
    // Creating a link fails where a file already exists, so this also shows that the finished
    // backup left no lock file behind.
    ASSERT_TRUE(QFile::link(lock, lock));
    EXPECT_EQ(restoreDatabase(folder.path(), QDir(target.path()).filePath(BackupArchiveName)).messages,
              QList<platform::Message>{notice(QStringLiteral("Невозможно восстановить резервную копию БД.\n\r") + why,
                                              platform::MessageIcon::Error)});

    // Folders that may not be written show only to accounts without the right to write them.
    if (geteuid() != 0) {
        QFile::remove(lock);
        QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner);
        const QList<platform::Message> messages = backupDatabase(folder.path(), target.path()).messages;
        // The right to write is given back before any check can end the test, so that the
        // temporary folder can still be cleared.
        QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].text.contains(QStringLiteral("нельзя создать файл блокировки в папке")));
    }
}
