// Which cell the keys go to: only cells that take a figure, across to the page's other grid, out of the grid.

#include "entry/CellNavigation.h"

#include <gtest/gtest.h>

using namespace zorv::entry;

namespace {

using enum CellStep::Kind;

// Three rows of four columns: the first two columns are the row's name and number, (0, 2) and the whole of the
// last row are crossed out.
GridShape sample()
{
    return GridShape{3, 4, [](int row, int column) { return column >= 2 && row != 2 && !(row == 0 && column == 2); }};
}

CellStep to(int row, int column)
{
    return {Cell, {row, column}};
}

} // namespace

TEST(CellKeys, GoOnlyToCellsThatTakeAFigure)
{
    const GridShape grid = sample();
    const struct
    {
        std::optional<GridCell> from;
        CellKey key;
        bool nextGrid;
        bool previousGrid;
        CellStep expected;
    } cases[] = {
        {GridCell{0, 3}, CellKey::Tab, false, false, to(1, 2)},
        {GridCell{1, 2}, CellKey::BackTab, false, false, to(0, 3)},
        {GridCell{0, 0}, CellKey::Enter, false, false, to(0, 3)},
        {std::nullopt, CellKey::Tab, false, false, to(0, 3)},
        {std::nullopt, CellKey::BackTab, false, false, to(1, 3)},
        // Past the last cell that takes a figure: the next grid, else out of the grid; Enter stays.
        {GridCell{1, 3}, CellKey::Tab, false, false, {OutOfGrid, {}}},
        {GridCell{1, 3}, CellKey::Tab, true, false, {NextGrid, {}}},
        {GridCell{1, 3}, CellKey::Enter, true, false, {NextGrid, {}}},
        {GridCell{1, 3}, CellKey::Enter, false, false, {Stay, {}}},
        {GridCell{0, 3}, CellKey::BackTab, false, false, {OutOfGrid, {}}},
        {GridCell{0, 3}, CellKey::BackTab, false, true, {PreviousGrid, {}}},
        {GridCell{0, 3}, CellKey::BackTab, true, false, {OutOfGrid, {}}},
        // Home and End within the row, Ctrl+Home and Ctrl+End within the grid, never on a name or an X.
        {GridCell{0, 0}, CellKey::Home, false, false, to(0, 3)},
        {GridCell{1, 3}, CellKey::Home, false, false, to(1, 2)},
        {GridCell{1, 0}, CellKey::End, false, false, to(1, 3)},
        {GridCell{2, 3}, CellKey::Home, false, false, {Stay, {}}},
        {GridCell{1, 3}, CellKey::GridStart, false, false, to(0, 3)},
        {GridCell{0, 1}, CellKey::GridEnd, false, false, to(1, 3)},
        // The arrows cross into a neighbour grid only at the edge row.
        {GridCell{2, 3}, CellKey::Down, true, false, {NextGrid, {}}},
        {GridCell{1, 3}, CellKey::Down, true, false, {Stay, {}}},
        {GridCell{2, 3}, CellKey::Down, false, false, {Stay, {}}},
        {GridCell{0, 2}, CellKey::Up, false, true, {PreviousGrid, {}}},
        {GridCell{0, 2}, CellKey::Up, true, false, {Stay, {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << (c.from ? c.from->row : -1) << ","
                                        << (c.from ? c.from->column : -1) << " key " << static_cast<int>(c.key)
                                        << " next " << c.nextGrid << " previous " << c.previousGrid);
        EXPECT_EQ(stepFrom(grid, c.from, c.key, c.nextGrid, c.previousGrid), c.expected);
    }
}

TEST(CellKeys, AGridWithoutFigureCellsHasNoFirstOrLast)
{
    const GridShape closed{2, 3, [](int, int) { return false; }};
    EXPECT_EQ(firstFigureCell(closed), std::nullopt);
    EXPECT_EQ(lastFigureCell(closed), std::nullopt);
    EXPECT_EQ(stepFrom(closed, GridCell{0, 0}, CellKey::Tab, true, false).kind, NextGrid);
    EXPECT_EQ(stepFrom(closed, GridCell{0, 0}, CellKey::GridStart, false, false).kind, Stay);
    EXPECT_EQ(firstFigureCell(GridShape{0, 3, [](int, int) { return true; }}), std::nullopt);
}
