// The report engine: templates filled with variables and data bands, laid out into pages, exported.

#include "reports/Report.h"
#include "TestConfig.h"
#include "platform/Error.h"
#include "reports/Code39.h"
#include "support/PdfSheets.h"
#include "support/SmallDisk.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>

#include <gtest/gtest.h>

using namespace zorv;
using namespace zorv::reports;

namespace {

// One record per finding: organisation, section, row, text.
ReportDataSet findings(const QList<QVariantList>& rows)
{
    // Column order matters: each row lists its values in the order of these names, so a row for
    // section 1.1, row 5 reads organisation, "1.1", 5, text. A template refers to the same names
    // in quotes after the set's name.
    return {
        QStringLiteral("T_Control"),
        {QStringLiteral("INSTITUTION"), QStringLiteral("Section"), QStringLiteral("strk"), QStringLiteral("err_name")},
        rows};
}

// The heading row has no data-band and so shows once, with or without records. The two data-group
// rows show when their group changes, the last row for each record. The line break and blanks
// before the last row must not reach the text.
const QString BandTable = QStringLiteral(
    "<table>"
    "<tr><th>Строка</th><th>Ошибка</th></tr>"
    "<tr data-band=\"T_Control\" data-group=\"INSTITUTION\"><td colspan=\"2\">ОО [T_Control.\"INSTITUTION\"]</td></tr>"
    "<tr data-band=\"T_Control\" data-group=\"Section\"><td colspan=\"2\">Раздел [T_Control.\"Section\"]</td></tr>\n"
    "  <tr data-band=\"T_Control\"><td>[T_Control.\"strk\"]</td><td>[T_Control.\"err_name\"]</td></tr>"
    "</table>");

// Prepares anew on each call, so a test can swap the data set of the same report and read the new
// text. In that text table cells are joined by tabs and empty lines are left out.
QString preparedText(Report& report)
{
    report.prepare();
    return report.plainText();
}

// Returns -1 for a file that cannot be opened, which equals no real page count, so the comparison
// in the caller fails instead of passing on an empty file.
int pdfPageCount(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // Page objects carry /Type /Page, while the nodes of the page tree carry /Type /Pages. The end
    // of the pattern keeps the latter out, or the count would come out too high.
    static const QRegularExpression page(QStringLiteral(R"re(/Type\s*/Page\b(?!s))re"));
    // Latin-1 turns each byte into one character, so the binary streams of the PDF cannot upset
    // the conversion or hide the text around them.
    return int(QString::fromLatin1(file.readAll()).count(page));
}

// Goes with numbered(): the set name T and the columns N and Text must stay the same in both, or
// the fields would come out empty.
const QString NumberedTable = QStringLiteral(
    "<h1>Протокол</h1><table border=\"1\" width=\"100%\"><thead><tr><th>N</th><th>Текст</th></tr></thead>"
    "<tr data-band=\"T\"><td>[T.\"N\"]</td><td>[T.\"Text\"]</td></tr></table>");

// A pixel counts as ink as soon as it differs from opaque white, even by one shade. Transparent
// pixels count too, since the comparison includes alpha, so the picture must have a filled white
// background.
bool hasInk(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return true;
        }
    }
    return false;
}

ReportDataSet numbered(int count)
{
    ReportDataSet set{QStringLiteral("T"), {QStringLiteral("N"), QStringLiteral("Text")}, {}};
    // Numbers start at 1, and arg() replaces both %1 marks with the same number: record 3 reads
    // "Графа 3 строка 3 >= Графа 4 строка 3".
    for (int i = 1; i <= count; ++i)
        set.rows.append({i, QStringLiteral("Графа 3 строка %1 >= Графа 4 строка %1").arg(i)});
    return set;
}

} // namespace

TEST(Report, MissingTemplateIsAClearError)
{
    QTemporaryDir dir;
    Report report;
    // The temporary folder is new and empty, so the template cannot be there.
    const QString path = dir.filePath(QStringLiteral("RezultProverka.fr3"));
    try {
        report.loadFromFile(path);
        // FAIL() leaves the test at once, so the check of pageCount() below runs only after the
        // expected error was caught.
        FAIL() << "no error";
    } catch (const platform::Error& error) {
        // The whole message is compared because it is meant for reading: it must name the full
        // path that was looked for.
        EXPECT_EQ(error.message(), QStringLiteral("Не найден файл шаблона отчета ") + path);
    }
    EXPECT_THROW(report.pageCount(), platform::Error); // nothing prepared, nothing drawn
}

