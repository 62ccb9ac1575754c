// The generated section pages driven like a user: keys typed into the grids land in T_DATA or are refused.

#include "entry/ui/SectionPage.h"
#include "entry/BuildingModel.h"
#include "entry/EntryGuiSupport.h"
#include "entry/SectionDataModel.h"
#include "entry/TypedValue.h"
#include "entry/ui/CellDelegate.h"
#include "entry/ui/MultiLevelHeader.h"
#include "entry/ui/SectionGrid.h"
#include "platform/Error.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSplitter>

using namespace zorv;
using namespace zorv::entry;

namespace {

// Drives the section pages with key events and compares what reaches the database, the grid and
// the recorded messages. The usual path is to open a page, put a start value into the table, load
// the page again so that it shows that value, type into a cell and then read the table back.
// Opening comes first because loading creates the organisation's rows. Rows and columns are named
// by their numbers, counted from 1, while model indexes count from 0, so row 2, column 3 of
// section 5 is index(1, 2).
const platform::Message TooLong{platform::captions::Error, messages::ValueTooLong, platform::MessageIcon::Error};
const platform::Message BadNumber{platform::captions::Error, messages::BadNumber, platform::MessageIcon::Error};
const platform::Message WholeNumber{platform::captions::Error, messages::WholeNumber, platform::MessageIcon::Error};
const platform::Message NegativeNumber{platform::captions::Error, messages::NegativeNumber,
                                       platform::MessageIcon::Error};

// Adds to the shared fixture the steps from a row number to a grid cell and its open editor. The
// lookups go through the data model, because in an appendix the row number and the position in the
// grid differ.
class SectionPages : public test::EntryPages
{
protected:
    // Puts the cursor on the cell (row number, column number) of the grid and types.
    void typeInto(SectionGrid* grid, int rowNumber, int column, const QString& keys)
    {
        // The keys go to the widget with the focus, so the grid must have it before anything is
        // typed.
        grid->setFocus();
        const int row = grid->dataModel()->rowOf(rowNumber);
        // A failed assertion leaves only this helper; the calling test runs on and reports its own
        // failures as well.
        ASSERT_GE(row, 0) << "row " << rowNumber;
        // An empty key string only moves the cursor here, which tests use before pressing F2.
        grid->setCurrentIndex(grid->model()->index(row, column - 1));
        type(keys);
    }

    // The delegate gives null while no cell is open, so this also tells whether a key was taken up
    // at all.
    static bool editing(SectionGrid* grid) { return grid->cellDelegate()->openEditor() != nullptr; }
    // Null when nothing is open and also when the editor is a drop-down list, so callers that read
    // the text first make sure that a number cell is being edited.
    static QLineEdit* lineEditor(SectionGrid* grid)
    {
        return qobject_cast<QLineEdit*>(grid->cellDelegate()->openEditor());
    }

    // The grid of the page that shows the row: the main grid or the appendix.
    static SectionGrid* gridOfRow(SectionPage* page, int rowNumber)
    {
        // rowOf gives -1 for a row the main grid doesn't hold, and any such row is taken to be in
        // the appendix. The row number must therefore exist on the page: in a section without an
        // appendix the result would be null.
        return page->mainGrid()->dataModel()->rowOf(rowNumber) >= 0 ? page->mainGrid() : page->appendixGrid();
    }

    // Reads the painted background instead of asking the model for a colour, so it covers the
    // delegate's drawing too. The cell has to be scrolled into view, as only the viewport is
    // grabbed.
    static QRgb groundOf(SectionGrid* grid, int rowNumber, int column)
    {
        const QRect cell = grid->visualRect(grid->model()->index(grid->dataModel()->rowOf(rowNumber), column - 1));
        const QImage image = grid->viewport()->grab().toImage();
        // Three pixels in from the corner is past the cell's edge.
        return image.pixel(cell.left() + 3, cell.top() + 3);
    }
};

} // namespace

