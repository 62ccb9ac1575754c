#pragma once

#include <QString>

#include <functional>

class QTextDocument;
class QTextFormat;

namespace zorv::reports {

// The text of a laid-out report: one line per paragraph and per table row, the cells of a row separated by
// TAB, columns that are empty in every row of their table left out, empty lines removed. Zero-width spaces
// (break opportunities for the layout) are left out. An object of the text (a barcode) is written as
// `objectText` gives it; without that function it is left out.
using ObjectText = std::function<QString(const QTextFormat& format)>;
QString documentPlainText(const QTextDocument& document, const ObjectText& objectText = {});

} // namespace zorv::reports
