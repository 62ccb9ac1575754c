/*
 * Exercises the database layer on real encrypted files: opening and its failures, reading and
 * binding, constraints, transactions, and locking between connections. Each test makes its own
 * ProgramFolder, opens a connection on it, and goes through prepared statements, which are bound,
 * stepped with next() and then read by column. Failures arrive as DbError, and many of the Russian
 * messages are compared word for word, so rewording one means changing the test with it. The
 * locking tests hold an exclusive transaction on one connection while another tries to open the
 * same file.
 */
#include "data/Connection.h"
#include "data/DbError.h"
#include "data/ReportDatabase.h"
#include "data/Transaction.h"
#include "support/FileSizeLimit.h"
#include "support/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

using namespace zorv;
using namespace zorv::data;
using zorv::test::ProgramFolder;

namespace {

// Opens the file directly through Connection, so the caller chooses the password and the wait.
// Returns the error's message, or "(opened)", which equals none of the expected messages, so an
// unexpected success shows up as a plain mismatch. The connection is closed again before the
// return.
QString openError(const QString& path, const QString& password,
                  std::chrono::milliseconds busyWait = Connection::DefaultBusyWait)
{
    try {
        Connection connection(path, password, Connection::Mode::OpenExisting, Connection::Locking::Shared, busyWait);
    } catch (const DbError& error) {
        return error.message();
    }
    return QStringLiteral("(opened)");
}

} // namespace

TEST(Connection, ShippedFileIsEncryptedAndOpensOnlyWithThePassword)
{
    ProgramFolder folder;
    // An unencrypted SQLite file starts with this readable text; in an encrypted one even the
    // header is unreadable.
    EXPECT_FALSE(test::readFile(folder.databasePath()).startsWith("SQLite format 3"));

    // The plain engine cannot read it.
    QProcess plain;
    // Needs the sqlite3 command-line program on the search path; if it cannot be started,
    // waitForFinished() returns false and the test stops at the ASSERT.
    plain.start(QStringLiteral("sqlite3"), {folder.databasePath(), QStringLiteral("SELECT count(*) FROM T_FORMS;")});
    ASSERT_TRUE(plain.waitForFinished());
    EXPECT_NE(plain.exitCode(), 0);
    EXPECT_TRUE(plain.readAllStandardError().contains("not a database"));

    // A wrong password and a file that is no database give the same message, because the engine
    // sees undecipherable content in both cases.
    EXPECT_EQ(openError(folder.databasePath(), QStringLiteral("qowmu")),
              QStringLiteral("файл не является базой данных или пароль базы данных неверен"));

    // The linked engine is the ciphering one, and the open connection carries a key: a connection without one
    // names no cipher provider and has no page size of its own.
    auto db = folder.open();
    EXPECT_FALSE(db->scalar(QStringLiteral("PRAGMA cipher_version")).toString().isEmpty());
    EXPECT_FALSE(db->scalar(QStringLiteral("PRAGMA cipher_provider")).toString().isEmpty());
    EXPECT_GT(db->scalar(QStringLiteral("PRAGMA cipher_page_size")).toInt(), 0);
    // Reading a known value shows that the key really deciphers the pages, not only that the file
    // was opened.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Selfname FROM T_FORMS WHERE ID = 447")).toString(),
              QStringLiteral("ZORV"));
}

