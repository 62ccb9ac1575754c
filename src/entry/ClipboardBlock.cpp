/*
 * Converts between clipboard text and a block of cells. The parser goes through the text once:
 * characters gather in `cell`, a separator moves the cell into `row`, and a line end moves the row
 * into the block. The writer quotes the cells that the parser would otherwise split or read
 * differently.
 */
#include "entry/ClipboardBlock.h"

namespace zorv::entry {

namespace {

const QChar Tab = QLatin1Char('\t');
const QChar Quote = QLatin1Char('"');
const QChar Cr = QLatin1Char('\r');
const QChar Lf = QLatin1Char('\n');

bool needsQuotes(const QString& cell)
{
    return cell.contains(Tab) || cell.contains(Cr) || cell.contains(Lf) || cell.contains(Quote);
}

} // namespace

CellBlock parseClipboardText(const QString& text)
{
    CellBlock block;
    QStringList row;
    QString cell;
    // Tells a last row without a line end from the end of the text: "a\n" gives one row, and "a\t"
    // also gives one, holding "a" and an empty cell.
    bool rowStarted = false;
    qsizetype i = 0;
    const qsizetype size = text.size();
    while (i < size) {
        const QChar c = text[i];
        // A quote opens a quoted cell only while the cell is still empty; in 5" it is an ordinary
        // character.
        if (c == Quote && cell.isEmpty()) {
            // A quoted cell: up to the quote that is not doubled; what follows it up to the next separator
            // belongs to the cell as well, as spreadsheets read it.
            ++i;
            while (i < size) {
                if (text[i] == Quote) {
                    // The text "a""b" in quotes gives a"b. Without a closing quote the cell runs
                    // to the end of the text.
                    if (i + 1 < size && text[i + 1] == Quote) {
                        cell += Quote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                cell += text[i++];
            }
            rowStarted = true;
            continue;
        }
        if (c == Tab) {
            row.append(cell);
            cell.clear();
            rowStarted = true;
            ++i;
            continue;
        }
        if (c == Cr || c == Lf) {
            row.append(cell);
            block.append(row);
            row.clear();
            cell.clear();
            rowStarted = false;
            // CR LF is skipped as one line end; taken singly, the LF would add a row with one
            // empty cell.
            i += (c == Cr && i + 1 < size && text[i + 1] == Lf) ? 2 : 1;
            continue;
        }
        cell += c;
        rowStarted = true;
        ++i;
    }
    if (rowStarted) {
        row.append(cell);
        block.append(row);
    }
    return block;
}

QString writeClipboardText(const CellBlock& block)
{
    // A single cell that needs quotes takes the general path below and so gets a line end as well.
    if (block.size() == 1 && block.front().size() == 1 && !needsQuotes(block.front().front()))
        return block.front().front();
    QString text;
    for (const QStringList& row : block) {
        for (qsizetype column = 0; column < row.size(); ++column) {
            if (column > 0)
                text += Tab;
            const QString& cell = row[column];
            if (needsQuotes(cell)) {
                QString quoted = cell;
                quoted.replace(Quote, QStringLiteral("\"\""));
                text += Quote + quoted + Quote;
            } else {
                text += cell;
            }
        }
        text += Lf;
    }
    return text;
}

} // namespace zorv::entry
