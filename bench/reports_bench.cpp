// Laying out the control protocol: a clerk waits for it after every control run.

#include "TestConfig.h"
#include "reports/Report.h"

#include <QDir>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

using namespace zorv::reports;

namespace {

// Findings of several organisations, a section heading every seven, texts of one and two lines.
ReportDataSet protocol(int findings)
{
    ReportDataSet set{QStringLiteral("T_Control"),
                      {QStringLiteral("ID"), QStringLiteral("INSTITUTION"), QStringLiteral("Section"),
                       QStringLiteral("SectionTitle"), QStringLiteral("Row"), QStringLiteral("err_name"),
                       QStringLiteral("err_value")},
                      {}};
    for (int i = 0; i < findings; ++i) {
        set.rows.append(
            {i / 60, QStringLiteral("Колледж %1").arg(i / 60), i / 7, QStringLiteral("Раздел %1").arg(i / 7),
             QStringLiteral("05"),
             QStringLiteral("Строка 01 графа 3 = Сумме строк (02+03+07+08+09) графы 3 ").repeated(i % 2 + 1),
             QStringLiteral("48210,7 = 30112,5+15870,2+1200,0+0+0")});
    }
    return set;
}

void PrepareProtocol(benchmark::State& state)
{
    const ReportDataSet rows = protocol(int(state.range(0)));
    for (auto _ : state) {
        Report report;
        report.loadFromFile(QDir(QStringLiteral(ZORV_BIN_DIR)).filePath(QStringLiteral("RezultProverka.fr3")));
        report.setDataSet(rows);
        report.prepare();
        state.counters["pages"] = report.pageCount();
    }
}
BENCHMARK(PrepareProtocol)->Arg(30)->Arg(300)->Arg(600)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