TEST(Connection, FailuresSayWhatHappenedInRussian)
{
    ProgramFolder folder;
    EXPECT_EQ(openError(folder.databasePath(), QStringLiteral("wrong")),
              QStringLiteral("файл не является базой данных или пароль базы данных неверен"));
    EXPECT_EQ(openError(folder.file(QStringLiteral("missing.mdb")), QStringLiteral("qowmt")),
              QStringLiteral("не удалось открыть файл базы данных %1: файл или папка не найдены")
                  .arg(folder.file(QStringLiteral("missing.mdb"))));
    // Opening in OpenExisting mode must not create the file: an empty new database would hide a
    // wrong path.
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("missing.mdb"))));

    QFile damaged(folder.file(QStringLiteral("damaged.mdb")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // The file exists and can be read, so the failure must come from its content and not from a
    // missing or empty file.
    damaged.write(QByteArray(4096, 'x'));
    damaged.close();
    EXPECT_EQ(openError(damaged.fileName(), QStringLiteral("qowmt")),
              QStringLiteral("файл не является базой данных или пароль базы данных неверен"));

    // A failed open leaves no lock file behind.
    EXPECT_FALSE(QFile::exists(ReportDatabase::lockFilePath(folder.path())));
}

TEST(Connection, NullStaysDistinctFromZeroAndEmptyText)
{
    ProgramFolder folder;
    auto db = folder.open();
    Statement row = db->prepare(QStringLiteral("SELECT NULL, 0, '', 2.5"));
    ASSERT_TRUE(row.next());
    EXPECT_TRUE(row.value(0).isNull());
    EXPECT_FALSE(row.value(1).isNull());
    EXPECT_EQ(row.value(1).toInt(), 0);
    // toString() gives empty text for both NULL and '', so only isNull() can tell the two apart.
    EXPECT_FALSE(row.value(2).isNull());
    EXPECT_EQ(row.value(2).toString(), QString());
    EXPECT_DOUBLE_EQ(row.value(3).toDouble(), 2.5);
}

// Numbers read without a variant are the variant's numbers, whatever the engine stored.
TEST(Connection, NumbersReadDirectlyAreTheVariantsNumbers)
{
    ProgramFolder folder;
    auto db = folder.open();
    Statement row = db->prepare(
        QStringLiteral("SELECT NULL, 0, 7, -9007199254740993, 2.5, -1e-7, 1e300, '3.25', '12,5', 'x', x'3431'"));
    ASSERT_TRUE(row.next());
    EXPECT_FALSE(row.number(0).has_value());
    // Starts at 1 because column 0 is NULL, the one value here without a number; even 'x' has one,
    // the variant's 0. The comparison is exact, with no tolerance.
    for (int column = 1; column < row.columnCount(); ++column) {
        ASSERT_TRUE(row.number(column).has_value()) << column;
        EXPECT_EQ(*row.number(column), row.value(column).toDouble()) << column;
    }
}

// Comparing a column with a value at hand answers as comparing the column's variant would: the kind of value
// counts, and a text is equal only character for character.
TEST(Connection, ColumnsComparedWithValuesAtHandAsTheirVariants)
{
    ProgramFolder folder;
    auto db = folder.open();
    Statement row = db->prepare(QStringLiteral("SELECT 5, 5.0, '5', NULL, '', 'Код ИНН', 'a😀b'"));
    ASSERT_TRUE(row.next());
    EXPECT_TRUE(row.holdsInteger(0, 5));
    EXPECT_FALSE(row.holdsInteger(0, 6));
    // 5.0 is stored as a real and '5' as text, so neither holds the integer 5, and NULL does not
    // hold 0.
    EXPECT_FALSE(row.holdsInteger(1, 5));
    EXPECT_FALSE(row.holdsInteger(2, 5));
    EXPECT_FALSE(row.holdsInteger(3, 0));

    // Near misses for the text comparison: an integer 5 is not the text "5", and NULL is not empty
    // text, though '' is. "Код ИН", "Код ИННН" and "Код ИНК" are shorter, longer and of equal
    // length with another last letter, so neither a prefix nor the length alone may decide. The
    // emoji takes two UTF-16 units, and half of that pair must not match.
    const struct
    {
        int column;
        QString expected;
        bool equal;
    } texts[] = {
        {2, QStringLiteral("5"), true},
        {0, QStringLiteral("5"), false},
        {3, QString(), false},
        {4, QString(), true},
        {5, QStringLiteral("Код ИНН"), true},
        {5, QStringLiteral("Код ИН"), false},
        {5, QStringLiteral("Код ИННН"), false},
        {5, QStringLiteral("Код ИНК"), false},
        {6, QStringLiteral("a😀b"), true},
        {6, QStringLiteral("a") + QChar(0xD83D) + QStringLiteral("b"), false},
    };
    for (const auto& t : texts) {
        EXPECT_EQ(row.holdsText(t.column, t.expected), t.equal) << t.column << " " << t.expected.toStdString();
        // The same table is checked against the variant, so the direct comparison and the variant
        // cannot drift apart unnoticed.
        const QVariant value = row.value(t.column);
        EXPECT_EQ(value.typeId() == QMetaType::QString && value.toString() == t.expected, t.equal);
    }
}

TEST(Connection, NamedAndPositionalParametersOfTheSameText)
{
    ProgramFolder folder;
    auto db = folder.open();
    const QString sql =
        QStringLiteral("SELECT count(*) FROM T_FORM_ROW WHERE ID_FORM=:ID_FORM AND ID_SECTION=:ID_SECTION");
    Statement byName = db->prepare(sql);
    // bind() returns the statement, which allows the chaining. The expected counts, 19 here and 21
    // below, are the rows the supplied database has for sections 3 and 14.
    byName.bind(QStringLiteral(":ID_FORM"), 447).bind(QStringLiteral(":ID_SECTION"), 3);
    ASSERT_TRUE(byName.next());
    EXPECT_EQ(byName.value(0).toInt(), 19);

    Statement byPosition = db->prepare(sql);
    // Positions follow the order in which the names appear in the text: 447 goes to :ID_FORM and
    // 14 to :ID_SECTION.
    byPosition.bindAll({447, 14});
    ASSERT_TRUE(byPosition.next());
    EXPECT_EQ(byPosition.value(0).toInt(), 21);

    // One value for two parameters is refused; otherwise the unbound one would count as NULL and
    // the query would quietly find nothing.
    EXPECT_THROW(db->prepare(sql).bindAll({447}), DbError);
    EXPECT_THROW(db->prepare(sql).bind(QStringLiteral(":id_form"), 447), DbError); // names are case-sensitive
}

// A statement of a text used before starts as a freshly prepared one: from its first row, its parameters
// unbound; two of one text in use at once are two statements; one held past its connection still ends cleanly.
TEST(Connection, StatementsUsedAgainStartAfresh)
{
    ProgramFolder folder;
    auto db = folder.open();
    // The second column returns the parameter itself, so a value left over from an earlier use
    // would be seen at once. The ordering makes the first two rows 1 and 2.
    const QString sql = QStringLiteral("SELECT ID_ROW_NUM, ? FROM T_FORM_ROW WHERE ID_FORM = 447 AND ID_SECTION = 3 "
                                       "ORDER BY ID_ROW_NUM");
    {
        Statement first = db->prepare(sql);
        first.bind(1, 5);
        ASSERT_TRUE(first.next());
        ASSERT_TRUE(first.next());
        // Prepared while first stands on its second row. It must start at row 1 with NULL for its
        // parameter and leave first at row 2 with 5.
        Statement beside = db->prepare(sql);
        ASSERT_TRUE(beside.next());
        EXPECT_EQ(beside.value(0).toInt(), 1);
        EXPECT_TRUE(beside.value(1).isNull());
        EXPECT_EQ(first.value(0).toInt(), 2);
        EXPECT_EQ(first.value(1).toInt(), 5);
    }
    // Both earlier statements have ended with the block, so this text is free to be used again;
    // neither the position nor the bound 5 may survive.
    Statement again = db->prepare(sql);
    ASSERT_TRUE(again.next());
    EXPECT_EQ(again.value(0).toInt(), 1);
    EXPECT_TRUE(again.value(1).isNull());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT ? + 1"), {2}).toInt(), 3);

    // Destroys the connection while again stands on row 1. Its next step must still deliver row 2,
    // so what the statement needs has to live as long as the statement.
    db.reset();
    ASSERT_TRUE(again.next());
    EXPECT_EQ(again.value(0).toInt(), 2);
}

TEST(Connection, DeletingAnOrganisationDeletesItsValues)
{
    ProgramFolder folder;
    auto db = folder.open();
    db->exec(
        QStringLiteral("INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME) VALUES (1, 1, 'Колледж'), (2, 1, 'Филиал')"));
    db->exec(QStringLiteral(
        "INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, GR3) VALUES (1, 447, 1, 1, 5), (2, 447, 1, 1, 7)"));
    // Two buildings of different kinds in the same row are two rows.
    db->exec(QStringLiteral(
        "INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val) VALUES (1, 447, 2, 1, 1), (1, 447, 2, 1, 2)"));
    // One row from the first insert and two from the second, which differ only in Dic_Val; that
    // column must therefore be part of what makes a row unique.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM T_DATA WHERE ID = 1")).toInt(), 3);

    // The values go without a DELETE of their own. Organisation 2 keeps its value although its
    // parent is the deleted one.
    db->exec(QStringLiteral("DELETE FROM T_INSTITUTION WHERE ID = 1"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM T_DATA WHERE ID = 1")).toInt(), 0);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM T_DATA WHERE ID = 2")).toInt(), 1);

    // Values of an organisation that does not exist are refused.
    EXPECT_THROW(
        db->exec(QStringLiteral("INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW) VALUES (99, 447, 1, 1)")),
        DbError);
}

