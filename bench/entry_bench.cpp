// The reload of a section page (rows checked, read and shown) for the largest section, 1.3 with its
// two grids (19 rows × 10 value columns), with every value filled; alone and with the page drawn afterwards.

#include "data/ReportDatabase.h"
#include "entry/ui/EntryPage.h"
#include "support/ProgramFolder.h"

#include <QApplication>
#include <QTabWidget>

#include <benchmark/benchmark.h>

using namespace zorv;

namespace {

constexpr qlonglong Organisation = 1;
constexpr int Section = 3;

struct ShownPage
{
    ShownPage()
    {
        db->exec(QStringLiteral("INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME) VALUES (?, ?, 'Колледж')"),
                 {Organisation, Organisation});
        pages = entry::buildEntryPages(*db, data::ReportDatabase::FormId, &tabs);
        for (entry::EntryPage* page : pages)
            tabs.addTab(page, page->caption());
        tabs.resize(1366, 700);
        tabs.setCurrentIndex(Section - 1);
        tabs.show();
        page()->load(*db, Organisation, data::ReportDatabase::FormId);
        db->exec(QStringLiteral("UPDATE T_DATA SET GR3 = 12345.67, GR4 = 1, GR5 = 22, GR6 = 333, GR7 = 4444, "
                                "GR8 = 55555, GR9 = 6, GR10 = 77, GR11 = 888, GR12 = 9999 WHERE ID = ?"),
                 {Organisation});
    }

    entry::EntryPage* page() const { return pages[Section - 1]; }

    test::ProgramFolder folder;
    std::unique_ptr<data::Connection> db = folder.open();
    QTabWidget tabs;
    QList<entry::EntryPage*> pages;
};

void sectionReload(benchmark::State& state)
{
    ShownPage shown;
    for (auto _ : state)
        shown.page()->load(*shown.db, Organisation, data::ReportDatabase::FormId);
}
BENCHMARK(sectionReload)->Unit(benchmark::kMillisecond);

void sectionReloadAndDraw(benchmark::State& state)
{
    ShownPage shown;
    for (auto _ : state) {
        shown.page()->load(*shown.db, Organisation, data::ReportDatabase::FormId);
        benchmark::DoNotOptimize(shown.page()->grab());
    }
}
BENCHMARK(sectionReloadAndDraw)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
