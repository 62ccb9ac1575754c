// The output file and the branch data file are taken from the state of the data their check passed, while
// another program writes the same database.

#include "output/CheckedOutput.h"
#include "data/DataHash.h"
#include "data/DbError.h"
#include "platform/Error.h"
#include "platform/Settings.h"
#include "platform/XmlTree.h"
#include "support/FilledOrganisation.h"
#include "support/ZipTools.h"

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>

#include <gtest/gtest.h>

using namespace zorv;
using namespace zorv::test;

namespace {

struct Writer
{
    std::unique_ptr<data::Connection> connection;
    bool refused = false;

    // Another program's write that does not wait: refused at once while the file is being made.
    void tryWrite(double value)
    {
        try {
            setValue(*connection, 1001, 1, 1, 3, value);
        } catch (const data::DbError&) {
            refused = true;
        }
    }
};

} // namespace

TEST(CheckedOutput, AWriteBetweenTheCheckAndTheFileWaitsUntilTheFileIsWritten)
{
    ProgramFolder folder;
    const auto db = folder.open();
    insertFilledOrganisation(*db, 1001, 1001);
    const QString checkedHash = data::dataHash(*db, 1001, true);
    const QString password = platform::Settings(folder.path()).archivePassword();

    Writer writer{folder.open()};
    writer.connection->execScript(QStringLiteral("PRAGMA busy_timeout = 0"));
    output::setAfterCheckHook([&writer] { writer.tryWrite(-5); });
    QTemporaryDir target;
    const output::CheckedFile checked =
        output::writeCheckedOutputFile(*db, target.path(), 1001, password, QDateTime::currentDateTime());
    output::setAfterCheckHook({});

    ASSERT_TRUE(checked.file);
    EXPECT_TRUE(writer.refused);
    const UnzipResult unzip = runUnzip({QStringLiteral("-p"), QStringLiteral("-P"), password, checked.file->archivePath,
                                        checked.file->name + QStringLiteral(".xml")});
    ASSERT_EQ(unzip.status, 0);
    const platform::XmlElement report = platform::parseXmlDocument(unzip.output);
    const platform::XmlElement* hash = report.child(QStringLiteral("Service"))->child(QStringLiteral("Hash"));
    ASSERT_TRUE(hash);
    EXPECT_EQ(hash->text, checkedHash);

    // Once the file is written, the other program's write goes through.
    writer.refused = false;
    writer.tryWrite(-5);
    EXPECT_FALSE(writer.refused);
    EXPECT_NE(data::dataHash(*db, 1001, true), checkedHash);
}

// Watching the steps of the check and the file changes neither: the same document, byte for byte, and the
// steps run forward from nothing to the whole.
TEST(CheckedOutput, WatchingTheStepsChangesNeitherTheCheckNorTheDocument)
{
    ProgramFolder folder;
    const auto db = folder.open();
    insertFilledOrganisation(*db, 1001, 1001);
    insertFilledOrganisation(*db, 1002, 1001);
    const QString password = platform::Settings(folder.path()).archivePassword();
    const QDateTime now(QDate(2019, 3, 5), QTime(14, 7, 9));
    const auto document = [&](const output::CheckedFile& checked) {
        EXPECT_TRUE(checked.readiness.passed);
        if (!checked.file)
            return QByteArray();
        return runUnzip({QStringLiteral("-p"), QStringLiteral("-P"), password, checked.file->archivePath,
                         checked.file->name + QStringLiteral(".xml")})
            .output;
    };

    QTemporaryDir unwatched;
    const QByteArray plain = document(output::writeCheckedOutputFile(*db, unwatched.path(), 1001, password, now));
    std::vector<double> shares;
    QTemporaryDir watched;
    const QByteArray stepped =
        document(output::writeCheckedOutputFile(*db, watched.path(), 1001, password, now,
                                                [&](int done, int total) { shares.push_back(double(done) / total); }));

    EXPECT_FALSE(plain.isEmpty());
    EXPECT_EQ(stepped, plain);
    ASSERT_FALSE(shares.empty());
    EXPECT_EQ(shares.front(), 0.0);
    EXPECT_EQ(shares.back(), 1.0);
    EXPECT_TRUE(std::ranges::is_sorted(shares));
    EXPECT_GE(shares.size(), 8u); // two organisations checked, hashed and written, and the archive
}

