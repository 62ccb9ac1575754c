#!/usr/bin/env python3
"""Writes the printed forms of form 447: templates/REPORT_ZORV.fr3 (the report) and REPORT_ZORV_Empty.fr3 (the blank).

Both are HTML templates of the report engine, generated from the form's reference description so that captions,
unit lines, column titles and row names are those of the entry pages. The report shows the cell variable
[R<section>_S<row>_C<column>] in every value cell, the buildings of section 1.2 from the data set frDS_R2, the
title variables and one hash barcode per page; the blank is the same form with empty cells and no barcodes.
The title page and the sheets of narrow tables are portrait, the sheets of wide tables landscape.
The generated files are committed: the build only copies them into the program folder.

    tools/gen_report_templates.py [REFERENCE_JSON] [-o TEMPLATES_FOLDER] [--check]
"""

import argparse
import html
import json
import re
import sys
from pathlib import Path

from form_shape import BUILDINGS_SECTION, FIRST_VALUE_COLUMN, value_column_name, value_column_number
from sql_output import write_or_check

REPO = Path(__file__).resolve().parent.parent
DEFAULT_REFERENCE = REPO / "db" / "form447-reference.json"
DEFAULT_OUTPUT = REPO / "templates"

REPORT_FILE = "REPORT_ZORV.fr3"
BLANK_FILE = "REPORT_ZORV_Empty.fr3"
FORM_TITLE = "Форма № ЗОРВ за 2018 год"
BUILDINGS_DATA_SET = "frDS_R2"

# The sheets after the title page, each with the sections it carries; one hash barcode per sheet.
SHEETS = [[1], [2], [3], [4, 5], [6, 7], [8, 9, 10], [11, 12], [13], [14], [15], [16], [17]]
# A sheet is portrait while none of its tables has more value columns than this; wider tables need the
# landscape sheet to keep their column titles and figures readable.
PORTRAIT_MAX_VALUE_COLUMNS = 5
# The width of a sheet's body: A4 less the margins of 10 mm.
PORTRAIT_WIDTH_MM = 190
LANDSCAPE_WIDTH_MM = 277
ROW_NUMBER_WIDTH_MM = 11
# The layout's pixels: 96 to the inch.
PIXELS_PER_MM = 96 / 25.4
# The blank is filled in by hand: its rows are at least 7 mm high (a line of text and this padding above and
# below it), and the title page's boxes have room for a few handwritten lines.
BLANK_ROW_PADDING_PX = 7
BLANK_BOX_PADDING_PX = 22
# The sections whose rows, high enough for handwriting, fill their sheet: the blank starts their appendix on a
# sheet of its own rather than leave its caption alone at the foot of the sheet.
BLANK_APPENDIX_ON_NEW_SHEET = {3}
# A unit line stops this short of its table's right edge (p.unit in STYLE): its last letter stays above the table.
UNIT_LINE_MARGIN_PX = 4

# The width a letter of a column title takes at its 6.5 pt, and a cell's padding and rules.
TITLE_CHAR_MM = 1.6
TITLE_PADDING_MM = 1.5


def longest_title_word(column):
    """The letters of the longest word of the title a value column has to itself (its lowest title); the
    line may break after a hyphen."""
    titles = column["title_levels"][:-1]
    if not titles:
        return 0
    return max((len(word) for word in re.split(r"[\s\-–]+", titles[-1])), default=0)


def share_out(total, needs):
    """Equal shares of total, except that a share below its need is raised to it, the others sharing the
    rest equally."""
    fixed = {}
    while True:
        free = [i for i in range(len(needs)) if i not in fixed]
        if not free:
            break
        equal = (total - sum(fixed.values())) / len(free)
        short = [i for i in free if needs[i] > equal]
        if not short:
            break
        for i in short:
            fixed[i] = needs[i]
    if not free:
        return [fixed[i] for i in range(len(needs))]
    return [fixed.get(i, equal) for i in range(len(needs))]


