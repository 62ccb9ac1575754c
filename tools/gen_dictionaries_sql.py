#!/usr/bin/env python3
"""Writes db/03_dictionaries.sql: regions, building kinds, the code lists of the requisites and
the installation kind of a head organisation's installation.

The lists are kept here as data so that the alphabetical positions of the regions are computed
and every text is checked against the lengths the report database accepts.

    tools/gen_dictionaries_sql.py [-o OUTPUT_SQL]
"""

import argparse
import sys
from pathlib import Path

from sql_output import sql_value, write_or_check

REPO = Path(__file__).resolve().parent.parent
DEFAULT_OUTPUT = REPO / "db" / "03_dictionaries.sql"

# Federal subjects of the Russian Federation as of 2018: OKATO prefix (first digits of the OKATO
# code, padded with zeros to five characters), tax region code, name. The autonomous okrugs inside
# another region's OKATO block carry their own five-digit prefix.
SUBJECTS = [
    ("79000", "01", "Республика Адыгея"),
    ("80000", "02", "Республика Башкортостан"),
    ("81000", "03", "Республика Бурятия"),
    ("84000", "04", "Республика Алтай"),
    ("82000", "05", "Республика Дагестан"),
    ("26000", "06", "Республика Ингушетия"),
    ("83000", "07", "Кабардино-Балкарская Республика"),
    ("85000", "08", "Республика Калмыкия"),
    ("91000", "09", "Карачаево-Черкесская Республика"),
    ("86000", "10", "Республика Карелия"),
    ("87000", "11", "Республика Коми"),
    ("88000", "12", "Республика Марий Эл"),
    ("89000", "13", "Республика Мордовия"),
    ("98000", "14", "Республика Саха (Якутия)"),
    ("90000", "15", "Республика Северная Осетия – Алания"),
    ("92000", "16", "Республика Татарстан"),
    ("93000", "17", "Республика Тыва"),
    ("94000", "18", "Удмуртская Республика"),
    ("95000", "19", "Республика Хакасия"),
    ("96000", "20", "Чеченская Республика"),
    ("97000", "21", "Чувашская Республика – Чувашия"),
    ("01000", "22", "Алтайский край"),
    ("03000", "23", "Краснодарский край"),
    ("04000", "24", "Красноярский край"),
    ("05000", "25", "Приморский край"),
    ("07000", "26", "Ставропольский край"),
    ("08000", "27", "Хабаровский край"),
    ("10000", "28", "Амурская область"),
    ("11000", "29", "Архангельская область"),
    ("12000", "30", "Астраханская область"),
    ("14000", "31", "Белгородская область"),
    ("15000", "32", "Брянская область"),
    ("17000", "33", "Владимирская область"),
    ("18000", "34", "Волгоградская область"),
    ("19000", "35", "Вологодская область"),
    ("20000", "36", "Воронежская область"),
    ("24000", "37", "Ивановская область"),
    ("25000", "38", "Иркутская область"),
    ("27000", "39", "Калининградская область"),
    ("29000", "40", "Калужская область"),
    ("30000", "41", "Камчатский край"),
    ("32000", "42", "Кемеровская область"),
    ("33000", "43", "Кировская область"),
    ("34000", "44", "Костромская область"),
    ("37000", "45", "Курганская область"),
    ("38000", "46", "Курская область"),
    ("41000", "47", "Ленинградская область"),
    ("42000", "48", "Липецкая область"),
    ("44000", "49", "Магаданская область"),
    ("46000", "50", "Московская область"),
    ("47000", "51", "Мурманская область"),
    ("22000", "52", "Нижегородская область"),
    ("49000", "53", "Новгородская область"),
    ("50000", "54", "Новосибирская область"),
    ("52000", "55", "Омская область"),
    ("53000", "56", "Оренбургская область"),
    ("54000", "57", "Орловская область"),
    ("56000", "58", "Пензенская область"),
    ("57000", "59", "Пермский край"),
    ("58000", "60", "Псковская область"),
    ("60000", "61", "Ростовская область"),
    ("61000", "62", "Рязанская область"),
    ("36000", "63", "Самарская область"),
    ("63000", "64", "Саратовская область"),
    ("64000", "65", "Сахалинская область"),
    ("65000", "66", "Свердловская область"),
    ("66000", "67", "Смоленская область"),
    ("68000", "68", "Тамбовская область"),
    ("28000", "69", "Тверская область"),
    ("69000", "70", "Томская область"),
    ("70000", "71", "Тульская область"),
    ("71000", "72", "Тюменская область"),
    ("73000", "73", "Ульяновская область"),
    ("75000", "74", "Челябинская область"),
    ("76000", "75", "Забайкальский край"),
    ("78000", "76", "Ярославская область"),
    ("45000", "77", "г. Москва"),
    ("40000", "78", "г. Санкт-Петербург"),
    ("99000", "79", "Еврейская автономная область"),
    ("11100", "83", "Ненецкий автономный округ"),
    ("71100", "86", "Ханты-Мансийский автономный округ – Югра"),
    ("77000", "87", "Чукотский автономный округ"),
    ("71140", "89", "Ямало-Ненецкий автономный округ"),
    ("35000", "91", "Республика Крым"),
    ("67000", "92", "г. Севастополь"),
]
SUBJECT_COUNT = 85

