// Valid files damaged by seeded random mutations and fed to their readers: a branch data file (its document
// and its encrypted archive), an organisation list and a backup archive. Whatever the damage, a reader reads
// the file or refuses it with platform::Error; nothing crashes, and a refusal leaves the database as it was.

#include "app/OrganisationList.h"
#include "backup/Backup.h"
#include "output/BranchMerge.h"
#include "platform/Error.h"
#include "platform/ZipArchive.h"
#include "support/MergeFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

using namespace zorv;
using namespace zorv::test;

namespace {

constexpr std::uint32_t Seed = 20190305;

// Damages a file one to three times over: single bytes and bit flips, 32-bit fields set to edge values (the
// sizes and offsets of a zip archive), and cuts, copies and moves of whole pieces between two boundaries
// of the format (the '<' of a tag, the "PK" of a zip header), which keep the pieces recognisable.
class Mutator
{
public:
    Mutator(std::uint32_t seed, QByteArray boundary)
        : m_random(seed)
        , m_boundary(std::move(boundary))
    {
    }

    QByteArray operator()(QByteArray bytes)
    {
        for (int steps = 1 + pick(3); steps > 0 && !bytes.isEmpty(); --steps)
            mutateOnce(bytes);
        return bytes;
    }

private:
    qsizetype pick(qsizetype count) { return count > 0 ? static_cast<qsizetype>(m_random() % quint64(count)) : 0; }

    // A position in bytes: half of the time the start of a piece of the format.
    qsizetype position(const QByteArray& bytes)
    {
        const qsizetype at = pick(bytes.size() + 1);
        if (pick(2) == 0)
            return at;
        const qsizetype boundary = bytes.lastIndexOf(m_boundary, at);
        return boundary >= 0 ? boundary : at;
    }

    void mutateOnce(QByteArray& bytes)
    {
        static const char interestingBytes[] = {'\0', '\xff', '\x7f', '\x80', '<', '>', '/',
                                                '"',  '=',    '&',    ';',    '9', '-'};
        static const quint32 interestingFields[] = {0, 1, 0x7fff, 0xffff, 0x7fffffff, 0x80000000, 0xffffffff};
        const qsizetype at = pick(bytes.size());
        switch (pick(9)) {
        case 0:
            bytes[at] = static_cast<char>(bytes[at] ^ (1 << pick(8)));
            break;
        case 1:
            bytes[at] = interestingBytes[pick(std::size(interestingBytes))];
            break;
        case 2: {
            quint32 value = interestingFields[pick(std::size(interestingFields))];
            for (qsizetype i = at; i < at + 4 && i < bytes.size(); ++i, value >>= 8)
                bytes[i] = static_cast<char>(value & 0xff);
            break;
        }
        case 3:
            bytes.truncate(position(bytes));
            break;
        case 4: { // cut a piece out
            const qsizetype from = position(bytes);
            bytes.remove(from, position(bytes) - from);
            break;
        }
        case 5: { // copy a piece elsewhere
            const qsizetype from = position(bytes);
            const QByteArray piece = bytes.mid(from, position(bytes) - from);
            bytes.insert(position(bytes), piece);
            break;
        }
        case 6: { // move a piece
            const qsizetype from = position(bytes);
            const QByteArray piece = bytes.mid(from, position(bytes) - from);
            bytes.remove(from, piece.size());
            bytes.insert(position(bytes), piece);
            break;
        }
        case 7: { // repeat a small piece many times over
            const qsizetype from = position(bytes);
            const QByteArray piece = bytes.mid(from, qMin<qsizetype>(position(bytes) - from, 200));
            bytes.insert(from, piece.repeated(2 + pick(60)));
            break;
        }
        default: {
            QByteArray noise(1 + pick(16), '\0');
            for (char& byte : noise)
                byte = static_cast<char>(pick(256));
            bytes.insert(position(bytes), noise);
            break;
        }
        }
    }

    std::mt19937_64 m_random;
    QByteArray m_boundary;
};

// Runs read; a refusal must be a platform::Error. Returns whether the file was read.
template <typename Read> bool readOrRefuse(Read read)
{
    try {
        read();
        return true;
    } catch (const platform::Error&) {
        return false;
    }
}

struct Tally
{
    int read = 0;
    int refused = 0;
    void count(bool wasRead) { ++(wasRead ? read : refused); }
};

} // namespace