STYLE = """\
body { font-family: "DejaVu Sans"; font-size: 7.5pt; }
p { margin-top: 0; margin-bottom: 0; }
table.form { border-collapse: collapse; border-color: #000000; border-style: solid; }
table.form th { font-size: 6.5pt; font-weight: normal; text-align: center; vertical-align: middle; }
th.num { font-size: 6.5pt; }
td.name { text-align: left; }
td.row { text-align: center; }
td.v { text-align: right; padding-left: 3px; padding-right: 3px; }
td.x { text-align: center; font-weight: bold; }
p.top { font-size: 7pt; }
p.caption { font-size: 9pt; font-weight: bold; text-align: center; margin-top: 3px; }
p.sub { font-size: 8pt; font-weight: bold; text-align: left; margin-top: 3px; }
p.unit { font-size: 7pt; text-align: right; margin-bottom: 2px; margin-right: 4px; }
p.barcode { text-align: right; margin-top: 4px; }
p.small { font-size: 6pt; text-align: center; }
p.notice { font-size: 8pt; text-align: center; }
p.title { font-size: 11pt; font-weight: bold; text-align: center; }
table.plain { border-style: none; }
"""


# The blank's rows have room for handwriting; the filled report's rows stay one line of print high.
BLANK_STYLE = (f"td.name, td.row, td.v, td.x {{ padding-top: {BLANK_ROW_PADDING_PX}px; "
               f"padding-bottom: {BLANK_ROW_PADDING_PX}px; }}\n"
               f"td.box {{ padding-top: {BLANK_BOX_PADDING_PX}px; padding-bottom: {BLANK_BOX_PADDING_PX}px; }}")


def esc(text):
    return html.escape(text, quote=False)