TEST(Report, ShippedProtocolTemplateLoadsAndLaysOut)
{
    Report report;
    report.loadFromFile(QDir(QStringLiteral(ZORV_BIN_DIR)).filePath(QStringLiteral("RezultProverka.fr3")));
    // With no records the band rows vanish, so what remains is the template's own text, which has
    // to fit one page and begin with the title.
    report.setDataSet(findings({}));
    report.prepare();
    EXPECT_EQ(report.pageCount(), 1);
    EXPECT_TRUE(report.plainText().startsWith(QStringLiteral("Протокол контроля\n")));
}

TEST(Report, VariablesAreEscapedTextNeverEvaluated)
{
    struct Case
    {
        QString value;
        QString shown;
    };
    // Each value looks like something the engine acts on in a template: markup, a variable, a
    // field, a band row and a barcode image. All of them must come out letter for letter.
    const QList<Case> cases = {
        {QStringLiteral("<b>жирный</b> & \"кавычки\""), QStringLiteral("<b>жирный</b> & \"кавычки\"")},
        {QStringLiteral("[Other]"), QStringLiteral("[Other]")},
        {QStringLiteral("[T_Control.\"err_name\"]"), QStringLiteral("[T_Control.\"err_name\"]")},
        {QStringLiteral("<tr data-band=\"T_Control\"><td>x</td></tr>"),
         QStringLiteral("<tr data-band=\"T_Control\"><td>x</td></tr>")},
        {QStringLiteral("<img src=\"barcode:B\">"), QStringLiteral("<img src=\"barcode:B\">")},
    };
    for (const Case& c : cases) {
        Report report;
        report.loadFromHtml(QStringLiteral("<p>Значение: [Value]</p>"));
        report.setVariable(QStringLiteral("value"), c.value); // names are compared without regard to case
        // Bait for a second round of replacement: if the text of a value were searched for names
        // again, "[Other]" or the err_name field would show this word instead of the brackets.
        report.setVariable(QStringLiteral("Other"), QStringLiteral("ВЫЧИСЛЕНО"));
        report.setDataSet(findings({{QStringLiteral("ОО"), QStringLiteral("1.1"), 1, QStringLiteral("ВЫЧИСЛЕНО")}}));
        EXPECT_EQ(preparedText(report), QStringLiteral("Значение: ") + c.shown + QLatin1Char('\n'))
            << c.value.toStdString();
        // A barcode image without a text is listed as unresolved, so an empty list also shows that
        // the last case did not become a real image.
        EXPECT_TRUE(report.unresolvedNames().isEmpty())
            << report.unresolvedNames().join(QLatin1Char(' ')).toStdString();
        // Qt writes bold text as font-weight:700, and the template has none of its own, so finding
        // it would mean that the <b> in the value was taken as markup.
        EXPECT_FALSE(report.document()->toHtml().contains(QStringLiteral("font-weight:700")));
    }
}

TEST(Report, UnknownNamesShowNothingAndAreListed)
{
    Report report;
    // The first three are a missing variable, a missing column and a missing data set. "[1]" does
    // not count as a name, so it stays in the text and out of the list.
    report.loadFromHtml(QStringLiteral("<p>[Missing]|[T_Control.\"NoColumn\"]|[Nobody.\"X\"]|[1]</p>"));
    report.setDataSet(findings({}));
    EXPECT_EQ(preparedText(report), QStringLiteral("|||[1]\n"));
    // Names are listed in the order they occur, without the brackets but with the quotes of the
    // field.
    EXPECT_EQ(report.unresolvedNames(),
              QStringList({QStringLiteral("Missing"), QStringLiteral("T_Control.\"NoColumn\""),
                           QStringLiteral("Nobody.\"X\"")}));
}

