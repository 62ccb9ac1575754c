#pragma once

#include "data/ValueRowRules.h"
#include "platform/MessageService.h"

#include <QString>

#include <optional>

namespace zorv::entry {

namespace messages {
inline const QString ValueTooLong = data::messages::ValueTooLarge;
inline const QString BadNumber = data::messages::ValueOutOfRange;
inline const QString WholeNumber = QStringLiteral("В эту ячейку вводится целое число");
inline const QString NegativeNumber = QStringLiteral("В эту ячейку вводится число без знака");
} // namespace messages

// What becomes of the text typed into a value cell: the value to store, or the refusal to show (the cell
// then keeps the value it had).
struct TypedValue
{
    std::optional<double> value;
    std::optional<platform::Message> refusal;
};

// The longest text a value cell takes.
inline constexpr int MaxTypedLength = 10;

// An empty text stores 0; a text longer than ten characters is refused; a text with the decimal comma is
// brought to the decimals of the edit picture (half away from zero; an empty picture keeps them all). Only
// digits and one decimal comma make a number: a point, a sign or an exponent is refused.
TypedValue convertTypedText(const QString& text, const QString& editPicture);

// Why a text entered into a value cell of a section's row is not a figure of that row before it is read at
// all: a minus before a number (a sign), a decimal mark in a row of whole numbers (a fraction).
std::optional<QString> signOrFractionRefusal(const QString& text, int section, int rowNumber);

// The text entered into a value cell of a section's row, judged as a whole: signOrFractionRefusal first, then
// convertTypedText. A plus before the number changes nothing and is dropped.
TypedValue checkTypedText(const QString& text, int section, int rowNumber, const QString& editPicture);

} // namespace zorv::entry
