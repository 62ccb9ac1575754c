// Commands killed at random moments, and writers that run while a backup or a restore works: the database
// always opens sound and holds the state before or after the command, never a torn or lost one.

#include "backup/Backup.h"
#include "data/ReportDatabase.h"
#include "data/Transaction.h"
#include "platform/WholeFile.h"
#include "support/MergeFixture.h"
#include "support/ProgramFolder.h"
#include "support/Zorvctl.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <random>
#include <thread>

using namespace zorv;
using namespace zorv::test;
using namespace std::chrono;

namespace {

constexpr int KillsPerCommand = 20;
// Past KillsPerCommand, kills go on until one has landed inside a write: where that window is short against the
// whole run, twenty random moments can all miss it, and a test that proves nothing must not pass.
constexpr int MostKillsPerCommand = 200;
constexpr unsigned ScheduleSeed = 447;

QString stateOf(const QString& programDir)
{
    return databaseDump(*data::ReportDatabase::open(programDir)).join(QLatin1Char('\n'));
}

QByteArray digestOf(const QString& path)
{
    return QCryptographicHash::hash(readFile(path), QCryptographicHash::Sha256);
}

// Restores an archive into a fresh program folder and returns that folder's state; the restored database
// must be sound.
QString restoredState(const QString& archive)
{
    ProgramFolder scratch;
    const backup::Outcome outcome = backup::restoreDatabase(scratch.path(), archive);
    EXPECT_TRUE(outcome.done) << (outcome.messages.isEmpty() ? std::string()
                                                             : outcome.messages.last().text.toStdString());
    EXPECT_EQ(integrityOf(scratch.path()), QStringLiteral("ok"));
    return stateOf(scratch.path());
}

// A backup made right after a kill restores to a sound database with the same content.
void expectBackupRestoresTo(const QString& programDir, const QString& state)
{
    QTemporaryDir target;
    ASSERT_TRUE(backup::backupDatabase(programDir, target.path()).done);
    EXPECT_EQ(restoredState(QDir(target.path()).filePath(backup::BackupArchiveName)), state);
}

QString writeTextFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        throw std::runtime_error("cannot write " + path.toStdString());
    return path;
}

// One run of a command: its arguments, its standard input, and the state it leaves when it completes.
struct CommandRun
{
    QStringList args;
    QString input;
    QString after;
};

QStringList partFilesIn(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    names.removeIf([](const QString& name) { return !platform::isPartFileName(name); });
    return names;
}

// Whether the part files a restore works on are there: the copy under test in "Copy", and the copy placed
// beside the live database before it takes its place by a rename.
bool restoreWasAtWork(const QString& programDir)
{
    return !partFilesIn(QDir(programDir).filePath(backup::CopyFolderName)).isEmpty() ||
           !partFilesIn(programDir).isEmpty();
}

bool journalLeft(const QString& programDir)
{
    return QFileInfo::exists(data::ReportDatabase::databasePath(programDir) + QStringLiteral("-journal"));
}

microseconds timeOf(const QString& programDir, const CommandRun& run)
{
    const auto start = steady_clock::now();
    EXPECT_EQ(waitForZorvctl(spawnZorvctl(programDir, run.args, run.input)), 0)
        << run.args.join(QLatin1Char(' ')).toStdString();
    return duration_cast<microseconds>(steady_clock::now() - start);
}

// Starts the run and kills it with SIGKILL after the delay (it may have finished by then).
void killAfter(const QString& programDir, const CommandRun& run, microseconds delay)
{
    const pid_t pid = spawnZorvctl(programDir, run.args, run.input);
    std::this_thread::sleep_for(delay);
    ::kill(pid, SIGKILL);
    waitForZorvctl(pid);
}

// Starts the run and kills it as soon as a file is created in the folder, or lets it end when it creates none:
// aimed at a write too short for random moments to find on a busy machine.
void killOnFileCreatedIn(const QString& programDir, const CommandRun& run, const QString& folder)
{
    const int watch = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    const bool watching = inotify_add_watch(watch, QFile::encodeName(folder).constData(), IN_CREATE) >= 0;
    const pid_t pid = spawnZorvctl(programDir, run.args, run.input);
    pollfd created{watch, POLLIN, 0};
    int status = 0;
    bool ended = false;
    while (watching && !(ended = waitpid(pid, &status, WNOHANG) == pid)) {
        if (poll(&created, 1, 10) > 0) {
            ::kill(pid, SIGKILL);
            break;
        }
    }
    ::close(watch);
    if (!ended)
        waitForZorvctl(pid);
    EXPECT_TRUE(watching) << "cannot watch " << folder.toStdString();
}