TEST(Report, DataBandRepeatsOncePerRecordWithGroupHeaders)
{
    Report report;
    report.loadFromHtml(BandTable);
    report.setDataSet(findings({
        {QStringLiteral("Колледж"), QStringLiteral("1.1"), 5, QStringLiteral("Графа 3 < графы 4")},
        {QStringLiteral("Колледж"), QStringLiteral("1.1"), 6, QStringLiteral("<ошибка & ещё>")},
        {QStringLiteral("Колледж"), QStringLiteral("1.3"), 0, QStringLiteral("Строка 01 = сумме")},
        // Same section label under another organisation: its section header comes again.
        {QStringLiteral("Филиал"), QStringLiteral("1.3"), 2, QStringLiteral("Графа 3 строка 02")},
        {QVariant(), QVariant(), QVariant(), QVariant()},
    }));
    // The record of nulls differs from "Филиал" and "1.3", so it opens new groups and both headers
    // come with nothing after their fixed words. Its own row has only empty cells and gives no
    // line.
    EXPECT_EQ(preparedText(report), QStringLiteral("Строка\tОшибка\n"
                                                   "ОО Колледж\n"
                                                   "Раздел 1.1\n"
                                                   "5\tГрафа 3 < графы 4\n"
                                                   "6\t<ошибка & ещё>\n"
                                                   "Раздел 1.3\n"
                                                   "0\tСтрока 01 = сумме\n"
                                                   "ОО Филиал\n"
                                                   "Раздел 1.3\n"
                                                   "2\tГрафа 3 строка 02\n"
                                                   "ОО\n"
                                                   "Раздел\n"));
    EXPECT_TRUE(report.unresolvedNames().isEmpty());

    report.setDataSet(findings({})); // no records: no band rows, no group headers
    EXPECT_EQ(preparedText(report), QStringLiteral("Строка\tОшибка\n"));
}

TEST(Report, FieldsOutsideTheirBandShowTheFirstRecord)
{
    Report report;
    report.loadFromHtml(QStringLiteral("<p>[T_Control.\"INSTITUTION\"]</p>") + BandTable);
    // Two organisations are needed here: with one record, a field showing the last record would
    // pass as well.
    report.setDataSet(findings({{QStringLiteral("Колледж"), QStringLiteral("1.1"), 5, QStringLiteral("a")},
                                {QStringLiteral("Филиал"), QStringLiteral("1.1"), 6, QStringLiteral("b")}}));
    EXPECT_TRUE(preparedText(report).startsWith(QStringLiteral("Колледж\n")));
}

TEST(Report, NumbersShowAsTheProgramWritesThem)
{
    Report report;
    report.loadFromHtml(QStringLiteral("<p data-band=\"V\">[V.\"x\"]</p>"));
    // 2.5 gets a decimal comma and 3.0 loses its fraction. The fourth record is an empty string,
    // whose paragraph gives no line, so four records make three lines. The band here is a
    // paragraph, not a table row.
    report.setDataSet({QStringLiteral("V"), {QStringLiteral("x")}, {{2.5}, {3.0}, {qlonglong(447)}, {QString()}}});
    EXPECT_EQ(preparedText(report), QStringLiteral("2,5\n3\n447\n"));
}

TEST(Report, UnclosedBandIsATemplateError)
{
    Report report;
    // The row is opened and never closed before </table>. Loading must accept this; the error
    // comes from prepare(), even though the data set has no records to repeat the row for.
    report.loadFromHtml(QStringLiteral("<table><tr data-band=\"T_Control\"><td>x</td></table>"));
    report.setDataSet(findings({}));
    EXPECT_THROW(report.prepare(), platform::Error);
}

TEST(Report, PageBreakStartsANewPage)
{
    Report report;
    report.loadFromHtml(QStringLiteral("<p>Первая</p><p style=\"page-break-before: always\">Вторая</p>"));
    report.prepare();
    EXPECT_EQ(report.pageCount(), 2);
}

TEST(Report, PagesAreA4InTheOrientationTheirPartAsksFor)
{
    // pages holds the expected orientation of each page in order, so its length is also the
    // expected number of pages.
    struct Case
    {
        const char* html;
        QList<QPageLayout::Orientation> pages;
    };
    const QList<Case> cases = {
        {"<p>x</p>", {QPageLayout::Portrait}},
        {"<head><meta name=\"page-orientation\" content=\"landscape\"></head><p>x</p>", {QPageLayout::Landscape}},
        // A part's own page break adds no empty page; blanks and comments before the first part are no page.
        {"<body>\n<!-- sheets -->\n<div data-orientation=\"landscape\" style=\"page-break-before: always\">a</div>"
         "<div data-orientation=\"portrait\" style=\"page-break-before: always\">b</div></body>",
         {QPageLayout::Landscape, QPageLayout::Portrait}},
        {"<head><meta name=\"page-orientation\" content=\"landscape\"></head><body><p>title</p>"
         "<div data-orientation=\"portrait\"><p>a</p><p style=\"page-break-before: always\">b</p></div>"
         "<div data-orientation=\"landscape\">c</div></body>",
         {QPageLayout::Landscape, QPageLayout::Portrait, QPageLayout::Portrait, QPageLayout::Landscape}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.html);
        Report report;
        report.loadFromHtml(QString::fromUtf8(c.html));
        report.prepare();
        // Must stop the test on a difference: the loop below indexes c.pages by the report's page
        // number and would run past its end if the report had more pages.
        ASSERT_EQ(report.pageCount(), c.pages.size());
        for (int page = 0; page < report.pageCount(); ++page) {
            EXPECT_EQ(report.pageLayout(page).orientation(), c.pages[page]) << "page " << page + 1;
            EXPECT_EQ(report.pageLayout(page).pageSize().id(), QPageSize::A4);
        }
    }
}

