#pragma once

class QTextDocument;

namespace zorv::reports {

// Moves every table row that would run over a page end to the next page as a whole, as long as it is
// shorter than half a page, and a heading row (one cell across the table) that would end a page to the page
// of the rows it heads. The document must already have its page size.
void keepTableRowsOnOnePage(QTextDocument& document);

} // namespace zorv::reports
