// Control rules of sections 2.1 to 2.7 (ID_SECTION 6 to 12): computers, special software, Internet speed,
// openness, distance learning, library stock and services. Rules 29 to 55, in the order they run.

#include "control/RuleTable.h"

namespace zorv::control::rules {

std::vector<SectionRules> sections2Rules()
{
    // clang-format off
    std::vector<SectionRules> sections;

    // 2.1 Количество персональных компьютеров и информационного оборудования. Rules 29 and 30 test >= but
    // separate their values with " = ".
    sections.push_back({6, {
        forRows(rows(1, 7), {
            compare(29, GR(3), Ge, GR(4),
                    "Графа 3 строка {RR} >=  Графа 4 строка {RR}", "{GR3} = {GR4}", "0"),
            compare(30, GR(4), Ge, GR(5),
                    "Графа 4 строка {RR} >=  Графа 5 строка {RR}", "{GR4} = {GR5}", "0"),
        }),
        forColumns(columns(3, 5), {
            rowSum(31, 1, Ge, {2, 3},
                   "Строка 01 графа {c} >= Сумме строк (02+03) графы {c}", "{L} >= {terms}", "0"),
            rowPair(32, row(1), Ge, row(4),
                    "Графа {c} строка 01 >= графа {c} строка 04", "{L} >= {R}", "0"),
            rowPair(33, row(1), Ge, row(5),
                    "Графа {c} строка 01 >= графа {c} строка 05", "{L} >= {R}", "0"),
            rowPair(34, row(1), Ge, row(6),
                    "Графа {c} строка 01 >= графа {c} строка 06", "{L} >= {R}", "0"),
            rowPair(35, row(1), Ge, row(7),
                    "Графа {c} строка 01 >= графа {c} строка 07", "{L} >= {R}", "0"),
            rowPair(36, row(8), Ge, row(9),
                    "Графа {c} строка 08 >= графа {c} строка 09", "{L} >= {R}", "0"),
        }),
    }});

    // 2.2 Наличие специальных программных средств (кроме программных средств общего назначения)
    sections.push_back({7, {
        forRows(rows(1, 12), {
            code(37, GR(3), {1, 2},
                 "Графа 3 строка {RR} - проставляется код 1-да или код 2-нет", "Графа 3 строка {RR} = {GR3}"),
            code(38, GR(4), {1, 2},
                 "Графа 4 строка {RR} - проставляется код 1-да или код 2-нет", "Графа 4 строка {RR} = {GR4}")
                .except({9}),
        }),
    }});

    // 2.3 Максимальная скорость доступа к Интернету: depends on row 05 of section 2.1. Without that row
    // nothing is checked; when it rounds to 0, every speed code must be 0.
    const CellRef computersWithInternet = cellOf(6, 5, 3);
    sections.push_back({8, {
        forRows({1}, {
            code(39, GR(3), {1, 2, 3, 4, 5, 6, 7},
                 "Графа 3 строка {RR} - проставляется код от 1 до 7", "Графа 3 строка {RR} = {GR3}")
                .when(whenNotZero(computersWithInternet)),
        }),
        forRows(rows(2, 4), {
            code(40, GR(3), {1, 2, 3, 4, 5, 6, 7, 8},
                 "Графа 3 строка {RR} - проставляется код от 1 до 8", "Графа 3 строка {RR} = {GR3}")
                .when(whenNotZero(computersWithInternet)),
        }),
        forRows(rows(1, 4), {
            code(41, GR(3), {0},
                 "Графа 3 строка {RR} - должен быть проставлен код 0, т.к. Раздел 2.1 строка 05 графа 03 = 0",
                 "Графа 3 строка {RR} = {GR3}")
                .when(whenZero(computersWithInternet)),
        }),
    }});

    // 2.4 Информационная открытость организации
    sections.push_back({9, {
        forRows(rows(1, 11), {
            code(42, GR(3), {1, 2},
                 "Графа 3 строка {RR} - проставляется код 1-да или код 2-нет", "Графа 3 строка {RR} = {GR3}"),
        }),
    }});

    // 2.5 Реализация образовательных программ с применением электронного обучения, дистанционных
    // образовательных технологий
    sections.push_back({10, {
        forRows(rows(1, 2), {
            code(43, GR(3), {1, 2},
                 "Графа 3 строка {RR} - проставляется код 1-да или код 2-нет", "Графа 3 строка {RR} = {GR3}"),
            code(44, GR(4), {1, 2},
                 "Графа 4 строка {RR} - проставляется код 1-да или код 2-нет", "Графа 4 строка {RR} = {GR4}"),
            code(45, GR(5), {1, 2},
                 "Графа 5 строка {RR} - проставляется код 1-да или код 2-нет", "Графа 5 строка {RR} = {GR5}"),
            code(46, GR(6), {1, 2},
                 "Графа 6 строка {RR} - проставляется код 1-да или код 2-нет", "Графа 6 строка {RR} = {GR6}"),
        }),
    }});

    // 2.6 Формирование и использование библиотечного фонда (включая библиотеки общежитий)
    sections.push_back({11, {
        forRows({1}, {
            compare(47, GR(6), Ge, GR(7),
                    "Графа 6 строка {RR} >= графа 7 строка {RR}", "{GR6} >= {GR7}", "0"),
        }),
        forColumns(columns(3, 5), {
            rowSum(48, 1, Eq, {8, 9, 10, 11},
                   "Строка 01 графа {c} = Сумме строк (08+09+10+11) графы {c}", "{L} = {terms}", "0"),
            rowSum(49, 1, Ge, {2, 4, 6, 7},
                   "Строка 01 графа {c} >= Сумме строк (02+04+06+07) графы {c}", "{L} >= {terms}", "0"),
            rowPair(50, row(2), Ge, row(3),
                    "Графа {c} строка 02 >= графа {c} строка 03", "{L} >= {R}", "0"),
            rowPair(51, row(4), Ge, row(5),
                    "Графа {c} строка 04 >= графа {c} строка 05", "{L} >= {R}", "0"),
        }),
    }});

    // 2.7 Информационное обслуживание и другие характеристики библиотеки (включая библиотеки общежитий)
    sections.push_back({12, {
        forRows(rows(9, 11), {
            code(52, GR(3), {1, 2},
                 "Графа 3 строка {RR} - проставляется код 1-да или код 2-нет", "Графа 3 строка {RR} = {GR3}"),
        }),
        forColumns({3}, {
            rowPair(53, row(1), Ge, row(2),
                    "Графа {c} строка 01 >= графа {c} строка 02", "{L} >= {R}", "0"),
            rowPair(54, row(2), Ge, row(3),
                    "Графа {c} строка 02 >= графа {c} строка 03", "{L} >= {R}", "0"),
            rowPair(55, row(4), Ge, row(5),
                    "Графа {c} строка 04 >= графа {c} строка 05", "{L} >= {R}", "0"),
        }),
    }});

    return sections;
    // clang-format on
}

} // namespace zorv::control::rules
