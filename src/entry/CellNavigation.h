#pragma once

#include "entry/CellBlockStore.h"

#include <functional>
#include <optional>

namespace zorv::entry {

// A grid as the keys see it: its size and which of its cells take a figure.
struct GridShape
{
    int rows = 0;
    int columns = 0;
    std::function<bool(int row, int column)> takesFigure;
};

// The grid's first or last cell that takes a figure, row by row; none when no cell takes one.
std::optional<GridCell> firstFigureCell(const GridShape& grid);
std::optional<GridCell> lastFigureCell(const GridShape& grid);
// The first or last cell of the row that takes a figure.
std::optional<GridCell> firstFigureCellOfRow(const GridShape& grid, int row);
std::optional<GridCell> lastFigureCellOfRow(const GridShape& grid, int row);

// Where a key moves the current cell.
struct CellStep
{
    enum class Kind {
        Cell,         // to `cell` of the same grid
        NextGrid,     // into the page's next grid, at its first cell that takes a figure
        PreviousGrid, // back into the page's previous grid, at its last cell that takes a figure
        OutOfGrid,    // the keyboard leaves the grid, to the window's next (or previous) stop
        Stay,         // nowhere
    };
    Kind kind = Kind::Stay;
    GridCell cell;

    bool operator==(const CellStep&) const = default;
};

// The keys that move between the cells that take a figure.
enum class CellKey {
    Tab,       // the next cell, row by row; past the last, the next grid of the page, else out of the grid
    BackTab,   // Shift+Tab: the same backwards
    Enter,     // the next cell; past the last, the next grid of the page, else stay
    Down,      // from the last row into the next grid of the page (within the grid the arrows move as usual)
    Up,        // from the first row back into the previous grid of the page
    Home,      // the row's first cell
    End,       // the row's last cell
    GridStart, // Ctrl+Home: the grid's first cell
    GridEnd,   // Ctrl+End: the grid's last cell
};

// Where `key` takes the current cell `from` (none when the grid has no current cell). `nextGrid` and
// `previousGrid` tell whether the page has another grid after or before this one (the appendix of a section
// shown in two grids). For Down and Up within the grid the step is Stay: the arrows move there as usual.
CellStep stepFrom(const GridShape& grid, std::optional<GridCell> from, CellKey key, bool nextGrid, bool previousGrid);

} // namespace zorv::entry
