#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace zorv::entry {

// One cell of a multi-level column title: it covers the columns first..last and the bands (rows of the
// title, 0 at the top) firstBand..lastBand.
struct TitleCell
{
    int firstColumn = 0;
    int lastColumn = 0;
    int firstBand = 0;
    int lastBand = 0;
    QString text;

    bool operator==(const TitleCell&) const = default;
};

struct TitleGrid
{
    int bands = 0;
    QList<TitleCell> cells; // by column, upper cells first
};

// Lays out the titles of the columns, each given as its levels (upper level first). The last level of a
// titled column (its number) takes the bottom band, the level above it reaches down to that band, so that
// column numbers line up whatever the depth; a title of one level takes the whole height. Neighbouring
// columns whose levels agree up to a level share that level's cell.
TitleGrid layoutTitles(const QList<QStringList>& levelsOfColumns);

} // namespace zorv::entry