TEST(Report, PartsOfTwoOrientationsGiveSheetsOfTheirOwnInEveryOutput)
{
    QTemporaryDir dir;
    Report report;
    report.loadFromHtml(
        QStringLiteral("<head><style>td { font-size: 12pt; }</style></head><body>"
                       "<div data-orientation=\"portrait\"><p>Титульный лист</p></div>"
                       "<div data-orientation=\"landscape\"><table border=\"1\" width=\"100%\"><tr data-band=\"T\">"
                       "<td>[T.\"N\"]</td><td>[T.\"Text\"]</td></tr></table></div></body>"));
    // Forty rows are enough to carry the landscape part over a page end, which the checks of the
    // last page rely on.
    report.setDataSet(numbered(40));
    report.prepare();
    const int pages = report.pageCount();
    ASSERT_GE(pages, 3) << "the landscape table takes more than one page";
    // The full rectangle takes in the margins, so this is the whole A4 sheet at 50 dots per inch,
    // about 413 by 585 pixels. The landscape pages must be the same with the sides swapped.
    const QSize portrait = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, {}).fullRectPixels(50).size();
    EXPECT_EQ(report.renderPage(0, 50).size(), portrait);
    for (int page = 1; page < pages; ++page)
        EXPECT_EQ(report.renderPage(page, 50).size(), portrait.transposed()) << "page " << page + 1;

    // A row of the landscape table found where it is drawn, on its page of the second part.
    const QStringList lastRow = report.tableRowAt(pages - 1, QPointF(0.1, 0.09));
    // Guards the indexing of lastRow below, should no row be found at that point.
    ASSERT_EQ(lastRow.size(), 2);
    // The rows are numbered from 1 to 40, and the last page holds the end of them. A number up to
    // 20 would mean that the row was taken from an earlier page.
    EXPECT_GT(lastRow[0].toInt(), 20);
    EXPECT_TRUE(report.plainText().startsWith(QStringLiteral("Титульный лист\n1\tГрафа 3")));

    // One letter for each sheet: the title is P and all later pages are L, so a report of three
    // pages gives "PLL".
    const std::string sheets = "P" + std::string(pages - 1, 'L');
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    // The format follows from the suffix of the path alone; the same call writes .rtf below and
    // .txt in another test.
    report.exportToFile(pdf);
    EXPECT_EQ(test::pdfSheets(pdf), sheets);
    // A printer turns the sheet between pages as the PDF writer does: on Linux both write PDF.
    QPrinter printer(QPrinter::HighResolution);
    // Sends the print job to a file, so the test needs no real printer and the sheets can be read
    // back.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
    ASSERT_TRUE(report.print(&printer));
    EXPECT_EQ(test::pdfSheets(printer.outputFileName()), sheets);

    const QString rtf = dir.filePath(QStringLiteral("report.rtf"));
    report.exportToFile(rtf);
    QFile file(rtf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // Each page is a section of its own in the RTF, because orientation there belongs to a
    // section. All sections but the title's carry the landscape mark.
    EXPECT_EQ(text.count("\\sectd"), pages);
    EXPECT_EQ(text.count("\\lndscpsxn"), pages - 1);
}

