// The output file and the branch data file written from a real database, opened with the real unzip
// and parsed back.

#include "output/OutputXml.h"
#include "data/DataHash.h"
#include "data/ReportDatabase.h"
#include "platform/Error.h"
#include "platform/Settings.h"
#include "platform/XmlTree.h"
#include "platform/ZipArchive.h"
#include "support/GoldenFile.h"
#include "support/KilledWriter.h"
#include "support/OutputFixture.h"
#include "support/ZipTools.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <functional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

using namespace zorv;
using namespace zorv::test;

namespace {

// Builds a program folder with its database, has the output code write a document from it, and
// compares what comes back with stored fixtures and with hashes computed straight from the
// database. SetUp gives a head, 1001, and branches 1002 and 1003; the tests add rows with putRow
// before asking for a document. Tests of the archive go through createOutputFile and unzip, while
// those about hashes alone parse the result of outputDocument. Parsed documents are addressed by
// position: child 0 of the root carries the consolidated hash, child 1 the institutions, child 2
// the data. The fixed time keeps names and dates repeatable.
const QDateTime Now(QDate(2019, 3, 5), QTime(14, 7, 9));
const QString HeadName = QStringLiteral("ГБПОУ «Владимирский технологический колледж» №1");

// An absent element gives "<missing>" and not an empty string, so a check for an empty value fails
// when the element was left out altogether.
QString text(const platform::XmlElement& element, const QString& child)
{
    const platform::XmlElement* found = element.child(child);
    return found ? found->text : QStringLiteral("<missing>");
}

// Gives each test a fresh database and target folder. SetUp leaves no filled row at all, so the
// rows a test puts in decide which institutions its document lists.
class OutputFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folder with the Cyrillic name does not exist until this call; QTemporaryDir made its
        // parent alone.
        QDir().mkpath(target);
        // The second id is the parent: the head is its own parent here, and the branches point to
        // it.
        addOrganisation(*db, 1001, 1001, HeadName, QStringLiteral("3328680962"));
        // The ✓ is outside windows-1251, so this name can reach the file only as a character
        // reference.
        db->exec(
            QStringLiteral("UPDATE T_INSTITUTION SET NAME_FULL = ?, Data = '2019-02-01', OKFS = 13 WHERE ID = 1001"),
            {QStringLiteral("Полное имя ✓")});
        addOrganisation(*db, 1002, 1001, QStringLiteral("Филиал в г. Муроме"), QStringLiteral("3328680962"));
        addOrganisation(*db, 1003, 1001, QStringLiteral("Филиал без данных"), QStringLiteral("3328680962"));
        putRow(*db, 1003, 1, 1, 0, {}); // rows, but none filled
    }

    // Read from the settings of the test's own program folder, so the password used for writing
    // and the one used for unpacking are the same.
    QString password() const { return platform::Settings(folder.path()).archivePassword(); }

    // The one document of the archive, after the archive's entry names and its password are checked.
    QByteArray readBack(const QString& archivePath, const QString& entryName)
    {
        // The listing has one name per line, so comparing the whole output also fails on a second
        // entry.
        EXPECT_EQ(runUnzip({QStringLiteral("-Z1"), archivePath}).output, entryName.toUtf8() + '\n');
        EXPECT_NE(runUnzip({QStringLiteral("-p"), archivePath}).status, 0) << "opens without the password";
        const UnzipResult unzip =
            runUnzip({QStringLiteral("-p"), QStringLiteral("-P"), password(), archivePath, entryName});
        EXPECT_EQ(unzip.status, 0);
        // The encoding is taken from the raw bytes, since a parsed tree no longer shows it. These
        // are EXPECT checks: the bytes are returned even after a failure, and the caller's own
        // checks still run.
        QXmlStreamReader reader(unzip.output);
        EXPECT_EQ(reader.readNext(), QXmlStreamReader::StartDocument);
        EXPECT_EQ(reader.documentEncoding(), QStringLiteral("windows-1251"));
        return unzip.output;
    }

    // The order of the members matters. The connection is opened from the folder and the target
    // path is built from its parent, so both must be declared later; destruction in reverse order
    // closes the database before its folder goes.
    ProgramFolder folder;
    std::unique_ptr<data::Connection> db = folder.open();
    QTemporaryDir targetParent;
    // Users' folders have Cyrillic names.
    const QString target = QDir(targetParent.path()).filePath(QStringLiteral("Выходные данные"));
};

} // namespace