TEST_F(SectionPages, BuildsOnePagePerSectionInOrder)
{
    ASSERT_EQ(pages.size(), 17);
    // Other tests rely on this order when they take pages[section - 1].
    for (int i = 0; i < pages.size(); ++i)
        EXPECT_EQ(pages[i]->section(), i + 1);
    EXPECT_EQ(pages[0]->caption(), QStringLiteral("Раздел 1.1"));
    EXPECT_EQ(pages[1]->caption(), QStringLiteral("Раздел 1.2"));
    // The caption's number is not the running section number: the page at index 12 is section 13
    // and is called 3.1.
    EXPECT_EQ(pages[12]->caption(), QStringLiteral("Раздел 3.1"));
    auto* page = qobject_cast<SectionPage*>(pages[2]);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->objectName(), QStringLiteral("section3"));
    EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("titleLabel_3"))->text(),
              QStringLiteral("1.3. Наличие и использование площадей"));
    EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("titleLabel_3_Appendix"))->text(), QStringLiteral("Справка"));
    EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("unitLabel_3_Appendix"))->text(),
              QStringLiteral("Код по ОКЕИ: единица – 642"));
    EXPECT_NE(page->findChild<QSplitter*>(QStringLiteral("splitter_3")), nullptr);
    EXPECT_EQ(page->findChild<SectionGrid*>(QStringLiteral("grid_3")), page->mainGrid());
    EXPECT_EQ(page->findChild<SectionGrid*>(QStringLiteral("grid_3_Appendix")), page->appendixGrid());
    // A section that is not split has no second grid, so code that walks both grids must allow for
    // null.
    EXPECT_EQ(qobject_cast<SectionPage*>(pages[4])->appendixGrid(), nullptr);
}

TEST_F(SectionPages, ASectionNumberGapIsAnError)
{
    // Changing the type takes section 5 out of the run of numbers, so 4 would be followed by 6 and
    // a page's position would no longer give its section.
    db->exec(QStringLiteral("UPDATE T_SECTION SET ID_TYPE = 1 WHERE ID_FORM = 447 AND ID_SECTION = 5"));
    EXPECT_THROW(buildEntryPages(*db, Form, nullptr), platform::Error);
}

TEST_F(SectionPages, LoadCreatesTheOrganisationsRowsOnce)
{
    EXPECT_EQ(rowCount(5), 0);
    auto* page = open<SectionPage>(5);
    EXPECT_EQ(rowCount(5), 3);
    EXPECT_EQ(page->mainGrid()->model()->rowCount(), 3);
    typeInto(page->mainGrid(), 2, 3, QStringLiteral("9"));
    press(Qt::Key_Enter);
    // The second load must find the three rows and leave them alone; creating them again would
    // double the count or lose the 9.
    open<SectionPage>(5);
    EXPECT_EQ(rowCount(5), 3);
    EXPECT_EQ(value(5, 2, 3), 9);
    EXPECT_EQ(page->mainGrid()->model()->index(1, 2).data().toString(), QStringLiteral("9"));

    // The same page object now serves another organisation, which gets three rows of its own. The
    // cell that showed 9 has to show 0, or values of the first organisation would be carried over.
    open<SectionPage>(5, OtherOrganisation);
    EXPECT_EQ(rowCount(5, OtherOrganisation), 3);
    EXPECT_EQ(page->mainGrid()->model()->index(1, 2).data().toString(), QStringLiteral("0"));
}

