#pragma once

#include <QList>

class QTextDocument;
class QTextTable;
class QTextTableCell;

namespace zorv::reports {

// Every table of the document, nested ones included, in the order of the document.
QList<QTextTable*> tablesOf(const QTextDocument& document);

// Where the cell found at (row, column) starts and ends, told by its neighbours in the table's grid: asking
// a cell for its row or column searches the document each time.
bool startsInColumn(QTextTable* table, const QTextTableCell& cell, int row, int column);
bool startsAt(QTextTable* table, const QTextTableCell& cell, int row, int column);
bool endsInRow(QTextTable* table, const QTextTableCell& cell, int row, int column);

// The page (from 0) on which a height of a document laid out on pages of `pageHeight` falls.
int pageOf(double y, double pageHeight);

struct Extent
{
    double top = 0;
    double bottom = 0;
};

// From the top of the first text to the bottom of the last text of the cells that start in the row, as laid
// out.
Extent rowExtent(QTextDocument& document, QTextTable* table, int row);

} // namespace zorv::reports
