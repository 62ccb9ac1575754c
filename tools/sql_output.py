"""SQL literals and the writing or checking of the SQL file a generator of tools/ makes."""

import sys
from pathlib import Path


def write_or_check(path, sql, generator, check):
    """Writes the SQL to path; with check, writes nothing and returns 1 (naming the generator) when the
    file does not hold exactly that SQL. Returns the exit status."""
    if check:
        if Path(path).exists() and Path(path).read_text(encoding="utf-8") == sql:
            return 0
        print(f"{path} is not what {Path(generator).name} generates: run it and commit the result", file=sys.stderr)
        return 1
    Path(path).write_text(sql, encoding="utf-8", newline="\n")
    print(f"wrote {path}")
    return 0


def sql_text(value):
    if value is None:
        return "NULL"
    return "'" + str(value).replace("'", "''") + "'"


def sql_value(value):
    if value is None:
        return "NULL"
    if isinstance(value, bool):
        return "1" if value else "0"
    if isinstance(value, int):
        return str(value)
    return sql_text(value)