// Runs one table of key sequences through the whole path from the key press to the stored number.
// A case without a message covers both a value that is accepted and keys that are silently
// ignored, such as 5 in section 9, where the old 0 stays and no editor is left open.
TEST_F(SectionPages, TypedKeysBecomeStoredValuesOrRefusals)
{
    const struct
    {
        int section;
        int row;
        int column;
        const char* keys;
        // Put into the cell before typing. It differs from what a wrongly accepted text would
        // store, so an unchanged cell can be told from a changed one. Its length matters in
        // code-digit rows: 12 shows two characters, so the first key 7 gets past the one-character
        // rule.
        double before;
        double stored;
        // Empty when no message may appear; otherwise exactly this one message is expected.
        std::optional<platform::Message> message;
    } cases[] = {
        {5, 1, 3, "123", 7, 123, {}},
        {5, 1, 3, "1234567890", 7, 1234567890, {}},
        {5, 1, 3, "12345678901", 7, 7, TooLong},
        {1, 4, 3, "2,46", 7, 2.5, {}},
        {1, 4, 3, "2", 7, 2, {}},
        {1, 4, 3, "2.5", 7, 7, BadNumber},
        // A sign or an exponent is refused with the text, never dropped from it; a plus changes nothing.
        {5, 1, 3, "-5", 7, 7, NegativeNumber},
        {5, 1, 3, "1e3", 7, 7, BadNumber},
        {5, 1, 4, "+E", 7, 7, BadNumber},
        {5, 1, 4, "+8", 7, 8, {}},
        // A fraction in a row of whole numbers (section 1.3 outside rows 13 to 15, its appendix too) is refused.
        {3, 5, 3, "7,5", 7, 7, WholeNumber},
        {3, 18, 3, "7.5", 7, 7, WholeNumber},
        // Section 3.2, row 20: a row of the code-digit rule, whose posting would otherwise have stored the 7.
        {14, 20, 3, "7,5", 12, 12, WholeNumber},
        {3, 14, 3, "1,5", 7, 1.5, {}},
        // The code-digit rule: with one character shown, only 0, 1, 2 are taken.
        {9, 1, 3, "5", 0, 0, {}},
        {9, 1, 3, "1", 0, 1, {}},
        {9, 1, 3, "152", 0, 12, {}},
        {7, 3, 4, "2", 1, 2, {}},
        {12, 10, 3, "7", 0, 0, {}},
        {12, 8, 3, "7", 0, 7, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("section ") + std::to_string(c.section) + " row " + std::to_string(c.row) +
                     " column " + std::to_string(c.column) + " keys \"" + c.keys + "\"");
        // Opening creates the rows, the start value then goes into the table, and the second load
        // brings it into the grid. Without that load the grid would still show the value from
        // before.
        auto* page = open<SectionPage>(c.section);
        setValue(c.section, c.row, c.column, c.before);
        page->load(*db, Organisation, Form);
        // Refusals of earlier cases would otherwise be counted with this one.
        messages.clear();
        SectionGrid* grid = gridOfRow(page, c.row);
        typeInto(grid, c.row, c.column, QString::fromLatin1(c.keys));
        press(Qt::Key_Enter);
        // Traced for three cases: 2,46 is rounded to one decimal and stored as 2.5; 152 in a
        // code-digit row loses the 5, because only the 1 is shown when it is typed, and gives 12;
        // ten digits fit while eleven leave the 7.
        EXPECT_EQ(value(c.section, c.row, c.column), c.stored);
        if (!c.message) {
            EXPECT_FALSE(editing(grid));
            EXPECT_TRUE(messages.messages().isEmpty());
            continue;
        }
        // The refused text stays, selected, so that what is typed next replaces it; Escape gives up.
        EXPECT_EQ(messages.messages(), QList<platform::Message>{*c.message});
        ASSERT_TRUE(editing(grid));
        // The plus is the one character that never gets into the text: after +E the editor holds
        // only E, and it is that E which is refused.
        EXPECT_EQ(lineEditor(grid)->text(), QString::fromLatin1(c.keys).remove(QLatin1Char('+')));
        EXPECT_EQ(lineEditor(grid)->selectedText(), lineEditor(grid)->text());
        press(Qt::Key_Escape);
        EXPECT_FALSE(editing(grid));
        // Escape must drop the refused text without posting it.
        EXPECT_EQ(value(c.section, c.row, c.column), c.before);
    }
}