TEST(Connection, ValueColumnsDefaultToZeroAndRefuseText)
{
    ProgramFolder folder;
    auto db = folder.open();
    db->exec(QStringLiteral("INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME) VALUES (1, 1, 'Колледж')"));
    db->exec(QStringLiteral("INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, GR3) VALUES (1, 447, 1, 1, 5)"));
    // Only GR3 was given, so the sum is 5 plus zeros and the comparison yields 1. A single NULL
    // among the columns would turn the whole sum into NULL, which would read as 0.
    Statement row = db->prepare(
        QStringLiteral("SELECT Dic_Val, GR4, GR13, "
                       "([GR3]+[GR4]+[GR5]+[GR6]+[GR7]+[GR8]+[GR9]+[GR10]+[GR11]+[GR12]+[GR13])>0 FROM T_DATA"));
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(0).toInt(), 0);
    EXPECT_EQ(row.value(1).toDouble(), 0.0);
    EXPECT_EQ(row.value(2).toDouble(), 0.0);
    EXPECT_EQ(row.value(3).toInt(), 1);

    EXPECT_THROW(db->exec(QStringLiteral("UPDATE T_DATA SET GR3 = NULL")), DbError);
    // SQLite by default stores text even in a numeric column, so this refusal has to come from the
    // table's definition.
    EXPECT_THROW(db->exec(QStringLiteral("UPDATE T_DATA SET GR3 = 'abc'")), DbError);
    EXPECT_THROW(db->exec(QStringLiteral("UPDATE T_INSTITUTION SET OKPO = '123456789'")), DbError);
}

