#include "reports/PlainText.h"

#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace zorv::reports {

namespace {

const QChar LineSeparator(0x2028); // a <br> within a paragraph

QString cellText(const QTextTableCell& cell);

QString tableText(QTextTable* table)
{
    QStringList parts;
    for (int row = 0; row < table->rows(); ++row) {
        for (int column = 0; column < table->columns(); ++column) {
            const QTextTableCell cell = table->cellAt(row, column);
            if (cell.row() == row && cell.column() == column)
                parts.append(cellText(cell));
        }
    }
    parts.removeAll(QString());
    return parts.join(QLatin1Char(' '));
}

QString frameText(QTextFrame::iterator it)
{
    QStringList parts;
    for (; !it.atEnd(); ++it) {
        if (QTextFrame* child = it.currentFrame()) {
            auto* table = qobject_cast<QTextTable*>(child);
            parts.append(table ? tableText(table) : frameText(child->begin()));
        } else {
            parts.append(it.currentBlock().text().replace(LineSeparator, QLatin1Char(' ')).trimmed());
        }
    }
    parts.removeAll(QString());
    return parts.join(QLatin1Char(' '));
}

QString cellText(const QTextTableCell& cell)
{
    return frameText(cell.begin());
}

void appendTable(QTextTable* table, QStringList& lines)
{
    const int rows = table->rows();
    const int columns = table->columns();
    QList<QStringList> texts(rows, QStringList(columns));
    QList<QList<bool>> origin(rows, QList<bool>(columns, false));
    QList<bool> columnUsed(columns, false);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const QTextTableCell cell = table->cellAt(row, column);
            if (cell.row() != row || cell.column() != column)
                continue;
            origin[row][column] = true;
            texts[row][column] = cellText(cell);
            if (!texts[row][column].isEmpty())
                columnUsed[column] = true;
        }
    }
    for (int row = 0; row < rows; ++row) {
        QStringList fields;
        for (int column = 0; column < columns; ++column) {
            if (origin[row][column] && columnUsed[column])
                fields.append(texts[row][column]);
        }
        while (!fields.isEmpty() && fields.last().isEmpty())
            fields.removeLast();
        lines.append(fields.join(QLatin1Char('\t')));
    }
}

void appendFrame(QTextFrame* frame, QStringList& lines)
{
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame* child = it.currentFrame()) {
            if (auto* table = qobject_cast<QTextTable*>(child))
                appendTable(table, lines);
            else
                appendFrame(child, lines);
        } else {
            for (const QString& line : it.currentBlock().text().split(LineSeparator))
                lines.append(line.trimmed());
        }
    }
}

} // namespace

QString documentPlainText(const QTextDocument& document)
{
    QStringList lines;
    appendFrame(document.rootFrame(), lines);
    QString text;
    for (QString& line : lines) {
        line.remove(QChar(0x200B));
        // Not trimmed: a leading TAB stands for an empty first cell.
        if (!line.trimmed().isEmpty())
            text += line + QLatin1Char('\n');
    }
    return text;
}

} // namespace zorv::reports
