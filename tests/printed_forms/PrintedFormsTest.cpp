// The data of the printed forms: the walk of Q_Report, the title variables, the barcode texts and
// the checks of the report template.

#include "printed_forms/PrintedForms.h"
#include "data/DataHash.h"
#include "platform/Error.h"
#include "support/FilledOrganisation.h"
#include "support/ProgramFolder.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <functional>

#include <gtest/gtest.h>

using namespace zorv;
using namespace zorv::printed_forms;
using zorv::test::FormRow;
using zorv::test::ProgramFolder;

namespace {

// The section tables of the shipped report template.
const QList<PrintedSection>& shippedSections()
{
    // The lambda runs on the first call alone, so the template is loaded and its names are parsed
    // once for the whole test program. The folder is a local of the lambda: it is needed only
    // until the list is built.
    static const QList<PrintedSection> sections = [] {
        const ProgramFolder folder;
        return printedSections(loadReportTemplate(folder.path())->variableNames());
    }();
    return sections;
}

// Joins the rows a test spells out with the shipped section tables, so that the tests of the walk
// differ in their rows only.
QHash<QString, QString> cellVariables(const QList<ReportRow>& rows)
{
    return printed_forms::cellVariables(rows, shippedSections());
}

// The number of cell variables the walk must give for the shipped template, whatever the data.
// Value columns start at C3, so a table contributes rows × (lastColumn - 2): section 1 with 10
// rows up to C4 gives 20 cells, section 3 with 19 rows up to C12 gives 190.
int cellCount()
{
    int count = 0;
    // A section without a table has lastColumn 0, and std::max keeps its column count from
    // becoming -2.
    for (const PrintedSection& section : shippedSections())
        count += section.rows * std::max(0, section.lastColumn - 2);
    return count;
}

// Every table of every laid-out part of a report.
void forEachTable(const reports::Report& report, const std::function<void(int part, QTextTable*)>& visit)
{
    // A std::function and not a plain lambda, because the walk calls itself by name through the
    // reference capture.
    const std::function<void(int, QTextFrame*)> walk = [&](int part, QTextFrame* frame) {
        for (QTextFrame* child : frame->childFrames()) {
            // A table is itself a text frame in Qt, so the cast picks the tables out of the child
            // frames and gives null for the others.
            if (auto* table = qobject_cast<QTextTable*>(child))
                visit(part, table);
            // The walk goes down into tables as well as plain frames, so a table nested in a cell
            // is visited too, after the table that holds it.
            walk(part, child);
        }
    };
    // Parts count from 0, and the first null document ends the loop.
    for (int part = 0; report.document(part); ++part)
        walk(part, report.document(part)->rootFrame());
}

// The blocks of a table cell.
QList<QTextBlock> cellBlocks(const QTextTableCell& cell)
{
    // Collected by position: a block belongs to the cell when it starts no later than the cell's
    // last position. An empty cell has equal first and last positions and still yields its one
    // empty block.
    QList<QTextBlock> blocks;
    const QTextDocument* document = cell.firstCursorPosition().document();
    for (QTextBlock block = document->findBlock(cell.firstPosition());
         block.isValid() && block.position() <= cell.lastPosition(); block = block.next())
        blocks.append(block);
    return blocks;
}

// The lines of the column titles (the header rows of every table) that end inside a word: a letter at the end
// of one line and a letter at the start of the next.
QStringList titlesBrokenInsideAWord(const reports::Report& report)
{
    QStringList broken;
    forEachTable(report, [&](int part, QTextTable* table) {
        // A table without header rows adds nothing here.
        for (int row = 0; row < table->format().headerRowCount(); ++row) {
            // A title that spans columns is found again under each column it covers, so one break
            // may be listed several times. The result is meant to be tested for emptiness, not
            // counted.
            for (int column = 0; column < table->columns(); ++column) {
                for (const QTextBlock& block : cellBlocks(table->cellAt(row, column))) {
                    const QTextLayout* layout = block.layout();
                    const QString text = block.text();
                    // Looks at each pair of neighbouring lines; a title on a single line has no
                    // pair and is passed over.
                    for (int line = 0; line + 1 < layout->lineCount(); ++line) {
                        // The start of the next line is an index into the block's text, so next -
                        // 1 is the last character of the line before. A break after a space or a
                        // hyphen has no letter there and is accepted; only letter against letter
                        // counts as a broken word.
                        const int next = layout->lineAt(line + 1).textStart();
                        if (next > 0 && text.at(next - 1).isLetter() && text.at(next).isLetter())
                            broken.append(
                                QStringLiteral("part %1: %2|%3").arg(part).arg(text.left(next), text.mid(next)));
                    }
                }
            }
        }
    });
    return broken;
}

// Gives each test its own program folder and an open database with one organisation in it, since
// googletest builds the fixture anew for each test. A test may therefore change the database or
// remove files without touching the others.
class PrintedFormData : public ::testing::Test
{
protected:
    void SetUp() override { test::insertOrganisation(*db, Id, Id); }

