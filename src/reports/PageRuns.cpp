/*
 * Cuts the HTML of one long table into runs of records that are laid out as separate documents. A
 * run's text is assembled by offsets into the original HTML, and once it is laid out on pages,
 * endOf names the record with which the next run begins. Runs after the first get a padded row
 * below the header; its size is measured on one run, kept in m_filler and reused while the
 * header's cells and positions stay the same. So a measurement has to come before any reuse or
 * comparison.
 */
#include "reports/PageRuns.h"

#include "reports/DocumentTables.h"
#include "reports/RowPagination.h"

#include <QAbstractTextDocumentLayout>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <algorithm>

namespace zorv::reports {

std::optional<PageRuns> PageRuns::of(const QString& html, const QList<TemplateExpander::ExpandedBand>& bands)
{
    // recordStarts also holds the end of the last record, so three offsets mean two records, the
    // fewest that can be split.
    if (bands.size() != 1 || !bands.front().tableRows || bands.front().recordStarts.size() < 3)
        return std::nullopt;
    const TemplateExpander::ExpandedBand& band = bands.front();
    const qsizetype bandStart = band.recordStarts.front();
    static const QRegularExpression bodyTag(QStringLiteral(R"(<body\b[^>]*>)"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tableTag(QStringLiteral(R"(<table\b[^>]*>)"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression anyTag(QStringLiteral(R"(<(/?)(\w+)\b[^>]*?(/?)>)"));
    static const QRegularExpression header(QStringLiteral(R"(^\s*(<thead\b.*</thead>)?\s*$)"),
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::DotMatchesEverythingOption);
    const auto body = bodyTag.match(html);
    const auto table = tableTag.match(html);
    if (!body.hasMatch() || !table.hasMatch() || table.capturedStart() < body.capturedEnd() ||
        table.capturedEnd() > bandStart)
        return std::nullopt;
    // Only the header between the table's start and the band, and no second table started in between.
    const QString head = html.mid(table.capturedEnd(), bandStart - table.capturedEnd());
    // The greedy pattern accepts anything between the first <thead> and the last </thead>, so a
    // nested table has to be ruled out separately.
    if (!header.match(head).hasMatch() || head.contains(QLatin1String("<table"), Qt::CaseInsensitive))
        return std::nullopt;
    // The table stands in the body itself: every element before it in the body is closed.
    static const QStringList voidTags{QStringLiteral("br"),   QStringLiteral("img"),  QStringLiteral("hr"),
                                      QStringLiteral("meta"), QStringLiteral("link"), QStringLiteral("col"),
                                      QStringLiteral("input")};
    // A stack of the elements still open: "<div><p></p></div>" empties it again, while a lone
    // "<div>" stays on it and the table counts as nested.
    QStringList open;
    const QString before = html.mid(body.capturedEnd(), table.capturedStart() - body.capturedEnd());
    for (auto it = anyTag.globalMatch(before); it.hasNext();) {
        const auto tag = it.next();
        const QString name = tag.captured(2).toLower();
        if (!tag.captured(1).isEmpty()) {
            if (open.isEmpty() || open.back() != name)
                return std::nullopt;
            open.removeLast();
        } else if (tag.captured(3).isEmpty() && !voidTags.contains(name)) {
            // Void and self-closed tags get no end tag, so putting them on the stack would leave
            // it never empty.
            open.append(name);
        }
    }
    if (!open.isEmpty())
        return std::nullopt;
    // What stands between the body tag and the table is left out of the opening, so it appears in
    // the first run only.
    return PageRuns(html, band,
                    html.left(body.capturedEnd()) + html.mid(table.capturedStart(), bandStart - table.capturedStart()));
}

PageRuns::PageRuns(const QString& html, const TemplateExpander::ExpandedBand& band, const QString& opening)
    : m_html(html)
    , m_band(band)
    , m_opening(opening)
{
}

// `end` is exclusive and may equal records(), whose offset is the end of the last record. With ten
// records, html(4, 7) gives the opening, records 4, 5 and 6, and what follows record 9.
QString PageRuns::html(int first, int end) const
{
    const qsizetype from = first == 0 ? 0 : m_band.recordStarts.at(first);
    const qsizetype to = m_band.recordStarts.at(end);
    const qsizetype closing = m_band.recordStarts.back();
    QString text = first == 0 ? QString() : m_opening;
    text.reserve(text.size() + to - from + m_html.size() - closing);
    text += QStringView(m_html).mid(from, to - from);
    text += QStringView(m_html).mid(closing);
    return text;
}

namespace {

QList<QTextCharFormat> cellFormats(QTextTable* table, int row)
{
    QList<QTextCharFormat> formats;
    for (int column = 0; column < table->columns(); ++column)
        formats.append(table->cellAt(row, column).format());
    return formats;
}

} // namespace

void PageRuns::fillFirstPage(QTextDocument& document, double pageHeight)
{
    QTextTable* table = tablesOf(document).value(0);
    if (!table || table->rows() <= table->format().headerRowCount())
        return;
    const int filler = table->format().headerRowCount();
    table->insertRows(filler, 1);
    // The padding is the distance from the first record's text to the page end, plus one to get
    // past it: on a page of 1000 with that text at 120 it is 881.
    const double extra = pageHeight - rowExtent(document, table, filler + 1).top + 1;
    // The formats are taken before padRow, the same stage at which fillFirstPageAsBefore compares
    // them. The noted row positions start empty, so the next headerAsMeasured call records them
    // anew.
    m_filler = Filler{extra, cellFormats(table, filler), {}};
    QTextCursor batch(&document);
    batch.beginEditBlock();
    padRow(table, filler, extra);
    batch.endEditBlock();
}

bool PageRuns::fillFirstPageAsBefore(QTextDocument& document) const
{
    QTextTable* table = tablesOf(document).value(0);
    if (!m_filler || !table || table->rows() <= table->format().headerRowCount())
        return false;
    const int filler = table->format().headerRowCount();
    // The new row takes its cells' format from the row it is put before.
    table->insertRows(filler, 1);
    if (cellFormats(table, filler) != m_filler->cells) {
        table->removeRows(filler, 1);
        return false;
    }
    padRow(table, filler, m_filler->padding);
    return true;
}

bool PageRuns::headerAsMeasured(QTextDocument& document)
{
    QTextTable* table = tablesOf(document).value(0);
    if (!m_filler || !table || table->rows() <= table->format().headerRowCount())
        return false;
    QList<Extent> rows;
    // The bound is inclusive because the filling row stands directly after the header: with two
    // header rows, rows 0 and 1 are the header and row 2 is the filler.
    for (int row = 0; row <= table->format().headerRowCount(); ++row)
        rows.append(rowExtent(document, table, row));
    if (m_filler->rows.isEmpty()) {
        m_filler->rows = rows;
        return true;
    }
    // The positions must match exactly, and a differing number of rows counts as a mismatch too.
    return std::equal(rows.begin(), rows.end(), m_filler->rows.begin(), m_filler->rows.end(),
                      [](const Extent& a, const Extent& b) { return a.top == b.top && a.bottom == b.bottom; });
}

PageRuns::End PageRuns::endOf(QTextDocument& document, int first, int end, double pageHeight) const
{
    const QList<QTextTable*> tables = tablesOf(document);
    const int elements = m_band.elementsBefore.at(end) - m_band.elementsBefore.at(first);
    QTextTable* table = tables.value(0);
    const int hidden = hiddenPages(first); // the row that fills the hidden page
    // What remains after the records' rows and the filler must be the header: 33 rows with 30 of
    // records and one filler leave 2. Any other count than the table's own means the rows cannot
    // be matched to records.
    const int headerRows = table ? table->rows() - elements - hidden : -1;
    if (headerRows < 0 || headerRows != table->format().headerRowCount())
        return {0, 0, false};
    // The table row where a record starts. With elementsBefore 0, 2, 3, 5, first = 1, two header
    // rows and one filler, record 2 starts at row 4 and record 3 at row 6.
    const auto rowOf = [&](int record) {
        return headerRows + hidden + m_band.elementsBefore.at(record) - m_band.elementsBefore.at(first);
    };
    // The pages before the one where the last record starts are settled; the next run starts with the row
    // that opens one of them, whole, and starts a record.
    const int firstRow = rowOf(first);
    const int lastRow = rowOf(end - 1);
    int opening = lastRow;
    // Tries the page where the last record starts, then earlier ones, until a page opens with a
    // whole record. Stopping above `hidden` keeps at least one visible page in the result.
    // `opening` only moves upwards, so rows already passed are not scanned again.
    for (int page = pageOf(rowExtent(document, table, lastRow).top, pageHeight); page > hidden; --page) {
        while (opening > firstRow && pageOf(rowExtent(document, table, opening - 1).top, pageHeight) >= page)
            --opening;
        // Either no earlier row is left to end the run with, or no row starts on this page because
        // a tall one covers it.
        if (opening <= firstRow || pageOf(rowExtent(document, table, opening).top, pageHeight) != page)
            continue;
        if (pageOf(rowExtent(document, table, opening - 1).bottom - 1, pageHeight) >= page)
            continue; // the row above runs onto the page
        // Finds the first record after `first` starting at or below the opening row. If that row
        // lies inside a record of several rows, the search lands on the following record, whose
        // row differs, and the page is refused. Searching from first + 1 makes each run advance by
        // at least one record.
        const auto record =
            std::lower_bound(m_band.elementsBefore.begin() + first + 1, m_band.elementsBefore.begin() + end,
                             m_band.elementsBefore.at(first) + opening - headerRows - hidden);
        if (record != m_band.elementsBefore.begin() + end &&
            rowOf(int(record - m_band.elementsBefore.begin())) == opening)
            return {page, int(record - m_band.elementsBefore.begin()), true};
    }
    // No page is settled: pages is 0 but fits stays true, which tells this case from a table with
    // unexpected rows.
    return {};
}

QList<double> firstRowColumns(QTextDocument& document)
{
    QList<double> edges;
    QTextTable* table = tablesOf(document).value(0);
    if (!table)
        return edges;
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    for (int column = 0; column < table->columns(); ++column) {
        const QTextTableCell cell = table->cellAt(0, column);
        // A cell spanning several columns is found at each of them but measured only once, so
        // three cells give six numbers.
        if (!startsInColumn(table, cell, 0, column))
            continue;
        const QRectF text = layout->blockBoundingRect(document.findBlock(cell.firstPosition()));
        edges << text.left() << text.width();
    }
    return edges;
}

} // namespace zorv::reports
