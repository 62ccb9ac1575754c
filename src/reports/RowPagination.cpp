#include "reports/RowPagination.h"

#include "reports/DocumentTables.h"

#include <QAbstractTextDocumentLayout>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace zorv::reports {

namespace {

// The padding added below a row, kept on its cells so that it can be taken back.
constexpr int AddedPadding = QTextFormat::UserProperty + 1;

// A row of one cell across the whole table: a heading of the rows below it.
bool isHeading(QTextTable* table, int row)
{
    return table->columns() > 1 && table->cellAt(row, 0).columnSpan() == table->columns();
}

// Finds the first row that runs over a page end, or a heading left alone at the end of a page, and moves it
// to the next page; false when there is none.
bool pushFirstBrokenRow(QTextDocument& document, const QList<QTextTable*>& tables, qreal pageHeight)
{
    for (QTextTable* table : tables) {
        // The first body row is left to the layout: padding a header row would repeat the padding on every page.
        for (int row = table->format().headerRowCount() + 1; row < table->rows(); ++row) {
            const Extent extent = rowExtent(document, table, row);
            if (extent.bottom - extent.top > pageHeight / 2)
                continue;
            const int page = pageOf(extent.top, pageHeight);
            const bool split = pageOf(extent.bottom - 1, pageHeight) != page;
            const bool orphanHeading = isHeading(table, row) && row + 1 < table->rows() &&
                                       pageOf(rowExtent(document, table, row + 1).top, pageHeight) != page;
            if (!split && !orphanHeading)
                continue;
            // The row's text then starts below the page end, which makes the layout move the whole row to the
            // next page and end the row above at the page end. Padding that pushed the row below goes: that row
            // now follows this one onto the next page.
            QTextCursor batch(&document);
            batch.beginEditBlock();
            padRow(table, row, 0);
            padRow(table, row - 1, (page + 1) * pageHeight - extent.top + 1);
            batch.endEditBlock();
            return true;
        }
    }
    return false;
}

struct Move
{
    QTextTable* table;
    int row; // the row above the one that moves
    qreal padding;
};

// Where the text of a row that the layout put at the top of a page starts, from the page's top (below the
// repeated header); -1 when no row of the table opens a page.
qreal pageOpening(QTextDocument& document, QTextTable* table, qreal pageHeight)
{
    for (int row = table->format().headerRowCount() + 1; row < table->rows(); ++row) {
        const qreal top = rowExtent(document, table, row).top;
        const int page = pageOf(top, pageHeight);
        if (page > pageOf(rowExtent(document, table, row - 1).bottom - 1, pageHeight))
            return top - page * pageHeight;
    }
    return -1;
}

// A table as the layout without page ends has it: where it starts and where the text of each row lies.
struct UnpagedTable
{
    QTextTable* table;
    qreal top;
    QList<Extent> rows;
};

// The paddings that move rows to the next page, worked out on a layout without page ends: a row that opens a
// page starts below the repeated header, and every row after it follows at its usual distance.
QList<Move> planMoves(const QList<UnpagedTable>& tables, const QList<qreal>& openings, const QList<qreal>& pagedTops,
                      qreal pageHeight)
{
    QList<Move> moves;
    qreal shift = 0; // how far the paged layout lies below the one without page ends
    for (int index = 0; index < tables.size(); ++index) {
        QTextTable* table = tables[index].table;
        const QList<Extent>& rows = tables[index].rows;
        // A page break before the table (or text that the page ends moved) puts it lower than the rows above
        // account for: it starts where the paged layout put it.
        const qreal unpagedTop = tables[index].top;
        if (pageOf(pagedTops[index], pageHeight) > pageOf(unpagedTop + shift, pageHeight))
            shift = pagedTops[index] - unpagedTop;
        const int headerRows = table->format().headerRowCount();
        if (headerRows >= table->rows())
            continue;
        const qreal opening = openings[index] >= 0 ? openings[index] : rows[headerRows].top - unpagedTop;
        // A row's text must end this far above the page end: the cell's bottom padding and border. The gap
        // between the texts of two rows is a little more, which errs on the safe side.
        qreal reserve = pageHeight;
        for (int row = headerRows + 1; row < table->rows(); ++row)
            reserve = std::min(reserve, std::max<qreal>(0, rows[row].top - rows[row - 1].bottom));
        int page = pageOf(rows[headerRows].top + shift, pageHeight);
        for (int row = headerRows; row < table->rows(); ++row) {
            qreal top = rows[row].top + shift;
            if (pageOf(top, pageHeight) > page) { // the rows above filled the page
                page = pageOf(top, pageHeight);
                shift += page * pageHeight + opening - top;
                top = rows[row].top + shift;
            }
            if (row == headerRows || rows[row].bottom - rows[row].top > pageHeight / 2)
                continue;
            const qreal pageEnd = (page + 1) * pageHeight;
            bool move = rows[row].bottom + shift > pageEnd - reserve;
            if (!move && isHeading(table, row)) {
                int headed = row + 1;
                while (headed < table->rows() && isHeading(table, headed))
                    ++headed;
                move = headed < table->rows() && rows[headed].bottom + shift > pageEnd - reserve;
            }
            if (!move)
                continue;
            moves.append({table, row - 1, pageEnd - top + 1});
            ++page;
            shift += pageEnd + opening - top;
        }
    }
    return moves;
}

} // namespace

