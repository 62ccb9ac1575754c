/*
 * Turns the text of a value cell into either a number or a refusal message, never both. Length is
 * checked before parsing, so an overlong text gets the length message even when it is also
 * malformed.
 */
#include "entry/TypedValue.h"

#include "entry/NumberPicture.h"
#include "platform/NumberText.h"

namespace zorv::entry {

TypedValue convertTypedText(const QString& text, const QString& editPicture)
{
    if (text.isEmpty())
        return {0.0, std::nullopt};
    if (text.size() > MaxTypedLength)
        return {std::nullopt, Message{captions::Error, messages::ValueTooLong, MessageIcon::Error}};

    const std::optional<double> value = number::parseTypedText(text, pictureDecimals(editPicture));
    if (!value)
        return {std::nullopt, Message{captions::Error, messages::BadNumber, MessageIcon::Error}};
    return {value, std::nullopt};
}

} // namespace zorv::entry