TEST(Report, PreviewPrintPdfAndPicturesAgreeOnPages)
{
    QTemporaryDir dir;
    Report report;
    report.loadFromHtml(NumberedTable);
    // 150 records spread over more than two pages, so an output that dropped or added a page would
    // show in the counts.
    report.setDataSet(numbered(150));
    report.prepare();
    const int pages = report.pageCount();
    ASSERT_GT(pages, 2);

    const QString viaExport = dir.filePath(QStringLiteral("protocol.pdf"));
    report.exportToFile(viaExport);
    EXPECT_EQ(pdfPageCount(viaExport), pages);

    // A device of another layout and resolution gets each page on the page's own sheet.
    const QString viaWriter = dir.filePath(QStringLiteral("writer.pdf"));
    {
        // The inner block matters: the writer finishes the PDF when it is destroyed, so the pages
        // can be counted only after the closing brace.
        QPdfWriter writer(viaWriter);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5)));
        writer.setResolution(600);
        report.print(&writer);
    }
    EXPECT_EQ(pdfPageCount(viaWriter), pages);

    // Pages are numbered from 0, so pages - 1 is the last one, the page most likely to be lost or
    // blank if the outputs disagreed.
    const QImage last = report.renderPage(pages - 1, 50);
    EXPECT_EQ(last.size(), report.pageLayout(pages - 1).fullRectPixels(50).size());
    EXPECT_TRUE(hasInk(last));
}

TEST(Report, RowsAreNeitherSplitAcrossPagesNorHeadingsLeftAtAPageEnd)
{
    // Records of one to four lines under headings of groups of several sizes, so that page ends fall on
    // both kinds of row.
    for (int groupSize : {1, 2, 3, 5, 7}) {
        Report report;
        report.loadFromHtml(
            QStringLiteral("<table border=\"1\" width=\"100%\"><thead><tr><th>N</th><th>Текст</th></tr></thead>"
                           "<tr data-band=\"T\" data-group=\"G\"><td colspan=\"2\">Раздел [T.\"G\"]</td></tr>"
                           "<tr data-band=\"T\"><td>[T.\"N\"]</td><td>[T.\"Text\"]</td></tr></table>"));
        ReportDataSet set{QStringLiteral("T"), {QStringLiteral("G"), QStringLiteral("N"), QStringLiteral("Text")}, {}};
        // i / groupSize makes the groups: with size 3, records 1 and 2 form group 0 and records 3
        // to 5 group 1. The text is repeated i % 4 + 1 times, so record 4 has it once and record 3
        // four times.
        for (int i = 1; i <= 120; ++i) {
            set.rows.append(
                {i / groupSize, i,
                 QStringLiteral("Строка 01 графа 3 = Сумме строк (02+06+07+08+09) графы 3 ").repeated(i % 4 + 1)});
        }
        report.setDataSet(set);
        report.prepare();

        const QTextDocument& document = *report.document();
        // The document is laid out as one long column of pages of this height, so a vertical
        // position divided by it gives the page number from 0.
        const qreal pageHeight = document.pageSize().height();
        const auto* table = qobject_cast<QTextTable*>(document.rootFrame()->childFrames().constFirst());
        ASSERT_TRUE(table);
        // The bottom is taken one unit higher, or a row ending exactly at a page end would count
        // as split: with pages of 1000, a bottom at 2000 gives 1999 / 1000 = 1, the page the row
        // is on, and not 2.
        const auto pageOf = [&](int position, bool bottom) {
            const QRectF rect = document.documentLayout()->blockBoundingRect(document.findBlock(position));
            return int((bottom ? rect.bottom() - 1 : rect.top()) / pageHeight);
        };
        QList<int> firstPage, lastPage;
        for (int row = 0; row < table->rows(); ++row) {
            // The last column holds the long text, the cell that grows to several lines. In a
            // group heading the same call returns the cell spanning both columns, so both kinds of
            // row are measured alike.
            const QTextTableCell cell = table->cellAt(row, table->columns() - 1);
            firstPage.append(pageOf(cell.firstPosition(), false));
            lastPage.append(pageOf(cell.lastPosition(), true));
        }
        for (int row = 0; row < table->rows(); ++row) {
            EXPECT_EQ(firstPage[row], lastPage[row]) << "groups of " << groupSize << ": split row " << row;
            // Only group headings span two columns. The second condition keeps row + 1 inside the
            // table.
            if (table->cellAt(row, 0).columnSpan() == 2 && row + 1 < table->rows()) {
                EXPECT_EQ(firstPage[row], firstPage[row + 1])
                    << "groups of " << groupSize << ": heading left at a page end, row " << row;
            }
        }
        // Page numbers here start from 0, hence the + 1. The report must end on the page of its
        // last row, with no blank page after it.
        EXPECT_EQ(lastPage.last() + 1, report.pageCount());
    }
}

