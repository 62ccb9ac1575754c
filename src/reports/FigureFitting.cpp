#include "reports/FigureFitting.h"

#include "reports/DocumentTables.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <cmath>

namespace zorv::reports {

namespace {

// Smaller than this a figure is no longer read safely on paper; it wraps instead.
constexpr qreal SmallestPointSize = 4;

bool isFigure(const QString& text)
{
    static const QRegularExpression figure(QStringLiteral(R"(^[-+\x{2212}]?\d[\d\s\x{00A0},.]*$)"));
    return figure.match(text.trimmed()).hasMatch();
}

struct Shrink
{
    QTextBlock block;
    qreal pointSize;
};

// The wrapped figures and the size at which each fits the width its line was given.
QList<Shrink> wrappedFigures(QTextDocument& document)
{
    const QList<QTextTable*> tables = tablesOf(document);
    QList<Shrink> found;
    for (QTextTable* table : std::as_const(tables)) {
        for (int row = 0; row < table->rows(); ++row) {
            for (int column = 0; column < table->columns(); ++column) {
                const QTextTableCell cell = table->cellAt(row, column);
                if (!startsAt(table, cell, row, column))
                    continue;
                for (QTextBlock block = document.findBlock(cell.firstPosition());
                     block.isValid() && block.position() <= cell.lastPosition(); block = block.next()) {
                    const QTextLayout* layout = block.layout();
                    if (!layout || layout->lineCount() < 2 || !isFigure(block.text()))
                        continue;
                    const QTextCharFormat format =
                        block.begin().atEnd() ? block.charFormat() : block.begin().fragment().charFormat();
                    const qreal size = format.hasProperty(QTextFormat::FontPointSize)
                                           ? format.fontPointSize()
                                           : document.defaultFont().pointSizeF();
                    const QFont font = format.font().resolve(document.defaultFont());
                    const qreal natural = QFontMetricsF(font, document.documentLayout()->paintDevice())
                                              .horizontalAdvance(block.text().trimmed());
                    const qreal available = layout->lineAt(0).width();
                    if (natural <= 0 || available <= 0)
                        continue;
                    // A tenth of a point below the exact fit leaves room for rounding in the layout.
                    const qreal fitting = std::floor(size * available / natural * 10) / 10 - 0.1;
                    const qreal target = std::max(SmallestPointSize, std::min(fitting, size - 0.1));
                    if (target < size)
                        found.append({block, target});
                }
            }
        }
    }
    return found;
}

} // namespace

void shrinkWrappedFigures(QTextDocument& document)
{
    // A few passes: the first brings nearly every figure onto one line; the rest take the odd one that
    // the rounding of the layout still wrapped.
    for (int pass = 0; pass < 4; ++pass) {
        const QList<Shrink> smaller = wrappedFigures(document);
        if (smaller.isEmpty())
            return;
        QTextCursor batch(&document); // one layout for all the changes
        batch.beginEditBlock();
        for (const Shrink& figure : std::as_const(smaller)) {
            QTextCursor cursor(figure.block);
            cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            QTextCharFormat format;
            format.setFontPointSize(figure.pointSize);
            cursor.mergeCharFormat(format);
        }
        batch.endEditBlock();
    }
}

} // namespace zorv::reports
