// An installation of new program files cut short: which way keeps the folder one version, and the next program
// started after a kill at any step of the moves finishing it or putting the old files back, and saying which.

#include "TestConfig.h"
#include "platform/InstallationRecord.h"
#include "support/ProgramFolder.h"
#include "support/Zorvctl.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

using namespace zorv;
using zorv::test::readFile;
using zorv::test::writeBytes;

namespace {

using State = platform::InstalledFileState;
using Direction = platform::InstallationRecord::Direction;
using Resolution = platform::InstallationResolution;

// The states of one file as the moves pass over it.
constexpr State Waiting{true, false, true}; // the new file unpacked, the old one in place
constexpr State Half{true, true, false};    // the old file moved aside, the new one not yet in
constexpr State Moved{false, true, true};   // the new file in place, the old one aside
constexpr State Aside{false, true, false};  // the old file aside, the new one gone
constexpr State Restored{false, false, true};
constexpr State Lost{false, false, false};
constexpr State NewWaiting{true, false, false}; // a file the program did not have
constexpr State NewMoved{false, false, true};

platform::InstallationRecord recordOf(Direction direction, int replacing, int added)
{
    platform::InstallationRecord record{QStringLiteral(".update-1-a"), QStringLiteral(".update-1-b"), {}, direction};
    for (int i = 0; i < replacing + added; ++i) {
        const QString name = QStringLiteral("file%1").arg(i);
        record.files.append({name, name, i < replacing});
    }
    return record;
}

} // namespace

TEST(InterruptedInstallation, IsFinishedWhenTheNewFilesAreThereAndRolledBackOnlyWhenTheOldOnesAllAre)
{
    const struct
    {
        const char* name;
        Direction direction;
        QList<State> replacing;
        QList<State> added;
        Resolution expected;
    } cases[] = {
        {"nothing moved yet", Direction::Undecided, {Waiting, Waiting}, {NewWaiting}, Resolution::Finish},
        {"cut inside a file", Direction::Undecided, {Moved, Half}, {NewWaiting}, Resolution::Finish},
        {"every file moved", Direction::Undecided, {Moved, Moved}, {NewMoved}, Resolution::Finish},
        // A file in place with its old one not aside is the new one.
        {"an old file gone", Direction::Undecided, {Restored, Half}, {}, Resolution::Finish},
        {"an added file gone", Direction::Undecided, {Moved, Waiting}, {Lost}, Resolution::RollBack},
        {"the new file of a half-moved one gone", Direction::Undecided, {Moved, Aside}, {}, Resolution::RollBack},
        {"a file gone from every place", Direction::Undecided, {Moved, Lost}, {}, Resolution::Neither},
        // Without its new file waiting, a file in place may be either version.
        {"a waiting file gone", Direction::Undecided, {Aside, Restored}, {}, Resolution::Neither},
        {"the way back cut short", Direction::RollingBack, {Restored, Moved}, {NewMoved}, Resolution::RollBack},
        {"the way back, no new file left", Direction::RollingBack, {Restored, Restored}, {Lost}, Resolution::RollBack},
        {"finishing cut short", Direction::Finishing, {Moved, Half}, {NewWaiting}, Resolution::Finish},
        // Part of the old files is already gone for good.
        {"finishing without a new file", Direction::Finishing, {Moved, Aside}, {}, Resolution::Neither},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::InstallationRecord record =
            recordOf(c.direction, static_cast<int>(c.replacing.size()), static_cast<int>(c.added.size()));
        EXPECT_EQ(platform::resolveInstallation(record, c.replacing + c.added), c.expected);
    }
}