// Kills the two runs in turn at random moments across the time a whole run takes, and checks the folder
// after every kill. The schedule is seeded: a failure repeats. leftWork tells whether a killed run left the
// files that exist only while a run writes (the rollback journal: from the first changed page of a write
// transaction to its end); some kill must leave them, or the runs were killed only before or after their writes.
void killAtRandomMoments(const QString& programDir, const std::array<CommandRun, 2>& runs, microseconds runTime,
                         const std::function<bool(const QString&)>& leftWork)
{
    QTemporaryDir earlier;
    ASSERT_TRUE(backup::backupDatabase(programDir, earlier.path()).done);
    const QString earlierArchive = QDir(earlier.path()).filePath(backup::BackupArchiveName);
    const QByteArray earlierDigest = digestOf(earlierArchive);
    const QString earlierState = stateOf(programDir);

    std::mt19937 random(ScheduleSeed);
    std::uniform_int_distribution<long> moment(0, runTime.count() * 6 / 5);
    int killsInsideAWrite = 0;
    for (int kill = 0; kill < KillsPerCommand || (killsInsideAWrite == 0 && kill < MostKillsPerCommand); ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        const CommandRun& run = runs[kill % 2];
        const QString before = stateOf(programDir);
        killAfter(programDir, run, microseconds(moment(random)));
        // Looked at before anything opens the database again: that rolls a left journal back.
        killsInsideAWrite += leftWork(programDir) ? 1 : 0;

        const QString now = stateOf(programDir);
        EXPECT_TRUE(now == before || now == run.after);
        EXPECT_EQ(integrityOf(programDir), QStringLiteral("ok"));
        expectBackupRestoresTo(programDir, now);
        EXPECT_EQ(digestOf(earlierArchive), earlierDigest);
    }
    EXPECT_EQ(restoredState(earlierArchive), earlierState);
    EXPECT_GT(killsInsideAWrite, 0) << "no kill landed while a run was writing";
}

// Enough rows that the engine writes into the database file before the transaction ends: the buildings
// section takes a row of the form once for every building kind, and the dictionary is given that many kinds.
constexpr int PutKinds = 3750;
constexpr int PutRows = 2 * PutKinds;

void addBuildingKinds(const ProgramFolder& folder)
{
    const auto db = folder.open();
    data::Transaction transaction(*db);
    for (int kind = 1; kind <= PutKinds; ++kind)
        db->exec(QStringLiteral("INSERT OR IGNORE INTO T_DIC_Building (ID_DIC, NAME) VALUES (?, ?)"),
                 {kind, QStringLiteral("Здание %1").arg(kind)});
    transaction.commit();
}

// Lines of `zorvctl put` that give every value of many rows the same number.
QByteArray putInput(int value)
{
    QByteArray lines;
    for (int row = 1; row <= 2; ++row) {
        for (int kind = 1; kind <= PutKinds; ++kind) {
            lines += "2\t" + QByteArray::number(row) + '\t' + QByteArray::number(kind);
            for (int column = 3; column <= 13; ++column)
                lines += '\t' + QByteArray::number(value);
            lines += '\n';
        }
    }
    return lines;
}

void addHead(const ProgramFolder& folder)
{
    folder.open()->exec(QStringLiteral("INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME) VALUES (1, 1, 'Колледж')"));
}

} // namespace

TEST(KilledCommands, PutKeepsTheStateBeforeOrAfter)
{
    ProgramFolder folder;
    addHead(folder);
    addBuildingKinds(folder);
    QTemporaryDir inputs;
    std::array<CommandRun, 2> runs;
    microseconds runTime{0};
    for (int i = 0; i < 2; ++i) {
        const QString input = writeTextFile(QDir(inputs.path()).filePath(QString::number(i)), putInput(i + 1));
        runs[i] = {{QStringLiteral("put"), QStringLiteral("1")}, input, {}};
        runTime = std::max(runTime, timeOf(folder.path(), runs[i]));
        runs[i].after = stateOf(folder.path());
    }
    killAtRandomMoments(folder.path(), runs, runTime, journalLeft);
}

