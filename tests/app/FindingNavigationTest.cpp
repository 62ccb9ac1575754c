// From a control finding to its cell: double-clicking a protocol row leads to the page and cell, and the cells
// concerned carry marks while the protocol shows, following the clerk's edits.

#include "app/FindingMarks.h"
#include "app/ui/MainWindow.h"
#include "control/ControlRun.h"
#include "control/ui/ProtocolPanel.h"
#include "data/ReportDatabase.h"
#include "entry/BuildingModel.h"
#include "entry/SectionDataModel.h"
#include "entry/ui/BuildingsPage.h"
#include "entry/ui/EntryPage.h"
#include "entry/ui/GridView.h"
#include "entry/ui/SectionGrid.h"
#include "entry/ui/SectionPage.h"
#include "platform/RecordingMessageService.h"
#include "reports/ui/ReportPageView.h"
#include "reports/ui/ReportPreview.h"
#include "support/FilledOrganisation.h"
#include "support/ShownMainWindow.h"

#include <QAction>
#include <QApplication>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace zorv;
using namespace zorv::app;

using zorv::test::TestHead;

namespace {

// Plants known slips in a filled organisation, computes the findings straight from the database,
// then runs the control command in a shown window, so that the protocol on screen can be checked
// against an independent list. The tests share that list: one searches the rendered protocol for a
// finding's text and double-clicks it, one reads marks from the grid models before and after an
// edit, and one compares the window's pages with pages built separately. The slips must be stored
// before the findings are computed and before the window opens.
class FindingNavigation : public test::ShownMainWindow
{
protected:
    void SetUp() override
    {
        auto db = folder.open();
        test::insertFilledOrganisation(*db, TestHead, TestHead);
        // Slips of four kinds: a row against the sum of rows (1.1 rule 6), two cells of a row (1.1 rule 1),
        // a building (1.2 rule 14) and 3.1 against 3.5 (rule 94).
        test::setValue(*db, TestHead, 1, 3, 4, 0.5);
        // GR4 of row 5 is kept because the slip is derived from it: if GR4 is 20, GR3 becomes 19.
        // Typing the kept value into GR3 later makes the two cells equal again.
        firstValue = db->scalar(QStringLiteral("SELECT GR4 FROM T_DATA WHERE ID = 1 AND ID_SECTION = 1 AND ID_ROW = 5"))
                         .toDouble();
        test::setValue(*db, TestHead, 1, 5, 3, firstValue - 1);
        // There is no filter on the row or the building, so each building of the organisation gets
        // GR7 ten years below GR6. Rule 14 may therefore yield several findings.
        db->exec(QStringLiteral("UPDATE T_DATA SET GR6 = 2000, GR7 = 1990 WHERE ID = 1 AND ID_SECTION = 2"));
        test::setValue(*db, TestHead, 17, 2, 6, 0);
        findings = control::formulaFindings(*db, TestHead);

        showWindow({1300, 1000});
        window->commands().controlAction->trigger();
        ASSERT_FALSE(window->protocolPanel()->isHidden());
        // With sizes set by hand both parts of the window have room, and the pending layout events
        // must run before a test looks for rows by their pixel position.
        window->findChild<QSplitter*>(QStringLiteral("pageSplitter"))->setSizes({300, 650});
        QCoreApplication::processEvents();
    }

    // Gives the first finding of the rule, even if the rule failed in several places. The
    // reference points into the findings, which stay unchanged after SetUp.
    const control::ProtocolRow& findingOf(int rule) const
    {
        const auto found = std::ranges::find(findings, rule, &control::ProtocolRow::rule);
        EXPECT_NE(found, findings.end()) << "rule " << rule;
        return *found;
    }

    // Double-clicks the protocol row of the finding, found by scrolling the preview as a clerk reads it.
    bool doubleClickRowOf(const control::ProtocolRow& finding)
    {
        reports::ReportPreview* preview = window->protocolPanel()->preview();
        reports::ReportPageView* view = preview->pageView();
        QScrollBar* scroll = view->verticalScrollBar();
        // Moving by half a viewport brings a row cut off at the bottom edge into full view on the
        // next step. The scroll bar clamps the value: with a height of 300 and a maximum of 400
        // the stops are 0, 150, 300 and 400.
        for (scroll->setValue(0);; scroll->setValue(scroll->value() + view->viewport()->height() / 2)) {
            QCoreApplication::processEvents();
            // Probes a vertical line down the middle of the view every 3 pixels, fine enough to
            // hit any row taller than that.
            for (int y = 0; y < view->viewport()->height(); y += 3) {
                const QPoint point(view->viewport()->width() / 2, y);
                const QStringList cells = preview->tableRowAt(point);
                // The size is checked first because the cells are then read by index. Simplifying
                // both sides makes line breaks and repeated spaces irrelevant to the match.
                if (cells.size() == 3 && cells[1].simplified() == finding.name.simplified() &&
                    cells[2].simplified() == finding.err.simplified()) {
                    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, point);
                    return true;
                }
            }
            // Tested after the search, so the last stop is searched too before the row is reported
            // as not found.
            if (scroll->value() >= scroll->maximum())
                return false;
        }
    }