# Foreign states whose organisations may appear in a list; sorted after the subjects, which keeps
# them out of the registration code checks (ИНН, КПП, ОКПО, ОГРН are Russian codes).
# Code: "00" and the OKSM number; short code: the OKSM letters.
FOREIGN_STATES = [
    ("00112", "BLR", "Республика Беларусь"),
    ("00398", "KAZ", "Республика Казахстан"),
    ("00417", "KGZ", "Киргизская Республика"),
    ("00051", "ARM", "Республика Армения"),
    ("00762", "TJK", "Республика Таджикистан"),
]
FOREIGN_SORT_FROM = 100

BUILDING_KINDS = [
    "Учебный корпус",
    "Учебно-лабораторный корпус",
    "Лабораторный корпус",
    "Учебно-производственные мастерские",
    "Учебно-производственный корпус",
    "Учебный гараж",
    "Учебное хозяйство",
    "Спортивный зал",
    "Спортивный комплекс",
    "Плавательный бассейн",
    "Библиотека",
    "Административный корпус",
    "Столовая (отдельно стоящее здание)",
    "Общежитие коридорного типа",
    "Общежитие секционного типа",
    "Общежитие квартирного типа",
]

# (ID, NAME, KODNAME): kind of educational organisation.
TITUL_VID = [
    (1, "Профессиональная образовательная организация", "1 - профессиональная образовательная орг."),
    (2, "Образовательная организация высшего образования", "2 - организация высшего образования"),
    (3, "Организация доп. профессионального образования", "3 - организация ДПО"),
    (4, "Общеобразовательная организация", "4 - общеобразовательная организация"),
    (5, "Организация, осуществляющая обучение", "5 - организация, осуществляющая обучение"),
]

# (ID, NAME): category of the organisation by its type name.
TITUL_KAT = [
    (1, "Колледж"),
    (2, "Техникум"),
    (3, "Училище"),
    (4, "Лицей"),
    (5, "Учебный центр"),
    (6, "Иная"),
]

# (ID, NAME): place of the organisation in its structure.
TITUL_STATUS = [
    (1, "Головная организация"),
    (2, "Филиал"),
    (3, "Обособленное структурное подразделение"),
]

# (ID, NAME): founder's level.
TITUL_TYPE = [
    (1, "Федеральная"),
    (2, "Региональная"),
    (3, "Муниципальная"),
    (4, "Негосударственная"),
]

# (code, full name, short name). The code is also the row's key.
TITUL_OKOGU = [
    ("1322500", "Министерство просвещения Российской Федерации", "Минпросвещения России"),
    ("1322600", "Министерство науки и высшего образования Российской Федерации",
     "Минобрнауки России"),
    ("1320500", "Министерство здравоохранения Российской Федерации", "Минздрав России"),
    ("1325000", "Министерство культуры Российской Федерации", "Минкультуры России"),
    ("1320600", "Министерство сельского хозяйства Российской Федерации", "Минсельхоз России"),
    ("2300223", "Органы исполнительной власти субъектов Российской Федерации, осуществляющие "
     "управление в сфере образования", "Органы управления образованием субъектов РФ"),
    ("2300229", "Органы исполнительной власти субъектов Российской Федерации, осуществляющие "
     "управление в сфере здравоохранения", "Органы управления здравоохранением субъектов РФ"),
    ("2300230", "Органы исполнительной власти субъектов Российской Федерации, осуществляющие "
     "управление в сфере культуры", "Органы управления культурой субъектов РФ"),
    ("3300500", "Органы местного самоуправления, осуществляющие управление в сфере образования",
     "Органы управления образованием муниципалитетов"),
    ("4210007", "Организации, учрежденные юридическими лицами", "Учреждены юридическими лицами"),
    ("4210011", "Организации, учрежденные гражданами", "Учреждены гражданами"),
    ("4210014", "Организации, учрежденные юридическими лицами или гражданами, или юридическими "
     "лицами и гражданами совместно", "Учреждены юр. лицами и (или) гражданами"),
    ("4100000", "Общественные объединения и религиозные организации",
     "Общественные и религиозные организации"),
]

