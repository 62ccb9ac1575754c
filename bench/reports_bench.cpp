// Laying out the control protocol: a clerk waits for it after every control run. The printed report of a
// fully filled organisation written as PDF, against the same pages without their barcodes.

#include "TestConfig.h"
#include "printed_forms/PrintedForms.h"
#include "reports/Report.h"
#include "support/FilledOrganisation.h"
#include "support/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>

#include <benchmark/benchmark.h>

using namespace zorv;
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
        const auto report = printed::filledReport(*filled.db, filled.folder.path(), Organisation);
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
    QFile file(filled.folder.file(printed::ReportTemplate));
    file.open(QIODevice::ReadOnly);
    const QString html =
        QString::fromUtf8(file.readAll()).remove(QRegularExpression(QStringLiteral(R"(<img src="barcode:[^"]*">)")));
    const QString pdf = filled.folder.file(QStringLiteral("plain.pdf"));
    for (auto _ : state) {
        Report report;
        report.loadFromHtml(html);
        report.setDataSet(printed::buildingsDataSet(*filled.db, Organisation));
        const QHash<QString, QString> cells = printed::cellVariables(*filled.db, Organisation);
        for (auto it = cells.cbegin(); it != cells.cend(); ++it)
            report.setVariable(it.key(), it.value());
        const QHash<QString, QString> title = printed::titleVariables(*filled.db, Organisation);
        for (auto it = title.cbegin(); it != title.cend(); ++it)
            report.setVariable(it.key(), it.value());
        report.prepare();
        report.exportToFile(pdf);
        state.counters["pages"] = report.pageCount();
    }
    state.counters["kB"] = QFile(pdf).size() / 1024.0;
}
BENCHMARK(SamePagesWithoutBarcodesToPdf)->Unit(benchmark::kMillisecond);

void BlankToPdf(benchmark::State& state)
{
    FilledFolder& filled = filledFolder();
    const QString pdf = filled.folder.file(QStringLiteral("blank.pdf"));
    for (auto _ : state)
        printed::blankForm(filled.folder.path())->exportToFile(pdf);
}
BENCHMARK(BlankToPdf)->Unit(benchmark::kMillisecond);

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