    // Shorter than ten digits, so the ID barcode of the filled report shows its padding:
    // 447-0000012345.
    static constexpr qlonglong Id = 12345;
    // Must stay declared before db: members are initialised in order of declaration, and db is
    // opened from the folder. In destruction the order is reversed, so the connection goes before
    // its folder.
    ProgramFolder folder;
    std::unique_ptr<data::Connection> db = folder.open();
};

} // namespace

// Without a single row there is no section with gaps, so no dash may appear: each cell is "0". The
// total is checked as well as the values, because an empty result would pass the loop unnoticed.
TEST(PrintedFormWalk, NoDataGivesZeroInEveryCellOfEverySection)
{
    const QHash<QString, QString> cells = cellVariables(QList<ReportRow>{});
    EXPECT_EQ(cells.size(), cellCount());
    for (auto it = cells.cbegin(); it != cells.cend(); ++it)
        EXPECT_EQ(it.value(), QStringLiteral("0")) << it.key().toStdString();
    // The last cell of section 15, which has 7 rows up to C13; the next line takes the last cell
    // of section 1, 10 rows up to C4.
    EXPECT_EQ(cells.value(QStringLiteral("R15_S7_C13")), QStringLiteral("0"));
    EXPECT_EQ(cells.value(QStringLiteral("R1_S10_C4")), QStringLiteral("0"));
    // One row and one column past the end of section 1: the walk must not run over the edge of a
    // table.
    EXPECT_FALSE(cells.contains(QStringLiteral("R1_S11_C3")));
    EXPECT_FALSE(cells.contains(QStringLiteral("R1_S1_C5")));
}

