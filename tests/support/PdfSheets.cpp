/*
 * Inspects PDF files by running the Poppler command line tools and reading their standard output.
 * The sheet check runs pdfinfo twice, first for the page count and then for the size of each page
 * in that range, and turns the sizes into letters. A tool that fails yields empty text, which the
 * callers pass on as an empty result.
 */
#include "support/PdfSheets.h"

#include <QProcess>
#include <QRegularExpression>

namespace zorv::test {

namespace {

QString runPoppler(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    // Also false when the program could not be started, so a machine without the tools gets the
    // same empty result as an unreadable PDF.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString pdfinfo(const QStringList& args)
{
    return runPoppler(QStringLiteral("pdfinfo"), args);
}

} // namespace

std::string pdfSheets(const QString& pdf)
{
    static const QRegularExpression pagesLine(QStringLiteral(R"(Pages:\s+(\d+))"));
    const QString pages = pagesLine.match(pdfinfo({pdf})).captured(1);
    if (pages.isEmpty())
        return {};
    // pdfinfo gives the size of every page only when asked for a range of pages.
    static const QRegularExpression sizeLine(QStringLiteral(R"(Page\s+\d+ size:\s+(\d+)\S* x (\d+))"));
    std::string sheets;
    for (auto it = sizeLine.globalMatch(
             pdfinfo({QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), pages, pdf}));
         it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString points = match.captured(1) + QLatin1Char('x') + match.captured(2);
        // Whole points are compared, with a fraction cut off rather than rounded: 595.28 x 842
        // reads as 595x842 and gives P.
        sheets += points == QLatin1String("595x842") ? 'P' : points == QLatin1String("842x595") ? 'L' : '?';
    }
    return sheets;
}

QString pdfText(const QString& pdf)
{
    return runPoppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

} // namespace zorv::test