    static QString markAt(const QAbstractItemModel* model, const QModelIndex& index)
    {
        return model->data(index, entry::MarkRole).toString();
    }

    std::vector<control::ProtocolRow> findings;
    double firstValue = 0;
};

} // namespace

TEST_F(FindingNavigation, DoubleClickLeadsToTheFirstCellOfTheFinding)
{
    for (const int rule : {6, 1, 14, 94}) {
        SCOPED_TRACE(rule);
        const control::ProtocolRow& finding = findingOf(rule);
        const control::FindingCell& cell = finding.cells.front();
        // Going back to the sixth page makes each double-click cause a real page change; rules 6
        // and 1 both concern section 1.1, whose page would otherwise still be open from the
        // previous round.
        window->pages()->setCurrentIndex(5);
        ASSERT_TRUE(doubleClickRowOf(finding));
        ASSERT_EQ(window->pages()->currentIndex(), cell.section - 1);
        if (cell.section == 2) {
            auto* page = qobject_cast<entry::BuildingsPage*>(window->page(1));
            EXPECT_EQ(page->currentBuildingRow(), cell.row);
            const QModelIndex current = page->currentGrid()->currentIndex();
            EXPECT_EQ(page->buildings()->index(current.row(), entry::BuildingModel::Bilding).data().toString(),
                      cell.building);
            // Translates GRn to a model column by its distance from GR3: GR6 gives Gr3 + 3.
            EXPECT_EQ(current.column(), entry::BuildingModel::Gr3 + cell.column - 3);
            EXPECT_EQ(QApplication::focusWidget(), page->currentGrid());
            continue;
        }
        auto* page = qobject_cast<entry::SectionPage*>(window->page(cell.section - 1));
        ASSERT_NE(page, nullptr);
        // The finding may lie in either grid of the page, and the focus tells which. If the main
        // grid lacks it, the appendix grid must exist and hold it.
        entry::SectionGrid* grid = page->mainGrid()->hasFocus() ? page->mainGrid() : page->appendixGrid();
        ASSERT_NE(grid, nullptr);
        EXPECT_TRUE(grid->hasFocus());
        const QModelIndex current = grid->currentIndex();
        EXPECT_EQ(grid->dataModel()->rowNumber(current.row()), cell.row);
        EXPECT_EQ(grid->dataModel()->grid().columns[current.column()].valueColumn(), cell.column);
    }
    EXPECT_TRUE(messages.messages().isEmpty());
}

