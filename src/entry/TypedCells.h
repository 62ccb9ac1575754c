#pragma once

#include "entry/CodeLists.h"
#include "platform/MessageService.h"

#include <QModelIndex>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace zorv::entry {

// Item-data roles of the data-entry models besides Qt's own.
enum EntryRole {
    TitleLevelsRole = Qt::UserRole + 1, // header: the title levels of a column, upper level first
    CellStateRole,                      // cell: a CellState
    FieldTextRole,                      // cell: the value's shown text, also where the cell shows "X"
    ValueRole,                          // cell: the stored number of a value cell
    MarkRole,                           // cell: the texts of the control findings on it, empty when none
    ExplanationRole,                    // cell: what makes up its value, its tool tip even when the text fits
};

enum class CellState { Normal, CrossedOut, Protected };

namespace messages {
inline const QString CrossedOutCell = QStringLiteral("Зачеркнутая ячейка не заполняется");
inline const QString ProtectedCell = QStringLiteral("Защищенная ячейка не заполняется");
inline const QString DescriptiveCell =
    QStringLiteral("В эту графу ничего не вводится: цифры вводятся в графы значений");
} // namespace messages

// Why typing into a cell that takes no figure is refused: a crossed-out or protected cell, or a descriptive one (the
// row's name or number, the building's name).
inline QString typingRefusal(CellState state)
{
    switch (state) {
    case CellState::CrossedOut:
        return messages::CrossedOutCell;
    case CellState::Protected:
        return messages::ProtectedCell;
    case CellState::Normal:
        break;
    }
    return messages::DescriptiveCell;
}

// What a column header of several title levels answers for `role`: the levels one per line as its text, the
// levels themselves for TitleLevelsRole.
inline QVariant titleData(const QStringList& levels, int role)
{
    if (role == Qt::DisplayRole)
        return levels.join(QLatin1Char('\n'));
    if (role == TitleLevelsRole)
        return levels;
    return {};
}

// What became of a typed text.
struct StoreResult
{
    bool stored = false;
    // A refused text stays in its editor (the building year); otherwise the cell shows its stored value again.
    bool keepEditing = false;
    std::optional<platform::Message> refusal;
};

// The editing side of the data-entry models, for the grids' cell editors.
class TypedCells
{
public:
    virtual ~TypedCells() = default;

    // Converts the typed text and stores it at once; a refusal comes back with its message. Throws Error when
    // the database fails.
    virtual StoreResult storeText(const QModelIndex& index, const QString& text) = 0;
    // Stores the key chosen in a cell's drop-down.
    virtual void storeCode(const QModelIndex& index, int key) = 0;
    // The codes of a drop-down column; null for a column that takes typed numbers.
    virtual const CodeList* codesOfColumn(int column) const = 0;
    // The codes of a drop-down cell; null for a cell that takes a typed number.
    const CodeList* codesOf(const QModelIndex& index) const
    {
        return index.isValid() ? codesOfColumn(index.column()) : nullptr;
    }
};

} // namespace zorv::entry