// Compares the whole document with a fixture, then the hashes with values worked out from the
// database. 1003 has a row but no value in it, so two institutions are expected and not three.
TEST_F(OutputFile, HeadWithDataAndTwoBranchesOfWhichOneHasNone)
{
    // After the organisation come the section, the row and the building kind, then the values from
    // the first value column on.
    putRow(*db, 1001, 1, 1, 0, {2.5, 15});
    putRow(*db, 1001, 1, 2, 0, {}); // not filled, still written
    putRow(*db, 1001, 2, 1, 3, {1987, 2});
    putRow(*db, 1002, 17, 1, 0, {7});
    putRow(*db, 1002, 18, 1, 0, {1}); // no such section in the template

    const output::OutputFile file = output::createOutputFile(*db, target, 1001, false, password(), Now);
    EXPECT_EQ(file.name, QStringLiteral("ZORV_za2018_3328680962_20190305"));
    EXPECT_EQ(file.archivePath, QDir(target).filePath(file.name + QStringLiteral(".zip")));
    const QByteArray document = readBack(file.archivePath, file.name + QStringLiteral(".xml"));
    EXPECT_TRUE(matchesFixture(document, QStringLiteral("documents/head-with-two-branches.xml")));

    // The head's file carries the consolidated hash, the head's own digest and each branch's hash.
    const platform::XmlElement report = platform::parseXmlDocument(document);
    // The last argument of dataHash asks for the consolidated hash of the family; with false it
    // covers the one organisation.
    EXPECT_EQ(text(report.children[0], QStringLiteral("Hash")), data::dataHash(*db, 1001, true));
    const platform::XmlElement& institutions = report.children[1];
    ASSERT_EQ(institutions.children.size(), 2);
    // The head's digest is built here from its hash text, the branch's is taken from dataHash, so
    // both ways to the value are covered.
    EXPECT_EQ(text(institutions.children[0], QStringLiteral("Hash")),
              data::md5Digest(data::dataHashText(*db, 1001, false)));
    EXPECT_EQ(text(institutions.children[1], QStringLiteral("Hash")), data::dataHash(*db, 1002, false));
}

// The head has no rows, yet it must come first in the list with its details, while the data part
// holds the branch alone. The list and the data therefore differ in length, and an index in one
// does not fit the other.
TEST_F(OutputFile, HigherEducationHeadWithoutDataIsListedWithAnEmptyHash)
{
    db->exec(QStringLiteral("UPDATE T_INSTITUTION SET ORG_TYPE = 'ВПО' WHERE ID = 1001"));
    putRow(*db, 1002, 1, 1, 0, {3});

    const output::OutputFile file = output::createOutputFile(*db, target, 1001, true, password(), Now);
    const platform::XmlElement report =
        platform::parseXmlDocument(readBack(file.archivePath, file.name + QStringLiteral(".xml")));
    const platform::XmlElement& institutions = report.children[1];
    ASSERT_EQ(institutions.children.size(), 2);
    EXPECT_EQ(text(institutions.children[0], QStringLiteral("ID")), QStringLiteral("1001"));
    EXPECT_EQ(text(institutions.children[0], QStringLiteral("ORG_TYPE")), QStringLiteral("ВПО"));
    // An empty string passes only if the element is there, because text() marks a missing one.
    EXPECT_EQ(text(institutions.children[0], QStringLiteral("Hash")), QString());
    EXPECT_EQ(text(institutions.children[1], QStringLiteral("ID")), QStringLiteral("1002"));
    const platform::XmlElement& data = report.children[2];
    ASSERT_EQ(data.children.size(), 1);
    EXPECT_EQ(data.children[0].attribute(QStringLiteral("INSTITUTION_ID")), QStringLiteral("1002"));
}

