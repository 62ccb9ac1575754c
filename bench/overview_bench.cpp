// The head organisation's overview and one section summed over the college, for a head organisation with 30
// filled branches: what the clerk waits for when the overview opens and when a summed section opens.

#include "RunBenchmarks.h"
#include "data/ReportDatabase.h"
#include "entry/ConsolidatedPages.h"
#include "output/HeadOverview.h"
#include "support/FilledOrganisation.h"
#include "support/ProgramFolder.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

using namespace zorv;

namespace {

constexpr qlonglong Head = 1001;
constexpr int Branches = 30;

struct Fixture
{
    test::ProgramFolder folder;
    std::unique_ptr<data::Connection> db = folder.open();

    Fixture()
    {
        for (qlonglong id = Head; id <= Head + Branches; ++id)
            test::insertFilledOrganisation(*db, id, Head, 4);
    }
};

Fixture& fixture()
{
    static Fixture instance;
    return instance;
}

// Every organisation's sections, control in memory and readiness.
void BM_HeadOverview(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        if (output::headOverview(*f.db, Head).size() != Branches + 1)
            state.SkipWithError("organisations missing");
    }
}
BENCHMARK(BM_HeadOverview)->Unit(benchmark::kMillisecond);

// The largest section (1.3, areas) read, summed and laid out in its grid model; and the buildings list.
void BM_SummedSection(benchmark::State& state)
{
    Fixture& f = fixture();
    const int section = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const auto pages = entry::readConsolidatedPages(*f.db, Head, data::ReportDatabase::FormId, section);
        if (pages.size() != 1)
            state.SkipWithError("no page");
    }
}
BENCHMARK(BM_SummedSection)->Arg(3)->Arg(2)->Unit(benchmark::kMillisecond);

// Every section summed, as the printed summed figures read them.
void BM_AllSummedSections(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(entry::readConsolidatedPages(*f.db, Head, data::ReportDatabase::FormId));
}
BENCHMARK(BM_AllSummedSections)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    return zorv::bench::runBenchmarks(argc, argv);
}