void padRow(QTextTable* table, int row, double extra)
{
    for (int column = 0; column < table->columns(); ++column) {
        QTextTableCell cell = table->cellAt(row, column);
        if (!startsInColumn(table, cell, row, column) || !endsInRow(table, cell, row, column))
            continue;
        QTextTableCellFormat format = cell.format().toTableCellFormat();
        const qreal added = format.doubleProperty(AddedPadding);
        if (added == 0 && extra == 0)
            continue;
        const qreal padding = format.hasProperty(QTextFormat::TableCellBottomPadding) ? format.bottomPadding()
                                                                                      : table->format().cellPadding();
        format.setBottomPadding(padding - added + extra);
        format.setProperty(AddedPadding, extra);
        cell.setFormat(format);
    }
}

void keepTableRowsOnOnePage(QTextDocument& document, const QSizeF& pageSize)
{
    const QList<QTextTable*> tables = tablesOf(document);

    // Laying the document out again after every move would take seconds for a long protocol: the moves are
    // planned from the layout without page ends, made at once on the paged layout, and only what the plan
    // missed is mended one row at a time.
    QList<UnpagedTable> unpaged;
    for (QTextTable* table : std::as_const(tables)) {
        QList<Extent> rows;
        for (int row = 0; row < table->rows(); ++row)
            rows.append(rowExtent(document, table, row));
        unpaged.append({table, document.documentLayout()->frameBoundingRect(table).top(), rows});
    }
    document.setPageSize(pageSize);
    if (pageSize.height() <= 0)
        return;
    QList<qreal> openings;
    QList<qreal> pagedTops;
    for (QTextTable* table : std::as_const(tables)) {
        openings.append(pageOpening(document, table, pageSize.height()));
        pagedTops.append(document.documentLayout()->frameBoundingRect(table).top());
    }
    const QList<Move> moves = planMoves(unpaged, openings, pagedTops, pageSize.height());
    QTextCursor batch(&document); // one layout for all the moves, not one per cell
    batch.beginEditBlock();
    for (const Move& move : moves)
        padRow(move.table, move.row, move.padding);
    batch.endEditBlock();

    // Each mend fixes the first broken row for good, which bounds the passes.
    int rows = 0;
    for (QTextTable* table : std::as_const(tables))
        rows += table->rows();
    for (int pass = 0; pass < rows && pushFirstBrokenRow(document, tables, pageSize.height()); ++pass) {
    }
}

} // namespace zorv::reports
