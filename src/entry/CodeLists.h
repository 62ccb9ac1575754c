#pragma once

#include <QList>
#include <QString>

namespace zorv::entry {

// One entry of a drop-down of codes: the stored key and the text shown for it.
struct CodeItem
{
    int key = 0;
    QString text;
};

using CodeList = QList<CodeItem>;

// Internet access speed, column 3 of section 8.
const CodeList& speedCodes();
// Yes/no codes of the buildings' columns 3 to 5.
const CodeList& yesNoCodes();
// Wi-Fi codes of the buildings' column 8: row 1 teaching buildings, row 2 dormitories.
const CodeList& wifiCodes(int buildingRow);

// The codes a value cell of the form chooses from instead of holding a number: the speed of section 8's
// column 3, the buildings' yes/no columns 3 to 5 and Wi-Fi column 8 (section 2, row 1 or 2); null for a
// number cell. Such cells are never added up.
const CodeList* codesOfCell(int section, int row, int valueColumn);

// The text of the code stored as `value`; a value that is no key of the list shows as the number itself.
QString codeText(const CodeList& codes, double value);
// Position of the key in the list, -1 when absent.
int codePosition(const CodeList& codes, double value);

} // namespace zorv::entry
