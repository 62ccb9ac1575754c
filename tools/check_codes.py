#!/usr/bin/env python3
"""Checks the registration codes (ИНН, КПП, ОКПО, ОГРН) of every organisation of an organisation
list file with the same rules as the program's control, so that a list shipped with a release
does not fill the control protocol of a new installation.

    tools/check_codes.py [LIST.xml ...]        (default: db/demo/InfoScriptGenerate.xml)

Prints one line per organisation and exits with 1 when any code is missing or invalid.
"""

import sys
import xml.etree.ElementTree as ET
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent
DEFAULT_LIST = REPO / "db" / "demo" / "InfoScriptGenerate.xml"


def _digits(text, length):
    return len(text) == length and all(ch in "0123456789" for ch in text)


def check_inn(text):
    """Ten digits; the tenth is the weighted sum of the first nine mod 11, a remainder 10 giving 0.
    Twelve-digit (personal) numbers are not accepted."""
    if not _digits(text, 10):
        return False
    weights = (2, 4, 10, 3, 5, 9, 4, 6, 8)
    s = sum(w * int(d) for w, d in zip(weights, text))
    return s % 11 % 10 == int(text[9])


def check_kpp(text):
    """Only the length is checked: nine characters of any kind."""
    return len(text) == 9


def check_okpo(text):
    """Eight digits; weights 1..7, and when that leaves 10, weights 3..9 (10 again gives 0)."""
    if not _digits(text, 8):
        return False
    digits = [int(d) for d in text]
    c = sum((i + 1) * d for i, d in enumerate(digits[:7])) % 11
    if c == 10:
        c = sum((i + 3) * d for i, d in enumerate(digits[:7])) % 11 % 10
    return c == digits[7]


def check_ogrn(text):
    """Thirteen digits; the first twelve as one number mod 11, a remainder 10 giving 0."""
    if not _digits(text, 13):
        return False
    return int(text[:12]) % 11 % 10 == int(text[12])


CHECKS = (("INN", check_inn), ("KPP", check_kpp), ("OKPO", check_okpo), ("OGRN", check_ogrn))


def check_list(path):
    """Yields (organisation ID, [(code name, value, verdict)]) for every organisation element."""
    root = ET.parse(path).getroot()
    for organisation in root:
        fields = {child.tag: (child.text or "") for child in organisation}
        results = []
        for name, check in CHECKS:
            value = fields.get(name)
            if value is None or value == "":
                results.append((name, value, "empty"))
            else:
                results.append((name, value, "ok" if check(value) else "INVALID"))
        yield fields.get("ID", "?"), results


def main(argv):
    paths = argv or [str(DEFAULT_LIST)]
    failed = False
    for path in paths:
        print(path)
        for org_id, results in check_list(path):
            line = "  ".join(f"{name} {value or '-'} {verdict}" for name, value, verdict in results)
            print(f"  ID {org_id}: {line}")
            failed |= any(verdict != "ok" for _, _, verdict in results)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
