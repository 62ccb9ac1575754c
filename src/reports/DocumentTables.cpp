/*
 * Walks the frame tree of a QTextDocument for its tables and measures their rows from the layout.
 * A merged cell comes back from cellAt() at each grid position it covers, so the edge tests need
 * just the neighbour to compare with. Extents are read afresh from the layout, so an edit of the
 * document outdates them.
 */
#include "reports/DocumentTables.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>
#include <cmath>

namespace zorv::reports {

namespace {

void collectTables(QTextFrame* frame, QList<QTextTable*>& tables)
{
    for (QTextFrame* child : frame->childFrames()) {
        // An outer table is appended before the search goes into it, so it precedes the tables
        // nested in its cells.
        if (auto* table = qobject_cast<QTextTable*>(child))
            tables.append(table);
        collectTables(child, tables);
    }
}

} // namespace

QList<QTextTable*> tablesOf(const QTextDocument& document)
{
    QList<QTextTable*> tables;
    collectTables(document.rootFrame(), tables);
    return tables;
}

bool startsInColumn(QTextTable* table, const QTextTableCell& cell, int row, int column)
{
    return column == 0 || table->cellAt(row, column - 1) != cell;
}

bool startsAt(QTextTable* table, const QTextTableCell& cell, int row, int column)
{
    return startsInColumn(table, cell, row, column) && (row == 0 || table->cellAt(row - 1, column) != cell);
}

bool endsInRow(QTextTable* table, const QTextTableCell& cell, int row, int column)
{
    return row + 1 >= table->rows() || table->cellAt(row + 1, column) != cell;
}

int pageOf(double y, double pageHeight)
{
    // floor() rather than a plain cast: -5 falls on page -1, not 0.
    return int(std::floor(y / pageHeight));
}

Extent rowExtent(QTextDocument& document, QTextTable* table, int row)
{
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    // Inverted at first, so that any cell replaces both ends; a row in which no cell starts
    // returns these values unchanged.
    Extent extent{1e12, -1e12};
    for (int column = 0; column < table->columns(); ++column) {
        const QTextTableCell cell = table->cellAt(row, column);
        if (!startsAt(table, cell, row, column))
            continue;
        const QRectF first = layout->blockBoundingRect(document.findBlock(cell.firstPosition()));
        const QRectF last = layout->blockBoundingRect(document.findBlock(cell.lastPosition()));
        extent.top = std::min(extent.top, first.top());
        extent.bottom = std::max(extent.bottom, last.bottom());
    }
    return extent;
}

} // namespace zorv::reports
