// Laying out the control protocol: a clerk waits for it after every control run. The printed report of a
// fully filled organisation written as PDF, against the same pages without their barcodes, and shown in its
// preview.

#include "Ratio.h"
#include "RunBenchmarks.h"
#include "printed_forms/PrintedForms.h"
#include "reports/Report.h"
#include "reports/StepwiseLayout.h"
#include "reports/ui/ReportPreviewDialog.h"
#include "support/FilledOrganisation.h"
#include "support/ProgramFolder.h"
#include "support/ProtocolFindings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>

using namespace zorv;
using namespace zorv::reports;

namespace {

// Findings of several organisations, a section heading every seven, texts of one and two lines.
ReportDataSet protocol(int findings)
{
    return test::protocolFindings(findings, [](int i) -> QVariantList {
        return {i / 60,
                QStringLiteral("Колледж %1").arg(i / 60),
                i / 7,
                QStringLiteral("Раздел %1").arg(i / 7),
                QStringLiteral("05"),
                QStringLiteral("Строка 01 графа 3 = Сумме строк (02+03+07+08+09) графы 3 ").repeated(i % 2 + 1),
                QStringLiteral("48210,7 = 30112,5+15870,2+1200,0+0+0")};
    });
}

std::unique_ptr<Report> protocolReport(const ReportDataSet& rows)
{
    auto report = test::protocolReportOf(rows);
    report->prepare();
    return report;
}

// The whole layout.
void PrepareProtocol(benchmark::State& state)
{
    const ReportDataSet rows = protocol(int(state.range(0)));
    for (auto _ : state)
        state.counters["pages"] = protocolReport(rows)->pageCount();
}
BENCHMARK(PrepareProtocol)->Arg(30)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

// What the clerk waits for: the first page drawn as the preview draws it, once the preview's first layout
// step has given it.
void protocolFirstPage(const ReportDataSet& rows)
{
    StepwiseLayout layout(test::protocolReportOf(rows));
    layout.step();
    benchmark::DoNotOptimize(layout.shown()->renderPage(0, 96));
}

void ProtocolFirstPage(benchmark::State& state)
{
    const ReportDataSet rows = protocol(int(state.range(0)));
    for (auto _ : state)
        protocolFirstPage(rows);
}
BENCHMARK(ProtocolFirstPage)->Arg(30)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

// The first page of 2 000 findings against that of 30: bound 2.
void ProtocolFirstPageRatio(benchmark::State& state)
{
    const ReportDataSet many = protocol(2000);
    const ReportDataSet few = protocol(30);
    bench::compareWith(
        state, [&] { protocolFirstPage(many); }, [&] { protocolFirstPage(few); }, 2);
}
BENCHMARK(ProtocolFirstPageRatio)->Unit(benchmark::kMillisecond)->Iterations(3);

// The whole layout of 2 000 findings against 500: linear growth gives 4.
void ProtocolLayoutRatio(benchmark::State& state)
{
    const ReportDataSet many = protocol(2000);
    const ReportDataSet quarter = protocol(500);
    bench::compareWith(
        state, [&] { protocolReport(many); }, [&] { protocolReport(quarter); }, 4);
}
BENCHMARK(ProtocolLayoutRatio)->Unit(benchmark::kMillisecond)->Iterations(3);

double threadCpuMs()
{
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return double(time.tv_sec) * 1e3 + double(time.tv_nsec) / 1e6;
}

// The longest step of the preview's layout of 2 000 findings, the head's included: the window is not painted
// during a step. Its time and, steadier on a loaded machine, its CPU time.
void ProtocolLongestStep(benchmark::State& state)
{
    const ReportDataSet rows = protocol(2000);
    qint64 longest = 0;
    double longestCpu = 0;
    int steps = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        StepwiseLayout layout(test::protocolReportOf(rows));
        for (bool done = false; !done; ++steps) {
            timer.start();
            const double cpu = threadCpuMs();
            done = layout.step();
            longestCpu = std::max(longestCpu, threadCpuMs() - cpu);
            longest = std::max(longest, timer.nsecsElapsed());
        }
    }
    state.counters["longest_step_ms"] = double(longest) / 1e6;
    state.counters["longest_step_cpu_ms"] = longestCpu;
    state.counters["steps"] = double(steps) / double(state.iterations());
}
BENCHMARK(ProtocolLongestStep)->Unit(benchmark::kMillisecond)->Iterations(2);

constexpr qlonglong Organisation = 1;
constexpr int Buildings = 12;

struct FilledFolder
{
    FilledFolder() { test::insertFilledOrganisation(*db, Organisation, Organisation, Buildings); }
    test::ProgramFolder folder;
    std::unique_ptr<data::Connection> db = folder.open();
};

