#pragma once

class QSizeF;
class QTextDocument;

namespace zorv::reports {

// Lays the document out on pages of `pageSize`, moving every table row that would run over a page end to the
// next page as a whole, as long as it is shorter than half a page, and a heading row (one cell across the
// table) that would end a page to the page of the rows it heads. The document comes laid out at the page's
// width without page ends (its text width set).
void keepTableRowsOnOnePage(QTextDocument& document, const QSizeF& pageSize);

} // namespace zorv::reports
