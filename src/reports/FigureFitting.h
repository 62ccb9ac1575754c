#pragma once

class QTextDocument;

namespace zorv::reports {

// Makes every figure of a table cell (a number: digits with a sign, a decimal separator or blanks) that
// the layout wrapped onto more than one line smaller, so that it stands on one line of its cell: a figure
// read over two lines is easily misread. The document must already have its width.
void shrinkWrappedFigures(QTextDocument& document);

} // namespace zorv::reports
