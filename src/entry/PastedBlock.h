#pragma once

#include "entry/ClipboardBlock.h"
#include "entry/CodeLists.h"
#include "entry/TypedCells.h"
#include "entry/TypedValue.h"
#include "platform/MessageService.h"

#include <optional>

namespace zorv::entry {

namespace messages {
inline const QString CodeDigitsOnly = QStringLiteral("В эту ячейку вводится код 0, 1 или 2");
inline const QString CodeFromList = QStringLiteral("В этой ячейке выбирается код из списка");
} // namespace messages

// What a pasted block meets in a grid: the same facts that typing into its cells meets.
class PasteTarget
{
public:
    virtual ~PasteTarget() = default;

    virtual int rows() const = 0;
    virtual int columns() const = 0;
    virtual int section() const = 0;
    // ID_ROW of a row of the grid.
    virtual int rowNumber(int row) const = 0;
    // Whether typing reaches the cell: a value cell neither crossed out nor protected.
    virtual bool takesTyping(int row, int column) const = 0;
    // Whether a value cell is crossed out or protected; Normal for the rest.
    virtual CellState cellState(int /*row*/, int /*column*/) const { return CellState::Normal; }
    virtual QString editPicture(int column) const = 0;
    // The codes of a drop-down column; null for a column that takes typed numbers.
    virtual const CodeList* codesOfColumn(int column) const = 0;
    virtual double valueAt(int row, int column) const = 0;
    // The text the cell shows for a value (the key rules read the third column's).
    virtual QString shownText(int row, int column, double value) const = 0;
    // How a refusal names the cell: the row's number as the grid shows it and the form's column number.
    virtual QString rowLabel(int row) const = 0;
    virtual int formColumn(int column) const = 0;
    // Why a cell of the column refuses a value that passed its typing rules (the building years' range); empty
    // when it takes it.
    virtual QString valueRefusal(int /*column*/, double /*value*/) const { return {}; }
};

struct CellWrite
{
    int row = 0;
    int column = 0;
    double value = 0;
};

struct PasteRefusal
{
    int row = 0;
    int column = 0;
    QString text;
    QString reason;
};

struct PasteCheck
{
    QList<CellWrite> writes;
    QList<PasteRefusal> refusals;
    // Cells that typing cannot reach, where the block held a text: it went nowhere.
    QList<PasteRefusal> skipped;
    int outside = 0; // cells of the block beyond the grid's last row or column
};

// The value a pasted text stores in a cell, or why typing it there would be refused. Spreadsheet notation is
// read first (blanks around the text, a space or no-break space between groups of three digits, a point as
// the decimal mark, a leading minus), then the text meets the key rules of the cell's section and row and the
// conversion of typed text. An empty text clears the cell. A drop-down cell takes a code's key or its text
// (blanks around it aside).
struct PastedValue
{
    std::optional<double> value;
    QString refusal;
};
PastedValue checkPastedText(const QString& text, int section, int rowNumber, const QString& thirdFieldText,
                            const QString& editPicture, const CodeList* codes);

// Lays the block on the grid from (topRow, leftColumn) rightwards and downwards. Cells that typing cannot
// reach are skipped (noted with why when the block held a text for them); the rest are accepted or refused one by one,
// each against the third column as the earlier cells of its row leave it, then against the cell's own rule on the
// value.
PasteCheck checkPastedBlock(const CellBlock& block, int topRow, int leftColumn, const PasteTarget& grid);

// The one message about a paste: its refused cells (row, column, text and why), the skipped cells whose text
// went nowhere (the same), and the cells that fell beyond the grid; none when everything fitted and was taken.
std::optional<platform::Message> pasteMessage(const PasteCheck& check, const PasteTarget& grid);

} // namespace zorv::entry
