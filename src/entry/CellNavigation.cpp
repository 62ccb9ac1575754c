/*
 * Decides where a key press moves the focus among cells that take a figure. Positions are counted
 * row by row, and the scans ask the grid's takesFigure about each candidate. stepFrom turns a key
 * into a target cell, a move to a neighbouring grid, a move out, or an empty step; it changes no
 * focus itself.
 */
#include "entry/CellNavigation.h"

namespace zorv::entry {

namespace {

// The next cell that takes a figure after (or before) position `from` counted row by row; -1 starts before the
// first cell, rows × columns after the last.
std::optional<GridCell> scan(const GridShape& grid, int from, bool forward)
{
    const int cells = grid.rows * grid.columns;
    // The starting position itself is never tested. With 3 columns, position 4 is row 1, column 1,
    // and a forward scan tries row 1, column 2 next.
    for (int position = from + (forward ? 1 : -1); position >= 0 && position < cells; position += forward ? 1 : -1) {
        const GridCell cell{position / grid.columns, position % grid.columns};
        if (grid.takesFigure(cell.row, cell.column))
            return cell;
    }
    return std::nullopt;
}

std::optional<GridCell> scanRow(const GridShape& grid, int row, bool forward)
{
    if (row < 0 || row >= grid.rows)
        return std::nullopt;
    for (int i = 0; i < grid.columns; ++i) {
        const int column = forward ? i : grid.columns - 1 - i;
        if (grid.takesFigure(row, column))
            return GridCell{row, column};
    }
    return std::nullopt;
}

CellStep toCell(std::optional<GridCell> cell)
{
    return cell ? CellStep{CellStep::Kind::Cell, *cell} : CellStep{};
}

} // namespace

std::optional<GridCell> firstFigureCell(const GridShape& grid)
{
    // Without columns there is nothing to scan, and scan divides by the column count.
    return grid.columns > 0 ? scan(grid, -1, true) : std::nullopt;
}

std::optional<GridCell> lastFigureCell(const GridShape& grid)
{
    return grid.columns > 0 ? scan(grid, grid.rows * grid.columns, false) : std::nullopt;
}

std::optional<GridCell> firstFigureCellOfRow(const GridShape& grid, int row)
{
    return scanRow(grid, row, true);
}

std::optional<GridCell> lastFigureCellOfRow(const GridShape& grid, int row)
{
    return scanRow(grid, row, false);
}

CellStep stepFrom(const GridShape& grid, std::optional<GridCell> from, CellKey key, bool nextGrid, bool previousGrid)
{
    using enum CellStep::Kind;
    switch (key) {
    case CellKey::Tab:
    case CellKey::BackTab:
    case CellKey::Enter: {
        const bool forward = key != CellKey::BackTab;
        // With no current cell, the scan starts just outside the grid, so the first or last cell
        // is also considered.
        const int position = from ? from->row * grid.columns + from->column : (forward ? -1 : grid.rows * grid.columns);
        if (const std::optional<GridCell> next = grid.columns > 0 ? scan(grid, position, forward) : std::nullopt)
            return {Cell, *next};
        if (forward && nextGrid)
            return {NextGrid, {}};
        if (!forward && previousGrid)
            return {PreviousGrid, {}};
        // Past the last figure cell with no next grid, Enter yields an empty step while Tab and
        // BackTab leave the grid.
        return key == CellKey::Enter ? CellStep{} : CellStep{OutOfGrid, {}};
    }
    case CellKey::Down:
        // Down and Up yield a step only at the edge row with a neighbouring grid; elsewhere the
        // step is empty.
        return nextGrid && from && from->row == grid.rows - 1 ? CellStep{NextGrid, {}} : CellStep{};
    case CellKey::Up:
        return previousGrid && from && from->row == 0 ? CellStep{PreviousGrid, {}} : CellStep{};
    case CellKey::Home:
        // Home and End stay in the current row, or search the whole grid when no cell is current.
        return toCell(from ? firstFigureCellOfRow(grid, from->row) : firstFigureCell(grid));
    case CellKey::End:
        return toCell(from ? lastFigureCellOfRow(grid, from->row) : lastFigureCell(grid));
    case CellKey::GridStart:
        return toCell(firstFigureCell(grid));
    case CellKey::GridEnd:
        return toCell(lastFigureCell(grid));
    }
    return {};
}

} // namespace zorv::entry