// After a refusal the clerk types the figure again over the selected text; the cell takes it and Tab goes on. In
// a row of the code-digit rule a text the cell would refuse is not posted before the next key, so that it is
// refused once, as a whole, when it is entered.
TEST_F(SectionPages, ARefusedTextIsCorrectedInPlace)
{
    // One case for each kind of row: whole numbers, one decimal, and the code-digit rule. The
    // correction typed later is 1 because all three rows take it.
    const struct
    {
        int section;
        int row;
        const char* keys;
    } cases[] = {{3, 5, "7,5"}, {1, 4, "-5"}, {9, 1, "-5"}};
    for (const auto& [section, row, keys] : cases) {
        SCOPED_TRACE(keys);
        auto* page = open<SectionPage>(section);
        setValue(section, row, 3, 12);
        page->load(*db, Organisation, Form);
        SectionGrid* grid = gridOfRow(page, row);
        messages.clear();
        typeInto(grid, row, 3, QString::fromLatin1(keys));
        press(Qt::Key_Enter);
        // Exactly one message, although several keys were typed: a refusal comes when the text is
        // entered, not once per key.
        ASSERT_EQ(messages.messages().size(), 1);
        EXPECT_EQ(value(section, row, 3), 12);
        // The refused text is selected, so this key replaces it. If it were appended, the row with
        // 7,5 would hold 7,51 and be refused again.
        type(QStringLiteral("1"));
        press(Qt::Key_Tab);
        EXPECT_EQ(value(section, row, 3), 1);
        EXPECT_FALSE(editing(grid));
        // Still the one message from the first attempt, so the correction and the move by Tab
        // caused no second refusal.
        EXPECT_EQ(messages.messages().size(), 1);
    }
}

TEST_F(SectionPages, ClearingACellStoresZero)
{
    auto* page = open<SectionPage>(5);
    setValue(5, 1, 3, 7);
    page->load(*db, Organisation, Form);
    // No keys, so only the cursor moves. F2 then opens the cell with its single digit 7 and one
    // Backspace leaves the text empty, which is posted as 0 and not refused.
    typeInto(page->mainGrid(), 1, 3, QString());
    press(Qt::Key_F2);
    ASSERT_TRUE(editing(page->mainGrid()));
    press(Qt::Key_Backspace);
    press(Qt::Key_Tab);
    EXPECT_EQ(value(5, 1, 3), 0);
    EXPECT_TRUE(messages.messages().isEmpty());
}

// Both keys post the value and follow the same path through the cells that take input. From row 1,
// column 4 Enter goes on to row 2, column 3, passing over the first two columns.
TEST_F(SectionPages, TabAndEnterMoveToTheNextCellThatTakesInput)
{
    auto* page = open<SectionPage>(5);
    SectionGrid* grid = page->mainGrid();
    typeInto(grid, 1, 3, QStringLiteral("1"));
    press(Qt::Key_Tab);
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(0, 3));
    type(QStringLiteral("2"));
    press(Qt::Key_Enter);
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(1, 2));
    press(Qt::Key_Tab);
    // Tab and Backtab cancel out, so the cursor ends where it began and nothing is changed by
    // passing through a cell.
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(1, 2));
    EXPECT_EQ(value(5, 1, 3), 1);
    EXPECT_EQ(value(5, 1, 4), 2);
}

// As in spreadsheets: the arrow keys enter a value being typed and move that way; a cell opened for editing its
// text (F2, a double-click) keeps Left and Right for moving inside it.
TEST_F(SectionPages, ArrowKeysEnterTheValueBeingTyped)
{
    auto* page = open<SectionPage>(5);
    SectionGrid* grid = page->mainGrid();
    typeInto(grid, 1, 3, QStringLiteral("7"));
    press(Qt::Key_Right);
    EXPECT_FALSE(editing(grid));
    type(QStringLiteral("8"));
    press(Qt::Key_Left);
    EXPECT_EQ(value(5, 1, 3), 7);
    EXPECT_EQ(value(5, 1, 4), 8);
    // The next key must land in row 1, column 3 again, or the checks after it would look at the
    // wrong cell.
    ASSERT_EQ(grid->currentIndex(), grid->model()->index(0, 2));
    type(QStringLiteral("5"));
    press(Qt::Key_Down);
    EXPECT_EQ(value(5, 1, 3), 5);
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(1, 2));

    press(Qt::Key_Up);
    press(Qt::Key_F2);
    ASSERT_TRUE(editing(grid));
    // The cell holds 5. End and Left put the cursor in front of it, 1 makes 15, Right moves behind
    // the 5 and 0 makes 150. Had Left or Right entered the value instead, the digits would have
    // gone to different cells.
    press(Qt::Key_End);
    press(Qt::Key_Left);
    type(QStringLiteral("1"));
    press(Qt::Key_Right);
    type(QStringLiteral("0"));
    press(Qt::Key_Enter);
    EXPECT_EQ(value(5, 1, 3), 150);
    EXPECT_TRUE(messages.messages().isEmpty());
}

