#pragma once

#include <QChar>
#include <QString>

namespace zorv::entry {

// What becomes of one character typed into a generated grid.
enum class TypedKey {
    Keep,             // the character goes into the cell
    Ignore,           // nothing happens (signs and exponents are blanked, the code-digit rule discards)
    WholeNumbersOnly, // a decimal mark in a cell of whole numbers: refused, with a hint at the cell
};

// The hint shown at a cell of whole numbers when a decimal mark is typed into it.
inline const QString WholeNumbersOnlyHint = QStringLiteral("В эту ячейку вводится целое число");

inline constexpr QChar Backspace = QChar(0x08);

// Whether the code-digit rule governs the row: sections 7, 9 and 10, rows 9 to 11 of section 12, row 20 of
// section 14. Before such a key is judged, a pending edit of the grid is posted.
bool codeDigitRuleApplies(int section, int rowNumber);

// What becomes of a character typed into a cell of a generated grid. `rowNumber` is the row's ID_ROW; `thirdFieldText`
// is the shown text of the grid's third column in that row (read after the pending edit was posted), whichever column
// is being edited.
TypedKey filterTypedKey(QChar typed, int section, int rowNumber, const QString& thirdFieldText);

} // namespace zorv::entry