TEST(InterruptedInstallation, AKillAtAnyStepIsPutInOrderByTheNextStart)
{
    const std::map<QString, QByteArray> oldFiles{{QStringLiteral("zorv"), "old program"},
                                                 {QStringLiteral("update"), "old updater"},
                                                 {QStringLiteral("REPORT_ZORV.fr3"), "old report"}};
    const std::map<QString, QByteArray> newFiles{{QStringLiteral("zorv"), "new program"},
                                                 {QStringLiteral("update"), "new updater"},
                                                 {QStringLiteral("REPORT_ZORV.fr3"), "new report"},
                                                 {QStringLiteral("added.txt"), "new file"}};
    const auto programFiles = [&](const QString& folder) {
        std::map<QString, QByteArray> files;
        for (const auto& [name, content] : newFiles)
            if (QFile::exists(QDir(folder).filePath(name)))
                files[name] = readFile(QDir(folder).filePath(name));
        return files;
    };
    const QStringList startMessages{platform::messages::InstallationFinished.text,
                                    platform::messages::InstallationRolledBack.text};

    bool completed = false;
    QStringList said;
    for (int step = 1; !completed && step < 50; ++step) {
        SCOPED_TRACE(step);
        const QTemporaryDir folder;
        const QDir dir(folder.path());
        for (const auto& [name, content] : oldFiles)
            writeBytes(dir.filePath(name), content);
        const QString unpacked = dir.filePath(QStringLiteral(".update-1-unpacked"));
        QStringList names;
        for (const auto& [name, content] : newFiles) {
            writeBytes(QDir(unpacked).filePath(name), content);
            names << name;
        }

        QProcess updater;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(ZORV_KILL_AT_FILE_STEP));
        environment.insert(QStringLiteral("ZORV_KILL_FOLDER"), folder.path());
        environment.insert(QStringLiteral("ZORV_KILL_AT_STEP"), QString::number(step));
        environment.insert(QStringLiteral("ASAN_OPTIONS"), environment.value(QStringLiteral("ASAN_OPTIONS")) +
                                                               QStringLiteral(":verify_asan_link_order=0"));
        updater.setProcessEnvironment(environment);
        updater.start(QStringLiteral(ZORV_INSTALL_STAGED), QStringList{folder.path(), unpacked} + names);
        ASSERT_TRUE(updater.waitForFinished(30000));
        completed = updater.exitStatus() == QProcess::NormalExit;
        if (completed) {
            EXPECT_EQ(updater.exitCode(), 0);
            EXPECT_EQ(programFiles(folder.path()), newFiles);
            EXPECT_FALSE(dir.exists(platform::InstallationRecordName));
            continue;
        }

        const bool recorded = dir.exists(platform::InstallationRecordName);
        // On every second kill a new file still unpacked is lost as well: the old files must come back.
        if (step % 2 == 0)
            QFile::remove(QDir(unpacked).filePath(QStringLiteral("added.txt")));
        const test::ZorvctlResult start = test::runZorvctl(folder.path(), {QStringLiteral("orgs")});
        const QString message = start.err.section(QLatin1Char('\n'), 0, 0);
        const std::map<QString, QByteArray> after = programFiles(folder.path());
        if (!recorded) {
            // Killed before the first move or after the last: nothing is said of an installation.
            EXPECT_TRUE(after == oldFiles || after == newFiles);
            EXPECT_FALSE(startMessages.contains(message)) << message.toStdString();
            continue;
        }
        said << message;
        EXPECT_TRUE(startMessages.contains(message)) << message.toStdString();
        EXPECT_EQ(after, message == platform::messages::InstallationFinished.text ? newFiles : oldFiles);
        EXPECT_EQ(dir.entryList({QStringLiteral(".update-*"), platform::InstallationRecordName + QLatin1Char('*')},
                                QDir::AllEntries | QDir::Hidden),
                  QStringList{});

        // Put in order once: the start after says nothing of it.
        const QString second = test::runZorvctl(folder.path(), {QStringLiteral("orgs")}).err;
        EXPECT_FALSE(second.contains(message)) << second.toStdString();
    }
    EXPECT_TRUE(completed);
    // A kill at each of the seven moves at least, and both ways taken.
    EXPECT_GE(said.size(), 7);
    EXPECT_TRUE(said.contains(platform::messages::InstallationFinished.text));
    EXPECT_TRUE(said.contains(platform::messages::InstallationRolledBack.text));
}
