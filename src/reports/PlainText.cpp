/*
 * Writes the text of a document as lines, walking its frames in order. appendFrame() and
 * appendTable() make the lines of the outer level, while cellText(), frameText() and tableText()
 * call each other to fold whatever a cell holds, nested tables included, into one string joined by
 * blanks. blockText() serves both ways, and documentPlainText() drops the empty lines at the end.
 */
#include "reports/PlainText.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace zorv::reports {

namespace {

const QChar LineSeparator(0x2028); // a <br> within a paragraph

// The text of a block, each object in it (drawn in place of an object replacement character) as its text.
QString blockText(const QTextBlock& block, const ObjectText& objectText)
{
    QString text;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat format = fragment.charFormat();
        if (format.objectType() == QTextFormat::NoObject) {
            text += fragment.text();
            continue;
        }
        const QString object = objectText ? objectText(format) : QString();
        if (object.isEmpty())
            continue;
        // Equal objects side by side share one fragment, whose length counts them: two of the same
        // barcode give its text twice, with a blank between.
        for (qsizetype i = 0; i < fragment.length(); ++i) {
            if (!text.isEmpty() && !text.back().isSpace())
                text += QLatin1Char(' '); // neighbouring objects stay apart
            text += object;
        }
    }
    return text;
}

QString cellText(const QTextTableCell& cell, const ObjectText& objectText);

QString tableText(QTextTable* table, const ObjectText& objectText)
{
    QStringList parts;
    for (int row = 0; row < table->rows(); ++row) {
        for (int column = 0; column < table->columns(); ++column) {
            const QTextTableCell cell = table->cellAt(row, column);
            // A merged cell is met at each position it covers; its text is taken at its first one
            // only.
            if (cell.row() == row && cell.column() == column)
                parts.append(cellText(cell, objectText));
        }
    }
    // An empty string equals a null one here, so empty cells leave no double blanks in the joined
    // text.
    parts.removeAll(QString());
    return parts.join(QLatin1Char(' '));
}

// Takes an iterator instead of a frame, because a table cell is no frame but has the same iterator
// over its content.
QString frameText(QTextFrame::iterator it, const ObjectText& objectText)
{
    QStringList parts;
    for (; !it.atEnd(); ++it) {
        if (QTextFrame* child = it.currentFrame()) {
            auto* table = qobject_cast<QTextTable*>(child);
            parts.append(table ? tableText(table, objectText) : frameText(child->begin(), objectText));
        } else {
            parts.append(blockText(it.currentBlock(), objectText).replace(LineSeparator, QLatin1Char(' ')).trimmed());
        }
    }
    parts.removeAll(QString());
    return parts.join(QLatin1Char(' '));
}

QString cellText(const QTextTableCell& cell, const ObjectText& objectText)
{
    return frameText(cell.begin(), objectText);
}

void appendTable(QTextTable* table, QStringList& lines, const ObjectText& objectText)
{
    const int rows = table->rows();
    const int columns = table->columns();
    QList<QStringList> texts(rows, QStringList(columns));
    QList<QList<bool>> origin(rows, QList<bool>(columns, false));
    // Filled over all the rows before a line is written, as a single text in the last row is
    // enough to keep a column.
    QList<bool> columnUsed(columns, false);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const QTextTableCell cell = table->cellAt(row, column);
            if (cell.row() != row || cell.column() != column)
                continue;
            origin[row][column] = true;
            texts[row][column] = cellText(cell, objectText);
            if (!texts[row][column].isEmpty())
                columnUsed[column] = true;
        }
    }
    for (int row = 0; row < rows; ++row) {
        QStringList fields;
        for (int column = 0; column < columns; ++column) {
            // Where the middle column is empty throughout, a row reads "a TAB c"; where another
            // row has text in it, "a TAB TAB c". Positions covered by a merged cell add no field.
            if (origin[row][column] && columnUsed[column])
                fields.append(texts[row][column]);
        }
        // Empty fields at the end go, so that no line ends in TABs; those before a text stay and
        // keep it in its column.
        while (!fields.isEmpty() && fields.last().isEmpty())
            fields.removeLast();
        lines.append(fields.join(QLatin1Char('\t')));
    }
}

void appendFrame(QTextFrame* frame, QStringList& lines, const ObjectText& objectText)
{
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame* child = it.currentFrame()) {
            if (auto* table = qobject_cast<QTextTable*>(child))
                appendTable(table, lines, objectText);
            else
                appendFrame(child, lines, objectText);
        } else {
            // Outside tables a line break starts a new line; in a cell it becomes a blank, since a
            // table row must stay on one line.
            for (const QString& line : blockText(it.currentBlock(), objectText).split(LineSeparator))
                lines.append(line.trimmed());
        }
    }
}

} // namespace

QString documentPlainText(const QTextDocument& document, const ObjectText& objectText)
{
    QStringList lines;
    appendFrame(document.rootFrame(), lines, objectText);
    QString text;
    for (QString& line : lines) {
        // Removed before the test below: trimmed() does not take a zero-width space for white
        // space, and a line of nothing else would stay.
        line.remove(QChar(0x200B));
        // Not trimmed: a leading TAB stands for an empty first cell.
        if (!line.trimmed().isEmpty())
            text += line + QLatin1Char('\n');
    }
    return text;
}

} // namespace zorv::reports
