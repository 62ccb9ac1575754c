// How a cell is told apart by a screen reader and by an eye that does not see red.

#include "entry/CellDescription.h"
#include "entry/MarkColour.h"

#include <gtest/gtest.h>

using namespace zorv::entry;

TEST(CellReading, TheDescriptionTellsRowColumnStateAndFindings)
{
    const QStringList titles{QStringLiteral("Наличие на конец года"), QStringLiteral(" по полной\nстоимости ")};
    const struct
    {
        CellFacts cell;
        const char* expected;
    } cases[] = {
        {{QStringLiteral("01"), QStringLiteral("Основные  фонды"), 3, titles, CellState::Normal, true, {}},
         "Строка 01 Основные фонды; графа 3 Наличие на конец года, по полной стоимости; вводится значение"},
        {{QStringLiteral("02"), QStringLiteral("здания"), 4, {}, CellState::CrossedOut, false, {}},
         "Строка 02 здания; графа 4; зачеркнута, не заполняется"},
        {{QStringLiteral("03"), QStringLiteral("машины"), 1, {}, CellState::Normal, false, {}},
         "Строка 03 машины; графа 1; только для чтения"},
        {{QStringLiteral("04"), {}, 5, {}, CellState::Protected, false, {}}, "Строка 04; графа 5; только для чтения"},
        {{QStringLiteral("01"),
          QStringLiteral("Учебный корпус"),
          6,
          {},
          CellState::Normal,
          true,
          QStringLiteral("Год больше отчетного\nГод не заполнен")},
         "Строка 01 Учебный корпус; графа 6; вводится значение; ошибка контроля: Год больше отчетного; Год не "
         "заполнен"},
    };
    for (const auto& [cell, expected] : cases)
        EXPECT_EQ(cellDescription(cell), QString::fromUtf8(expected));
    EXPECT_EQ(cellSpokenValue(QStringLiteral("  ")), QStringLiteral("пусто"));
    EXPECT_EQ(rowHeading(QStringLiteral("05"), QStringLiteral(" учебное\n оборудование")),
              QStringLiteral("05 учебное оборудование"));
}

// The mark stands out by 3:1 at least on every ground a cell has: white, the current cell's blues, the grey of
// a crossed-out cell; red where red stands out.
TEST(CellReading, TheFindingMarkStandsOutOnEveryGround)
{
    const Rgb grounds[] = {{255, 255, 255}, {48, 140, 198},  {0, 120, 215}, {61, 174, 233},
                           {202, 202, 202}, {255, 255, 225}, {200, 0, 0},   {0, 0, 0}};
    for (const Rgb& ground : grounds) {
        const Rgb mark = findingMarkColour(ground);
        EXPECT_GE(contrastRatio(mark, ground), 3.0) << int(ground[0]) << ',' << int(ground[1]) << ',' << int(ground[2]);
    }
    EXPECT_EQ(findingMarkColour({255, 255, 255}), FindingRed);
    EXPECT_NEAR(contrastRatio({0, 0, 0}, {255, 255, 255}), 21.0, 1e-9);
}