class Form:
    """Writes one of the two documents: filled (variables and barcodes) or blank."""

    def __init__(self, reference, filled):
        self.reference = reference
        self.filled = filled
        self.sheet_width_mm = PORTRAIT_WIDTH_MM  # of the sheet being written

    def var(self, name):
        return f"[{name}]" if self.filled else ""

    def barcode(self, name):
        if not self.filled:
            return ""
        return f'<p class="barcode"><img src="barcode:{name}"></p>'

    # Column titles: one header row per title level, titles shared by neighbouring columns joined, a title
    # that ends its column's levels reaching down to the numbering row.
    @staticmethod
    def header_rows(columns):
        titles = [c["title_levels"][:-1] for c in columns]
        depth = max(len(t) for t in titles)
        rows = []
        for level in range(depth):
            cells = []
            j = 0
            while j < len(columns):
                t = titles[j]
                if level >= len(t):
                    j += 1
                    continue
                if level == len(t) - 1:
                    cells.append(f'<th rowspan="{depth - level}">{esc(t[level])}</th>')
                    j += 1
                    continue
                k = j + 1
                while (k < len(columns) and len(titles[k]) - 1 > level
                       and titles[k][: level + 1] == t[: level + 1]):
                    k += 1
                cells.append(f'<th colspan="{k - j}">{esc(t[level])}</th>')
                j = k
            rows.append("<tr>" + "".join(cells) + "</tr>")
        return rows

    # Percentages of the table: the row numbers 11 mm wide whatever the sheet, the names as wide as their
    # longest one needs, up to a share that leaves the value columns room for their titles, and never so wide
    # that a value column's own title would break inside a word. The value columns share the rest equally,
    # except that a column whose title has a longer word gets the width that word needs.
    def widths(self, columns, rows, table_width):
        values = len(columns) - 2
        longest = max((len(r["name"]) for r in rows), default=40)
        if self.sheet_width_mm < LANDSCAPE_WIDTH_MM:
            share = 50 if values <= 2 else 36 if values <= 4 else 30
        else:
            share = 55 if values <= 2 else 46 if values <= 4 else 38 if values <= 7 else 31
        table_mm = self.sheet_width_mm * table_width / 100
        number = ROW_NUMBER_WIDTH_MM * 100 / table_mm
        needs = [(longest_title_word(c) * TITLE_CHAR_MM + TITLE_PADDING_MM) * 100 / table_mm for c in columns[2:]]
        words_fit = 100 - number - values * max(needs)
        name = max(18, min(share, longest * 0.55, words_fit))
        if table_width < 100:  # a narrow table of a few values: the names take its larger part
            name = 62
        return [name, number] + share_out(100 - name - number, needs)

    def numbering_row(self, columns, rows, table_width=100):
        widths = self.widths(columns, rows, table_width)
        cells = [f'<th class="num" width="{w:.1f}%">{esc(c["title_levels"][-1])}</th>'
                 for c, w in zip(columns, widths)]
        return "<tr>" + "".join(cells) + "</tr>"

    def grid(self, section, columns, rows, crossed, width=100):
        out = [f'<table class="form" width="{width}%" border="1" cellspacing="0" cellpadding="1">', "<thead>"]
        out += self.header_rows(columns)
        out.append(self.numbering_row(columns, rows, width))
        out.append("</thead>")
        values = [c["num"] for c in columns if value_column_number(c["field"])]
        for row in rows:
            cells = [f'<td class="name">{esc(row["name"])}</td>', f'<td class="row">{esc(row["display"])}</td>']
            for col in values:
                if (row["num"], col) in crossed:
                    cells.append('<td class="x">X</td>')
                else:
                    name = f"R{section}_S{row['num']}_C{col}"
                    cells.append(f'<td class="v">{self.var(name)}</td>')
            out.append("<tr>" + "".join(cells) + "</tr>")
        out.append("</table>")
        return out

    def buildings(self, columns):
        out = ['<table class="form" width="100%" border="1" cellspacing="0" cellpadding="1">', "<thead>"]
        out += self.header_rows(columns)
        out.append(self.numbering_row(columns, self.reference[str(BUILDINGS_SECTION)]["rows"]))
        out.append("</thead>")
        ds = BUILDINGS_DATA_SET
        if self.filled:
            cells = [f'<td class="name">[{ds}."Name_R2"]: [{ds}."R2_S1_Name"]</td>',
                     f'<td class="row">[{ds}."N_STR_R2"]</td>']
            cells += [f'<td class="v">[{ds}."Sum_{value_column_name(n)}_R2"]</td>'
                      for n in range(FIRST_VALUE_COLUMN, len(columns) + 1)]
            out.append(f'<tr data-band="{ds}">' + "".join(cells) + "</tr>")
        else:
            # Empty lines for the buildings, numbered as the rows they belong to.
            rows = self.reference[str(BUILDINGS_SECTION)]["rows"]
            for row in rows:
                for _ in range(3):
                    cells = [f'<td class="name">{esc(row["name"])}:</td>', f'<td class="row">{esc(row["display"])}</td>']
                    cells += ['<td class="v"></td>'] * (len(columns) - 2)
                    out.append("<tr>" + "".join(cells) + "</tr>")
        out.append("</table>")
        return out

    def page_header(self):
        """The line above every sheet, the continued ones included: the form, the organisation, the sheet's
        number and the number of sheets, which the report engine fills in."""
        left = esc(FORM_TITLE)
        if self.filled:
            left += " · [Institution_name] · ОКПО [OKPO]"
        return [f'<p class="top" data-page-header>{left} — лист [#page] из [#pages]</p>']

    def section(self, section):
        data = self.reference[str(section)]
        out = [f'<p class="caption">Раздел {esc(data["label"])}. {esc(data["caption"])}</p>',
               f'<p class="unit">{esc(data["okei"])}</p>']
        if section == BUILDINGS_SECTION:
            out += self.buildings(data["columns"])
            return out
        crossed = {tuple(c) for c in data.get("crossed_out") or []}
        out += self.grid(section, data["columns"], data["rows"], crossed)
        appendix = data.get("appendix")
        if appendix:
            width = 50
            margin = round(self.sheet_width_mm * (100 - width) / 100 * PIXELS_PER_MM) + UNIT_LINE_MARGIN_PX
            new_sheet = not self.filled and section in BLANK_APPENDIX_ON_NEW_SHEET
            sub = ' style="page-break-before: always;"' if new_sheet else ""
            out += [f'<p class="sub"{sub}>{esc(appendix["caption"])}</p>',
                    f'<p class="unit" style="margin-right: {margin}px;">{esc(appendix["okei"])}</p>']
            out += self.grid(section, appendix["columns"], appendix["rows"], set(), width)
        return out

    def signatures(self):
        v = self.var
        blank = "_" * 24
        return [
            '<p style="margin-top: 14px;"></p>',
            '<table class="plain" width="100%" cellspacing="0" cellpadding="1">',
            f'<tr><td width="34%">Руководитель организации</td><td width="20%" align="center">{blank}</td>'
            f'<td width="26%" align="center">{v("Leader_Fio") or blank}</td>'
            f'<td width="20%" align="center">{v("Leader_Tel") or blank}</td></tr>',
            '<tr><td></td><td align="center"><p class="small">(подпись)</p></td>'
            '<td align="center"><p class="small">(Ф.И.О.)</p></td>'
            '<td align="center"><p class="small">(номер контактного телефона)</p></td></tr>',
            '<tr><td colspan="4"><p style="margin-top: 8px;"></p></td></tr>',
            '<tr><td>Должностное лицо, ответственное за предоставление статистической информации</td>'
            f'<td align="center">{v("Responsible_Position") or blank}</td>'
            f'<td align="center">{blank} {v("Responsible_Fio") or blank}</td>'
            f'<td align="center">{v("Responsible_Tel") or blank}</td></tr>',
            '<tr><td></td><td align="center"><p class="small">(должность)</p></td>'
            '<td align="center"><p class="small">(подпись) (Ф.И.О.)</p></td>'
            '<td align="center"><p class="small">(номер контактного телефона)</p></td></tr>',
            f'<tr><td></td><td></td><td></td><td align="center">{self.date()}</td></tr>',
            '<tr><td></td><td></td><td></td><td align="center"><p class="small">(дата составления документа)</p></td></tr>',
            "</table>",
        ]

    def date(self):
        """The date the document is drawn up: the requisites' date, or room to write one by hand."""
        if self.filled:
            return "«[Data]»"
        return "«____» ______________ 20____ г."

    def title_page(self):
        v = self.var
        codes = [("Код формы", "447"), ("отчитывающейся организации по ОКПО", v("OKPO")),
                 ("ОКОПФ", v("OKOPF_")), ("ОКФС", v("OKFS_")), ("ОКОГУ", v("OKOGU_")),
                 ("Локальный код категории", v("LOCAL_KAT")), ("Локальный код месторасположения", v("TYPE_OU_"))]
        out = [
            '<table class="form" width="100%" border="1" cellspacing="0" cellpadding="4">',
            '<tr><td align="center"><b>ФЕДЕРАЛЬНОЕ СТАТИСТИЧЕСКОЕ НАБЛЮДЕНИЕ</b></td></tr></table>',
            '<p style="margin-top: 6px;"></p>',
            '<table class="form" width="100%" border="1" cellspacing="0" cellpadding="4">',
            '<tr><td align="center"><b>КОНФИДЕНЦИАЛЬНОСТЬ ГАРАНТИРУЕТСЯ ПОЛУЧАТЕЛЕМ ИНФОРМАЦИИ</b></td></tr></table>',
            '<p style="margin-top: 6px;"></p>',
            '<table class="form" width="100%" border="1" cellspacing="0" cellpadding="4"><tr><td>'
            '<p class="notice">Нарушение порядка предоставления первичных статистических данных или несвоевременное '
            "их предоставление, а равно предоставление недостоверных данных влечет ответственность, установленную "
            "законодательством Российской Федерации</p></td></tr></table>",
            '<p style="margin-top: 6px;"></p>',
            '<table class="form" width="100%" border="1" cellspacing="0" cellpadding="4">',
            '<tr><td align="center"><b>ВОЗМОЖНО ПРЕДОСТАВЛЕНИЕ В ЭЛЕКТРОННОМ ВИДЕ</b></td></tr></table>',
            '<p class="title" style="margin-top: 24px;">СВЕДЕНИЯ О МАТЕРИАЛЬНО-ТЕХНИЧЕСКОЙ БАЗЕ, ИНФОРМАЦИОННОМ ОБЕСПЕЧЕНИИ И '
            "ФИНАНСОВО-ЭКОНОМИЧЕСКОЙ ДЕЯТЕЛЬНОСТИ ОБРАЗОВАТЕЛЬНОЙ ОРГАНИЗАЦИИ</p>",
            f'<p class="title">{esc(FORM_TITLE)}</p>',
            "<p>&nbsp;</p>",
            '<table class="form" width="100%" border="1" cellspacing="0" cellpadding="4">',
            f'<tr><td width="45%"><b>Наименование отчитывающейся организации</b></td>'
            f'<td width="55%" class="box">{v("Institution_name")}</td></tr>',
            f'<tr><td><b>Почтовый адрес</b></td><td class="box">{v("Post")}</td></tr>',
            "</table>",
            '<p style="margin-top: 6px;"></p>',
            '<table class="form" width="100%" border="1" cellspacing="0" cellpadding="3">',
            '<tr><th rowspan="2" width="9%">Код формы</th><th colspan="6">Код</th></tr>',
            "<tr>" + "".join(f'<th width="{width}%">{esc(name)}</th>'
                             for (name, _), width in zip(codes[1:], (14, 10, 9, 10, 24, 24))) + "</tr>",
            '<tr><th class="num">1</th>' + "".join(f'<th class="num">{n}</th>' for n in range(2, 8)) + "</tr>",
            "<tr>" + "".join(f'<td align="center" class="box">{value}</td>' for _, value in codes) + "</tr>",
            "</table>",
        ]
        if self.filled:
            out.append('<p class="barcode"><img src="barcode:BarCode_ID">&nbsp;&nbsp;&nbsp;'
                       '<img src="barcode:Barcode1"></p>')
        return out

    def orientation(self, sections):
        values = max(len(self.reference[str(s)]["columns"]) - 2 for s in sections)
        return "portrait" if values <= PORTRAIT_MAX_VALUE_COLUMNS else "landscape"

    def document(self):
        out = [
            "<!DOCTYPE html>",
            "<html>",
            "<head>",
            '<meta charset="utf-8">',
            '<meta name="page-orientation" content="portrait">',
            '<meta name="page-margins" content="14 10 10 10">',  # the page header stands in the top margin
            f"<title>{esc(FORM_TITLE)}{'' if self.filled else ' — пустой бланк'}</title>",
            "<style>",
            STYLE.rstrip("\n"),
            *([] if self.filled else [BLANK_STYLE]),
            "</style>",
            "</head>",
            "<body>",
            "<!-- Generated by tools/gen_report_templates.py from db/form447-reference.json; edit the generator. -->",
        ]
        out += self.page_header()
        out += self.title_page()
        for index, sections in enumerate(SHEETS):
            orientation = self.orientation(sections)
            self.sheet_width_mm = PORTRAIT_WIDTH_MM if orientation == "portrait" else LANDSCAPE_WIDTH_MM
            out.append(f'<div data-orientation="{orientation}">')
            for section in sections:
                out += self.section(section)
            if index == len(SHEETS) - 1:
                out += self.signatures()  # the form is signed at its end
            out.append(self.barcode(f"Barcode{index + 2}"))
            out.append("</div>")
        out += ["</body>", "</html>"]
        return "\n".join(line for line in out if line) + "\n"


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("reference", nargs="?", default=str(DEFAULT_REFERENCE),
                        help="reference description of form 447 (JSON)")
    parser.add_argument("-o", "--output", default=str(DEFAULT_OUTPUT), help="folder of the templates")
    parser.add_argument("--check", action="store_true",
                        help="write nothing; fail when a template differs from what would be written")
    args = parser.parse_args(argv)
    with open(args.reference, encoding="utf-8") as f:
        reference = json.load(f)
    status = 0
    for name, filled in ((REPORT_FILE, True), (BLANK_FILE, False)):
        text = Form(reference, filled).document()
        status |= write_or_check(Path(args.output) / name, text, __file__, args.check)
    return status


if __name__ == "__main__":
    sys.exit(main())