TEST(Report, TablesAfterAPageBreakKeepTheirRowsAsTheyAre)
{
    // Without its page break the second table would run over the end of the first page.
    const auto rows = [](int count) {
        // Plain rows without a band, so the report needs no data set.
        QString html = QStringLiteral("<table border=\"1\" width=\"100%\"><thead><tr><th>N</th></tr></thead>");
        for (int i = 1; i <= count; ++i)
            html += QStringLiteral("<tr><td>%1</td></tr>").arg(i);
        return html + QStringLiteral("</table>");
    };
    Report report;
    report.loadFromHtml(rows(40) + QStringLiteral("<div style=\"page-break-before: always\">") + rows(20) +
                        QStringLiteral("</div>"));
    report.prepare();
    ASSERT_EQ(report.pageCount(), 2);
    const QTextDocument& document = *report.document();
    // The last child frame of the root is the table after the page break, the one whose rows are
    // measured.
    const auto* table = qobject_cast<QTextTable*>(document.rootFrame()->childFrames().constLast());
    ASSERT_TRUE(table);
    QList<qreal> tops;
    for (int row = 0; row < table->rows(); ++row) {
        tops.append(document.documentLayout()
                        ->blockBoundingRect(document.findBlock(table->cellAt(row, 0).firstPosition()))
                        .top());
    }
    // The step from the heading to the first row is the measure, so the check starts at row 2. A
    // row moved down for a page end that is not there would show as a larger step.
    for (int row = 2; row < table->rows(); ++row)
        EXPECT_NEAR(tops[row] - tops[row - 1], tops[1] - tops[0], 1) << "row " << row << " pushed down";
}

TEST(Report, TextExportIsUtf8OneRecordPerLine)
{
    QTemporaryDir dir;
    Report report;
    // The empty paragraph and the one holding only a no-break space must leave no line in the
    // exported text.
    report.loadFromHtml(QStringLiteral("<h1>Протокол контроля</h1><p></p><p>&nbsp;</p>") + BandTable);
    // The two blanks after ">=" are intended: the export has one there, as text in HTML runs
    // blanks together.
    report.setDataSet(findings({{QStringLiteral("Колледж «Ёлка»"), QStringLiteral("1.1"), 5,
                                 QStringLiteral("Графа 3 строка 05 >=  Графа 4 строка 05")}}));
    report.prepare();
    const QString path = dir.filePath(QStringLiteral("protocol.txt"));
    report.exportToFile(path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), QStringLiteral("Протокол контроля\n"
                                                                "Строка\tОшибка\n"
                                                                "ОО Колледж «Ёлка»\n"
                                                                "Раздел 1.1\n"
                                                                "5\tГрафа 3 строка 05 >= Графа 4 строка 05\n"));
}

TEST(Report, ExportToAnUnwritablePlaceIsAnError)
{
    Report report;
    report.loadFromHtml(QStringLiteral("<p>x</p>"));
    report.prepare();
    // Tried with two formats, since a text file and a PDF must both turn a failed write into the
    // program's own error.
    EXPECT_THROW(report.exportToFile(QStringLiteral("/nonexistent-folder/protocol.txt")), platform::Error);
    EXPECT_THROW(report.exportToFile(QStringLiteral("/nonexistent-folder/protocol.pdf")), platform::Error);
}

