#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace zorv::entry {

// A rectangle of cell texts as spreadsheets put it on the clipboard: rows of cells, upper row first.
using CellBlock = QList<QStringList>;

// Reads clipboard text the way spreadsheets write it: cells split by tabs, rows by CR LF or LF (a lone CR as
// well), the line end after the last row ignored, a cell that begins with a double quote read up to its
// closing quote (tabs and line ends inside it kept, a doubled quote standing for one). Empty text gives an
// empty block.
CellBlock parseClipboardText(const QString& text);

// Writes a block as spreadsheets read it: cells split by tabs, each row ended by a line end; a cell holding a
// tab, a line end or a double quote is quoted. A single cell is written as its bare text.
QString writeClipboardText(const CellBlock& block);

} // namespace zorv::entry