// The hashes come from the rows the document writes, read once: each is still the data hash of the organisation's
// filled rows, whatever rows it has besides.
TEST_F(OutputFile, EachInstitutionsHashIsTheDataHashOfItsFilledRows)
{
    putRow(*db, 1001, 1, 1, 0, {2.5, 15});
    putRow(*db, 1001, 1, 2, 0, {5, -5}); // sums to nothing: written, not hashed
    // 0.1 + 0.2 is 0.30000000000000004 as a double, so this row also shows whether both sides turn
    // such digits into the same text.
    putRow(*db, 1001, 1, 3, 0, {-1, 3, 1e-7, 0.1 + 0.2});
    putRow(*db, 1001, 18, 1, 0, {1}); // no such section in the template: hashed, not written
    // The large value stands in the eleventh value column after nine zeros, so a reader that
    // stopped at the first zero would miss it.
    putRow(*db, 1002, 2, 1, 7, {1987, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2.5e20});
    putRow(*db, 1002, 3, 4, 0, {-4});
    // 1 + 1e16 rounds back to 1e16, and taking away 1e16 leaves 0. The next row holds the same
    // kind of numbers, but its large ones cancel first and 1 remains, so it counts as filled.
    putRow(*db, 1002, 3, 5, 0, {1, 1e16, -1e16}); // nothing, added in column order
    putRow(*db, 1002, 3, 6, 0, {-1e16, 1e16, 1});
    // After 1003, whose rows are none of them filled, another organisation with data.
    addOrganisation(*db, 1004, 1001, QStringLiteral("Филиал в г. Коврове"), QStringLiteral("3328680962"));
    putRow(*db, 1004, 17, 1, 0, {3});

    const platform::XmlElement report =
        platform::parseXmlDocument(output::outputDocument(*db, QStringLiteral("x"), 1001, false, Now));
    const platform::XmlElement& institutions = report.children[1];
    // 1003 is skipped, which puts 1004 at index 2. A hash carried over from a neighbour while
    // passing 1003 would show there.
    ASSERT_EQ(institutions.children.size(), 3);
    EXPECT_EQ(text(institutions.children[0], QStringLiteral("Hash")), data::dataHash(*db, 1001, false));
    EXPECT_EQ(text(institutions.children[1], QStringLiteral("Hash")), data::dataHash(*db, 1002, false));
    EXPECT_EQ(text(institutions.children[2], QStringLiteral("ID")), QStringLiteral("1004"));
    EXPECT_EQ(text(institutions.children[2], QStringLiteral("Hash")), data::dataHash(*db, 1004, false));
    const platform::XmlElement& data = report.children[2];
    ASSERT_EQ(data.children.size(), 3);
    EXPECT_EQ(data.children[2].attribute(QStringLiteral("INSTITUTION_ID")), QStringLiteral("1004"));
    const platform::XmlElement& section1 = data.children[0].children[0];
    // Rows 1, 2 and 3 of section 1 are written, including the one that sums to nothing; its second
    // column still has its own value, -5.
    ASSERT_EQ(section1.children.size(), 3);
    EXPECT_EQ(section1.children[1].children[1].text, QStringLiteral("-5"));
}

