// Start-up to the first shown main window: the start-up decisions on the report database, the main
// window with its section pages built from the template, and the first page loaded; in this process, and as a
// whole process of its own (startup_process) with its peak memory.

#include "Ratio.h"
#include "RunBenchmarks.h"
#include "app/Startup.h"
#include "app/ui/MainWindow.h"
#include "platform/RecordingMessageService.h"
#include "support/FilledOrganisation.h"
#include "support/ProgramFolder.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QTableWidget>

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

using namespace zorv;

// A head installation with its demo organisations, one of them with filled pages; with `branches`, that many
// more branches of it, each a copy of its values.
struct FilledFolder
{
    explicit FilledFolder(int branches = 0)
    {
        folder.addDemoOrganisationList();
        app::runStartup(folder.path());
        const auto db = folder.open();
        test::writeRows(*db, 1001, test::consistentForm(4));
        db->execScript(QStringLiteral("BEGIN; "
                                      "CREATE TEMP TABLE i AS SELECT * FROM T_INSTITUTION WHERE ID = 1001; "
                                      "CREATE TEMP TABLE d AS SELECT * FROM T_DATA WHERE ID = 1001"));
        for (qlonglong id = 5001; id < 5001 + branches; ++id) {
            db->exec(QStringLiteral("UPDATE i SET ID = ?, PARENT_ID = 1001"), {id});
            db->exec(QStringLiteral("UPDATE d SET ID = ?"), {id});
            db->execScript(
                QStringLiteral("INSERT INTO T_INSTITUTION SELECT * FROM i; INSERT INTO T_DATA SELECT * FROM d"));
        }
        db->execScript(QStringLiteral("COMMIT"));
    }
    test::ProgramFolder folder;
};

static void StartupToFirstShownWindow(benchmark::State& state)
{
    platform::ScopedRecordingMessages messages;
    const FilledFolder filled;
    const test::ProgramFolder& folder = filled.folder;
    for (auto _ : state) {
        app::StartupResult result = app::runStartup(folder.path());
        app::MainWindow window(folder.path());
        window.takeStartConnection(std::move(result.connection));
        window.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(result.window);
    }
}
BENCHMARK(StartupToFirstShownWindow)->Unit(benchmark::kMillisecond);

// The same start against a bare main window with a table, both shown and drawn: bound 1.5.
static void StartupAgainstBareWindow(benchmark::State& state)
{
    platform::ScopedRecordingMessages messages;
    const FilledFolder filled;
    const test::ProgramFolder& folder = filled.folder;
    bench::compareWith(
        state,
        [&] {
            app::StartupResult result = app::runStartup(folder.path());
            app::MainWindow window(folder.path());
            window.takeStartConnection(std::move(result.connection));
            window.showMaximized();
            QApplication::processEvents();
            benchmark::DoNotOptimize(window.grab());
        },
        [] {
            QMainWindow window;
            window.setCentralWidget(new QTableWidget(40, 12, &window));
            window.showMaximized();
            QApplication::processEvents();
            benchmark::DoNotOptimize(window.grab());
        },
        1.5);
}
BENCHMARK(StartupAgainstBareWindow)->Unit(benchmark::kMillisecond);

// Runs startup_process with the argument to its end; returns its peak resident memory in kilobytes, or -1 when
// it failed.
static long runStartProcess(const QString& argument)
{
    const QByteArray program =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("startup_process")).toLocal8Bit();
    const QByteArray arg = argument.toLocal8Bit();
    char* argv[] = {const_cast<char*>(program.constData()), const_cast<char*>(arg.constData()), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program.constData(), nullptr, nullptr, argv, environ) != 0)
        return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}

// The program started as a process to its first painted main window and ended, against a process that shows a
// bare maximised window with a table: time bound 1.5, and the peak memory of both (bound 1.5 as well); on the
// demo organisations and with 1 000 branches more.
static void StartProcessAgainstBareWindow(benchmark::State& state)
{
    const FilledFolder filled(int(state.range(0)));
    long programPeak = 0;
    long barePeak = 0;
    bench::compareWith(
        state,
        [&] {
            const long peak = runStartProcess(filled.folder.path());
            if (peak < 0)
                state.SkipWithError("the program's start failed");
            programPeak = std::max(programPeak, peak);
        },
        [&] {
            const long peak = runStartProcess(QStringLiteral("--bare"));
            if (peak < 0)
                state.SkipWithError("the bare window failed");
            barePeak = std::max(barePeak, peak);
        },
        1.5);
    state.counters["work_peak_mb"] = double(programPeak) / 1024;
    state.counters["reference_peak_mb"] = double(barePeak) / 1024;
    state.counters["peak_ratio"] = barePeak > 0 ? double(programPeak) / double(barePeak) : 0;
}
// Timed by the clock on the wall: the benchmark's own process only waits, and its CPU time would take for ever to
// reach the minimum.
BENCHMARK(StartProcessAgainstBareWindow)
    ->Arg(0)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(15)
    ->Repetitions(3);

int main(int argc, char** argv)
{
    zorv::bench::drawOffscreenUnlessNamed();
    QApplication application(argc, argv);
    return zorv::bench::runBenchmarks(argc, argv);
}
