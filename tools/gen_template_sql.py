#!/usr/bin/env python3
"""Writes db/02_template_447.sql, the template of form 447 in the report database.

The template (sections, grid columns with their number pictures, rows, crossed-out cells) is
generated from the form's reference description so that titles and row names are taken over
character for character. The generated file is committed: building the database needs only db/.

    tools/gen_template_sql.py [REFERENCE_JSON] [-o OUTPUT_SQL]
"""

import argparse
import json
import sys
from pathlib import Path

from form_shape import BUILDINGS_SECTION, FIRST_VALUE_COLUMN, value_column_name, value_column_number
from sql_output import sql_text, sql_value, write_or_check

REPO = Path(__file__).resolve().parent.parent
DEFAULT_REFERENCE = REPO / "db" / "form447-reference.json"
DEFAULT_OUTPUT = REPO / "db" / "02_template_447.sql"

FORM_ID = 447
# First part of the output file's name; kept in Latin letters like the rest of that name ("za2018").
FORM_SELFNAME = "ZORV"

# Section 2 (1.2, buildings) has a hand-made page; every other section gets a generated one.
PAGE_GENERATED = 2
PAGE_FIXED = 1

# Sections every college has something to report in; the output file is refused while the
# head organisation leaves one of them empty. Dormitories (1.4), catering (1.5), Internet speed
# (2.3, only for organisations with Internet access) and grants (3.4) are not universal.
MANDATORY_SECTIONS = {1, 2, 3, 6, 7, 9, 10, 11, 12, 13, 14, 15, 17}

# Shape of the template that the program's code relies on: row count, last value column and,
# for split sections, the first row of the lower grid.
SHAPE = {
    1: (10, 4, None), 2: (2, 8, None), 3: (19, 12, 16), 4: (4, 6, None), 5: (3, 4, None),
    6: (14, 5, None), 7: (12, 4, None), 8: (4, 3, None), 9: (11, 3, None), 10: (2, 6, None),
    11: (11, 7, None), 12: (11, 3, None), 13: (12, 9, 10), 14: (21, 5, 20), 15: (7, 13, None),
    16: (16, 8, None), 17: (5, 6, None),
}

# Number pictures (display, edit) of the value columns.
WHOLE = ("#,##0", "0")            # counts: persons, places, pieces, copies, square metres
CODE = ("0", "0")                 # yes/no and interval codes, years: never grouped
TENTHS = ("#,##0.0", "0.0")       # thousands of roubles, average head counts
# Area of section 1.3: square metres are whole, but rows 13-15 of column 3 are land in hectares
# with two decimals. The grid refuses a comma outside those rows, so a picture that shows
# decimals only when present keeps whole areas whole and lets hectares keep their hundredths.
AREA_OR_HECTARES = ("#,##0.##", "0.##")
# Lower grid ("Справка") of section 3.2: row 20 is a yes/no code, row 21 thousands of roubles.
# A zero or a code must show as a single digit, since the code-digit key rule looks at the
# length of the shown text; amounts still keep their tenths.
CODE_OR_TENTHS = ("#,##0.#", "0.#")

PICTURES = {
    1: {"*": TENTHS},
    2: {"*": CODE},
    3: {"GR3": AREA_OR_HECTARES, "*": WHOLE},
    4: {"*": WHOLE},
    5: {"*": WHOLE},
    6: {"*": WHOLE},
    7: {"*": CODE},
    8: {"*": CODE},
    9: {"*": CODE},
    10: {"*": CODE},
    11: {"*": WHOLE},
    12: {"*": WHOLE},
    13: {"*": TENTHS},
    14: {"*": TENTHS},
    15: {"*": TENTHS},
    16: {"*": TENTHS},
    17: {"GR6": TENTHS, "*": WHOLE},
}
APPENDIX_PICTURES = {
    3: {"*": WHOLE},
    13: {"*": TENTHS},
    14: {"*": CODE_OR_TENTHS},
}

# Column widths in pixels. The buildings grid copies the widths of its hand-made page.
BUILDINGS_WIDTHS = {1: 132, 2: 47, 3: 100, 4: 100, 5: 100, 6: 100, 7: 150, 8: 150}
ROW_NUMBER_WIDTH = 50
# The Internet speed column shows the chosen interval's text, not just its code.
SPEED_CODE_WIDTH = 280
SPEED_SECTION, SPEED_COLUMN = 8, 3