// The head's consolidated hash is summed from the rows the document reads anyway: it is the engine's grouping over
// the whole table to the byte, also where the order of the additions shows in the digits (a sum of 1E15, -1E15
// and 0,3 is 0,3 or 0,25) and where a key is one the engine orders by rules of its own.
TEST_F(OutputFile, ConsolidatedHashIsTheEnginesGroupingOfTheFamily)
{
    // Gives three organisations the same key, so their first values are added into one sum. The
    // rows enter the table in the order of the calls, and the arguments choose which organisation
    // holds which value.
    const auto bigAndSmall = [this](qlonglong big, qlonglong minusBig, qlonglong small) {
        putRow(*db, big, 1, 1, 0, {1e15});
        putRow(*db, minusBig, 1, 1, 0, {-1e15, 2e15});
        putRow(*db, small, 1, 1, 0, {0.3});
    };
    const std::vector<std::pair<const char*, std::function<void()>>> cases{
        {"no filled row", [] {}},
        {"zero sums, negative and fractional values, rows summing to nothing",
         [this] {
             // The first column adds up to 0, the second to 3.5 and the third to
             // 0.30000000000000004; the fourth has a value on one side only.
             putRow(*db, 1001, 1, 1, 0, {5, 2.5, 0.1});
             putRow(*db, 1002, 1, 1, 0, {-5, 1, 0.2, 1e-7});
             putRow(*db, 1002, 1, 2, 0, {5, -5});
             // 0.25 and -0.25 cancel in the first column, but the branch's 1 in the second keeps
             // the summed row from being nothing.
             putRow(*db, 1001, 3, 13, 0, {0.25});
             putRow(*db, 1002, 3, 13, 0, {-0.25, 1});
         }},
        {"sections outside the template and building kinds",
         [this] {
             putRow(*db, 1002, 18, 1, 0, {1});
             // The building kind is part of the key. Both rows of kind 3 join to 1988 and 1.5,
             // while the row of kind 5 stays apart with 1990 and 2.
             putRow(*db, 1001, 2, 1, 3, {1987, 1});
             putRow(*db, 1002, 2, 1, 5, {1990, 2});
             putRow(*db, 1002, 2, 1, 3, {1, 0.5});
         }},
        {"added in the order of the table, not of the organisations", [&] { bigAndSmall(1003, 1001, 1002); }},
        {"a row entered again comes last",
         [&] {
             bigAndSmall(1001, 1002, 1003);
             // The same key put in again replaces the row and moves it to the end. The sum changes
             // from 1e15 - 1e15 + 0.3 = 0.3 to -1e15 + 0.3 + 1e15 = 0.25.
             putRow(*db, 1001, 1, 1, 0, {1e15});
         }},
        {"a head that is not its own parent",
         [&] {
             bigAndSmall(1001, 1002, 1003);
             // With no parent recorded for the head, the document and the engine's grouping must
             // still agree on which rows belong to the family.
             db->exec(QStringLiteral("UPDATE T_INSTITUTION SET PARENT_ID = NULL WHERE ID = 1001"));
         }},
        {"another family with the same keys",
         [&] {
             addOrganisation(*db, 2001, 2001, QStringLiteral("Другая головная"), QStringLiteral("7701234567"));
             // This row has the same section, row and kind as the family's rows and is entered
             // before them. Grouping by key without regard to the family would add another 1e15.
             putRow(*db, 2001, 1, 1, 0, {1e15});
             bigAndSmall(1003, 1001, 1002);
         }},
        {"a building kind that is no whole number",
         [this] {
             putRow(*db, 1001, 1, 1, 0, {1, 0.1});
             // Written in SQL because these kinds, a fraction and a letter, are not the whole
             // numbers used elsewhere. SQLite sorts numbers before text.
             db->exec(QStringLiteral("INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val, GR3) "
                                     "VALUES (1002, ?, 2, 1, 2.5, 7), (1002, ?, 2, 1, 'к', 8)"),
                      {data::CurrentForm.id, data::CurrentForm.id});
         }},
    };
    for (const auto& [what, rows] : cases) {
        SCOPED_TRACE(what);
        // The cases share one database, so each begins by undoing the last: rows go, the other
        // family goes, and the head gets its parent back. If 2001 stayed, the update of the
        // parents would pull it into this family.
        db->exec(QStringLiteral("DELETE FROM T_DATA"));
        db->exec(QStringLiteral("DELETE FROM T_INSTITUTION WHERE ID > 2000"));
        db->exec(QStringLiteral("UPDATE T_INSTITUTION SET PARENT_ID = 1001"));
        rows();
        const platform::XmlElement report =
            platform::parseXmlDocument(output::outputDocument(*db, QStringLiteral("x"), 1001, true, Now));
        EXPECT_EQ(text(report.children[0], QStringLiteral("Hash")), data::dataHash(*db, 1001, true));
    }
}

// Many organisations entered in no order, their sums of order-sensitive values grouped by the engine in a sort that
// runs out of memory and merges runs from disk.
TEST_F(OutputFile, ConsolidatedHashOfManyBranchesIsTheEnginesGrouping)
{
    // Adds branches 3001 to 3060.
    db->exec(QStringLiteral("WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 60) "
                            "INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME) SELECT 3000 + k, 1001, 'Филиал' FROM n"));
    // k runs from 0 to 1799. As 37 and 60 share no factor, each block of 60 gives every branch one
    // row, in the order 3001, 3038, 3015 and so on, and k / 60 makes that rows 1 to 30. The first
    // three values of GR3 sum to 0.32; adding the next 1e15 rounds that part to 0.375, so another
    // order gives other digits.
    db->exec(QStringLiteral("WITH RECURSIVE n(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM n WHERE k < 60 * 30 - 1) "
                            "INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val, GR3, GR4, GR5) "
                            "SELECT 3001 + (k * 37) % 60, ?, 3, 1 + k / 60, 0, "
                            "CASE k % 3 WHEN 0 THEN 1e15 WHEN 1 THEN -1e15 ELSE 0.3 + k / 100.0 END, 2e15, k / 7.0 "
                            "FROM n"),
             {data::CurrentForm.id});
    // Ten pages of cache for this connection, set before the document is made so that its sort and
    // the one behind dataHash both run short of memory.
    db->exec(QStringLiteral("PRAGMA cache_size = 10"));
    const platform::XmlElement report =
        platform::parseXmlDocument(output::outputDocument(*db, QStringLiteral("x"), 1001, false, Now));
    // The head and 1002 have no rows and 1003 has no filled one, so just the sixty new branches
    // are listed.
    EXPECT_EQ(report.children[1].children.size(), 60);
    EXPECT_EQ(text(report.children[0], QStringLiteral("Hash")), data::dataHash(*db, 1001, true));
}