// The document of a branch data file, read on its own; every twentieth one is packed with the password and merged
// into a head installation, where a failed replacement must leave the database as it was.
TEST(MutatedFiles, BranchDataFile)
{
    BranchInstallation branch;
    const QByteArray document = branch.document();
    HeadInstallation head;
    Mutator mutate(Seed, "<");
    Tally documents;
    Tally merges;
    for (int i = 0; i < 800; ++i) {
        const QByteArray mutated = mutate(document);
        documents.count(readOrRefuse([&] { output::readBranchDocument(mutated); }));
        if (i % 20 != 0)
            continue;
        const QString file = branch.writeArchive(mutated, branch.password());
        if (!readOrRefuse([&] { head.merge.loadFile(file, branch.password()); }) || !head.merge.branchFound())
            continue;
        const QStringList before = databaseDump(*head.db);
        if (!readOrRefuse([&] { head.merge.replace(*head.db); })) {
            ASSERT_EQ(databaseDump(*head.db), before) << "a failed merge changed the database";
        }
        merges.count(databaseDump(*head.db) != before);
        head.readBranches();
    }
    // Both outcomes occur, or the mutations miss the readers.
    EXPECT_GT(documents.read, 0);
    EXPECT_GT(documents.refused, 0);
    EXPECT_GT(merges.read, 0);
}

TEST(MutatedFiles, BranchDataArchive)
{
    BranchInstallation branch;
    const QByteArray archive = readFile(branch.writeBranchFile());
    const QString file = QDir(branch.outbox.path()).filePath(QStringLiteral("mutated.zip"));
    Mutator mutate(Seed, "PK");
    Tally archives;
    for (int i = 0; i < 400; ++i) {
        writeBytes(file, mutate(archive));
        archives.count(readOrRefuse([&] { output::readBranchFile(file, branch.password()); }));
    }
    EXPECT_GT(archives.read, 0);
    EXPECT_GT(archives.refused, 0);
}

// The load is all or nothing: a refused list leaves the organisation table empty.
TEST(MutatedFiles, OrganisationList)
{
    ProgramFolder folder;
    folder.addDemoOrganisationList();
    const QString list = folder.file(app::OrganisationListFileName);
    const QByteArray original = readFile(list);
    const auto db = folder.open();
    const auto organisations = [&] { return db->scalar(QStringLiteral("SELECT count(*) FROM T_INSTITUTION")).toInt(); };
    Mutator mutate(Seed, "<");
    Tally lists;
    for (int i = 0; i < 400; ++i) {
        writeBytes(list, mutate(original));
        int loaded = 0;
        const bool read = readOrRefuse([&] { loaded = app::loadOrganisationList(*db, list); });
        lists.count(read);
        ASSERT_EQ(organisations(), read ? loaded : 0);
        db->exec(QStringLiteral("DELETE FROM T_INSTITUTION"));
    }
    EXPECT_GT(lists.read, 0);
    EXPECT_GT(lists.refused, 0);
}

// A backup archive, damaged as a whole and unpacked; and a damaged database packed into a sound archive and
// restored, which must leave the live database as it was whenever it is refused.
TEST(MutatedFiles, BackupArchive)
{
    ProgramFolder folder;
    addHeadAndBranches(*folder.open());
    QTemporaryDir work;
    ASSERT_TRUE(backup::backupDatabase(folder.path(), work.path()).done);
    const QString backupPath = QDir(work.path()).filePath(backup::BackupArchiveName);
    const QByteArray archive = readFile(backupPath);
    const QByteArray database = readFile(folder.databasePath());
    const QString mutated = QDir(work.path()).filePath(QStringLiteral("mutated.zip"));
    const QString unpacked = QDir(work.path()).filePath(QStringLiteral("unpacked"));
    ASSERT_TRUE(QDir().mkpath(unpacked));

    Mutator mutateArchive(Seed, "PK");
    Tally archives;
    for (int i = 0; i < 400; ++i) {
        writeBytes(mutated, mutateArchive(archive));
        archives.count(readOrRefuse([&] {
            if (zip::entryNames(mutated).contains(QStringLiteral("DBZORV.mdb"), Qt::CaseInsensitive))
                zip::extractEntry(mutated, QStringLiteral("DBZORV.mdb"), unpacked);
        }));
    }
    EXPECT_GT(archives.read, 0);
    EXPECT_GT(archives.refused, 0);

    Mutator mutateDatabase(Seed, QByteArray());
    const QString damaged = QDir(work.path()).filePath(QStringLiteral("DBZORV.mdb"));
    Tally restores;
    for (int i = 0; i < 10; ++i) {
        writeBytes(damaged, mutateDatabase(database));
        QFile::remove(mutated);
        zip::writeFile(mutated, damaged);
        const QByteArray live = readFile(folder.databasePath());
        backup::Outcome outcome;
        restores.count(readOrRefuse([&] { outcome = backup::restoreDatabase(folder.path(), mutated); }) &&
                       outcome.done);
        if (!outcome.done) {
            ASSERT_EQ(readFile(folder.databasePath()), live) << "a refused restore changed the database";
        }
    }
    EXPECT_GT(restores.refused, 0);
}