ALIGN_LEFT, ALIGN_CENTRE, ALIGN_RIGHT = "1", "2", "3"
COL_DESCRIPTIVE, COL_VALUE = 1, 2
ROW_MAIN, ROW_APPENDIX = 1, 2
ROW_ORDINARY = 1
CELL_CROSSED_OUT = 2

NAME_ROW_MAX = 200
NAME_TAB_ROW_MAX = 255
COLUMN_NAME_MAX = 255


def insert(table, row):
    columns = ", ".join(row)
    values = ", ".join(sql_value(v) for v in row.values())
    return f"INSERT INTO {table} ({columns}) VALUES ({values});"


def shorten(text, limit):
    """Cuts a long row name at a word boundary, marking the cut with an ellipsis."""
    if len(text) <= limit:
        return text
    cut = text[: limit - 1].rsplit(" ", 1)[0].rstrip(" ,;:–-")
    return cut + "…"


def name_column_width(value_columns):
    if value_columns <= 2:
        return 380
    if value_columns <= 6:
        return 340
    return 300


def value_column_width(title_levels):
    own_title = title_levels[-2] if len(title_levels) > 1 else title_levels[0]
    if len(own_title) <= 15:
        return 90
    if len(own_title) <= 40:
        return 110
    return 130


def picture(pictures, field):
    return pictures.get(field, pictures["*"])


def column_rows(section, columns, pictures, table):
    value_count = sum(1 for c in columns if value_column_number(c["field"]))
    expected = list(range(1, len(columns) + 1))
    if [c["num"] for c in columns] != expected:
        raise SystemExit(f"section {section}: {table} column numbers are not 1..n without gaps")
    lines = []
    for column in columns:
        num, field = column["num"], column["field"]
        name = "|".join(column["title_levels"])
        if len(name) > COLUMN_NAME_MAX:
            raise SystemExit(f"section {section}: title of column {num} longer than {COLUMN_NAME_MAX}")
        is_value = value_column_number(field) is not None
        if is_value and field != value_column_name(num):
            raise SystemExit(f"section {section}: column {num} shows {field}, expected {value_column_name(num)}")
        if section == BUILDINGS_SECTION:
            width = BUILDINGS_WIDTHS[num]
        elif not is_value:
            width = ROW_NUMBER_WIDTH if field == "ID_ROW" else name_column_width(value_count)
        elif (section, num) == (SPEED_SECTION, SPEED_COLUMN) and table == "T_FORM_COL":
            width = SPEED_CODE_WIDTH
        else:
            width = value_column_width(column["title_levels"])
        if is_value:
            display, edit = picture(pictures, field)
            kind, alignment = COL_VALUE, ALIGN_RIGHT
        else:
            display = edit = None
            kind = COL_DESCRIPTIVE
            alignment = ALIGN_CENTRE if field == "ID_ROW" else ALIGN_LEFT
        lines.append(insert(table, {
            "ID_FORM": FORM_ID, "ID_SECTION": section, "ID_COLUMN_NUM": num,
            "ID_Type_Col": kind, "NAME": name, "Width": width, "Field": field,
            "Alignment": alignment, "FieldDisplayFormat": display, "FieldEditFormat": edit,
        }))
    return lines


def row_rows(section, rows, section_type, notes):
    lines = []
    for row in rows:
        name = row["name"]
        name_row = shorten(name, NAME_ROW_MAX)
        name_tab_row = shorten(name, NAME_TAB_ROW_MAX)
        if name_row != name:
            notes.append(f"section {section} row {row['num']}: name shortened to {NAME_ROW_MAX} characters")
        lines.append(insert("T_FORM_ROW", {
            "ID_FORM": FORM_ID, "ID_SECTION": section, "ID_ROW_NUM": row["num"],
            "ID_ROW_NUM_Display": row["display"], "NAME_ROW": name_row,
            "NAME_TAB_ROW": name_tab_row, "ID_TYPE_ROW": ROW_ORDINARY,
            "SECTION_TYPE": section_type,
        }))
    return lines