// A disk with less room than the file: the export fails with the reason in the clerk's words and leaves no
// file, however far the writing got.
TEST(Report, ExportToAFullDiskLeavesNoFile)
{
    QTemporaryDir dir;
    Report report;
    report.loadFromHtml(NumberedTable);
    report.setDataSet(numbered(600));
    report.prepare();
    const QString measured = dir.filePath(QStringLiteral("protocol.pdf"));
    // A first export where there is room gives the size of the finished PDF, from which the sizes
    // of the small disks are worked out.
    report.exportToFile(measured);
    const qint64 size = QFileInfo(measured).size();
    constexpr qint64 Page = 4096;
    // Above eight pages an eighth of the file is at least one page, so rounding down to whole
    // pages still gives eight different disk sizes.
    ASSERT_GT(size, 8 * Page);

    // Room for an eighth of the PDF up to all of it but a page; and the pictures of the pages as RTF.
    QList<std::pair<QString, qint64>> cases;
    // Rounds down to whole pages and stays below the file size: for 100000 bytes the first eighth
    // gives 12288 and the last 98304. The - 1 matters when the size is a multiple of a page: 40960
    // gives 36864, not room for all of it.
    for (int eighth = 1; eighth <= 8; ++eighth)
        cases.append({QStringLiteral("protocol.pdf"), (size * eighth / 8 - 1) / Page * Page});
    // The size of the RTF is not measured; half of the PDF's size serves as too little room for
    // it.
    cases.append({QStringLiteral("protocol.rtf"), size / 2 / Page * Page});
    for (const auto& [name, room] : cases) {
        SCOPED_TRACE(std::to_string(room) + " bytes of room for " + name.toStdString());
        const test::SmallDiskRun run =
            test::runOnSmallDisk(room, [&](const QString& disk) { report.exportToFile(QDir(disk).filePath(name)); });
        // Has to come before the other checks, since error and files mean something only if the
        // disk was mounted. The skip ends the whole test, not just this case.
        if (!run.mounted)
            GTEST_SKIP() << "no memory file system can be mounted here";
        // Only the end is compared: the file name and the reason are fixed, while the folder of
        // the small disk is not known here.
        EXPECT_TRUE(run.error.endsWith(name + QStringLiteral(": на диске нет свободного места")))
            << run.error.toStdString();
        EXPECT_EQ(run.files, QStringList());
    }
}

TEST(Report, BarcodesAreNamedObjects)
{
    Report report;
    report.loadFromHtml(QStringLiteral("<p><img src=\"barcode:Barcode1\"></p><p><img src=\"barcode:BarCode_ID\"></p>"));
    // The names are known before prepare(), in the order and spelling of the template.
    EXPECT_EQ(report.barcodeNames(), QStringList({QStringLiteral("Barcode1"), QStringLiteral("BarCode_ID")}));
    // Written in small letters on purpose: it must reach BarCode_ID, as barcode names are compared
    // without regard to case.
    report.setBarcodeText(QStringLiteral("barcode_id"), QStringLiteral("447-0000000005"));
    report.prepare();
    EXPECT_EQ(report.unresolvedNames(), QStringList(QStringLiteral("barcode:Barcode1")));
    // The named barcode is drawn as bars, the unanswered one leaves its place white.
    const QImage page = report.renderPage(0, 96);
    // Counts the pixel rows that hold at least one dark pixel; the break makes each row count
    // once, however many bars cross it.
    int darkRows = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            // Half-tones at the edges of a bar stay out of the count: only a grey below 64 of 255
            // is dark.
            if (qGray(page.pixel(x, y)) < 64) {
                ++darkRows;
                break;
            }
        }
    }
    EXPECT_GE(darkRows, 40); // the bars' height in modules, without a caption under them

    // Code 39 has no Cyrillic letters and no underscore. Setting such a text is accepted; the
    // error comes when prepare() has to draw it.
    report.setBarcodeText(QStringLiteral("Barcode1"), QStringLiteral("ключ_с_подчёркиванием"));
    EXPECT_THROW(report.prepare(), platform::Error);
}

TEST(Code39, LaysOutAtOneModulePerPixel)
{
    // "*447-0000000005*": 16 characters of 12 modules (three of nine elements wide, twice the narrow),
    // 15 gaps between them, 10 modules of quiet zone on each side.
    const Code39Drawing drawing = code39Drawing(QStringLiteral("447-0000000005"));
    // Twelve modules are six narrow elements of 1 and three wide ones of 2. In all 192 + 15 + 20 =
    // 227. The two asterisks are the start and stop characters and count among the 16.
    EXPECT_EQ(drawing.size.width(), 16 * 12 + 15 + 2 * 10);
    EXPECT_EQ(drawing.caption, QStringLiteral("*447-0000000005*"));
    EXPECT_GT(drawing.size.height(), 40);
    // Without the caption only the 40 modules of bar height remain, while the bars themselves stay
    // the same in number.
    const Code39Drawing bare = code39Drawing(QStringLiteral("447-0000000005"), false);
    EXPECT_TRUE(bare.caption.isEmpty());
    EXPECT_EQ(bare.size.height(), 40);
    EXPECT_EQ(bare.bars.size(), drawing.bars.size());
    // The letters are valid, so it is the length that is refused: 92 characters with the asterisks
    // would need 92 * 12 + 91 + 20 = 1215 modules.
    EXPECT_THROW(code39Drawing(QString(90, QLatin1Char('A'))), platform::Error);
}
