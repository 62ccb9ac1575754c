// Start-up to the first shown main window: the start-up decisions on the report database, the main
// window with its section pages built from the template, and the first page loaded.

#include "app/Startup.h"
#include "app/ui/MainWindow.h"
#include "platform/RecordingMessageService.h"
#include "support/FilledOrganisation.h"
#include "support/ProgramFolder.h"

#include <QApplication>

#include <benchmark/benchmark.h>

using namespace zorv;

static void StartupToFirstShownWindow(benchmark::State& state)
{
    ScopedRecordingMessages messages;
    test::ProgramFolder folder;
    folder.addDemoOrganisationList();
    app::runStartup(folder.path());
    test::writeRows(*folder.open(), 1001, test::consistentForm(4));
    for (auto _ : state) {
        const app::StartupResult result = app::runStartup(folder.path());
        app::MainWindow window(folder.path());
        window.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(result.window);
    }
}
BENCHMARK(StartupToFirstShownWindow)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
