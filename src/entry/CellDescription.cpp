/*
 * Builds the Russian phrases that assistive technology reads for a grid cell: place, whether it
 * can be filled, control findings and value.
 */
#include "entry/CellDescription.h"

namespace zorv::entry {

QString rowHeading(const QString& rowCode, const QString& rowName)
{
    const QString name = rowName.simplified();
    // With one part empty, the other is returned without a stray space.
    if (rowCode.isEmpty() || name.isEmpty())
        return rowCode + name;
    return rowCode + QLatin1Char(' ') + name;
}

QString cellDescription(const CellFacts& cell)
{
    QStringList parts;
    parts << QStringLiteral("Строка ") + rowHeading(cell.rowCode, cell.rowName);
    QStringList titles;
    for (const QString& title : cell.columnTitles) {
        // Blank heading levels are dropped so that no empty item is read between commas.
        if (!title.simplified().isEmpty())
            titles << title.simplified();
    }
    parts << QStringLiteral("графа %1").arg(cell.columnNumber) +
                 (titles.isEmpty() ? QString() : QLatin1Char(' ') + titles.join(QStringLiteral(", ")));
    // Crossed out is tested first, so it wins even when the cell takes no figure.
    if (cell.state == CellState::CrossedOut)
        parts << QStringLiteral("зачеркнута, не заполняется");
    else if (cell.state == CellState::Protected || !cell.takesFigure)
        parts << QStringLiteral("только для чтения");
    else
        parts << QStringLiteral("вводится значение");
    // Findings arrive one per line and are joined with semicolons into one sentence.
    if (!cell.finding.isEmpty())
        parts << QStringLiteral("ошибка контроля: ") +
                     cell.finding.split(u'\n', Qt::SkipEmptyParts).join(QStringLiteral("; "));
    return parts.join(QStringLiteral("; "));
}

QString cellSpokenValue(const QString& shownText)
{
    return shownText.trimmed().isEmpty() ? QStringLiteral("пусто") : shownText;
}

} // namespace zorv::entry