# (code, name for the list, full name, a form of ownership a college can have). The code is also
# the row's key.
TITUL_OKFS = [
    ("12", "Федеральная собственность", "Федеральная собственность", True),
    ("13", "Собственность субъектов Российской Федерации",
     "Собственность субъектов Российской Федерации", True),
    ("14", "Муниципальная собственность", "Муниципальная собственность", True),
    ("15", "Собственность граждан, живущих за границей",
     "Собственность российских граждан, постоянно проживающих за границей", False),
    ("16", "Частная собственность", "Частная собственность", True),
    ("18", "Собственность потребительской кооперации",
     "Собственность потребительской кооперации", True),
    ("19", "Собственность общественных и религиозных орг.",
     "Собственность российских общественных и религиозных организаций (объединений)", True),
    ("23", "Собственность иностранных юридических лиц",
     "Собственность иностранных юридических лиц", False),
    ("24", "Собственность иностранных граждан",
     "Собственность иностранных граждан и лиц без гражданства", False),
    ("34", "Совместная частная и иностранная",
     "Совместная частная и иностранная собственность", False),
    ("41", "Смешанная с долей федеральной собственности",
     "Смешанная российская собственность с долей федеральной собственности", False),
    ("42", "Смешанная с долей собственности субъектов РФ",
     "Смешанная российская собственность с долей собственности субъектов Российской Федерации",
     False),
    ("49", "Иная смешанная российская собственность",
     "Иная смешанная российская собственность", False),
    ("50", "Собственность государственных корпораций",
     "Собственность государственных корпораций", False),
    ("53", "Собственность благотворительных организаций",
     "Собственность благотворительных организаций", False),
]

# (code, short name for the list, full name, an organisational form of a college). The code is
# also the row's key.
TITUL_OKOPF = [
    ("75101", "Федеральные гос. автономные учреждения",
     "Федеральные государственные автономные учреждения", True),
    ("75103", "Федеральные гос. бюджетные учреждения",
     "Федеральные государственные бюджетные учреждения", True),
    ("75104", "Федеральные гос. казенные учреждения",
     "Федеральные государственные казенные учреждения", True),
    ("75201", "Гос. автономные учреждения субъектов РФ",
     "Государственные автономные учреждения субъектов Российской Федерации", True),
    ("75203", "Гос. бюджетные учреждения субъектов РФ",
     "Государственные бюджетные учреждения субъектов Российской Федерации", True),
    ("75204", "Гос. казенные учреждения субъектов РФ",
     "Государственные казенные учреждения субъектов Российской Федерации", True),
    ("75401", "Муниципальные автономные учреждения", "Муниципальные автономные учреждения", True),
    ("75403", "Муниципальные бюджетные учреждения", "Муниципальные бюджетные учреждения", True),
    ("75404", "Муниципальные казенные учреждения", "Муниципальные казенные учреждения", True),
    ("75500", "Частные учреждения", "Частные учреждения", True),
    ("71400", "Автономные некоммерческие организации",
     "Автономные некоммерческие организации", True),
    ("75505", "Общественные учреждения", "Общественные учреждения", False),
    ("70400", "Фонды", "Фонды", False),
    ("12300", "Общества с ограниченной ответственностью",
     "Общества с ограниченной ответственностью", False),
    ("12267", "Непубличные акционерные общества", "Непубличные акционерные общества", False),
    ("12247", "Публичные акционерные общества", "Публичные акционерные общества", False),
]

# (ID, NAME, KODNAME): where the organisation is located.
TITUL_POSITION = [
    (1, "Город", "1 - город"),
    (2, "Поселок городского типа", "2 - поселок городского типа"),
    (3, "Сельский населенный пункт", "3 - сельский населенный пункт"),
]

# Installation kind: 0 is a head organisation's installation, which loads the organisation list
# at first start. A branch installation's database sets it to 1 afterwards.
TYPE_DB_HEAD = 0

LIMITS = {
    ("T_REGION", "TER"): 5, ("T_REGION", "ER"): 3, ("T_REGION", "Name"): 50,
    ("T_DIC_Building", "NAME"): 50,
    ("T_TITUL_VID", "NAME"): 50, ("T_TITUL_VID", "KODNAME"): 50,
    ("T_TITUL_KAT", "NAME"): 50, ("T_TITUL_STATUS", "NAME"): 50, ("T_TITUL_TYPE", "NAME"): 50,
    ("T_TITUL_OKOGU", "KODNAME"): 255, ("T_TITUL_OKOGU", "NAME"): 50,
    ("T_TITUL_OKFS", "KODNAME"): 50, ("T_TITUL_OKFS", "NAME"): 255,
    ("T_TITUL_Position", "NAME"): 50, ("T_TITUL_Position", "KODNAME"): 50,
    ("T_TITUL_OKOPF", "KOD"): 255, ("T_TITUL_OKOPF", "KODNAME"): 50, ("T_TITUL_OKOPF", "NAME"): 255,
}