def check_shape(section, data):
    rows_expected, last_column, appendix_from = SHAPE[section]
    appendix = data.get("appendix")
    main_nums = [r["num"] for r in data["rows"]]
    appendix_nums = [r["num"] for r in appendix["rows"]] if appendix else []
    if main_nums + appendix_nums != list(range(1, rows_expected + 1)):
        raise SystemExit(f"section {section}: rows are not 1..{rows_expected}")
    if appendix_from is not None and (not appendix_nums or appendix_nums[0] != appendix_from):
        raise SystemExit(f"section {section}: lower grid should start at row {appendix_from}")
    if appendix_from is None and appendix:
        raise SystemExit(f"section {section}: unexpected lower grid")
    value_fields = [c["field"] for c in data["columns"] if value_column_number(c["field"])]
    expected = [value_column_name(n) for n in range(FIRST_VALUE_COLUMN, last_column + 1)]
    if value_fields != expected:
        raise SystemExit(f"section {section}: value columns should be {expected[0]}..{expected[-1]}")
    for row, col in data.get("crossed_out") or []:
        if row not in main_nums or not FIRST_VALUE_COLUMN <= col <= last_column:
            raise SystemExit(f"section {section}: crossed-out cell ({row}, {col}) outside the grid")


def generate(reference):
    notes = []
    sections = sorted(int(k) for k in reference if not k.startswith("_"))
    if sections != sorted(SHAPE):
        raise SystemExit(f"expected sections {sorted(SHAPE)}, found {sections}")

    out = [
        "-- Template of form 447 (Форма № ЗОРВ за 2018 год): sections, grid columns with their number",
        "-- pictures, rows and crossed-out cells. Generated by tools/gen_template_sql.py; edit the",
        "-- generator, not this file.",
        "",
        insert("T_FORMS", {"ID": FORM_ID, "Selfname": FORM_SELFNAME}),
    ]
    for section in sections:
        data = reference[str(section)]
        check_shape(section, data)
        appendix = data.get("appendix")
        out += ["", f"-- Section {data['label']}. {data['caption']}"]
        out.append(insert("T_SECTION", {
            "ID_FORM": FORM_ID, "ID_SECTION": section,
            "ID_TYPE": PAGE_FIXED if section == BUILDINGS_SECTION else PAGE_GENERATED,
            "NAME_SHORT": data["label"], "CAPTION": data["caption"], "OKEI": data["okei"],
            "InRep": section in MANDATORY_SECTIONS,
        }))
        out += column_rows(section, data["columns"], PICTURES[section], "T_FORM_COL")
        out += row_rows(section, data["rows"], ROW_MAIN, notes)
        for row, col in data.get("crossed_out") or []:
            out.append(insert("T_Cell_ReadOnly", {
                "ID_Form": FORM_ID, "ID_Section": section, "ID_Row": row, "ID_Col": col,
                "ID_TYPE_CELL": CELL_CROSSED_OUT,
            }))
        if appendix:
            out += [f"-- Section {data['label']}, lower grid. {appendix['caption']}"]
            out.append(insert("T_SECTION_Appendix", {
                "ID_FORM": FORM_ID, "ID_SECTION": section, "ID_TYPE": PAGE_GENERATED,
                "CAPTION": appendix["caption"], "OKEI": appendix["okei"],
            }))
            out += column_rows(section, appendix["columns"], APPENDIX_PICTURES[section],
                               "T_FORM_COL_Appendix")
            out += row_rows(section, appendix["rows"], ROW_APPENDIX, notes)
            if appendix.get("crossed_out"):
                raise SystemExit(f"section {section}: the lower grid cannot show crossed-out cells")
    return "\n".join(out) + "\n", notes


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("reference", nargs="?", default=str(DEFAULT_REFERENCE),
                        help="reference description of form 447 (JSON)")
    parser.add_argument("-o", "--output", default=str(DEFAULT_OUTPUT), help="SQL file to write")
    parser.add_argument("--check", action="store_true",
                        help="write nothing; fail when the SQL file differs from what would be written")
    args = parser.parse_args(argv)
    with open(args.reference, encoding="utf-8") as f:
        reference = json.load(f)
    sql, notes = generate(reference)
    for note in notes:
        print(note, file=sys.stderr)
    return write_or_check(args.output, sql, __file__, args.check)


if __name__ == "__main__":
    sys.exit(main())
