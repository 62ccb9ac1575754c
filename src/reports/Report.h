#pragma once

#include "platform/StepProgress.h"
#include "reports/ReportDataSet.h"

#include <QHash>
#include <QImage>
#include <QPageLayout>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QTextDocument;

namespace zorv::reports {

// One report: a template file, the values it is filled with, and the laid-out pages.
//
// The template is HTML (see TemplateExpander for placeholders, bands and groups); <img src="barcode:NAME">
// is the barcode object NAME, drawn as Code 39 from the text given by setBarcodeText; CSS
// page-break-before starts a new page. The pages are A4; an element carrying data-orientation="portrait" or
// "landscape" starts pages of that orientation (see splitTemplate for the page layouts).
//
// The first element carrying data-page-header is the running page header: it is drawn above the body of
// every page, in the sheet's top margin, its bottom 1.5 mm above the body; in it [#page] is the page's number
// (from 1) and [#pages] the number of pages of the report.
//
// Each part of the template of its own orientation is laid out as a document of its own; the pages are
// numbered across the parts. Preview, print, PDF and page pictures all draw the same paginated documents, so
// they agree page for page.
class Report
{
public:
    Report();
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    // Reads the template file (UTF-8). Throws platform::Error when it is missing or unreadable.
    void loadFromFile(const QString& path);
    void loadFromHtml(const QString& html);

    // Values are plain text: shown as they are, never read as template text.
    void setVariable(const QString& name, const QString& value);
    const QHash<QString, QString>& variables() const { return m_variables; }
    // Removes every variable; the next prepare() finds none.
    void clearVariables() { m_variables.clear(); }
    // Replaces a data set of the same name (compared without regard to case).
    void setDataSet(const ReportDataSet& dataSet);
    // captionShown false: the bars alone, without the text under them.
    void setBarcodeText(const QString& name, const QString& text, bool captionShown = true);
    // The barcode objects of the loaded template, as the template names them.
    QStringList barcodeNames() const;
    // The variables the loaded template names, as it spells them.
    QStringList variableNames() const;

    // Fills the template and lays out the pages. Throws platform::Error on a faulty template or barcode text.
    // `progress` is told each part of the template laid out.
    void prepare(const platform::StepProgress& progress = {});
    // prepare() in steps, for a caller that keeps a window painted between them: startPreparing(), then
    // prepareStep() until it returns true. The pages of the last prepare() stay until the last step.
    void startPreparing();
    bool prepareStep();
    // How many records a run of pages of a long table starts with (see PageRuns); 0 lays every part out
    // whole. About five pages of the control protocol by default: long enough that the page the next run
    // lays out again costs little, short enough for a step that leaves a window painted.
    void setRecordsPerRun(int records) { m_recordsPerRun = records; }
    // A copy of the filled report, not prepared, whose data sets hold only their first `records` records.
    std::unique_ptr<Report> withFirstRecords(int records) const;
    // The number of records of the largest data set.
    int mostRecords() const;
    // True when the running page header names the number of pages ([#pages]).
    bool headerCountsPages() const;
    // Variables, fields and barcodes that the template names but nothing answered at the last prepare().
    const QStringList& unresolvedNames() const { return m_unresolved; }

    int pageCount() const;
    // The sheet and margins of a page (from 0).
    QPageLayout pageLayout(int page) const;
    // The laid-out document of a part of the template (from 0), of its first run of pages when a long table
    // is laid out a few pages at a time; null when there is none.
    const QTextDocument* document(int part = 0) const;

    // Draws the pages on a printer or a PDF writer, each page on a sheet of its own layout (set on the device
    // before the page starts), at the device's resolution; false when the device cannot be painted on.
    // `fromPage` and `toPage` (from 1, both included; 0 for none) choose the pages; out-of-range values are
    // brought into the report's pages.
    bool print(QPagedPaintDevice* device, int fromPage = 0, int toPage = 0) const;
    // One page (from 0) as a picture of the whole sheet, margins included.
    QImage renderPage(int page, int dpi) const;
    // The cell texts of the table row at a point of a page (from 0), the point given as fractions of the
    // sheet's width and height; empty when no table row is there.
    QStringList tableRowAt(int page, QPointF sheetFraction) const;
    // The text of the running page header on a page (from 0); empty when the template has none.
    QString pageHeaderText(int page) const;
    // The text of the report, one line per paragraph or table row (cells separated by TAB), no empty lines;
    // a barcode as its text; the page header once where each part of the template starts.
    QString plainText() const;

    // Writes the report to a file: PDF when the name ends in ".pdf", RTF with every page as a picture when it
    // ends in ".rtf", otherwise plain text in UTF-8.
    // The file is replaced only when complete. Throws platform::Error when it cannot be written.
    void exportToFile(const QString& path) const;

private:
    void exportPdf(const QString& path) const;
    void exportText(const QString& path) const;
    void exportRtf(const QString& path) const;
    // A document and how many of its pages are the report's: a long table is laid out in runs of a few
    // pages (see PageRuns), each a document of its own.
    struct Run
    {
        std::unique_ptr<QTextDocument> document;
        int firstPage = 0; // of the document
        int pages = 0;
    };
    struct Part
    {
        Part() = default;
        Part(Part&&) noexcept = default; // moved, never copied, when the parts grow
        Part& operator=(Part&&) noexcept = default;

        QPageLayout pageLayout;
        std::vector<Run> runs;
        int firstPage = 0;
        int pages = 0;
        QString filledHtml; // when laid out in more than one run: the whole text, read for the plain text
    };
    // The part that holds a page; throws when prepare() has not run or the page does not exist.
    const Part& partOf(int page) const;
    const std::vector<Part>& preparedParts() const;
    // Lays out a filled part (or a run of it) at the width of the body of `pageLayout`, without page ends.
    // Its figures are fitted and its rows put on pages after.
    // `beforeLayout` changes the filled document before it is first laid out.
    std::unique_ptr<QTextDocument> layOut(const QString& html, const QPageLayout& pageLayout,
                                          const std::function<void(QTextDocument&)>& beforeLayout = {});
    // Lays out the run in hand of a prepare() in steps. The row that fills the hidden first page of a run after
    // the first goes in before the layout, as the last run measured it, where it comes out the same; it is
    // measured on the laid-out run otherwise.
    void layOutRun(const QPageLayout& pageLayout);
    // Ends the document in hand of a prepare() in steps: the next run of its part, or the part laid out.
    void endRun();
    // The document that holds a page (from 0) and the page's number in it.
    std::pair<QTextDocument*, int> pageDocument(int page) const;
    std::unique_ptr<QTextDocument> newDocument();
    // Lays out the page header of every page once the pages are counted.
    void layOutPageHeaders(const QString& headerHtml);
    // Draws a page: its header above the body and its part of the laid-out document; the painter's origin
    // is the body's top left corner, in layout pixels.
    void drawPageWithHeader(QPainter& painter, int page) const;

    QString m_html;
    QHash<QString, QString> m_variables;
    QList<ReportDataSet> m_dataSets;
    QHash<QString, QString> m_barcodes;     // keyed by lower-case name
    QSet<QString> m_barcodesWithoutCaption; // lower-case names
    QStringList m_unresolved;
    int m_recordsPerRun = 120;
    QImage m_layoutDevice;
    std::vector<Part> m_parts;                                 // empty until prepare()
    std::vector<std::unique_ptr<QTextDocument>> m_pageHeaders; // one per page, or none
    struct Preparation;
    std::unique_ptr<Preparation> m_preparation; // between startPreparing() and the last prepareStep()
};

} // namespace zorv::reports
