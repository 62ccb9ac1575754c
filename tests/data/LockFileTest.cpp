#include "platform/LockFile.h"
#include "data/Connection.h"
#include "data/ReportDatabase.h"
#include "platform/Error.h"
#include "support/ProgramFolder.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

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
        EXPECT_TRUE(platform::LockFile::isHeld(lock));
        {
            auto second = folder.open();
            EXPECT_TRUE(QFile::exists(lock));
        }
        // Closing one of two connections keeps the file.
        EXPECT_TRUE(QFile::exists(lock));
    }
    EXPECT_FALSE(QFile::exists(lock));
    EXPECT_FALSE(platform::LockFile::isHeld(lock));
}

TEST(LockFile, StaleFileIsTakenOverAndRemovedByTheLastClose)
{
    ProgramFolder folder;
    const QString lock = ReportDatabase::lockFilePath(folder.path());
    QFile stale(lock);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("left behind by a killed process");
    stale.close();
    EXPECT_FALSE(platform::LockFile::isHeld(lock));
    {
        auto db = folder.open();
        EXPECT_TRUE(platform::LockFile::isHeld(lock));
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
    EXPECT_TRUE(platform::LockFile::isHeld(lock));

    holder.kill();
    holder.waitForFinished();
    // Its holder is gone: the file is stale now, and the next connection cleans it up.
    EXPECT_FALSE(platform::LockFile::isHeld(lock));
    folder.open().reset();
    EXPECT_FALSE(QFile::exists(lock));
}

TEST(LockFile, AFileThatCannotBeOpenedCountsAsHeld)
{
    ProgramFolder folder;
    const QString lock = ReportDatabase::lockFilePath(folder.path());
    // A name that leads nowhere openable (here a link to itself; for other accounts, missing permissions).
    ASSERT_TRUE(QFile::link(lock, lock));
    EXPECT_TRUE(platform::LockFile::isHeld(lock));
    EXPECT_EQ(platform::LockFile::tryExclusive(lock), nullptr);
}

// The files of the program folder belong to another account of the computer: opening the database names the file
// and why it cannot be opened. Only root can take another account's part, so the test needs it.
TEST(LockFile, FilesOfAnotherAccountAreNamedWithTheCause)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can act as another account";
    const auto openedByAnotherAccount = [](const ProgramFolder& folder) {
        const QString password = ReportDatabase::databasePassword(folder.path());
        int channel[2];
        if (::pipe(channel) != 0)
            return QStringLiteral("(no pipe)");
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(channel[0]);
            QByteArray text = "(opened)";
            if (::setgid(65534) == 0 && ::setuid(65534) == 0) {
                try {
                    Connection connection(folder.databasePath(), password);
                } catch (const platform::Error& error) {
                    text = error.message().toUtf8();
                }
            }
            ::_exit(::write(channel[1], text.constData(), static_cast<size_t>(text.size())) == text.size() ? 0 : 1);
        }
        ::close(channel[1]);
        QByteArray text;
        char buffer[4096];
        for (ssize_t got = 0; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
            text.append(buffer, got);
        ::close(channel[0]);
        ::waitpid(child, nullptr, 0);
        return QString::fromUtf8(text);
    };
    const QFile::Permissions everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                        QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther |
                                        QFile::ExeOther;

    ProgramFolder database;
    ASSERT_TRUE(QFile::setPermissions(database.path(), everyone));
    ASSERT_TRUE(QFile::setPermissions(database.databasePath(), QFile::ReadOwner | QFile::WriteOwner));
    EXPECT_EQ(openedByAnotherAccount(database).toStdString(),
              QStringLiteral("не удалось открыть файл базы данных %1: нет прав доступа (файл принадлежит другой "
                             "учётной записи компьютера)")
                  .arg(database.databasePath())
                  .toStdString());

    ProgramFolder lock;
    ASSERT_TRUE(QFile::setPermissions(lock.path(), everyone));
    QFile held(ReportDatabase::lockFilePath(lock.path()));
    ASSERT_TRUE(held.open(QIODevice::WriteOnly));
    held.close();
    ASSERT_TRUE(held.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
    EXPECT_EQ(openedByAnotherAccount(lock).toStdString(),
              QStringLiteral("файл блокировки %1 принадлежит другой учётной записи компьютера и недоступен")
                  .arg(held.fileName())
                  .toStdString());
}

TEST(LockFile, ConnectionsWaitWhileTheFileIsHeldExclusively)
{
    ProgramFolder folder;
    const QString lock = ReportDatabase::lockFilePath(folder.path());
    auto exclusive = platform::LockFile::tryExclusive(lock);
    ASSERT_NE(exclusive, nullptr);
    EXPECT_TRUE(platform::LockFile::isHeld(lock));
    // Nobody else may hold it exclusively at the same time.
    EXPECT_EQ(platform::LockFile::tryExclusive(lock), nullptr);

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
    EXPECT_EQ(platform::LockFile::tryExclusive(lock), nullptr);
}