// A check passed before the folder was chosen stands when the data are as it left them; a write since, by this
// connection or another, has the check run again on the state the file is written from.
TEST(CheckedOutput, AnEarlierCheckStandsOnlyForTheDataItPassed)
{
    enum class Between { Nothing, ThisConnection, AnotherConnection, CheckOfAnotherOrganisation };
    const struct
    {
        Between between;
        bool checkedAgain;
        bool written;
    } cases[] = {
        {Between::Nothing, false, true},
        {Between::ThisConnection, true, false},
        {Between::AnotherConnection, true, false},
        {Between::CheckOfAnotherOrganisation, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.between));
        ProgramFolder folder;
        const auto db = folder.open();
        insertFilledOrganisation(*db, 1001, 1001);
        insertFilledOrganisation(*db, 1002, 1001);
        const output::Readiness readiness = output::checkOutputFileReadiness(*db, 1001);
        ASSERT_TRUE(readiness.passed);
        const qlonglong checkedFor = c.between == Between::CheckOfAnotherOrganisation ? 1002 : 1001;
        const output::PassedCheck passed{checkedFor, readiness, db->dataState()};
        if (c.between == Between::ThisConnection)
            setValue(*db, 1002, 1, 1, 3, 123.25); // row 01 no longer the sum of its parts
        if (c.between == Between::AnotherConnection)
            setValue(*folder.open(), 1002, 1, 1, 3, 123.25);

        std::vector<double> shares;
        QTemporaryDir target;
        const output::CheckedFile checked = output::writeCheckedOutputFile(
            *db, target.path(), 1001, platform::Settings(folder.path()).archivePassword(), QDateTime::currentDateTime(),
            [&](int done, int total) { shares.push_back(double(done) / total); }, passed);
        ASSERT_FALSE(shares.empty());
        EXPECT_EQ(shares.front() < 0.5, c.checkedAgain); // without the control the steps start at the file's half
        EXPECT_EQ(checked.file.has_value(), c.written);
    }
}

// The document is prepared before the control runs: what it cannot take (a head organisation's ИНН that is no
// file name) is told only when the control lets the file through; the control's refusal comes first.
TEST(CheckedOutput, TheControlsRefusalComesBeforeADocumentThatCannotBeMade)
{
    ProgramFolder folder;
    const auto db = folder.open();
    insertFilledOrganisation(*db, 1001, 1001);
    db->exec(QStringLiteral("UPDATE T_INSTITUTION SET INN = '43/915000' WHERE ID = 1001"));
    const QString password = platform::Settings(folder.path()).archivePassword();
    QTemporaryDir target;
    const output::CheckedFile checked =
        output::writeCheckedOutputFile(*db, target.path(), 1001, password, QDateTime::currentDateTime());
    EXPECT_FALSE(checked.file);
    ASSERT_TRUE(checked.readiness.refusal);
    EXPECT_EQ(checked.readiness.refusal->text, output::messages::ProtocolNotEmpty);
    EXPECT_TRUE(QDir(target.path()).isEmpty());

    // With the ИНН's finding the only one and the protocol let through, the name is refused.
    db->exec(QStringLiteral("UPDATE T_REGION SET SortingAZ = 100"));
    EXPECT_THROW(output::writeCheckedOutputFile(*db, target.path(), 1001, password, QDateTime::currentDateTime()),
                 platform::Error);
    EXPECT_TRUE(QDir(target.path()).isEmpty());
}