FilledFolder& filledFolder()
{
    static FilledFolder shared;
    return shared;
}

void FilledReportToPdf(benchmark::State& state)
{
    FilledFolder& filled = filledFolder();
    const QString pdf = filled.folder.file(QStringLiteral("report.pdf"));
    for (auto _ : state) {
        const auto report = printed_forms::filledReport(*filled.db, filled.folder.path(), Organisation);
        report->exportToFile(pdf);
        state.counters["pages"] = report->pageCount();
    }
    state.counters["kB"] = QFile(pdf).size() / 1024.0;
}
BENCHMARK(FilledReportToPdf)->Unit(benchmark::kMillisecond);

// The same template, data and PDF, the barcode objects taken out (and no data hash to compute).
void SamePagesWithoutBarcodesToPdf(benchmark::State& state)
{
    FilledFolder& filled = filledFolder();
    QFile file(filled.folder.file(printed_forms::ReportTemplate));
    file.open(QIODevice::ReadOnly);
    const QString html =
        QString::fromUtf8(file.readAll()).remove(QRegularExpression(QStringLiteral(R"(<img src="barcode:[^"]*">)")));
    const QString pdf = filled.folder.file(QStringLiteral("plain.pdf"));
    for (auto _ : state) {
        Report report;
        report.loadFromHtml(html);
        report.setDataSet(printed_forms::buildingsDataSet(*filled.db, Organisation));
        const QHash<QString, QString> cells = printed_forms::cellVariables(
            *filled.db, Organisation, printed_forms::printedSections(report.variableNames()));
        for (auto it = cells.cbegin(); it != cells.cend(); ++it)
            report.setVariable(it.key(), it.value());
        const QHash<QString, QString> title = printed_forms::titleVariables(*filled.db, Organisation);
        for (auto it = title.cbegin(); it != title.cend(); ++it)
            report.setVariable(it.key(), it.value());
        report.prepare();
        report.exportToFile(pdf);
        state.counters["pages"] = report.pageCount();
    }
    state.counters["kB"] = QFile(pdf).size() / 1024.0;
}
BENCHMARK(SamePagesWithoutBarcodesToPdf)->Unit(benchmark::kMillisecond);

// Opening the report's preview (its window drawn with the first sheet) against writing the same report as
// PDF: bound 2.
void PreviewOpenAgainstPdf(benchmark::State& state)
{
    FilledFolder& filled = filledFolder();
    const QString pdf = filled.folder.file(QStringLiteral("report.pdf"));
    bench::compareWith(
        state,
        [&] {
            ReportPreviewDialog dialog(printed_forms::filledReport(*filled.db, filled.folder.path(), Organisation),
                                       QStringLiteral("Отчет"), QStringLiteral("Отчет"));
            dialog.resize(1024, 700);
            dialog.show();
            benchmark::DoNotOptimize(dialog.grab());
        },
        [&] { printed_forms::filledReport(*filled.db, filled.folder.path(), Organisation)->exportToFile(pdf); }, 2);
}
BENCHMARK(PreviewOpenAgainstPdf)->Unit(benchmark::kMillisecond);

// A zoom step and a page step in an open preview, the window drawn after each: bound 100 ms.
void PreviewSteps(benchmark::State& state)
{
    FilledFolder& filled = filledFolder();
    ReportPreviewDialog dialog(printed_forms::filledReport(*filled.db, filled.folder.path(), Organisation),
                               QStringLiteral("Отчет"), QStringLiteral("Отчет"));
    dialog.resize(1024, 700);
    dialog.show();
    dialog.grab();
    const bool zoom = state.range(0) == 0;
    int step = 0;
    for (auto _ : state) {
        ++step;
        if (zoom)
            dialog.setZoomPercent(step % 2 ? 125 : 100);
        else
            dialog.showPage(step % dialog.pageCount() + 1);
        benchmark::DoNotOptimize(dialog.grab());
    }
    state.counters["bound_ms"] = 100;
}
BENCHMARK(PreviewSteps)->ArgName("page")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BlankToPdf(benchmark::State& state)
{
    FilledFolder& filled = filledFolder();
    const QString pdf = filled.folder.file(QStringLiteral("blank.pdf"));
    for (auto _ : state)
        printed_forms::blankForm(filled.folder.path())->exportToFile(pdf);
}
BENCHMARK(BlankToPdf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    zorv::bench::drawOffscreenUnlessNamed();
    QApplication application(argc, argv);
    return zorv::bench::runBenchmarks(argc, argv);
}