TEST(KilledCommands, MergeKeepsTheStateBeforeOrAfter)
{
    BranchInstallation branch;
    QTemporaryDir files;
    const QString first = QDir(files.path()).filePath(QStringLiteral("first.zip"));
    ASSERT_TRUE(QFile::copy(branch.writeBranchFile(), first));
    setValue(*branch.folder.open(), BranchId, 1, 1, 3, 8100);
    const QString second = QDir(files.path()).filePath(QStringLiteral("second.zip"));
    ASSERT_TRUE(QFile::copy(branch.writeBranchFile(), second));

    ProgramFolder head;
    addHeadAndBranches(*head.open());
    std::array<CommandRun, 2> runs;
    microseconds runTime{0};
    for (int i = 0; i < 2; ++i) {
        runs[i] = {{QStringLiteral("merge"), QString::number(HeadId), i == 0 ? first : second}, {}, {}};
        runTime = std::max(runTime, timeOf(head.path(), runs[i]));
        runs[i].after = stateOf(head.path());
    }
    killAtRandomMoments(head.path(), runs, runTime, journalLeft);
}

TEST(KilledCommands, RestoreKeepsTheStateBeforeOrAfter)
{
    ProgramFolder folder;
    addHead(folder);
    QTemporaryDir archives;
    std::array<CommandRun, 2> runs;
    for (int i = 0; i < 2; ++i) {
        folder.open()->exec(QStringLiteral("INSERT OR REPLACE INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, GR3) "
                                           "VALUES (1, 447, 1, 1, ?)"),
                            {i + 1});
        const QString target = QDir(archives.path()).filePath(QString::number(i));
        ASSERT_TRUE(QDir().mkpath(target));
        ASSERT_TRUE(backup::backupDatabase(folder.path(), target).done);
        runs[i] = {
            {QStringLiteral("restore"), QDir(target).filePath(backup::BackupArchiveName)}, {}, stateOf(folder.path())};
    }
    microseconds runTime{0};
    for (const CommandRun& run : runs)
        runTime = std::max(runTime, timeOf(folder.path(), run));
    killAtRandomMoments(folder.path(), runs, runTime, restoreWasAtWork);
    // The next restore removes what the killed ones left.
    ASSERT_EQ(waitForZorvctl(spawnZorvctl(folder.path(), runs[0].args, {})), 0);
    EXPECT_FALSE(restoreWasAtWork(folder.path()));
    EXPECT_FALSE(
        QFileInfo::exists(QDir(folder.path()).filePath(backup::CopyFolderName + QStringLiteral("/DBZORV.mdb"))));
}

TEST(KilledCommands, BackupLeavesTheEarlierOrTheNewArchive)
{
    ProgramFolder folder;
    addHead(folder);
    QTemporaryDir target;
    const QString archive = QDir(target.path()).filePath(backup::BackupArchiveName);
    const CommandRun run{{QStringLiteral("backup"), target.path()}, {}, {}};
    // The first runs leave the archive that every killed run must keep or replace whole. The shortest of three
    // is the run's time: one slowed by a busy machine would put most kills past the end of the others.
    const microseconds runTime =
        std::min({timeOf(folder.path(), run), timeOf(folder.path(), run), timeOf(folder.path(), run)});

    std::mt19937 random(ScheduleSeed);
    std::uniform_int_distribution<long> moment(0, runTime.count() * 6 / 5);
    QString archived = stateOf(folder.path());
    // The archive is written as a part file and renamed at the end: a run killed while writing it leaves that
    // part file beside the archive, which the next run removes.
    int killsInsideAWrite = 0;
    for (int kill = 0; kill < KillsPerCommand || (killsInsideAWrite == 0 && kill < MostKillsPerCommand); ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        folder.open()->exec(QStringLiteral("INSERT OR REPLACE INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, GR3) "
                                           "VALUES (1, 447, 1, 1, ?)"),
                            {kill});
        const QString live = stateOf(folder.path());
        // The archive is written in a few milliseconds at the end of a run: past the random moments, each kill
        // comes the moment the run creates the file it writes the archive into.
        if (kill < KillsPerCommand)
            killAfter(folder.path(), run, microseconds(moment(random)));
        else
            killOnFileCreatedIn(folder.path(), run, target.path());
        const QStringList left = QDir(target.path()).entryList(QDir::Files | QDir::Hidden);
        const QStringList parts = partFilesIn(target.path());
        EXPECT_LE(parts.size(), 1) << "the earlier part files stay: " << parts.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(left.size() - parts.size(), 1) << left.join(QLatin1Char(' ')).toStdString();
        killsInsideAWrite += parts.isEmpty() ? 0 : 1;

        EXPECT_EQ(stateOf(folder.path()), live);
        EXPECT_EQ(integrityOf(folder.path()), QStringLiteral("ok"));
        const QString restored = restoredState(archive);
        EXPECT_TRUE(restored == archived || restored == live);
        archived = restored;
    }
    EXPECT_GT(killsInsideAWrite, 0) << "no kill landed while the archive was written";
    ASSERT_EQ(waitForZorvctl(spawnZorvctl(folder.path(), run.args, {})), 0);
    EXPECT_EQ(QDir(target.path()).entryList(QDir::Files | QDir::Hidden), QStringList{backup::BackupArchiveName});
}

