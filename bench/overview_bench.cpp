// The head organisation's overview and one section summed over the college, for a head organisation with 30
// filled branches (10, 100 and 1 000 where named): what the clerk waits for when the overview opens and when a
// summed section opens.

#include "Ratio.h"
#include "RunBenchmarks.h"
#include "college/ConsolidatedPages.h"
#include "college/HeadOverview.h"
#include "data/FilledRows.h"
#include "data/ReportDatabase.h"
#include "support/FilledOrganisation.h"
#include "support/ProgramFolder.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

using namespace zorv;

namespace {

constexpr qlonglong Head = 1001;
constexpr int Branches = 30;

struct Fixture
{
    test::ProgramFolder folder;
    std::unique_ptr<data::Connection> db = folder.open();

    explicit Fixture(int branches)
    {
        for (qlonglong id = Head; id <= Head + branches; ++id)
            test::insertFilledOrganisation(*db, id, Head, 4);
    }
};

// A head with 30 branches unless the benchmark names another number; built once per number.
Fixture& fixture(int branches = Branches)
{
    static std::map<int, std::unique_ptr<Fixture>> instances;
    std::unique_ptr<Fixture>& instance = instances[branches];
    if (!instance)
        instance = std::make_unique<Fixture>(branches);
    return *instance;
}

// Every organisation's sections, control in memory and readiness.
void BM_HeadOverview(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        if (college::headOverview(*f.db, Head).size() != Branches + 1)
            state.SkipWithError("organisations missing");
    }
}
BENCHMARK(BM_HeadOverview)->Unit(benchmark::kMillisecond);

// The counts the overview shows, in one query: for each organisation of the college its filled required
// sections and its stored findings. The overview's peer: bound 3.
qlonglong overviewCounts(data::Connection& db)
{
    data::Statement counts = db.prepare(
        QStringLiteral("SELECT I.ID, (SELECT count(DISTINCT D.ID_SECTION) FROM T_DATA AS D JOIN T_SECTION AS S "
                       "ON S.ID_FORM = D.ID_FORM AND S.ID_SECTION = D.ID_SECTION AND S.InRep = 1 "
                       "WHERE D.ID = I.ID AND D.ID_FORM = ? AND ") +
        data::filledRowCondition(QStringLiteral("D")) +
        QStringLiteral("), (SELECT count(*) FROM T_ERROR AS E WHERE E.ID = I.ID) FROM T_INSTITUTION AS I "
                       "WHERE I.ID = ? OR I.PARENT_ID = ? ORDER BY I.ID"));
    counts.bindAll({data::ReportDatabase::FormId, Head, Head});
    qlonglong sum = 0;
    while (counts.next())
        sum += counts.value(1).toLongLong() + counts.value(2).toLongLong();
    return sum;
}

void BM_HeadOverviewAgainstSql(benchmark::State& state)
{
    Fixture& f = fixture(int(state.range(0)));
    bench::compareWith(
        state, [&] { benchmark::DoNotOptimize(college::headOverview(*f.db, Head)); },
        [&] { benchmark::DoNotOptimize(overviewCounts(*f.db)); }, 3);
}
BENCHMARK(BM_HeadOverviewAgainstSql)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// The largest section (1.3, areas) read, summed and laid out in its grid model; and the buildings list.
void BM_SummedSection(benchmark::State& state)
{
    Fixture& f = fixture();
    const int section = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const auto pages = college::readConsolidatedPages(*f.db, Head, data::ReportDatabase::FormId, section);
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
        benchmark::DoNotOptimize(college::readConsolidatedPages(*f.db, Head, data::ReportDatabase::FormId));
}
BENCHMARK(BM_AllSummedSections)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    return zorv::bench::runBenchmarks(argc, argv);
}
