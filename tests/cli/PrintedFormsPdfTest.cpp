// zorvctl report and blank: the PDF read back as a clerk's tools read it, text and barcodes.

#include "support/FilledOrganisation.h"
#include "support/PdfSheets.h"
#include "support/ProgramFolder.h"
#include "support/Zorvctl.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace zorv::test;

namespace {

// Runs zorvctl on a program folder and judges the PDF it writes only through outside readers:
// pdftotext for the words, pdftoppm and zbarimg for the barcodes, pdfSheets for the orientation of
// the sheets. Each test sets up its own folder, runs the command, and reads the file only once the
// exit status is 0. The sheet strings and the page counts in the tests describe the same layout,
// so a change to the form has to be carried through both.
constexpr qlonglong Id = 12345;

// A failure is recorded but does not stop the test: the caller still gets whatever the tool
// printed, and its own checks then run on that.
QString runTool(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    // Also false when the program could not be started, so a missing tool shows up here by name.
    EXPECT_TRUE(process.waitForFinished(120000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The title page and the sheets of narrow tables are portrait; sections 1.2, 1.3, 3.1, 3.3 and 3.4, whose
// tables have six value columns or more, are landscape.
constexpr const char* FormSheets = "PPLLPPPPLPLLP";
// A landscape table continued on a further sheet: section 1.2 with many buildings, and section 1.3 of the blank,
// whose rows have room for handwriting.
constexpr const char* FormSheetsContinued = "PPLLLPPPPLPLLP";

// The Code 39 texts found on each page, the pages rendered as a scanner would see them, each picture in its
// sheet's orientation.
QList<QStringList> barcodesPerPage(const QString& pdf, const QString& folder)
{
    // pdftoppm adds a dash, the page number and .png to this prefix, which is what the page-*.png
    // filter below picks up.
    const QString prefix = QDir(folder).filePath(QStringLiteral("page"));
    runTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-png"), pdf, prefix});
    QList<QStringList> pages;
    // Order by name is page order because pdftoppm pads the numbers to equal width: page-02 comes
    // before page-13.
    const QStringList pictures = QDir(folder).entryList({QStringLiteral("page-*.png")}, QDir::Files, QDir::Name);
    for (const QString& picture : pictures) {
        QProcess zbar;
        // -Sdisable turns every barcode type off before Code 39 alone is turned on, so these two
        // must stay in this order. --raw leaves out the type prefix, and each line is the bare
        // text.
        zbar.start(QStringLiteral("zbarimg"),
                   {QStringLiteral("-q"), QStringLiteral("--raw"), QStringLiteral("-Sdisable"),
                    QStringLiteral("-Scode39.enable"), QDir(folder).filePath(picture)});
        // The exit code is not checked, unlike in runTool: zbarimg reports a picture without
        // barcodes as a failure, and for a blank form that is the expected result.
        EXPECT_TRUE(zbar.waitForFinished(60000));
        QStringList texts =
            QString::fromUtf8(zbar.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Makes the result independent of where on the page a code was found; expected lists must
        // be in sorted order too.
        texts.sort();
        // A page without barcodes adds an empty list, so the index stays the page number less one.
        pages.append(texts);
    }
    return pages;
}

} // namespace

TEST(PrintedFormsPdf, ReportCarriesFiguresRequisitesAndTheHashOnEveryPage)
{
    ProgramFolder folder;
    {
        const auto db = folder.open();
        insertFilledOrganisation(*db, Id, Id);
        // Fractions show how numbers are printed: the text is searched for 48210,7 and 1234567,5,
        // with a decimal comma and no separator between thousands.
        setValue(*db, Id, 1, 1, 3, 48210.7);
        setValue(*db, Id, 15, 7, 13, 1234567.5);
        db->exec(
            QStringLiteral("UPDATE T_INSTITUTION SET NAME_FULL = ?, Leader_Fio = ?, Responsible_Tel = ? WHERE ID = ?"),
            {QStringLiteral("Колледж связи № 7"), QStringLiteral("Петрова Анна Сергеевна"),
             QStringLiteral("(4922) 11-22-33"), Id});
    }
    const QString pdf = folder.file(QStringLiteral("report.pdf"));
    const ZorvctlResult run = runZorvctl(folder.path(), {QStringLiteral("report"), QString::number(Id), pdf});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(pdfSheets(pdf), FormSheets);

    // -layout keeps words that share a printed line together, which the searches for whole phrases
    // need; the final dash sends the text to standard output.
    const QString text = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    for (const QString& expected :
         {QStringLiteral("48210,7"), QStringLiteral("1234567,5"), QStringLiteral("Колледж связи № 7"),
          QStringLiteral("Петрова Анна Сергеевна"), QStringLiteral("(4922) 11-22-33"), validCodes::OKPO,
          QStringLiteral("Раздел 3.5. Сведения о численности обучающихся"), QStringLiteral("Руководитель организации")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("[R"))) << "a cell variable left unfilled";

    // The digest is the second line of the output. With fewer lines value(1) gives an empty
    // string, which the length check stops before any barcode is compared with it.
    const QString digest =
        runZorvctl(folder.path(), {QStringLiteral("hash"), QString::number(Id)}).out.split(QLatin1Char('\n')).value(1);
    ASSERT_EQ(digest.size(), 32);
    const QList<QStringList> barcodes = barcodesPerPage(pdf, folder.path());
    ASSERT_EQ(barcodes.size(), 13);
    // The title page alone has a second code, with the id padded to ten digits: 12345 becomes
    // 0000012345.
    EXPECT_EQ(barcodes.first(), (QStringList{QStringLiteral("447-0000012345"), digest}));
    for (int page = 1; page < barcodes.size(); ++page)
        EXPECT_EQ(barcodes.at(page), QStringList{digest}) << "page " << page + 1;
}

TEST(PrintedFormsPdf, AContinuedTableRepeatsItsTitlesUnderThePageHeader)
{
    ProgramFolder folder;
    insertFilledOrganisation(*folder.open(), Id, Id, 30); // section 1.2 runs onto a further sheet
    const QString pdf = folder.file(QStringLiteral("report.pdf"));
    const ZorvctlResult run = runZorvctl(folder.path(), {QStringLiteral("report"), QString::number(Id), pdf});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(pdfSheets(pdf), FormSheetsContinued);
    // Pages are read one at a time, with -f and -l set to the same number, so a title missing from
    // one sheet cannot be hidden by another.
    for (int page = 1; page <= 14; ++page) {
        const QString text = runTool(QStringLiteral("pdftotext"),
                                     {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                      QString::number(page), QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        EXPECT_TRUE(text.contains(QStringLiteral("Форма № ЗОРВ за 2018 год"))) << "page " << page;
        EXPECT_TRUE(text.contains(QStringLiteral("лист %1 из 14").arg(page))) << "page " << page;
        // Section 1.2 takes the first two of the three landscape sheets in a row, pages 3 and 4;
        // page 5 belongs to section 1.3.
        if (page == 3 || page == 4) {
            EXPECT_TRUE(text.contains(QStringLiteral("эксплуатацию"))) << "page " << page;
            // The row of column numbers, with any spacing between them; the word boundaries keep
            // 11 or 80 from passing as its ends.
            EXPECT_TRUE(
                QRegularExpression(QStringLiteral(R"(\b1\s+2\s+3\s+4\s+5\s+6\s+7\s+8\b)")).match(text).hasMatch())
                << "page " << page;
        }
    }
}

TEST(PrintedFormsPdf, BlankHasTheFormWithoutValuesAndBarcodes)
{
    ProgramFolder folder;
    const QString pdf = folder.file(QStringLiteral("blank.pdf"));
    const ZorvctlResult run = runZorvctl(folder.path(), {QStringLiteral("blank"), pdf});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(pdfSheets(pdf), FormSheetsContinued);
    const QString text = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Раздел 1.3. Наличие и использование площадей")));
    EXPECT_TRUE(text.contains(QStringLiteral("Наименование отчитывающейся организации")));
    // Stricter than the check on a filled report: no opening bracket at all may remain.
    EXPECT_FALSE(text.contains(QLatin1Char('[')));
    const QString pages = QDir(folder.path()).filePath(QStringLiteral("pages"));
    // The folder must exist before pdftoppm writes into it.
    QDir().mkpath(pages);
    for (const QStringList& page : barcodesPerPage(pdf, pages))
        EXPECT_TRUE(page.isEmpty());
}

TEST(PrintedFormsPdf, RefusalsAndErrors)
{
    ProgramFolder folder;
    const QString pdf = folder.file(QStringLiteral("report.pdf"));
    // No organisation was added to this folder, so the id is unknown and the message has to name
    // it.
    ZorvctlResult run = runZorvctl(folder.path(), {QStringLiteral("report"), QStringLiteral("4242"), pdf});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("4242")));
    // Runs while the template is still in place, so the refusal comes from the target name and not
    // from a missing template.
    run = runZorvctl(folder.path(), {QStringLiteral("blank"), folder.file(QStringLiteral("blank.txt"))});
    EXPECT_EQ(run.status, 2);

    QFile::remove(folder.file(QStringLiteral("REPORT_ZORV_Empty.fr3")));
    run = runZorvctl(folder.path(), {QStringLiteral("blank"), pdf});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("REPORT_ZORV_Empty.fr3"))) << run.err.toStdString();
    // Both the refused report and the failed blank were given this path, so neither may have left
    // a file there.
    EXPECT_FALSE(QFile::exists(pdf));
}
