#pragma once

#include "reports/DocumentTables.h"
#include "reports/TemplateExpander.h"

#include <QList>
#include <QString>
#include <QTextCharFormat>

#include <optional>

class QTextDocument;

namespace zorv::reports {

// A filled part of a report whose records are the rows of one long table, laid out a few pages at a time:
// each run of pages is a document of its own. The layout of a table grows faster than its rows and a long
// one takes seconds at once; short documents keep it linear and every step short.
//
// A run holds a stretch of the records. The first run holds everything before them; a later one starts
// with the table's start tag and header and a page that is not shown: its records open its second page,
// under the header repeated there, as the same row opens a page of the whole table. Every run holds what
// follows the records. The pages before the one where a run's last record starts stay as they are in the
// whole: later records change only the pages they come onto, and the next run starts with the row that
// opens that page.
class PageRuns
{
public:
    // None unless the part has one band, of table rows, directly in a table that stands directly in the
    // body, is the first table of the part and has nothing before the band but its header (<thead>).
    static std::optional<PageRuns> of(const QString& html, const QList<TemplateExpander::ExpandedBand>& bands);

    int records() const { return int(m_band.recordStarts.size()) - 1; }
    // The text of the run of the records from `first` up to `end`.
    QString html(int first, int end) const;
    // The first page of a run after the first is left out: an empty row after the header fills it, so that
    // the records open the second page. The document is laid out at its width, without page ends. The row is
    // kept for the runs after it, whose header is the same.
    void fillFirstPage(QTextDocument& document, double pageHeight);
    // The same row as the last run measured, put in before the document is laid out: laying the run out
    // again to measure it would cost as much as its own layout. False when no run measured it yet or the
    // row would not come out the same (its cells formatted otherwise); the document is then as it was.
    bool fillFirstPageAsBefore(QTextDocument& document) const;
    // Whether the header and the filling row of a run laid out on pages lie where they lay in the run that
    // measured the row; asked of the measuring run, it notes them.
    bool headerAsMeasured(QTextDocument& document);
    // The pages of a run's document before its own.
    static int hiddenPages(int first) { return first > 0 ? 1 : 0; }

    // Where a run laid out on pages ends.
    struct End
    {
        int pages = 0;    // the pages of its document up to the first not settled; 0 when none is settled yet
        int next = 0;     // the record the next run starts with
        bool fits = true; // false when the document does not hold the table rows expected
    };
    // The run of the records from `first` up to `end` (not the last), laid out on pages of `pageHeight`.
    End endOf(QTextDocument& document, int first, int end, double pageHeight) const;

private:
    PageRuns(const QString& html, const TemplateExpander::ExpandedBand& band, const QString& opening);

    QString m_html;
    TemplateExpander::ExpandedBand m_band;
    QString m_opening; // the start of a run after the first: up to the body, the table's start and header

    // The row that fills the hidden first page, as last measured.
    struct Filler
    {
        double padding = 0;
        QList<QTextCharFormat> cells;
        QList<Extent> rows; // the header's and its own, as laid out on pages; empty until noted
    };
    std::optional<Filler> m_filler;
};

// The left edge and width of the text of each cell of the first row of the first table, as laid out: runs
// whose columns differ are not pages of one table.
QList<double> firstRowColumns(QTextDocument& document);

} // namespace zorv::reports
