"""The value columns of T_DATA and the buildings section, read from src/data/FormShape.json, the file from
which the program's build takes them too."""

import json
import re
from pathlib import Path

_SHAPE = json.loads((Path(__file__).resolve().parent.parent / "src" / "data" / "FormShape.json")
                    .read_text(encoding="utf-8"))

FIRST_VALUE_COLUMN = _SHAPE["first_value_column"]
LAST_VALUE_COLUMN = _SHAPE["last_value_column"]
BUILDINGS_SECTION = _SHAPE["buildings_section"]

_VALUE_COLUMN = re.compile(r"GR([1-9][0-9]*)", re.IGNORECASE)


def value_column_name(n):
    return f"GR{n}"


def value_column_number(field):
    """The number n of a value column's name "GRn", as the program reads it; None for any other field."""
    match = _VALUE_COLUMN.fullmatch(field)
    if not match:
        return None
    n = int(match.group(1))
    return n if FIRST_VALUE_COLUMN <= n <= LAST_VALUE_COLUMN else None
