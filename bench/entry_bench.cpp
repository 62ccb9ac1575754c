// The reload of a section page (rows checked, read and shown) for the largest section, 1.3 with its
// two grids (19 rows × 10 value columns), with every value filled; alone and with the page drawn afterwards.
// A spreadsheet's block of 20 rows × 10 columns pasted into the main grid of section 1.3 (its 15 rows take
// 150 values, the other 50 cells are counted outside), stored and drawn, and the paste undone.

#include "RunBenchmarks.h"
#include "data/ReportDatabase.h"
#include "entry/ClipboardBlock.h"
#include "entry/SectionDataModel.h"
#include "entry/ui/EntryPage.h"
#include "entry/ui/SectionGrid.h"
#include "entry/ui/SectionPage.h"
#include "platform/RecordingMessageService.h"
#include "support/ProgramFolder.h"

#include <QApplication>
#include <QClipboard>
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

// A block of 20 rows × 10 whole numbers, all different from those of the block with another `seed`.
QString spreadsheetBlock(int seed)
{
    entry::CellBlock block;
    for (int row = 0; row < 20; ++row) {
        QStringList cells;
        for (int column = 0; column < 10; ++column)
            cells.append(QString::number(seed * 1000 + row * 10 + column));
        block.append(cells);
    }
    return entry::writeClipboardText(block);
}

struct PastingGrid : ShownPage
{
    PastingGrid()
    {
        QObject::connect(grid->dataModel(), &entry::SectionDataModel::cellsEdited,
                         [this](const QList<entry::CellChange>& changes) { lastEdit = changes; });
    }

    // Pastes a block at the first value cell, as Ctrl+V does, and draws the page.
    void paste(int seed)
    {
        grid->setCurrentIndex(grid->model()->index(0, grid->dataModel()->columnOf(3)));
        grid->selectionModel()->clearSelection();
        QGuiApplication::clipboard()->setText(spreadsheetBlock(seed));
        grid->pasteClipboard();
        benchmark::DoNotOptimize(page()->grab());
    }

    platform::ScopedRecordingMessages messages;
    entry::SectionGrid* grid = qobject_cast<entry::SectionPage*>(page())->mainGrid();
    QList<entry::CellChange> lastEdit;
};

void pasteBlock(benchmark::State& state)
{
    PastingGrid shown;
    int seed = 0;
    for (auto _ : state)
        shown.paste(seed++ % 2 + 1);
}
BENCHMARK(pasteBlock)->Unit(benchmark::kMillisecond);

void pasteBlockAndUndo(benchmark::State& state)
{
    PastingGrid shown;
    for (auto _ : state) {
        shown.paste(1);
        shown.grid->restoreChanges(shown.lastEdit, true);
        benchmark::DoNotOptimize(shown.page()->grab());
    }
}
BENCHMARK(pasteBlockAndUndo)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    zorv::bench::drawOffscreenUnlessNamed();
    QApplication application(argc, argv);
    return zorv::bench::runBenchmarks(argc, argv);
}