// A writer that starts while a restore works waits for it and then writes into the restored database.
TEST(BackupWithWriters, AWriterDuringARestoreIsNeverLost)
{
    ProgramFolder folder;
    addHead(folder);
    QTemporaryDir target;
    ASSERT_TRUE(backup::backupDatabase(folder.path(), target.path()).done);

    QTemporaryDir inputs;
    const QString input = writeTextFile(QDir(inputs.path()).filePath(QStringLiteral("put")), "1\t1\t\t4470\n");
    pid_t writer = 0;
    backup::setBeforeReplaceHook([&] {
        writer = spawnZorvctl(folder.path(), {QStringLiteral("put"), QStringLiteral("1")}, input);
        // Time for the writer to reach the database while the restore still works.
        std::this_thread::sleep_for(milliseconds(500));
    });
    const backup::Outcome outcome =
        backup::restoreDatabase(folder.path(), QDir(target.path()).filePath(backup::BackupArchiveName));
    backup::setBeforeReplaceHook({});
    ASSERT_TRUE(outcome.done);
    ASSERT_NE(writer, 0);
    const int writerStatus = waitForZorvctl(writer);

    const double written =
        data::ReportDatabase::open(folder.path())
            ->scalar(QStringLiteral("SELECT GR3 FROM T_DATA WHERE ID = 1 AND ID_SECTION = 1 AND ID_ROW = 1"))
            .toDouble();
    if (writerStatus == 0)
        EXPECT_EQ(written, 4470) << "the writer reported success, so its value must be in the restored database";
    else
        EXPECT_NE(written, 4470);
    EXPECT_EQ(integrityOf(folder.path()), QStringLiteral("ok"));
}

// Backups taken while another program keeps writing are refused or hold one whole committed state.
TEST(BackupWithWriters, BackupsDuringWritesAreWholeOrRefused)
{
    ProgramFolder folder;
    addHead(folder);
    addBuildingKinds(folder);
    QTemporaryDir inputs;
    QStringList inputFiles;
    for (int value = 1; value <= 2; ++value)
        inputFiles << writeTextFile(QDir(inputs.path()).filePath(QString::number(value)), putInput(value));

    std::atomic<bool> stop{false};
    std::thread writer([&] {
        for (int i = 0; !stop; ++i) {
            waitForZorvctl(
                spawnZorvctl(folder.path(), {QStringLiteral("put"), QStringLiteral("1")}, inputFiles[i % 2]));
            std::this_thread::sleep_for(milliseconds(20));
        }
    });
    int whole = 0;
    for (int attempt = 0; attempt < 30; ++attempt) {
        QTemporaryDir target;
        const backup::Outcome outcome = backup::backupDatabase(folder.path(), target.path());
        if (!outcome.done)
            continue;
        ++whole;
        ProgramFolder scratch;
        ASSERT_TRUE(
            backup::restoreDatabase(scratch.path(), QDir(target.path()).filePath(backup::BackupArchiveName)).done);
        EXPECT_EQ(integrityOf(scratch.path()), QStringLiteral("ok"));
        const auto db = scratch.open();
        const QString distinct = db->scalar(QStringLiteral("SELECT count(*) || '|' || count(DISTINCT GR3) || '|' || "
                                                           "count(DISTINCT GR13) FROM T_DATA WHERE ID = 1"))
                                     .toString();
        EXPECT_TRUE(distinct == QStringLiteral("0|0|0") ||
                    distinct == QString::number(PutRows) + QStringLiteral("|1|1"))
            << distinct.toStdString();
    }
    stop = true;
    writer.join();
    EXPECT_GT(whole, 0) << "no backup found a moment between two writes";
}