TEST_F(SectionPages, CrossedOutCellsRefuseTypingWhileTheirNeighboursTakeIt)
{
    auto* page = open<SectionPage>(3);
    // A value can be stored under a crossed-out cell. The grid shows X in its place, and the 4
    // must survive every attempt to type there.
    setValue(3, 1, 8, 4);
    page->load(*db, Organisation, Form);
    SectionGrid* grid = page->mainGrid();
    EXPECT_EQ(grid->model()->index(0, 7).data().toString(), QStringLiteral("X"));
    EXPECT_EQ(groundOf(grid, 1, 8), grid->palette().color(QPalette::Midlight).rgb());

    typeInto(grid, 1, 8, QStringLiteral("5"));
    EXPECT_FALSE(editing(grid));
    // F2 is a second way into a cell, apart from typing, and must be closed as well.
    press(Qt::Key_F2);
    EXPECT_FALSE(editing(grid));
    EXPECT_EQ(value(3, 1, 8), 4);

    // The cells to the right and below take input, so the crossing-out applies to the single cell
    // and not to its whole row or column.
    typeInto(grid, 1, 9, QStringLiteral("5"));
    press(Qt::Key_Enter);
    EXPECT_EQ(value(3, 1, 9), 5);
    typeInto(grid, 2, 8, QStringLiteral("6"));
    press(Qt::Key_Enter);
    EXPECT_EQ(value(3, 2, 8), 6);
}

TEST_F(SectionPages, ProtectedCellsShowTheirValueOnGreenAndRefuseTyping)
{
    // Inserted before the page is opened, so that loading finds the protection of row 2, column 3.
    db->exec(QStringLiteral("INSERT INTO T_Cell_ReadOnly (ID_Form, ID_Section, ID_Row, ID_Col, ID_TYPE_CELL) VALUES "
                            "(447, 5, 2, 3, 1)"));
    auto* page = open<SectionPage>(5);
    setValue(5, 2, 3, 40);
    page->load(*db, Organisation, Form);
    SectionGrid* grid = page->mainGrid();
    EXPECT_EQ(groundOf(grid, 2, 3), qRgb(192, 220, 192));
    EXPECT_EQ(groundOf(grid, 3, 4), grid->palette().color(QPalette::Base).rgb());
    // Unlike a crossed-out cell, a protected one still shows its number.
    EXPECT_EQ(grid->model()->index(1, 2).data().toString(), QStringLiteral("40"));

    typeInto(grid, 2, 3, QStringLiteral("5"));
    press(Qt::Key_Enter);
    EXPECT_EQ(value(5, 2, 3), 40);
    // The next cell in the same row stays open to input: protection goes by row and column
    // together.
    typeInto(grid, 2, 4, QStringLiteral("5"));
    press(Qt::Key_Enter);
    EXPECT_EQ(value(5, 2, 4), 5);
}

TEST_F(SectionPages, SplitSectionEditsTheSameRowsInTwoGrids)
{
    auto* page = open<SectionPage>(13);
    SectionGrid* main = page->mainGrid();
    SectionGrid* appendix = page->appendixGrid();
    ASSERT_NE(appendix, nullptr);
    EXPECT_EQ(main->model()->rowCount(), 9);
    EXPECT_EQ(appendix->model()->rowCount(), 3);
    // Each row is in one grid only: rows 1 to 9 above, and row 10 begins the appendix.
    EXPECT_EQ(main->dataModel()->rowOf(10), -1);
    typeInto(appendix, 10, 3, QStringLiteral("4,25"));
    press(Qt::Key_Enter);
    // Half is rounded up at the first decimal, so 4,25 becomes 4.3; rounding half to even would
    // give 4.2.
    EXPECT_EQ(value(13, 10, 3), 4.3);

    // Section 14, row 20: a code; no fractions.
    page = open<SectionPage>(14);
    typeInto(page->appendixGrid(), 20, 3, QStringLiteral("5"));
    // The fresh cell shows a single character, so 5 is ignored and doesn't even open an editor.
    // The 1 typed next does.
    EXPECT_FALSE(editing(page->appendixGrid()));
    type(QStringLiteral("1"));
    press(Qt::Key_Enter);
    EXPECT_EQ(value(14, 20, 3), 1);
    // The row directly below takes a fraction, which shows that the kind of number is decided row
    // by row within one grid.
    typeInto(page->appendixGrid(), 21, 3, QStringLiteral("2,5"));
    press(Qt::Key_Enter);
    EXPECT_EQ(value(14, 21, 3), 2.5);

    // The splitter between the grids moves.
    QSplitter* splitter = page->splitter();
    const int upperBefore = splitter->sizes().at(0);
    // QSplitter respects the minimum sizes of its widgets, so the exact shift of 40 pixels also
    // shows that neither grid was at its minimum.
    splitter->setSizes({upperBefore - 40, splitter->sizes().at(1) + 40});
    EXPECT_EQ(splitter->sizes().at(0), upperBefore - 40);
}

