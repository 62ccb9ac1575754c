// Files written whole: a writer that is killed leaves only a part file under a name of its own, which the next
// writer into that folder removes, while the part file of a writer still at work stays.

#include "platform/WholeFile.h"
#include "support/KilledWriter.h"
#include "support/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zorv;
using namespace zorv::platform;
using zorv::test::readFile;
using zorv::test::writeBytes;

namespace {

QStringList namesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace

TEST(WholeFile, AKilledWritersPartIsRemovedByTheNextWriterAndALiveOneStays)
{
    QTemporaryDir dir;
    const QString archive = QDir(dir.path()).filePath(QStringLiteral("DBZORV.zip"));
    writeBytes(archive, "earlier");
    const QString killed = test::leaveKilledWriter(archive);
    ASSERT_TRUE(QFileInfo::exists(killed));
    // Hidden, and named so that nobody takes it for the archive.
    EXPECT_TRUE(QFileInfo(killed).fileName().startsWith(QStringLiteral(".DBZORV.zip.")));
    EXPECT_TRUE(killed.endsWith(QStringLiteral(".zorv-part")));
    EXPECT_EQ(readFile(archive), "earlier");
    // A part file that was a database under test keeps the engine's journal beside it.
    writeBytes(killed + QStringLiteral("-journal"), "journal");
    writeBytes(QDir(dir.path()).filePath(QStringLiteral(".gone.abcdef.zorv-part-wal")), "wal");
    // Files of other programs, whatever they look like, are not ours to remove.
    writeBytes(QDir(dir.path()).filePath(QStringLiteral(".DBZORV.zip.abcdef")), "another program's");
    writeBytes(QDir(dir.path()).filePath(QStringLiteral("отчёт.zorv-part")), "a clerk's");

    WholeFile atWork(QDir(dir.path()).filePath(QStringLiteral("other.pdf")));
    writeWholeFile(archive, "new");

    EXPECT_EQ(readFile(archive), "new");
    EXPECT_EQ(namesIn(dir.path()),
              (QStringList{QStringLiteral(".DBZORV.zip.abcdef"), QFileInfo(atWork.partPath()).fileName(),
                           QStringLiteral("DBZORV.zip"), QStringLiteral("отчёт.zorv-part")}));
}

TEST(WholeFile, AFileDroppedUnfinishedLeavesTheTargetAsItWas)
{
    QTemporaryDir dir;
    const QString target = QDir(dir.path()).filePath(QStringLiteral("report.pdf"));
    writeBytes(target, "earlier");
    {
        WholeFile file(target);
        file.write("half");
    }
    EXPECT_EQ(readFile(target), "earlier");
    EXPECT_EQ(namesIn(dir.path()), QStringList{QStringLiteral("report.pdf")});
}
