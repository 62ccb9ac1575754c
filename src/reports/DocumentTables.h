#pragma once

#include <QList>

class QTextDocument;
class QTextTable;

namespace zorv::reports {

// Every table of the document, nested ones included, in the order of the document.
QList<QTextTable*> tablesOf(const QTextDocument& document);

} // namespace zorv::reports