// The two kinds of absence differ: a row missing from a section that has other rows prints dashes,
// while a section with no rows at all prints zeros.
TEST(PrintedFormWalk, MissingRowWithinASectionIsADashAndOtherSectionsZero)
{
    const QList<ReportRow> rows = {
        {3, 1, {12.5, 7, 0}},
        {3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    const QHash<QString, QString> cells = cellVariables(rows);
    // Gaps and short rows do not change the set of variables, only their values.
    EXPECT_EQ(cells.size(), cellCount());
    EXPECT_EQ(cells.value(QStringLiteral("R3_S1_C3")), QStringLiteral("12,5"));
    EXPECT_EQ(cells.value(QStringLiteral("R3_S1_C4")), QStringLiteral("7"));
    EXPECT_EQ(cells.value(QStringLiteral("R3_S1_C5")), QStringLiteral("0"));
    EXPECT_EQ(cells.value(QStringLiteral("R3_S1_C12")), QStringLiteral("0")); // beyond the values given
    // C3 to C12 are all the value columns of section 3. Row 3 was given the values 1 to 10, so
    // column c holds c - 2: C3 reads "1" and C12 reads "10". Rows 2, 4 and 19 stand for a gap
    // between rows, right after the last row and at the table's end.
    for (int c = 3; c <= 12; ++c) {
        EXPECT_EQ(cells.value(QStringLiteral("R3_S2_C%1").arg(c)), QStringLiteral("-"));
        EXPECT_EQ(cells.value(QStringLiteral("R3_S3_C%1").arg(c)), QString::number(c - 2));
        EXPECT_EQ(cells.value(QStringLiteral("R3_S4_C%1").arg(c)), QStringLiteral("-"));
        EXPECT_EQ(cells.value(QStringLiteral("R3_S19_C%1").arg(c)), QStringLiteral("-"));
    }
    // Sections before, right after and far behind the one with data, the last being the final cell
    // of section 17.
    EXPECT_EQ(cells.value(QStringLiteral("R1_S1_C3")), QStringLiteral("0"));
    EXPECT_EQ(cells.value(QStringLiteral("R4_S1_C3")), QStringLiteral("0"));
    EXPECT_EQ(cells.value(QStringLiteral("R17_S5_C6")), QStringLiteral("0"));
}

// The row numbers 1 and 2 follow each other although the sections differ, so a walk that compared
// row numbers alone would put the 8 into section 1.
TEST(PrintedFormWalk, ARowOfTheNextSectionNeverFillsTheSectionBefore)
{
    // Section 1 has row 1 only; the query row after it is section 3, row 2. Row 2 of section 1 is missing.
    const QList<ReportRow> rows = {{1, 1, {5}}, {3, 2, {8}}};
    const QHash<QString, QString> cells = cellVariables(rows);
    EXPECT_EQ(cells.value(QStringLiteral("R1_S1_C3")), QStringLiteral("5"));
    EXPECT_EQ(cells.value(QStringLiteral("R1_S2_C3")), QStringLiteral("-"));
    // A gap at the head of a section counts too: section 3 has row 2 only, so its row 1 is a dash
    // and not a zero.
    EXPECT_EQ(cells.value(QStringLiteral("R3_S1_C3")), QStringLiteral("-"));
    EXPECT_EQ(cells.value(QStringLiteral("R3_S2_C3")), QStringLiteral("8"));
    EXPECT_EQ(cells.value(QStringLiteral("R4_S1_C3")), QStringLiteral("0"));
}

// Section 2 has no cells in the template; its buildings go to the report as a data set of their
// own. Its rows must be stepped over without losing the place, which the value of section 4 behind
// them shows.
TEST(PrintedFormWalk, SectionTwoNeverGetsCellVariables)
{
    const QList<ReportRow> rows = {{2, 1, {1, 1, 1, 1950, 2000, 1}}, {4, 1, {3}}};
    const QHash<QString, QString> cells = cellVariables(rows);
    for (auto it = cells.cbegin(); it != cells.cend(); ++it)
        EXPECT_FALSE(it.key().startsWith(QLatin1String("R2_"))) << it.key().toStdString();
    EXPECT_EQ(cells.value(QStringLiteral("R4_S1_C3")), QStringLiteral("3"));
}

TEST(PrintedFormWalk, SectionTablesComeFromTheTemplatesCellVariables)
{
    // Rows and last value column of the 17 tables of the shipped report; section 2 (the buildings) has none.
    const QList<std::pair<int, int>> shipped = {{10, 4}, {0, 0},  {19, 12}, {4, 6},  {3, 4},  {14, 5},
                                                {12, 4}, {4, 3},  {11, 3},  {2, 6},  {11, 7}, {11, 3},
                                                {12, 9}, {21, 5}, {7, 13},  {16, 8}, {5, 6}};
    // Fatal on a mismatch, because the loop below uses one index for both lists.
    ASSERT_EQ(shippedSections().size(), shipped.size());
    for (int s = 0; s < shipped.size(); ++s) {
        EXPECT_EQ(shippedSections()[s].rows, shipped[s].first) << "section " << s + 1;
        EXPECT_EQ(shippedSections()[s].lastColumn, shipped[s].second) << "section " << s + 1;
    }

    // Names that are no cell of a form table are left aside: other variables, a column outside the value
    // columns, numbers past any table of the form.
    const QList<PrintedSection> sections = printedSections(
        {QStringLiteral("NAME"), QStringLiteral("r2_s3_c5"), QStringLiteral("R1_S1_C14"), QStringLiteral("R1_S1_C2"),
         QStringLiteral("R100_S1_C3"), QStringLiteral("R1_S1000_C3"), QStringLiteral("R1_S2_C3x")});
    // Only r2_s3_c5 is accepted, which shows that case does not matter. It gives section 2 three
    // rows and last column 5; section 1 is there just to keep the list indexed by section number,
    // and stays empty. Had R1_S2_C3x been taken for R1_S2_C3, section 1 would have two rows.
    ASSERT_EQ(sections.size(), 2);
    EXPECT_EQ(sections[0].rows, 0);
    EXPECT_EQ(sections[1].rows, 3);
    EXPECT_EQ(sections[1].lastColumn, 5);
}

// Whatever is not a positive number prints as "0": zero, a negative, a null and a text. Positive
// numbers have a decimal comma, no grouping of digits and no exponent, however large or small.
TEST(PrintedFormWalk, ValueTexts)
{
    EXPECT_EQ(cellValueText(QVariant(0.0)), QStringLiteral("0"));
    EXPECT_EQ(cellValueText(QVariant(-4.5)), QStringLiteral("0"));
    EXPECT_EQ(cellValueText(QVariant()), QStringLiteral("0"));
    EXPECT_EQ(cellValueText(QVariant(QStringLiteral("много"))), QStringLiteral("0"));
    EXPECT_EQ(cellValueText(QVariant(48210.7)), QStringLiteral("48210,7"));
    EXPECT_EQ(cellValueText(QVariant(1234567.0)), QStringLiteral("1234567"));
    EXPECT_EQ(cellValueText(QVariant(0.25)), QStringLiteral("0,25"));
    EXPECT_EQ(cellValueText(QVariant(1e-7)), QStringLiteral("0,0000001"));
    // Beyond the range of a 64-bit integer, which ends near 9.2e18, so a whole number cannot be
    // printed by way of qlonglong.
    EXPECT_EQ(cellValueText(QVariant(2.5e20)), QStringLiteral("250000000000000000000"));
    EXPECT_EQ(cellValueText(QVariant(qlonglong(7))), QStringLiteral("7"));
}

// Ten digits are a minimum width and not a limit: an ID of eleven digits is kept whole. The names
// of the hash barcodes count from 1.
TEST(PrintedFormBarcodes, IdIsPaddedToTenDigits)
{
    EXPECT_EQ(idBarcodeText(12345), QStringLiteral("447-0000012345"));
    EXPECT_EQ(idBarcodeText(5), QStringLiteral("447-0000000005"));
    EXPECT_EQ(idBarcodeText(12345678901LL), QStringLiteral("447-12345678901"));
    EXPECT_EQ(hashBarcodeNames().size(), 13);
    EXPECT_EQ(hashBarcodeNames().first(), QStringLiteral("Barcode1"));
    EXPECT_EQ(hashBarcodeNames().last(), QStringLiteral("Barcode13"));
}

// The same rules as in the walk tests, now with rows that come through the database. Row 3 of
// section 13 is written before row 2, and the cells must still land by row number.
TEST_F(PrintedFormData, CellVariablesFromTheDatabase)
{
    test::writeRows(
        *db, Id, {{13, 1, {100.5, 40}}, {13, 3, {7}}, {13, 2, {0, 0, 0}}, {15, 7, {0, -1, 3}}, {2, 1, {1, 1, 1}, 1}});
    const QHash<QString, QString> cells = printed_forms::cellVariables(*db, Id, shippedSections());
    // The row written for section 2 adds no cell variable, so the total is that of the template
    // alone.
    EXPECT_EQ(cells.size(), cellCount());
    EXPECT_EQ(cells.value(QStringLiteral("R13_S1_C3")), QStringLiteral("100,5"));
    EXPECT_EQ(cells.value(QStringLiteral("R13_S1_C4")), QStringLiteral("40"));
    EXPECT_EQ(cells.value(QStringLiteral("R13_S2_C3")), QStringLiteral("-")); // not filled: not in Q_Report
    EXPECT_EQ(cells.value(QStringLiteral("R13_S3_C3")), QStringLiteral("7"));
    EXPECT_EQ(cells.value(QStringLiteral("R13_S4_C9")), QStringLiteral("-"));
    // Row 7 holds 0, -1, 3 from C3 on: the negative value prints as "0" and the 3 keeps its
    // column, C5.
    EXPECT_EQ(cells.value(QStringLiteral("R15_S7_C4")), QStringLiteral("0"));
    EXPECT_EQ(cells.value(QStringLiteral("R15_S7_C5")), QStringLiteral("3"));
    // Row 7 is the only row of section 15, so the rows above it are gaps.
    EXPECT_EQ(cells.value(QStringLiteral("R15_S6_C5")), QStringLiteral("-"));
    EXPECT_EQ(cells.value(QStringLiteral("R1_S1_C3")), QStringLiteral("0"));
    EXPECT_EQ(cells.value(QStringLiteral("R14_S1_C3")), QStringLiteral("0"));
}

// Covers the renaming of NAME_FULL to Institution_name and the turning of the stored date
// 2019-01-28 into 28.01.2019. OKPO is not touched by the update and comes from the organisation
// inserted in SetUp.
TEST_F(PrintedFormData, TitleVariablesAreTheColumnsOfQTitul)
{
    db->exec(QStringLiteral("UPDATE T_INSTITUTION SET NAME_FULL = ?, Leader_Fio = ?, Data = ? WHERE ID = ?"),
             {QStringLiteral("Колледж связи № 1"), QStringLiteral("Иванов И. И."), QStringLiteral("2019-01-28"), Id});
    const QHash<QString, QString> title = titleVariables(*db, Id);
    EXPECT_EQ(title.value(QStringLiteral("Institution_name")), QStringLiteral("Колледж связи № 1"));
    EXPECT_EQ(title.value(QStringLiteral("Leader_Fio")), QStringLiteral("Иванов И. И."));
    EXPECT_EQ(title.value(QStringLiteral("OKPO")), test::validCodes::OKPO);
    EXPECT_EQ(title.value(QStringLiteral("Data")), QStringLiteral("28.01.2019"));
    // Asked with contains, since value() would give the same empty string for a missing variable
    // as for an empty column.
    for (const char* name : {"Post", "OKOPF_", "OKFS_", "OKOGU_", "LOCAL_KAT", "TYPE_OU_", "Leader_Tel",
                             "Responsible_Position", "Responsible_Fio", "Responsible_Tel"})
        EXPECT_TRUE(title.contains(QString::fromLatin1(name))) << name;
    // An ID that no organisation has gives an empty set of variables and no exception.
    EXPECT_TRUE(titleVariables(*db, 999).isEmpty());
}

// Three buildings in the form must become three rows of the data set. The hash barcode is the MD5
// digest of the data's hash text, written as 32 hexadecimal digits.
TEST_F(PrintedFormData, BuildingsDataSetAndHashBarcode)
{
    test::writeRows(*db, Id, test::consistentForm(3));
    const reports::ReportDataSet buildings = buildingsDataSet(*db, Id);
    EXPECT_EQ(buildings.name, QStringLiteral("frDS_R2"));
    EXPECT_GE(buildings.columnIndex(QStringLiteral("Sum_GR8_R2")), 0);
    EXPECT_EQ(buildings.rows.size(), 3);
    EXPECT_EQ(hashBarcodeText(*db, Id), data::md5Digest(data::dataHashText(*db, Id, false)));
    EXPECT_EQ(hashBarcodeText(*db, Id).size(), 32);
}

// Follows a form with two buildings through the whole report: page count, names resolved, barcodes
// stamped and text exported.
TEST_F(PrintedFormData, FilledReportStampsEveryBarcodeAndHasThirteenPages)
{
    test::writeRows(*db, Id, test::consistentForm(2));
    const auto report = filledReport(*db, folder.path(), Id);
    EXPECT_EQ(report->pageCount(), 13);
    // A name of the template that found no value would be listed here; the message prints those
    // names.
    EXPECT_TRUE(report->unresolvedNames().isEmpty()) << report->unresolvedNames().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(report->variables().value(QStringLiteral("R1_S1_C3")).isEmpty(), false);
    // The blank's rows have room for handwriting: section 1.3 continues on a further sheet.
    const auto blank = blankForm(folder.path());
    EXPECT_EQ(blank->pageCount(), 14);
    // The blank belongs to no stored data, so it carries neither the ID barcode nor a hash.
    EXPECT_TRUE(blank->barcodeNames().isEmpty());

    // The text export writes each barcode's text where the barcode stands.
    const QString text = report->plainText();
    // Qt keeps an embedded image in a document's text as this one character, so any left over
    // would be a barcode not replaced by its text.
    EXPECT_FALSE(text.contains(QChar::ObjectReplacementCharacter));
    // The ID barcode and the hash barcode stand side by side, three no-break spaces apart in the
    // export.
    EXPECT_TRUE(text.contains(QStringLiteral("447-0000012345\u00A0\u00A0\u00A0") + hashBarcodeText(*db, Id)));
    // Once for each of the thirteen hash barcode names, which is also the number of pages.
    EXPECT_EQ(text.count(hashBarcodeText(*db, Id)), 13);
}

// Watching the layout's steps changes neither the report nor the blank: the same pages, text and first sheet.
TEST_F(PrintedFormData, WatchingTheLayoutStepsChangesNoPage)
{
    test::writeRows(*db, Id, test::consistentForm(2));
    // Shared by both watched layouts. Braced initialisers are evaluated from left to right, so the
    // steps of the filled report come first and those of the blank last.
    std::vector<std::pair<int, int>> steps;
    const platform::StepProgress watch = [&](int done, int total) { steps.emplace_back(done, total); };
    const std::pair<std::unique_ptr<reports::Report>, std::unique_ptr<reports::Report>> pairs[] = {
        {filledReport(*db, folder.path(), Id), filledReport(*db, folder.path(), Id, watch)},
        {blankForm(folder.path()), blankForm(folder.path(), watch)},
    };
    for (const auto& [plain, watched] : pairs) {
        EXPECT_EQ(watched->pageCount(), plain->pageCount());
        EXPECT_EQ(watched->plainText(), plain->plainText());
        EXPECT_EQ(watched->renderPage(0, 50), plain->renderPage(0, 50));
    }
    // One step for each part of each template laid out, from none to all.
    ASSERT_GE(steps.size(), 4u);
    // The total is not known beforehand, so the first step is compared with its own total and only
    // its 0 is really checked. The size check above also keeps front() and back() off an empty
    // vector.
    EXPECT_EQ(steps.front(), std::make_pair(0, steps.front().second));
    EXPECT_EQ(steps.back().first, steps.back().second);
}

TEST_F(PrintedFormData, EverySheetHasTheHeaderAndTheTrueSheetCount)
{
    // Thirty buildings run section 1.2 onto a further sheet.
    test::writeRows(*db, Id, test::consistentForm(30));
    // A short name, so that the page header can be compared in full.
    db->exec(QStringLiteral("UPDATE T_INSTITUTION SET NAME_FULL = 'Колледж связи' WHERE ID = ?"), {Id});
    const auto report = filledReport(*db, folder.path(), Id);
    // Fatal, because the loop asks for the header of each of the 14 pages.
    ASSERT_EQ(report->pageCount(), 14);
    for (int page = 0; page < 14; ++page) {
        // QString::arg fills the lowest-numbered marker first, so OKPO goes to %1 and the sheet
        // number to %2. Pages count from 0 and sheets from 1.
        EXPECT_EQ(report->pageHeaderText(page),
                  QStringLiteral("Форма № ЗОРВ за 2018 год · Колледж связи · ОКПО %1 — лист %2 из 14")
                      .arg(test::validCodes::OKPO)
                      .arg(page + 1));
    }
    // The table continued on the fourth sheet carries its column titles and numbers there again.
    int continued = 0;
    forEachTable(*report, [&](int, QTextTable* table) {
        const QTextDocument* document = table->document();
        const qreal pageHeight = document->pageSize().height();
        const QRectF frame = document->documentLayout()->frameBoundingRect(table);
        // Dividing a position by the page height gives the page index. With pages 1000 high, a
        // table from 2900 to 3100 has indexes 2 and 3 and so crosses a page.
        if (int(frame.bottom() / pageHeight) > int(frame.top() / pageHeight)) {
            ++continued;
            EXPECT_GE(table->format().headerRowCount(), 3); // two title levels and the numbering row
        }
    });
    // Exactly one, which also proves that the header row check above was reached.
    EXPECT_EQ(continued, 1);
    // Qt draws the header rows again on the next page without storing them again, so the title
    // occurs once in the text.
    EXPECT_EQ(report->plainText().count(QStringLiteral("Наличие доступа к Wi-Fi")), 1) << "titles are laid out once";
}

TEST_F(PrintedFormData, NoColumnTitleBreaksInsideAWordOnAnySheet)
{
    test::writeRows(*db, Id, test::consistentForm(30));
    // Bound by reference, as the reports are held by unique_ptr and cannot be copied out of the
    // list.
    for (const auto& report : {filledReport(*db, folder.path(), Id), blankForm(folder.path())}) {
        const QStringList broken = titlesBrokenInsideAWord(*report);
        EXPECT_TRUE(broken.isEmpty()) << broken.join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(PrintedFormData, LongFiguresStandOnOneLine)
{
    // The ordinary data of the form is written first, and three long figures are then put over it.
    test::writeRows(*db, Id, test::consistentForm(2));
    // The narrowest value columns: of section 1.3 and of section 3.3.
    test::setValue(*db, Id, 3, 1, 3, 12345678901.5);
    test::setValue(*db, Id, 15, 1, 5, 98765432109.5);
    test::setValue(*db, Id, 15, 1, 9, 123456789012.75);
    const auto report = filledReport(*db, folder.path(), Id);
    QStringList found;
    forEachTable(*report, [&](int, QTextTable* table) {
        // Starts below the header rows, since only the figures matter here.
        for (int row = table->format().headerRowCount(); row < table->rows(); ++row) {
            for (int column = 0; column < table->columns(); ++column) {
                for (const QTextBlock& block : cellBlocks(table->cellAt(row, column))) {
                    // 13 is the length of the shortest figure looked for, 12345678901,5. The comma
                    // and the lack of spaces then tell a figure from running text.
                    if (block.text().size() < 13)
                        continue;
                    if (block.text().contains(QLatin1Char(',')) && !block.text().contains(QLatin1Char(' '))) {
                        found.append(block.text());
                        EXPECT_EQ(block.layout()->lineCount(), 1) << block.text().toStdString();
                    }
                }
            }
        }
    });
    // Sorted as text, where the comma comes before digits: 12345678901,5 precedes 123456789012,75.
    // Comparing the whole list shows that all three figures were met, so the line check cannot
    // pass by finding nothing.
    found.sort();
    EXPECT_EQ(found, (QStringList{QStringLiteral("12345678901,5"), QStringLiteral("123456789012,75"),
                                  QStringLiteral("98765432109,5")}));
}

TEST_F(PrintedFormData, BlankRowsHaveRoomForHandwriting)
{
    // About 26.5 pixels at 96 to the inch.
    const qreal minimum = 7 / 25.4 * 96; // 7 mm in layout pixels
    const auto blank = blankForm(folder.path());
    int rows = 0;
    forEachTable(*blank, [&](int, QTextTable* table) {
        const QTextDocument* document = table->document();
        // The height of a row is taken as the distance between the tops of the first cells of two
        // neighbouring rows, both in document coordinates.
        const auto top = [&](int row) {
            return document->documentLayout()
                ->blockBoundingRect(document->findBlock(table->cellAt(row, 0).firstPosition()))
                .top();
        };
        // From the second table of the body on: the title page's frames of one line are no rows to fill in.
        if (table->format().headerRowCount() == 0)
            return;
        // Stops one short of the end, because the last row has no next row to measure against.
        for (int row = table->format().headerRowCount(); row + 1 < table->rows(); ++row) {
            // Across a page break the distance would include the rest of the page and not just the
            // row.
            if (int(top(row + 1) / document->pageSize().height()) != int(top(row) / document->pageSize().height()))
                continue; // the next row opens a page
            ++rows;
            EXPECT_GE(top(row + 1) - top(row), minimum)
                << table->cellAt(row, 0).firstCursorPosition().block().text().toStdString();
        }
    });
    // Guards against a pass in which the filters above left few rows or none to measure.
    EXPECT_GT(rows, 100);
}

// Takes the loader through three states of the template: no file, a file lacking one barcode, and
// a file with all of them. Both errors must name the path, and the second also the barcode.
TEST_F(PrintedFormData, MissingTemplateAndMissingBarcodeNameTheFile)
{
    const QString path = folder.file(ReportTemplate);
    QFile::remove(path);
    try {
        loadReportTemplate(folder.path());
        FAIL() << "no error";
    } catch (const platform::Error& error) {
        EXPECT_TRUE(error.message().contains(path)) << error.message().toStdString();
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QString html;
    // The thirteen hash barcodes and the ID barcode, fourteen in all; the loop writes thirteen
    // tags and leaves out Barcode7.
    QStringList names = hashBarcodeNames();
    names.append(IdBarcode);
    for (const QString& name : names) {
        if (name != QLatin1String("Barcode7"))
            html += QStringLiteral("<img src=\"barcode:%1\">").arg(name.toUpper());
    }
    file.write(html.toUtf8());
    file.close();
    try {
        loadReportTemplate(folder.path());
        FAIL() << "no error";
    } catch (const platform::Error& error) {
        EXPECT_TRUE(error.message().contains(path)) << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(QStringLiteral("Barcode7"))) << error.message().toStdString();
    }
    // Adds the missing tag in lower case to the others, which were written in upper case.
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("<img src=\"barcode:barcode7\">");
    file.close();
    EXPECT_NO_THROW(loadReportTemplate(folder.path())); // names compared without regard to case
}