def insert(table, row):
    for column, value in row.items():
        limit = LIMITS.get((table, column))
        if limit is not None and len(value) > limit:
            raise SystemExit(f"{table}.{column} longer than {limit}: {value}")
    columns = ", ".join(row)
    values = ", ".join(sql_value(v) for v in row.values())
    return f"INSERT INTO {table} ({columns}) VALUES ({values});"


def alphabetical_key(name):
    """Cities of federal importance sort under their own name, "ё" next to "е"."""
    if name.startswith("г. "):
        name = name[3:]
    return name.lower().replace("ё", "е" + "\uffff")


def regions():
    if len(SUBJECTS) != SUBJECT_COUNT:
        raise SystemExit(f"{len(SUBJECTS)} federal subjects listed, expected {SUBJECT_COUNT}")
    for column in (0, 1, 2):
        values = [s[column] for s in SUBJECTS + FOREIGN_STATES]
        if len(set(values)) != len(values):
            raise SystemExit(f"duplicate region column {column}")
    ordered = sorted(SUBJECTS, key=lambda s: alphabetical_key(s[2]))
    lines = []
    for position, (ter, er, name) in enumerate(ordered, start=1):
        lines.append(insert("T_REGION", {"TER": ter, "ER": er, "SortingAZ": position, "Name": name}))
    foreign = sorted(FOREIGN_STATES, key=lambda s: alphabetical_key(s[2]))
    for position, (ter, er, name) in enumerate(foreign, start=FOREIGN_SORT_FROM):
        lines.append(insert("T_REGION", {"TER": ter, "ER": er, "SortingAZ": position, "Name": name}))
    return lines


def generate():
    out = [
        "-- Dictionaries of the report database: regions, building kinds, code lists of the",
        "-- requisites, installation kind. Generated by tools/gen_dictionaries_sql.py; edit the",
        "-- generator, not this file.",
        "",
        "-- Regions: federal subjects sorted alphabetically (positions below 100), then foreign states.",
    ]
    out += regions()
    out += ["", "-- Kinds of buildings for the buildings section (teaching buildings and dormitories)."]
    out += [insert("T_DIC_Building", {"ID_DIC": i, "NAME": name})
            for i, name in enumerate(BUILDING_KINDS, start=1)]
    out += ["", "-- Kinds of educational organisation."]
    out += [insert("T_TITUL_VID", {"ID": i, "NAME": n, "KODNAME": k}) for i, n, k in TITUL_VID]
    out += ["", "-- Categories of organisation."]
    out += [insert("T_TITUL_KAT", {"ID": i, "NAME": n}) for i, n in TITUL_KAT]
    out += ["", "-- Statuses: head organisation or branch."]
    out += [insert("T_TITUL_STATUS", {"ID": i, "NAME": n}) for i, n in TITUL_STATUS]
    out += ["", "-- Founder's level."]
    out += [insert("T_TITUL_TYPE", {"ID": i, "NAME": n}) for i, n in TITUL_TYPE]
    out += ["", "-- ОКОГУ: the body the organisation answers to."]
    out += [insert("T_TITUL_OKOGU", {"ID": int(code), "KODNAME": f"{code} - {full}", "NAME": short})
            for code, full, short in TITUL_OKOGU]
    out += ["", "-- ОКФС: forms of ownership; only those a college can have are offered."]
    out += [insert("T_TITUL_OKFS", {"ID": int(code), "KODNAME": f"{code} - {short}",
                                    "NAME": full, "Selected": selected})
            for code, short, full, selected in TITUL_OKFS]
    out += ["", "-- Location of the organisation."]
    out += [insert("T_TITUL_Position", {"ID": i, "NAME": n, "KODNAME": k}) for i, n, k in TITUL_POSITION]
    out += ["", "-- ОКОПФ: organisational and legal forms; the institution forms of a college are offered."]
    out += [insert("T_TITUL_OKOPF", {"ID": int(code), "KOD": code, "KODNAME": f"{code} - {short}",
                                     "NAME": full, "Selected": selected})
            for code, short, full, selected in TITUL_OKOPF]
    out += ["", "-- This database belongs to a head organisation's installation."]
    out.append(insert("T_TYPE_DB", {"TYPE_DB": TYPE_DB_HEAD}))
    return "\n".join(out) + "\n"


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("-o", "--output", default=str(DEFAULT_OUTPUT), help="SQL file to write")
    parser.add_argument("--check", action="store_true",
                        help="write nothing; fail when the SQL file differs from what would be written")
    args = parser.parse_args(argv)
    return write_or_check(args.output, generate(), __file__, args.check)


if __name__ == "__main__":
    sys.exit(main())
