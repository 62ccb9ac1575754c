/*
 * Turns the title levels of the columns into a grid of merged cells in one pass from left to
 * right. The deepest title sets the number of bands, then each level of a column either widens the
 * cell the previous column used at that level or appends a new one. Only the directly preceding
 * column is compared, so equal titles further apart stay separate.
 */
#include "entry/TitleCells.h"

#include <algorithm>

namespace zorv::entry {

namespace {

struct LevelSpan
{
    int firstBand;
    int lastBand;
};

// The bands one level covers. With 4 bands and 3 levels, level 0 gets band 0, level 1 gets bands 1
// to 2 and level 2 gets band 3.
LevelSpan spanOf(int level, int levels, int bands)
{
    if (levels == 1)
        return {0, bands - 1};
    if (level == levels - 1)
        return {bands - 1, bands - 1};
    if (level == levels - 2)
        return {level, bands - 2};
    return {level, level};
}

} // namespace

TitleGrid layoutTitles(const QList<QStringList>& levelsOfColumns)
{
    TitleGrid grid;
    for (const QStringList& levels : levelsOfColumns)
        grid.bands = std::max(grid.bands, static_cast<int>(std::max<qsizetype>(levels.size(), 1)));

    // Cells of the previous column by level, to be widened when this column continues them.
    QList<int> previous;
    QStringList previousLevels;
    for (int column = 0; column < levelsOfColumns.size(); ++column) {
        QStringList levels = levelsOfColumns[column];
        // A column without levels becomes one blank level, so it still gets a cell of full height.
        if (levels.isEmpty())
            levels.append(QString());
        QList<int> current;
        bool sharedSoFar = true;
        for (int level = 0; level < levels.size(); ++level) {
            const LevelSpan span = spanOf(level, static_cast<int>(levels.size()), grid.bands);
            // Once a level differs, the levels below it start new cells too, even with equal
            // texts, because they stand under different parents.
            sharedSoFar = sharedSoFar && level < previous.size() && previousLevels.value(level) == levels[level];
            if (sharedSoFar) {
                TitleCell& cell = grid.cells[previous[level]];
                if (cell.firstBand == span.firstBand && cell.lastBand == span.lastBand) {
                    cell.lastColumn = column;
                    current.append(previous[level]);
                    continue;
                }
                // Equal text is not enough: with 4 bands, the top level of a three-level title
                // covers band 0 but that of a two-level title covers bands 0 to 2, which cannot
                // form one rectangle.
                sharedSoFar = false;
            }
            grid.cells.append({column, column, span.firstBand, span.lastBand, levels[level]});
            current.append(static_cast<int>(grid.cells.size()) - 1);
        }
        previous = current;
        previousLevels = levels;
    }
    return grid;
}

} // namespace zorv::entry
