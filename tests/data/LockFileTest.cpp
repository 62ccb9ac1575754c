#include "platform/LockFile.h"
#include "data/Connection.h"
#include "data/ReportDatabase.h"
#include "support/ProgramFolder.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace zorv;
using namespace zorv::data;
using zorv::test::ProgramFolder;

TEST(LockFile, ExistsExactlyWhileAConnectionIsOpen)
{
    ProgramFolder folder;
    const QString lock = ReportDatabase::lockFilePath(folder.path());
    EXPECT_FALSE(QFile::exists(lock));
    {
        auto first = folder.open();
        EXPECT_TRUE(QFile::exists(lock));
        EXPECT_TRUE(LockFile::isHeld(lock));
        {
            auto second = folder.open();
            EXPECT_TRUE(QFile::exists(lock));
        }
        // Closing one of two connections keeps the file.
        EXPECT_TRUE(QFile::exists(lock));
    }
    EXPECT_FALSE(QFile::exists(lock));
    EXPECT_FALSE(LockFile::isHeld(lock));
}

TEST(LockFile, StaleFileIsTakenOverAndRemovedByTheLastClose)
{
    ProgramFolder folder;
    const QString lock = ReportDatabase::lockFilePath(folder.path());
    QFile stale(lock);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("left behind by a killed process");
    stale.close();
    EXPECT_FALSE(LockFile::isHeld(lock));
    {
        auto db = folder.open();
        EXPECT_TRUE(LockFile::isHeld(lock));
    }
    EXPECT_FALSE(QFile::exists(lock));
}

TEST(LockFile, AnotherProcessKeepsTheFileAfterOurClose)
{
    ProgramFolder folder;
    const QString lock = ReportDatabase::lockFilePath(folder.path());
    auto db = std::make_unique<Connection>(folder.databasePath(), QStringLiteral("qowmt"));

    // Another process holds the lock file as an open connection does.
    QProcess holder;
    holder.start(QStringLiteral("flock"),
                 {QStringLiteral("--shared"), QStringLiteral("--close"), lock, QStringLiteral("sh"),
                  QStringLiteral("-c"), QStringLiteral("echo holding; sleep 30")});
    ASSERT_TRUE(holder.waitForReadyRead(10000));

    db.reset();
    EXPECT_TRUE(QFile::exists(lock));
    EXPECT_TRUE(LockFile::isHeld(lock));

    holder.kill();
    holder.waitForFinished();
    // Its holder is gone: the file is stale now, and the next connection cleans it up.
    EXPECT_FALSE(LockFile::isHeld(lock));
    folder.open().reset();
    EXPECT_FALSE(QFile::exists(lock));
}

TEST(LockFile, AFileThatCannotBeOpenedCountsAsHeld)
{
    ProgramFolder folder;
    const QString lock = ReportDatabase::lockFilePath(folder.path());
    // A name that leads nowhere openable (here a link to itself; for other accounts, missing permissions).
    ASSERT_TRUE(QFile::link(lock, lock));
    EXPECT_TRUE(LockFile::isHeld(lock));
    EXPECT_EQ(LockFile::tryExclusive(lock), nullptr);
}

TEST(LockFile, ConnectionsWaitWhileTheFileIsHeldExclusively)
{
    ProgramFolder folder;
    const QString lock = ReportDatabase::lockFilePath(folder.path());
    auto exclusive = LockFile::tryExclusive(lock);
    ASSERT_NE(exclusive, nullptr);
    EXPECT_TRUE(LockFile::isHeld(lock));
    // Nobody else may hold it exclusively at the same time.
    EXPECT_EQ(LockFile::tryExclusive(lock), nullptr);

    std::atomic<bool> opened{false};
    std::thread opener([&] {
        auto db = folder.open();
        opened = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(opened);
    exclusive.reset();
    opener.join();
    EXPECT_TRUE(opened);
    EXPECT_FALSE(QFile::exists(lock));

    // An open connection keeps exclusive holders out.
    auto db = folder.open();
    EXPECT_EQ(LockFile::tryExclusive(lock), nullptr);
}