// On a small screen the split section 1.3 still shows rows of both grids, the upper one (more rows) taller;
// titles wrap only between words; a drop-down column shows its longest text.
TEST_F(SectionPages, LayoutFitsRowsTitlesAndCodesOnASmallScreen)
{
    tabs.resize(1024, 430);
    auto* page = open<SectionPage>(3);
    // Lets the pending resize and layout events run; the heights read below would otherwise be
    // those from before the resize.
    QCoreApplication::processEvents();
    const int row = page->mainGrid()->verticalHeader()->defaultSectionSize();
    EXPECT_GE(page->appendixGrid()->viewport()->height(), 2 * row);
    EXPECT_GT(page->mainGrid()->viewport()->height(), page->appendixGrid()->viewport()->height());

    for (int section = 1; section <= pages.size(); ++section) {
        // The list may hold pages of another class; the cast gives null for them and they are
        // passed over.
        auto* generated = qobject_cast<SectionPage*>(pages[section - 1]);
        if (!generated)
            continue;
        for (SectionGrid* grid : {generated->mainGrid(), generated->appendixGrid()}) {
            if (!grid)
                continue;
            const MultiLevelHeader* header = grid->titleHeader();
            for (const TitleCell& cell : header->titles().cells) {
                // Measures word by word, because a title may wrap at spaces. A single word wider
                // than its cell would have to be cut or broken inside.
                for (const QString& word : cell.text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                    EXPECT_LE(header->fontMetrics().horizontalAdvance(word), header->cellRect(cell).width())
                        << "section " << section << ": " << word.toStdString();
            }
        }
    }

    SectionGrid* speed = open<SectionPage>(8)->mainGrid();
    const int needed = speed->fontMetrics().horizontalAdvance(QStringLiteral("не выбрано - 0")) +
                       speed->verticalHeader()->defaultSectionSize();
    EXPECT_GE(speed->columnWidth(2), needed);
}

TEST_F(SectionPages, SpeedDropDownStoresTheCode)
{
    auto* page = open<SectionPage>(8);
    SectionGrid* grid = page->mainGrid();
    // In a drop-down cell a typed digit opens the list with the entry of that code already chosen.
    typeInto(grid, 2, 3, QStringLiteral("3"));
    auto* combo = qobject_cast<QComboBox*>(grid->cellDelegate()->openEditor());
    ASSERT_NE(combo, nullptr);
    // The list opens through the event loop, so the test waits for it before sending keys.
    QTRY_VERIFY(combo->view()->isVisible());
    EXPECT_EQ(combo->currentText(), QStringLiteral("код 3 - 512 Кбит/сек – 999 Кбит/сек"));
    EXPECT_EQ(combo->count(), 9);
    // The open list is a widget of its own and takes the keys, so they are sent to it and not to
    // the grid.
    QTest::keyClick(combo->view(), Qt::Key_Enter);
    // The table receives the code 3, not the text, while the grid goes on showing the text for it.
    EXPECT_EQ(value(8, 2, 3), 3);
    QTRY_VERIFY(!editing(grid));
    EXPECT_EQ(grid->model()->index(1, 2).data().toString(), QStringLiteral("код 3 - 512 Кбит/сек – 999 Кбит/сек"));

    // F2 opens the list at the stored code; Down and Enter choose the next one.
    press(Qt::Key_F2);
    combo = qobject_cast<QComboBox*>(grid->cellDelegate()->openEditor());
    ASSERT_NE(combo, nullptr);
    QTRY_VERIFY(combo->view()->isVisible());
    // One step down from the stored code 3 gives 4, which also proves that the list opened at the
    // stored entry and not at its top.
    QTest::keyClick(combo->view(), Qt::Key_Down);
    QTest::keyClick(combo->view(), Qt::Key_Enter);
    EXPECT_EQ(value(8, 2, 3), 4);
}

// commitEdit tells whether the page is free of unposted input: true when the value was stored or
// nothing was open, false when the text was refused, in which case the editor stays open with it.
TEST_F(SectionPages, CommitEditPostsTheOpenEditor)
{
    auto* page = open<SectionPage>(5);
    SectionGrid* grid = page->mainGrid();
    typeInto(grid, 3, 4, QStringLiteral("42"));
    ASSERT_TRUE(editing(grid));
    EXPECT_TRUE(page->commitEdit());
    EXPECT_EQ(value(5, 3, 4), 42);
    EXPECT_FALSE(editing(grid));

    typeInto(grid, 3, 4, QStringLiteral("4.2"));
    EXPECT_FALSE(page->commitEdit());
    EXPECT_EQ(messages.messages(), QList<platform::Message>{BadNumber});
    EXPECT_EQ(value(5, 3, 4), 42);
    EXPECT_EQ(lineEditor(grid)->text(), QStringLiteral("4.2"));
    // The refused text lives only in the editor; the model keeps 42.
    EXPECT_EQ(grid->model()->index(2, 3).data().toString(), QStringLiteral("42"));
    // Discards the refused text so that the last call finds no editor.
    press(Qt::Key_Escape);

    EXPECT_TRUE(page->commitEdit()); // nothing open
}

// The keypad's decimal key types a comma in every number cell; in a cell of whole numbers the comma stays in the
// text as typed and the text is refused when it is entered.
TEST_F(SectionPages, TheKeypadsDecimalKeyTypesAComma)
{
    SectionPage* page = open<SectionPage>(3);
    typeInto(page->mainGrid(), 5, 3, QStringLiteral("12"));
    // The key goes to the focused widget, by now the editor that the first digit opened. Only the
    // keypad modifier sets it apart from the ordinary period, which stays a point and is refused,
    // as with 2.5.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Period, Qt::KeypadModifier);
    type(QStringLiteral("5"));
    EXPECT_EQ(lineEditor(page->mainGrid())->text(), QStringLiteral("12,5"));
    press(Qt::Key_Enter);
    EXPECT_EQ(messages.messages(), QList<platform::Message>{WholeNumber});
    // The refused text has to be given up before another page is opened.
    press(Qt::Key_Escape);
    messages.clear();

    page = open<SectionPage>(1);
    typeInto(page->mainGrid(), 4, 3, QStringLiteral("2"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Period, Qt::KeypadModifier);
    type(QStringLiteral("5"));
    press(Qt::Key_Enter);
    EXPECT_EQ(value(1, 4, 3), 2.5);
    EXPECT_TRUE(messages.messages().isEmpty());
}

// A refusal's message box takes the keyboard for a moment; afterwards the grid has it again, so that typing,
// the arrow keys and Tab go on in the grid.
TEST_F(SectionPages, TheGridGetsTheKeyboardBackAfterARefusal)
{
    // Records messages like its base and also puts a real window in front, as a message box would.
    // While it exists the refusals reach it, so the test reads boxes and not the fixture's own
    // messages.
    struct FocusTakingMessages : platform::ScopedRecordingMessages
    {
        void showMessage(const platform::Message& message) override
        {
            platform::ScopedRecordingMessages::showMessage(message);
            QWidget box;
            box.resize(200, 80);
            box.show();
            box.activateWindow();
            // Waits until the box is really active, since otherwise the focus might never have
            // left the grid and the test would prove nothing. The box is gone when the function
            // returns.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
        }
    } boxes;
    auto* page = open<SectionPage>(5);
    SectionGrid* grid = page->mainGrid();
    typeInto(grid, 1, 3, QStringLiteral("12345678901"));
    press(Qt::Key_Enter);
    ASSERT_EQ(boxes.messages(), QList<platform::Message>{TooLong});
    // The window is activated explicitly, so that the check is about which widget inside it has
    // the focus and not about the window system's choice.
    tabs.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tabs));
    EXPECT_EQ(QApplication::focusWidget(), grid->cellDelegate()->openEditor());

    type(QStringLiteral("9"));
    // Down posts the 9 in row 1 and moves to row 2, so the 8 lands there. Both steps need the
    // keyboard to be back in the grid.
    press(Qt::Key_Down);
    type(QStringLiteral("8"));
    press(Qt::Key_Tab);
    EXPECT_EQ(value(5, 1, 3), 9);
    EXPECT_EQ(value(5, 2, 3), 8);
    // With no cell open, the grid itself must hold the focus and not an editor that has been
    // closed.
    EXPECT_EQ(QApplication::focusWidget(), grid);
}