TEST(Connection, TransactionRollsBackUnlessCommitted)
{
    ProgramFolder folder;
    auto db = folder.open();
    try {
        Transaction transaction(*db);
        db->exec(QStringLiteral("INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME) VALUES (1, 1, 'Колледж')"));
        // Repeats ID 1 and throws, so commit() is not reached. Leaving the block destroys the
        // transaction, which must undo the first insert as well: the count below is 0, not 1.
        db->exec(QStringLiteral("INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME) VALUES (1, 1, 'Дубль')"));
        transaction.commit();
    } catch (const DbError&) {
    }
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM T_INSTITUTION")).toInt(), 0);
    EXPECT_FALSE(db->inTransaction());

    {
        Transaction transaction(*db);
        db->exec(QStringLiteral("INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME) VALUES (1, 1, 'Колледж')"));
        transaction.commit();
    }
    // A second connection sees only committed data, so this shows that the commit reached the file
    // and not just the connection that wrote it.
    auto other = folder.open();
    EXPECT_EQ(other->scalar(QStringLiteral("SELECT NAME FROM T_INSTITUTION")).toString(), QStringLiteral("Колледж"));
}

TEST(Connection, ReportDatabaseOfAnotherLayoutVersionIsRefused)
{
    test::ProgramFolder folder;
    EXPECT_EQ(folder.open()->scalar(QStringLiteral("PRAGMA user_version")).toInt(), ReportDatabase::SchemaVersion);
    {
        // Written before the layout carried a version: the same layout.
        Connection(folder.databasePath(), QStringLiteral("qowmt")).exec(QStringLiteral("PRAGMA user_version = 0"));
        // Version 0 is accepted like the current one, so older files keep opening.
        EXPECT_NO_THROW(folder.open());
    }
    // Set through a bare Connection, which opens the file whatever its layout version. The
    // temporary is closed at the end of the statement, before the folder is opened again.
    Connection(folder.databasePath(), QStringLiteral("qowmt")).exec(QStringLiteral("PRAGMA user_version = 2"));
    try {
        folder.open();
        FAIL() << "a database of layout version 2 was opened";
    } catch (const DbError& error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral(
                      "база данных DBZORV.mdb другой версии (версия структуры 2, программа работает с версией 1)"));
    }
}

