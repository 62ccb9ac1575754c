// zorvctl check of a collector's folder: 1 000 output files of a head organisation with five branches, every
// form filled, checked on all processor cores and, for comparison, one after the other.

#include "RunBenchmarks.h"
#include "output/DataFileCheck.h"
#include "output/OutputXml.h"
#include "platform/Settings.h"
#include "support/FilledOrganisation.h"
#include "support/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThreadPool>

#include <benchmark/benchmark.h>

using namespace zorv;

namespace {

// Both benchmarks check the same paths from one shared fixture, which is set up before their timed
// loops start. One hands over the whole list in a single call, the other goes path by path. Each
// keeps the checks of its last iteration, from which the report confirms the verdicts and works
// out the rate.
constexpr qlonglong Head = 1001;
constexpr int Branches = 5;
constexpr int Files = 1000;
const QDateTime Now(QDate(2019, 3, 5), QTime(14, 7, 9));

struct Fixture
{
    // Declared before the password, whose initialiser already needs the folder's path.
    test::ProgramFolder folder;
    QString password = platform::Settings(folder.path()).archivePassword();
    QTemporaryDir collected;
    QStringList paths;
    output::CheckDictionaries dictionaries;

    Fixture()
    {
        const auto db = folder.open();
        // The upper bound is included: ids 1001 to 1006, the head being its own parent.
        for (qlonglong id = Head; id <= Head + Branches; ++id)
            test::insertFilledOrganisation(*db, id, Head);
        // Read now because the connection ends with this constructor.
        dictionaries = output::CheckDictionaries::read(*db);
        // Each college's file under its own name, as a collector keeps them.
        const QString first = output::createOutputFile(*db, collected.path(), Head, false, password, Now).archivePath;
        for (int i = 0; i < Files; ++i) {
            // Padded to four digits: 7 gives college-0007.zip.
            const QString path =
                QDir(collected.path()).filePath(QStringLiteral("college-%1.zip").arg(i, 4, 10, QLatin1Char('0')));
            QFile::copy(first, path);
            paths << path;
        }
        QFile::remove(first);
    }
};

Fixture& fixture()
{
    // Built on the first call only, since the library may call a benchmark function several times
    // to settle its iteration count.
    static Fixture instance;
    return instance;
}

void report(benchmark::State& state, const QList<output::FileCheck>& checks)
{
    for (const output::FileCheck& check : checks) {
        if (check.verdict != output::FileCheck::Verdict::Sound)
            state.SkipWithError("a generated file is not sound");
    }
    // The rate divides by elapsed time: 5 iterations of 1 000 files in 10 s give 500.
    state.counters["files_per_second"] = benchmark::Counter(
        static_cast<double>(checks.size()) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_CheckFolderOnAllCores(benchmark::State& state)
{
    Fixture& f = fixture();
    QList<output::FileCheck> checks;
    for (auto _ : state)
        checks = output::checkDataFiles(f.paths, f.password, f.dictionaries);
    report(state, checks);
    state.counters["threads"] = QThreadPool::globalInstance()->maxThreadCount();
}
// Wall time, because the default CPU time covers the main thread alone and would miss work done on
// others.
BENCHMARK(BM_CheckFolderOnAllCores)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CheckFolderOneByOne(benchmark::State& state)
{
    Fixture& f = fixture();
    QList<output::FileCheck> checks;
    for (auto _ : state) {
        // Without this the list would grow by 1 000 each iteration, and the rate would count
        // iterations twice.
        checks.clear();
        for (const QString& path : f.paths)
            checks << output::checkDataFile(path, f.password, f.dictionaries);
    }
    report(state, checks);
}
BENCHMARK(BM_CheckFolderOneByOne)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    return zorv::bench::runBenchmarks(argc, argv);
}