// The file handed on holds only what was written now, whatever another tool added to the earlier one; what a
// killed writer left beside it goes.
TEST_F(OutputFile, WrittenTwiceOnOneDayHoldsOnlyTheNewDocument)
{
    putRow(*db, 1001, 1, 1, 0, {1});
    const output::OutputFile first = output::createOutputFile(*db, target, 1001, false, password(), Now);
    addEntry(first.archivePath, QStringLiteral("note.txt"));
    const QString killed = leaveKilledWriter(first.archivePath);
    // Without this check, the later one for its absence would also pass if the leftover had never
    // been there.
    ASSERT_TRUE(QFileInfo::exists(killed));
    putRow(*db, 1001, 1, 1, 0, {2});
    // An hour later is still the same day, and the name carries only the date, so the second file
    // takes the place of the first.
    const output::OutputFile second = output::createOutputFile(*db, target, 1001, false, password(), Now.addSecs(3600));
    EXPECT_FALSE(QFileInfo::exists(killed)) << "left by a killed writer";

    EXPECT_EQ(second.archivePath, first.archivePath);
    EXPECT_EQ(runUnzip({QStringLiteral("-Z1"), second.archivePath}).output, first.name.toUtf8() + ".xml\n");
    const platform::XmlElement report =
        platform::parseXmlDocument(runUnzip({QStringLiteral("-p"), QStringLiteral("-P"), password(), second.archivePath,
                                             first.name + QStringLiteral(".xml")})
                                       .output);
    // The path goes from the data through institution, section and row to the first column; 2 is
    // the value put in after the first file was written.
    EXPECT_EQ(report.children[2].children[0].children[0].children[0].children[0].text, QStringLiteral("2"));
}

// Covers a missing INN, which leaves its place in the name empty, and INNs that cannot be part of
// a file name.
TEST_F(OutputFile, NameTakesTheHeadsInnAsItIs)
{
    db->exec(QStringLiteral("UPDATE T_INSTITUTION SET INN = NULL WHERE ID = 1001"));
    EXPECT_EQ(output::outputFileName(*db, 1001, Now.date()), QStringLiteral("ZORV_za2018__20190305"));

    // An INN that would turn the name into a path writes nothing.
    for (const QString& inn : {QStringLiteral("../../x"), QStringLiteral("a\\b"), QStringLiteral("12:3")}) {
        db->exec(QStringLiteral("UPDATE T_INSTITUTION SET INN = ? WHERE ID = 1001"), {inn});
        EXPECT_THROW(output::createOutputFile(*db, target, 1001, false, password(), Now), platform::Error);
    }
    // An error alone is not enough: the folder must also be left without a file.
    EXPECT_TRUE(QDir(target).isEmpty());
}

// Does not use the fixture, because the program folder has to be a branch installation with a
// single organisation. The file name is fixed, without INN or date, so every later file lands on
// the earlier one.
TEST(BranchDataFile, HoldsTheOneBranchWithoutHashes)
{
    ProgramFolder folder(ProgramFolder::Installation::Branch);
    const auto db = folder.open();
    addOrganisation(*db, 999000, 0, QStringLiteral("Муромский филиал"), QStringLiteral("3328680962"));
    putRow(*db, 999000, 3, 13, 0, {0.25});
    QTemporaryDir target;
    const QString password = platform::Settings(folder.path()).archivePassword();

    // Over an earlier branch data file that another tool added a file to.
    const output::OutputFile earlier = output::createBranchDataFile(*db, target.path(), 999000, password, Now);
    addEntry(earlier.archivePath, QStringLiteral("note.txt"));
    const output::OutputFile file = output::createBranchDataFile(*db, target.path(), 999000, password, Now);
    EXPECT_EQ(file.name, QStringLiteral("DBZORVf"));
    EXPECT_EQ(file.archivePath, QDir(target.path()).filePath(QStringLiteral("DBZORVf.zip")));
    EXPECT_EQ(runUnzip({QStringLiteral("-Z1"), file.archivePath}).output, "DBZORVf.xml\n");
    const QByteArray bytes = runUnzip({QStringLiteral("-p"), QStringLiteral("-P"), password, file.archivePath,
                                       QStringLiteral("DBZORVf.xml")})
                                 .output;
    // The comparison with the whole fixture is what shows that no hash is written; there is no
    // separate check for it.
    EXPECT_TRUE(matchesFixture(bytes, QStringLiteral("documents/branch-data-file.xml")));
}