// Another program's commit, held by a second connection: a connection opened meanwhile waits for it.
TEST(Connection, OpeningDuringAnotherProgramsCommitWaitsForIt)
{
    ProgramFolder folder;
    auto writer = folder.open();
    // The exclusive lock is held from here until the thread commits, so the opening below runs
    // into it.
    writer->execScript(QStringLiteral("BEGIN EXCLUSIVE"));
    writer->exec(QStringLiteral("UPDATE T_FORMS SET Selfname = 'ZORV-2' WHERE ID = 447"));
    // Commits after one second; the default busy wait must be longer than that for the reader to
    // succeed. Until the join, only this thread may use writer.
    std::thread commit([&writer] {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        writer->execScript(QStringLiteral("COMMIT"));
    });
    std::unique_ptr<Connection> reader;
    // EXPECT and not ASSERT: leaving the test here would destroy a thread that is still joinable,
    // which ends the whole process.
    EXPECT_NO_THROW(reader = folder.open());
    commit.join();
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->scalar(QStringLiteral("SELECT Selfname FROM T_FORMS WHERE ID = 447")).toString(),
              QStringLiteral("ZORV-2"));
}

TEST(Connection, GivingUpOnABusyDatabaseSaysAnotherProgramUsesIt)
{
    ProgramFolder folder;
    auto writer = folder.open();
    writer->execScript(QStringLiteral("BEGIN EXCLUSIVE"));
    // The password is right, so the lock alone stands in the way. The short wait of 100 ms keeps
    // the test from sitting out the default one.
    EXPECT_EQ(openError(folder.databasePath(), QStringLiteral("qowmt"), std::chrono::milliseconds(100)),
              QStringLiteral("база данных занята другой программой, которая сейчас записывает в неё данные; "
                             "повторите действие позже"));
}

TEST(Connection, ASettingsFileWithoutTheDatabasePasswordIsNamed)
{
    // Each case damages the settings file in its own way and names the message that must follow,
    // with the file's path put in for %1.
    const struct
    {
        const char* name;
        std::function<void(const QString& ini)> spoil;
        QString problem; // %1: the settings file
    } cases[] = {
        {"missing", [](const QString& ini) { QFile::remove(ini); }, QStringLiteral("не найден файл настроек %1")},
        {"empty",
         [](const QString& ini) {
             QFile file(ini);
             (void)file.open(QIODevice::WriteOnly | QIODevice::Truncate);
         },
         QStringLiteral("в файле настроек %1 нет параметра Database/Password или он пуст")},
        {"garbage",
         [](const QString& ini) {
             QFile file(ini);
             (void)file.open(QIODevice::WriteOnly | QIODevice::Truncate);
             // The text begins with a zero byte, so its length comes from sizeof, less the
             // terminator; strlen would give 0 and nothing would be written.
             static const char garbage[] = "\x00\xff\xfe garbage \x01\x02";
             file.write(garbage, sizeof garbage - 1);
         },
         QStringLiteral("в файле настроек %1 нет параметра Database/Password или он пуст")},
        {"folder",
         [](const QString& ini) {
             // The file has to go first, because a folder cannot be made under a name already in
             // use.
             QFile::remove(ini);
             QDir().mkdir(ini);
         },
         QStringLiteral("на месте файла настроек %1 находится папка")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so the damage done by one does not carry over to the next.
        ProgramFolder folder;
        const QString ini = folder.file(QStringLiteral("zorv.ini"));
        c.spoil(ini);
        try {
            ReportDatabase::open(folder.path());
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "opened";
        } catch (const DbError& error) {
            EXPECT_EQ(error.message(), c.problem.arg(ini));
        }
        EXPECT_FALSE(QFile::exists(ReportDatabase::lockFilePath(folder.path())));
    }
}

TEST(Connection, AWriteTheDiskRefusesSaysWhyInRussian)
{
    ProgramFolder folder;
    // Leaves 65536 bytes of growth above the present size: enough to open the file and add a small
    // table, far too little for the blob of 4000000 bytes.
    const auto limit = static_cast<rlim_t>(QFileInfo(folder.databasePath()).size() + 65536);
    EXPECT_EQ(
        test::runWithFileSizeLimit(limit,
                                   [&folder] {
                                       // Opened inside the callback, so the connection and its
                                       // writes fall under the limit. The error ends the callback,
                                       // and its message is what the call returns for the
                                       // comparison.
                                       auto db = folder.open();
                                       db->exec(QStringLiteral("CREATE TABLE Big (Data BLOB)"));
                                       db->exec(QStringLiteral("INSERT INTO Big VALUES (zeroblob(4000000))"));
                                   }),
        QStringLiteral("ошибка чтения или записи файла базы данных: файл больше, чем допускает диск или система"));
}