TEST_F(SectionPages, LeavingTheGridPostsTheEdit)
{
    auto* page = open<SectionPage>(5);
    typeInto(page->mainGrid(), 1, 3, QStringLiteral("8"));
    // A child of the page, which therefore deletes it.
    auto* elsewhere = new QLineEdit(page);
    elsewhere->show();
    elsewhere->setFocus();
    // Waits, as the post may come only after the focus change has been handled.
    QTRY_COMPARE(value(5, 1, 3), 8.0);
    EXPECT_FALSE(editing(page->mainGrid()));
}

TEST_F(SectionPages, TitlesShareCellsAndNameColumnsStayInView)
{
    auto* page = open<SectionPage>(13);
    SectionGrid* grid = page->mainGrid();
    const MultiLevelHeader* header = grid->titleHeader();
    const auto& cells = header->titles().cells;
    const auto group = std::find_if(cells.cbegin(), cells.cend(), [](const TitleCell& cell) {
        return cell.text == QStringLiteral("в том числе по видам деятельности:");
    });
    ASSERT_NE(group, cells.cend());
    // Title columns count from 0 and both ends belong to the group, so 3 to 8 are six columns and
    // can be passed straight to columnWidth.
    EXPECT_EQ(group->firstColumn, 3);
    EXPECT_EQ(group->lastColumn, 8);
    int width = 0;
    for (int column = 3; column <= 8; ++column)
        width += grid->columnWidth(column);
    EXPECT_EQ(header->cellRect(*group).width(), width);
    // The last band top is the lower edge of the last title row, hence the full height the titles
    // need.
    EXPECT_EQ(header->sizeHint().height(), header->bandTops().last());
    EXPECT_GE(header->height(), header->bandTops().last());

    // A second view lies over the left edge and shows only the first two columns; the others are
    // hidden in it. Its width and header height must follow the grid's, or its rows and titles
    // would not line up.
    GridView* frozen = grid->frozenView();
    ASSERT_NE(frozen, nullptr);
    EXPECT_FALSE(frozen->isColumnHidden(0));
    EXPECT_FALSE(frozen->isColumnHidden(1));
    EXPECT_TRUE(frozen->isColumnHidden(2));
    const int frozenWidth = grid->columnWidth(0) + grid->columnWidth(1);
    EXPECT_EQ(frozen->width(), frozenWidth);
    EXPECT_EQ(frozen->horizontalHeader()->height(), grid->horizontalHeader()->height());

    // Scrolled to the last column, the name column is still over the left edge and hides no current cell.
    grid->setCurrentIndex(grid->model()->index(0, 8));
    grid->setCurrentIndex(grid->model()->index(0, 2));
    EXPECT_GE(grid->visualRect(grid->currentIndex()).left(), frozenWidth);
    grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
    EXPECT_EQ(frozen->geometry().left(), grid->frameWidth());
    // The overlay must not scroll along with the grid, or the name columns would slide out of it.
    EXPECT_EQ(frozen->horizontalScrollBar()->value(), 0);
    EXPECT_TRUE(frozen->isVisible());
}
