// Start-up to the first shown main window: the start-up decisions on the report database, the main
// window with its section pages built from the template, and the first page loaded.

#include "Ratio.h"
#include "app/Startup.h"
#include "app/ui/MainWindow.h"
#include "platform/RecordingMessageService.h"
#include "support/FilledOrganisation.h"
#include "support/ProgramFolder.h"

#include <QApplication>
#include <QMainWindow>
#include <QTableWidget>

#include <benchmark/benchmark.h>

using namespace zorv;

// A head installation with its demo organisations, one of them with filled pages.
struct FilledFolder
{
    FilledFolder()
    {
        folder.addDemoOrganisationList();
        app::runStartup(folder.path());
        test::writeRows(*folder.open(), 1001, test::consistentForm(4));
    }
    test::ProgramFolder folder;
};

static void StartupToFirstShownWindow(benchmark::State& state)
{
    ScopedRecordingMessages messages;
    const FilledFolder filled;
    const test::ProgramFolder& folder = filled.folder;
    for (auto _ : state) {
        app::StartupResult result = app::runStartup(folder.path());
        app::MainWindow window(folder.path(), std::move(result.connection));
        window.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(result.window);
    }
}
BENCHMARK(StartupToFirstShownWindow)->Unit(benchmark::kMillisecond);

// The same start against a bare main window with a table, both shown and drawn: bound 1.5.
static void StartupAgainstBareWindow(benchmark::State& state)
{
    ScopedRecordingMessages messages;
    const FilledFolder filled;
    const test::ProgramFolder& folder = filled.folder;
    bench::compareWith(
        state,
        [&] {
            app::StartupResult result = app::runStartup(folder.path());
            app::MainWindow window(folder.path(), std::move(result.connection));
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

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
