#pragma once

#include <QChar>
#include <QString>

namespace zorv::entry {

// What becomes of one character typed into a generated grid.
enum class TypedKey {
    Keep,   // the character goes into the cell; the text as a whole is judged when it is entered
    Ignore, // nothing happens (a plus sign or a blank, or a digit the code-digit rule discards)
};

inline constexpr QChar Backspace = QChar(0x08);

// Whether the code-digit rule governs the row: sections 7, 9 and 10, rows 9 to 11 of section 12, row 20 of
// section 14.
bool codeDigitRuleApplies(int section, int rowNumber);

// Whether a pending edit of the grid is posted before the typed character is judged: in the rows of the code-digit
// rule, so that the third column shows what was typed, except before a decimal mark in a row of whole numbers,
// which stays in the text for the text to be refused as a whole.
bool postsPendingEditFirst(QChar typed, int section, int rowNumber);

// Whether the row's cells take whole numbers only: section 3 outside rows 13 to 15, row 20 of section 14.
bool takesWholeNumbersOnly(int section, int rowNumber);

// What becomes of a character typed into a cell of a generated grid. `rowNumber` is the row's ID_ROW; `thirdFieldText`
// is the shown text of the grid's third column in that row (read after the pending edit was posted), whichever column
// is being edited. A minus, an exponent or a decimal mark stays in the text as typed, so that the entered text is
// refused as a whole rather than read as another number.
TypedKey filterTypedKey(QChar typed, int section, int rowNumber, const QString& thirdFieldText);

} // namespace zorv::entry
