/*
 * Collects a cell's finding texts by scanning the marks in their given order; findings with equal
 * text share one line.
 */
#include "entry/CellMarks.h"

#include <QStringList>

namespace zorv::entry {

QString CellMarks::textAt(int row, int column, const QString& building) const
{
    QStringList texts;
    for (const CellMark& mark : m_marks) {
        if (mark.row == row && mark.column == column && mark.building == building && !texts.contains(mark.text))
            texts.append(mark.text);
    }
    return texts.join(QLatin1Char('\n'));
}

} // namespace zorv::entry
