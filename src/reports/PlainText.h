#pragma once

#include <QString>

class QTextDocument;

namespace zorv::reports {

// The text of a laid-out report: one line per paragraph and per table row, the cells of a row separated by
// TAB, columns that are empty in every row of their table left out, empty lines removed. Zero-width spaces
// (break opportunities for the layout) are left out.
QString documentPlainText(const QTextDocument& document);

} // namespace zorv::reports
