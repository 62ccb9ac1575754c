#pragma once

class QSizeF;
class QTextDocument;
class QTextTable;

namespace zorv::reports {

// Lays the document out on pages of `pageSize`, moving every table row that would run over a page end to the
// next page as a whole, as long as it is shorter than half a page, and a heading row (one cell across the
// table) that would end a page to the page of the rows it heads. The document comes laid out at the page's
// width without page ends (its text width set).
void keepTableRowsOnOnePage(QTextDocument& document, const QSizeF& pageSize);

// Sets the padding added below the cells that end in `row` (0 takes it back): padding that puts the text of
// the next row one pixel below a page's end makes the layout start that row at the top of the next page.
void padRow(QTextTable* table, int row, double extra);

} // namespace zorv::reports
