// Control rules of sections 1.1 to 1.5 (ID_SECTION 1 to 5): fixed assets, buildings, floor areas,
// dormitories, catering places. Rules 1 to 28, in the order they run.
// Mind the letters: some fragments carry two blanks after the sign, and rule 24 begins with a Latin "C".

#include "control/RuleTable.h"

namespace zorv::control::rules {

// Builds the tables for five sections by value on each call; the function compares nothing itself,
// it only describes loops and rules for an engine to run. The loop supplies the row or column that
// GR, row and here leave open, and withinEach supplies a second one: rule 21 covers 12 rows times
// 5 columns, 60 comparisons. Conditions keep rules from misfiring: without whenPositive, rule 14
// would compare a year such as 1985 with an empty column 7 as 1985 <= 0. Rules 12 and 13 split the
// buildings by onlyFor({1}) and except({1}), so each building meets exactly one code list.
std::vector<SectionRules> sections1Rules()
{
    // clang-format off
    std::vector<SectionRules> sections;

    // 1.1 Наличие основных фондов
    sections.push_back({1, {
        forRows(rows(3, 6), {
            compare(1, GR(3), Ge, GR(4),
                    "Графа 3 строка {RR} >=  Графа 4 строка {RR}", "{GR3} >= {GR4}", "0.0"),
        }),
        forColumns({3}, {
            rowSum(2, 1, Eq, {2, 3, 7, 8, 9},
                   "Строка 01 графа {c} = Сумме строк (02+03+07+08+09) графы {c}", "{L} = {terms}", "0.0"),
            rowSum(3, 3, Ge, {4, 5},
                   "Строка 03 графа {c} >= Сумме строк (04+05) графы {c}", "{L} >= {terms}", "0.0"),
            rowPair(4, row(5), Ge, row(6),
                    "Графа 3 строка 05 >= Графа 3 строка 06", "{L} >= {R}", "0.0"),
            rowPair(5, row(3), Ge, row(10),
                    "Графа 3 строка 03 >= Графа 3 строка 10", "{L} >= {R}", "0.0"),
        }),
        forColumns({4}, {
            rowSum(6, 3, Ge, {4, 5},
                   "Строка 03 графа {c} >= Сумме строк (04+05) графы {c}", "{L} >= {terms}", "0.0"),
            rowPair(7, row(5), Ge, row(6),
                    "Графа 4 строка 05 >= Графа 4 строка 06", "{L} >= {R}", "0.0"),
        }),
    }});

    // 1.2 Характеристика здания (зданий): one record per building, {r} its row (1 teaching and laboratory
    // buildings, 2 dormitories). Rule 12 accepts the codes 1 to 5 although its message speaks of 1 to 6.
    sections.push_back({2, {
        forBuildings({
            code(8, GR(3), {1, 2},
                 "Графа 3 строка 0{r} ({kind}) - проставляется код 1-да или код 2-нет",
                 "Графа 3 строка 0{r} ({kind}) = {GR3}"),
            code(9, GR(4), {1, 2},
                 "Графа 4 строка 0{r} ({kind}) - проставляется код 1-да или код 2-нет",
                 "Графа 4 строка 0{r} ({kind}) = {GR4}"),
            code(10, GR(5), {1, 2},
                 "Графа 5 строка 0{r} ({kind}) - проставляется код 1-да или код 2-нет",
                 "Графа 5 строка 0{r} ({kind}) = {GR5}"),
            compare(11, GR(6), Ge, Operand::constant(1700),
                    "Графа 6 строка 0{r} ({kind}) - Год первоначального ввода в эксплуатацию",
                    "Графа 6 строка 0{r} ({kind}) = {GR6}", "0"),
            code(12, GR(8), {1, 2, 3, 4, 5},
                 "Графа 8 строка 0{r} ({kind}) - проставляется код от 1 до 6",
                 "Графа 8 строка 0{r} ({kind}) = {GR8}").onlyFor({1}),
            code(13, GR(8), {5, 6},
                 "Графа 8 строка 0{r} ({kind}) - проставляется код 5 или код 6",
                 "Графа 8 строка 0{r} ({kind}) = {GR8}").except({1}),
            compare(14, GR(6), Le, GR(7),
                    "Графа 6 строка 0{r} ({kind}) <=  Графа 7 строка 0{r} ({kind})",
                    "{GR6} <= {GR7}", "0").when(whenPositive(GR(7))),
        }),
    }});

    // 1.3 Наличие и использование площадей. Rule 15 leaves column 8 out; rule 22 adds its terms rounded.
    sections.push_back({3, {
        forColumns({3, 4, 5, 6, 7, 9, 10, 11, 12}, {
            rowSum(15, 1, Eq, {2, 9, 12},
                   "Строка 01 графа {c} = Сумме строк (02+09+12) графы {c}", "{L} = {terms}", "0"),
        }),
        forColumns(columns(3, 12), {
            rowSum(16, 2, Eq, {3, 5, 6, 7},
                   "Строка 02 графа {c} = Сумме строк (03+05+06+07) графы {c}", "{L} = {terms}", "0"),
            rowPair(17, row(3), Ge, row(4),
                    "Графа {c} строка 03 >= графа {c} строка 04", "{L} >= {R}", "0"),
            rowPair(18, row(7), Ge, row(8),
                    "Графа {c} строка 07 >= графа {c} строка 08", "{L} >= {R}", "0"),
            rowPair(19, row(9), Ge, row(10),
                    "Графа {c} строка 09 >= графа {c} строка 10", "{L} >= {R}", "0"),
            rowPair(20, row(10), Ge, row(11),
                    "Графа {c} строка 10 >= графа {c} строка 11", "{L} >= {R}", "0"),
        }),
        forRows(rows(1, 12), {
            compare(21, GR(3), Ge, here,
                    "Графа 3 строка {RR} >= графа  {c} строка {RR}", "{GR3} >= {GRc}", "0")
                .withinEach(columns(4, 8)),
        }),
        forRows(rows(1, 12), {
            columnSumOfRounded(22, GR(3), Eq, {GR(9), GR(10), GR(11), GR(12)},
                               "Графа 3 строка {RR} = Сумме граф (9+10+11+12) строки {RR}",
                               "{GR3} = {GR9}+{GR10}+{GR11}+{GR12}", "0"),
        }),
        forColumns({3}, {
            rowSum(23, 13, Ge, {14, 15},
                   "Строка 13 графа {c} >= Сумме строк (14+15) графы {c}", "{L} >= {terms}", "0.00"),
            rowPair(24, row(17), Ge, row(18),
                    "Cтрока 17 >= строка 18", "{L} >= {R}", "0"),
        }),
    }});

    // 1.4 Обеспеченность обучающихся общежитиями
    sections.push_back({4, {
        forColumns(columns(3, 6), {
            rowPair(25, row(1), Ge, row(2),
                    "Графа {c} строка 01 >= графа {c} строка 02", "{L} >= {R}", "0"),
            rowPair(26, row(2), Ge, row(3),
                    "Графа {c} строка 02 >= графа {c} строка 03", "{L} >= {R}", "0"),
            rowPair(27, row(2), Ge, row(4),
                    "Графа {c} строка 02 >= графа {c} строка 04", "{L} >= {R}", "0"),
        }),
    }});

    // 1.5 Наличие мест общественного питания
    sections.push_back({5, {
        forColumns({3, 4}, {
            rowPair(28, row(1), Ge, row(2),
                    "Графа {c} строка 01 >= графа {c} строка 02", "{L} >= {R}", "0"),
        }),
    }});

    // Nothing is sorted or checked before the return, so the order of the push_back calls and of
    // the braces is the order the caller gets. Rules 26 and 27 bound rows 3 and 4 by row 2
    // separately, not by their sum: 10 against 8 and 7 passes. In these row pairs an absent row
    // still takes part as 0, so a missing row 1 beside a row 2 of 5 fails as 0 >= 5. Rule 22
    // differs from a plain columnSum in its rounding: four terms of 0.04 add up to 0.0 there,
    // whereas the rounded sum of 0.16 would be 0.2.
    return sections;
    // clang-format on
}

} // namespace zorv::control::rules
