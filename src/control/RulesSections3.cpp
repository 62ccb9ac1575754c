// Control rules of sections 3.1 to 3.5 (ID_SECTION 13 to 17): finances, expenses, staff and pay, student
// support, student numbers. Rules 56 to 97, in the order they run.
// Mind the letters: some fragments carry two blanks after the sign, and rules 60 and 68 write "Cтрока" with
// a Latin "C".

#include "control/RuleTable.h"

namespace zorv::control::rules {

// Describes the checks of five sections as data and returns them by value, mixing row loops,
// column loops and one run on fixed cells. Most rules stay inside their own section, but some name
// cells of another through cellOf, so renumbering rows or columns there means changing these
// references too. The column sums round after adding: in rule 56, 0.04 and 0.04 make 0.08, so
// column 3 must round to 0.1. In section 3.4, rules 82 and 83 together hold row 9 between the
// largest of rows 10 to 15 and their sum: with 4, 3 and zeros, from 4 to 7.
std::vector<SectionRules> sections3Rules()
{
    // clang-format off
    std::vector<SectionRules> sections;

    // 3.1 Распределение объема средств организации по источникам их получения и видам деятельности
    sections.push_back({13, {
        forRows(rows(1, 9), {
            columnSum(56, GR(3), Eq, {GR(4), GR(9)},
                      "Графа 3 строка {RR} =  Сумме граф (4+9) строки {RR}", "{GR3} = {GR4}+{GR9}", "0.0"),
            columnSum(57, GR(4), Ge, {GR(5), GR(6), GR(7), GR(8)},
                      "Графа 4 строка {RR} >=  Сумме граф (5+6+7+8) строки {RR}",
                      "{GR4} >= {GR5}+{GR6}+{GR7}+{GR8}", "0.0"),
        }),
        forColumns(columns(3, 9), {
            rowSum(58, 1, Eq, {2, 6, 7, 8, 9},
                   "Строка 01 графа {c} = Сумме строк (02+06+07+08+09) графы {c}", "{L} = {terms}", "0.0"),
            rowSum(59, 2, Eq, {3, 4, 5},
                   "Строка 02 графа {c} = Сумме строк (03+04+05) графы {c}", "{L} = {terms}", "0.0"),
            rowPair(60, row(2), Ge, row(12),
                    "Графа {c} строка 02 >= Cтрока 12", "{L} >= {R}", "0.0").onlyFor({3}),
        }),
    }});

    // 3.2 Расходы организации
    sections.push_back({14, {
        forRows({20}, {
            code(61, GR(3), {1, 2},
                 "Графа 3 строка {RR} - проставляется код 1-да или код 2-нет", "Графа 3 строка {RR} = {GR3}"),
        }),
        forRows(rows(1, 19), {
            compare(62, GR(3), Ge, GR(4),
                    "Графа 3 строка {RR} >= графа 4 строка {RR}", "{GR3} >= {GR4}", "0.0"),
            compare(63, GR(4), Ge, GR(5),
                    "Графа 4 строка {RR} >= графа 5 строка {RR}", "{GR4} >= {GR5}", "0.0"),
        }),
        forColumns(columns(3, 5), {
            rowSum(64, 1, Eq, {2, 6, 13, 14},
                   "Строка 01 графа {c} = Сумме строк (02+06+13+14) графы {c}", "{L} = {terms}", "0.0"),
            rowSum(65, 2, Eq, {3, 4, 5},
                   "Строка 02 графа {c} = Сумме строк (03+04+05) графы {c}", "{L} = {terms}", "0.0"),
            rowSum(66, 6, Eq, {7, 8, 9, 10, 11, 12},
                   "Строка 06 графа {c} = Сумме строк (07+08+09+10+11+12) графы {c}", "{L} = {terms}", "0.0"),
            rowSum(67, 15, Eq, {16, 17, 18, 19},
                   "Строка 15 графа {c} = Сумме строк (16+17+18+19) графы {c}", "{L} = {terms}", "0.0"),
            rowPair(68, row(1), Ge, row(21),
                    "Графа {c} строка 01 >= Cтрока 21", "{L} >= {R}", "0.0").onlyFor({3}),
        }),
    }});

    // 3.3 Сведения о численности и оплате труда работников организации
    sections.push_back({15, {
        forRows(rows(1, 7), {
            zeroPairingInRow(69, GR(3), Symmetric, GR(5),
                             "графа 3 строка {RR} = 0 тогда и только тогда, когда графа 5 строка {RR} = 0",
                             "графа 3 строка {RR} = {GR3}; графа 5 строка {RR} = {GR5}", "0.0"),
            zeroPairingInRow(70, GR(4), Symmetric, GR(7),
                             "графа 4 строка {RR} = 0 тогда и только тогда, когда графа 7 строка {RR} = 0",
                             "графа 4 строка {RR} = {GR4}; графа 7 строка {RR} = {GR7}", "0.0"),
            columnSum(71, GR(5), Eq, {GR(8), GR(9), GR(10)},
                      "Графа 5 строка {RR} =  Сумме граф (8+9+10) строки {RR}", "{GR5} = {GR8}+{GR9}+{GR10}", "0.0"),
            columnSum(72, GR(7), Eq, {GR(11), GR(12), GR(13)},
                      "Графа 7 строка {RR} =  Сумме граф (11+12+13) строки {RR}", "{GR7} = {GR11}+{GR12}+{GR13}",
                      "0.0"),
            compare(73, GR(5), Ge, GR(6),
                    "Графа 5 строка {RR} >= графа 6 строка {RR}", "{GR5} >= {GR6}", "0.0"),
        }),
        forColumns(columns(3, 13), {
            rowSum(74, 1, Eq, {2, 3, 6, 7},
                   "Строка 01 графа {c} = Сумме строк (02+03+06+07) графы {c}", "{L} = {terms}", "0.0"),
            rowSum(75, 3, Ge, {4, 5},
                   "Строка 03 графа {c} >= Сумме строк (04+05) графы {c}", "{L} >= {terms}", "0.0"),
        }),
    }});

    // 3.4 Сведения о выплате стипендий и других форм материальной поддержки. Per column: rule 81, rule 82,
    // rule 83 for the rows 10 to 15, rule 84 pairing each row 01 to 08 with the row eight further down.
    sections.push_back({16, {
        forRows(rows(1, 16), {
            columnSum(76, GR(3), Ge, {GR(5), GR(7)},
                      "Графа 3 строка {RR} >=  Сумме граф (5+7) строки {RR}", "{GR3} >= {GR5}+{GR7}", "0.0"),
            columnSum(77, GR(4), Ge, {GR(6), GR(8)},
                      "Графа 4 строка {RR} >=  Сумме граф (6+8) строки {RR}", "{GR4} >= {GR6}+{GR8}", "0.0"),
            compare(78, GR(3), Ge, GR(4),
                    "Графа 3 строка {RR} >= графа 4 строка {RR}", "{GR3} >= {GR4}", "0.0"),
            compare(79, GR(5), Ge, GR(6),
                    "Графа 5 строка {RR} >= графа 6 строка {RR}", "{GR5} >= {GR6}", "0.0"),
            compare(80, GR(7), Ge, GR(8),
                    "Графа 7 строка {RR} >= графа 8 строка {RR}", "{GR7} >= {GR8}", "0.0"),
        }),
        forColumns(columns(3, 8), {
            rowSum(81, 1, Eq, {2, 3, 4, 5, 6, 7},
                   "Строка 01 графа {c} = Сумме строк (02+03+04+05+06+07) графы {c}", "{L} = {terms}", "0.0"),
            rowSum(82, 9, Le, {10, 11, 12, 13, 14, 15},
                   "Строка 09 графа {c} <= Сумме строк (10+11+12+13+14+15) графы {c}", "{L} <= {terms}", "0.0"),
            rowPair(83, row(9), Ge, here,
                    "Графа {c} строка 09 >= графа {c} строка {r}", "{L} >= {R}", "0.0")
                .withinEach(rows(10, 15)),
            zeroPairing(84, here, Symmetric, CellRef{.rowShift = 8},
                        "графа {c} строка 0{r} = 0.0 тогда и только тогда, когда графа {c} строка {RR+8} = 0.0",
                        "графа {c} строка 0{r} = {L}; графа {c} строка {RR+8} = {R}", "0.0")
                .withinEach(rows(1, 8)),
        }),
    }});

    // 3.5 Сведения о численности обучающихся. Column 3 counts students and is written without decimals.
    // Rules 88 and 89 read section 1.4, rules 94 to 97 section 3.1; rules 90, 91 and 94 to 97 depend on
    // whether the organisation is a head organisation. Rule 91 (branches) fails only one way although its
    // message speaks of "тогда и только тогда".
    sections.push_back({17, {
        forRows({1}, {
            compare(85, GR(3), Ge, GR(4),
                    "Графа 3 строка {RR} >= графа 4 строка {RR}", "{GR3:0} >= {GR4}", "0.0"),
            compare(86, GR(3), Ge, GR(5),
                    "Графа 3 строка {RR} >= графа 5 строка {RR}", "{GR3:0} >= {GR5}", "0.0"),
        }),
        forColumns({3, 6}, {
            rowSum(87, 1, Eq, {2, 3},
                   "Строка 01 графа {c} = Сумме строк (02+03) графы {c}", "{L} = {terms}", "0.0"),
        }),
        forColumns({3}, {
            rowPair(88, row(2), Ge, cellOf(4, 1, 3),
                    "Раздел 3.5 строка 02 графа {c} >= Раздел 1.4 строка 01 графа 3", "{L} >= {R}", "0"),
            rowPair(89, row(3), Ge, cellOf(4, 1, 4),
                    "Раздел 3.5 строка 03 графа {c} >= Раздел 1.4 строка 01 графа 4", "{L} >= {R}", "0"),
        }),
        forRows(rows(1, 3), {
            zeroPairingInRow(90, GR(6), Symmetric, GR(3),
                             "графа 6 строка 0{r} = 0 тогда и только тогда, когда графа 3 строка 0{r} = 0",
                             "графа 6 строка 0{r} = {GR6}; графа 3 строка 0{r} = {GR3:0}", "0.0")
                .when(headOnly),
            zeroPairingInRow(91, GR(6), OneWay, GR(3),
                             "графа 6 строка 0{r} = 0 тогда и только тогда, когда графа 3 строка 0{r} = 0",
                             "графа 6 строка 0{r} = {GR6}; графа 3 строка 0{r} = {GR3:0}", "0.0")
                .when(branchOnly),
            zeroPairingInRow(92, GR(4), Symmetric, GR(3),
                             "графа 4 строка 0{r} = 0 тогда и только тогда, когда графа 3 строка 0{r} = 0",
                             "графа 4 строка 0{r} = {GR4}; графа 3 строка 0{r} = {GR3:0}", "0.0")
                .onlyFor({1}),
            zeroPairingInRow(93, GR(5), Symmetric, GR(3),
                             "графа 5 строка 0{r} = 0 тогда и только тогда, когда графа 3 строка 0{r} = 0",
                             "графа 5 строка 0{r} = {GR5}; графа 3 строка 0{r} = {GR3:0}", "0.0")
                .onlyFor({1}),
        }),
        once({
            zeroPairing(94, cellOf(13, 1, 5), Symmetric, cellOf(17, 2, 6),
                        "Раздел 3.1 графа 5 строка 01 = 0 тогда и только тогда, когда Раздел 3.5 графа 6 строка 02 = 0",
                        "Раздел 3.1 графа 5 строка 01 = {L}; Раздел 3.5 графа 6 строка 02 = {R}", "0.0")
                .when(headOnly),
            zeroPairing(95, cellOf(13, 1, 6), Symmetric, cellOf(17, 3, 6),
                        "Раздел 3.1 графа 6 строка 01 = 0 тогда и только тогда, когда Раздел 3.5 графа 6 строка 03 = 0",
                        "Раздел 3.1 графа 6 строка 01 = {L}; Раздел 3.5 графа 6 строка 03 = {R}", "0.0")
                .when(headOnly),
            zeroPairing(96, cellOf(13, 1, 7), Symmetric, cellOf(17, 4, 6),
                        "Раздел 3.1 графа 7 строка 01 = 0 тогда и только тогда, когда Раздел 3.5 графа 6 строка 04 = 0",
                        "Раздел 3.1 графа 7 строка 01 = {L}; Раздел 3.5 графа 6 строка 04 = {R}", "0.0")
                .when(headOnly),
            zeroPairing(97, cellOf(13, 1, 8), Symmetric, cellOf(17, 5, 6),
                        "Раздел 3.1 графа 8 строка 01 = 0 тогда и только тогда, когда Раздел 3.5 графа 6 строка 05 = 0",
                        "Раздел 3.1 графа 8 строка 01 = {L}; Раздел 3.5 графа 6 строка 05 = {R}", "0.0")
                .when(headOnly),
        }),
    }});

    // The order of arguments matters in rule 91: with OneWay, column 6 at 0 beside 10 in column 3
    // fails, while 5 beside 0 passes; rule 90 fails both. Rules 94 to 97 run under once, with no
    // row or column at hand, so both cells are written out in full, even those of section 17
    // itself. Both sides are rounded before the zero test: 0.04 in section 13 counts as 0 and
    // fails against 0.3 in section 17. The shift of rule 84 and the {RR+8} in its texts must
    // change together, since row 3 is paired with row 11 by rowShift alone.
    return sections;
    // clang-format on
}

} // namespace zorv::control::rules