TEST_F(FindingNavigation, MarksShowWhileTheProtocolShowsAndFollowEdits)
{
    window->pages()->setCurrentIndex(0);
    auto* grid = qobject_cast<entry::SectionPage*>(window->page(0))->mainGrid();
    const QAbstractItemModel* model = grid->model();
    // Takes the row by its ID_ROW and the column by its GR number, which is one more than the
    // model column: GR3 is column 2.
    const auto indexOf = [&](int row, int column) { return model->index(grid->dataModel()->rowOf(row), column - 1); };
    const QString slip = findingOf(1).name;
    EXPECT_TRUE(markAt(model, indexOf(5, 3)).contains(slip));
    EXPECT_TRUE(markAt(model, indexOf(5, 4)).contains(slip));
    EXPECT_EQ(model->data(indexOf(5, 3), Qt::ToolTipRole).toString(), markAt(model, indexOf(5, 3)));
    // A neighbouring row without a slip stays unmarked, so marks are tied to cells and not to
    // whole columns.
    EXPECT_TRUE(markAt(model, indexOf(6, 3)).isEmpty());
    // Rule 94 of section 3.5 marks its cell of section 3.1 too.
    window->pages()->setCurrentIndex(12);
    entry::SectionGrid* section31 = qobject_cast<entry::SectionPage*>(window->page(12))->mainGrid();
    EXPECT_FALSE(markAt(section31->model(), section31->model()->index(section31->dataModel()->rowOf(1), 4)).isEmpty());

    window->pages()->setCurrentIndex(0);
    // The slip mended: its marks go at once, without a control command (T_ERROR keeps its rows).
    const int protocolRows = window->connection()->scalar(QStringLiteral("SELECT count(*) FROM T_ERROR")).toInt();
    grid->setFocus();
    grid->setCurrentIndex(indexOf(5, 3));
    // The focus widget is looked up again for each key, since typing can open a cell editor that
    // takes the focus from the grid.
    for (const QChar c : QString::number(firstValue))
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    EXPECT_FALSE(markAt(model, indexOf(5, 3)).contains(slip));
    // GR4 was not edited, yet it loses its mark as well, because the finding covered both cells.
    EXPECT_FALSE(markAt(model, indexOf(5, 4)).contains(slip));
    EXPECT_FALSE(markAt(model, indexOf(3, 4)).isEmpty()); // rule 6 still fails
    EXPECT_EQ(window->connection()->scalar(QStringLiteral("SELECT count(*) FROM T_ERROR")).toInt(), protocolRows);

    // Closing the protocol clears every mark.
    for (QAction* action : window->protocolPanel()->toolBar()->actions()) {
        if (action->text() == QStringLiteral("Закрыть"))
            action->trigger();
    }
    ASSERT_TRUE(window->protocolPanel()->isHidden());
    EXPECT_TRUE(markAt(model, indexOf(3, 4)).isEmpty());
    EXPECT_TRUE(messages.messages().isEmpty());
}

// Each page is built when the clerk first reaches it: reached after the control, every page shows the
// organisation's values and the findings' marks as a page built beforehand and loaded does.
TEST_F(FindingNavigation, PagesFirstReachedAfterTheControlShowTheirValuesAndMarks)
{
    // Lists a page's models in a fixed order, main grid before appendix, so that the same position
    // in two lists means the same grid.
    const auto modelsOf = [](entry::EntryPage* page) {
        QList<const QAbstractItemModel*> models;
        if (auto* buildings = qobject_cast<entry::BuildingsPage*>(page))
            models.append(buildings->buildings());
        if (auto* section = qobject_cast<entry::SectionPage*>(page)) {
            models.append(section->mainGrid()->model());
            if (section->appendixGrid())
                models.append(section->appendixGrid()->model());
        }
        return models;
    };
    auto db = folder.open();
    // Declared after the connection and so destroyed before it, together with the pages it holds.
    QTabWidget beforehand;
    const QList<entry::EntryPage*> built = entry::buildEntryPages(*db, data::ReportDatabase::FormId, &beforehand);
    ASSERT_EQ(built.size(), window->pages()->count());
    int marked = 0;
    for (int index = 0; index < window->pages()->count(); ++index) {
        SCOPED_TRACE(index);
        // The page must be made current before its models are read below, since reaching it is
        // what builds it.
        window->pages()->setCurrentIndex(index);
        entry::EntryPage* expected = built[index];
        expected->load(*db, TestHead, data::ReportDatabase::FormId);
        expected->setMarks(marksOfSection(findings, expected->section()));
        const QList<const QAbstractItemModel*> want = modelsOf(expected);
        const QList<const QAbstractItemModel*> got = modelsOf(window->page(index));
        ASSERT_EQ(got.size(), want.size());
        // Two empty lists would compare equal without checking a single cell.
        ASSERT_FALSE(want.isEmpty());
        for (qsizetype part = 0; part < want.size(); ++part) {
            ASSERT_EQ(got[part]->rowCount(), want[part]->rowCount());
            ASSERT_EQ(got[part]->columnCount(), want[part]->columnCount());
            for (int row = 0; row < want[part]->rowCount(); ++row) {
                for (int column = 0; column < want[part]->columnCount(); ++column) {
                    const QModelIndex cell = want[part]->index(row, column);
                    // The casts give both roles one type, which the braced list needs.
                    for (const int role : {int(Qt::DisplayRole), int(entry::MarkRole)}) {
                        EXPECT_EQ(got[part]->index(row, column).data(role), cell.data(role))
                            << part << " " << row << " " << column << " " << role;
                    }
                    marked += cell.data(entry::MarkRole).toString().isEmpty() ? 0 : 1;
                }
            }
        }
    }
    // Guards against a comparison of blank marks with blank marks: rule 1 alone concerns two
    // cells, and three other kinds of slip are planted.
    EXPECT_GE(marked, 4);
    EXPECT_TRUE(messages.messages().isEmpty());
}
