// The control run of a fully filled organisation (all sections, 40 buildings) beside the plain read of its
// control data set, beside the formulas alone and beside the smallest commit the disk allows. The argument is
// the number of other filled organisations in the database (for formulasInMemory: 1 with findings).

#include "Ratio.h"
#include "control/ControlDataSet.h"
#include "control/ControlRun.h"
#include "control/SectionCheck.h"
#include "data/ReportDatabase.h"
#include "support/FilledOrganisation.h"
#include "support/ProgramFolder.h"

#include <benchmark/benchmark.h>

using namespace zorv;

namespace {

constexpr qlonglong Checked = 1;
constexpr qlonglong FirstOther = 100;
constexpr int Buildings = 40;

struct Database
{
    explicit Database(int otherOrganisations, bool withFindings)
    {
        test::insertFilledOrganisation(*db, Checked, Checked, Buildings);
        for (int i = 0; i < otherOrganisations; ++i)
            test::insertFilledOrganisation(*db, FirstOther + i, FirstOther + i, Buildings);
        if (withFindings)
            spoil(Checked);
    }

    // Every value of the organisation scaled by its row: sums, comparisons and codes fail throughout, so the
    // run writes a long protocol.
    void spoil(qlonglong id)
    {
        db->exec(QStringLiteral("UPDATE T_DATA SET GR3 = GR3 * (ID_ROW % 3 + 1), GR4 = GR4 * (ID_ROW % 4 + 2), "
                                "GR5 = GR5 * (ID_ROW % 2 + 3), GR6 = GR6 * 0, GR8 = GR8 + 7 WHERE ID = ?"),
                 {id});
    }

    test::ProgramFolder folder;
    std::unique_ptr<data::Connection> db = folder.open();
};

void readControlDataSet(benchmark::State& state)
{
    Database database(static_cast<int>(state.range(0)), false);
    std::size_t records = 0;
    for (auto _ : state) {
        const control::ControlDataSet data =
            control::ControlDataSet::read(*database.db, Checked, data::ReportDatabase::FormId);
        records = data.records().size();
        benchmark::DoNotOptimize(records);
    }
    state.counters["records"] = static_cast<double>(records);
}

// The formulas of sections 1 to 17 alone, on a data set read beforehand.
void formulasInMemory(benchmark::State& state)
{
    Database database(0, state.range(0) != 0);
    const control::ControlDataSet data =
        control::ControlDataSet::read(*database.db, Checked, data::ReportDatabase::FormId);
    std::size_t findings = 0;
    for (auto _ : state) {
        findings = 0;
        for (int section = 1; section <= 17; ++section)
            findings += control::checkSection(data, Checked, data::ReportDatabase::FormId, section, true).size();
        benchmark::DoNotOptimize(findings);
    }
    state.counters["findings"] = static_cast<double>(findings);
}

void controlRun(benchmark::State& state, bool withFindings)
{
    Database database(static_cast<int>(state.range(0)), withFindings);
    std::size_t findings = 0;
    for (auto _ : state) {
        findings = control::runControl(*database.db, Checked).protocol.size();
        benchmark::DoNotOptimize(findings);
    }
    state.counters["findings"] = static_cast<double>(findings);
}

void controlRunConsistent(benchmark::State& state)
{
    controlRun(state, false);
}

void controlRunWithFindings(benchmark::State& state)
{
    controlRun(state, true);
}

// The run with findings against the plain read of its data set: bound 3.
void controlRunAgainstRead(benchmark::State& state)
{
    Database database(0, true);
    bench::compareWith(
        state, [&] { benchmark::DoNotOptimize(control::runControl(*database.db, Checked).protocol.size()); },
        [&] {
            benchmark::DoNotOptimize(
                control::ControlDataSet::read(*database.db, Checked, data::ReportDatabase::FormId).records().size());
        },
        3);
}

// As above, but every run finds a protocol other than the stored one (two organisations with findings checked
// in turn, as a clerk going through them), so every run writes and commits its protocol.
void controlRunWrittenAgainstRead(benchmark::State& state)
{
    Database database(1, true);
    database.spoil(FirstOther);
    qlonglong next = Checked;
    bench::compareWith(
        state,
        [&] {
            benchmark::DoNotOptimize(control::runControl(*database.db, next).protocol.size());
            next = next == Checked ? FirstOther : Checked;
        },
        [&] {
            benchmark::DoNotOptimize(
                control::ControlDataSet::read(*database.db, Checked, data::ReportDatabase::FormId).records().size());
        },
        3);
}

// The least any change of the database costs: one value changed and committed, the journal and the database
// file synchronised to disk. A run that has to write its protocol cannot take less.
void smallestCommit(benchmark::State& state)
{
    Database database(0, false);
    int value = 0;
    for (auto _ : state)
        test::setValue(*database.db, Checked, 1, 1, 3, ++value % 2 + 1);
}

} // namespace

BENCHMARK(controlRunAgainstRead)->Unit(benchmark::kMillisecond);
BENCHMARK(controlRunWrittenAgainstRead)->Unit(benchmark::kMillisecond);
BENCHMARK(smallestCommit)->Unit(benchmark::kMillisecond);
BENCHMARK(readControlDataSet)->Arg(0)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(formulasInMemory)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(controlRunConsistent)->Arg(0)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(controlRunWithFindings)->Arg(0)->Arg(50)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
