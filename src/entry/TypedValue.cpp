#include "entry/TypedValue.h"

#include "entry/NumberPicture.h"

namespace zorv::entry {

TypedValue convertTypedText(const QString& text, const QString& editPicture)
{
    if (text.isEmpty())
        return {0.0, std::nullopt};
    if (text.size() > MaxTypedLength)
        return {std::nullopt, Message{captions::Error, messages::ValueTooLong, MessageIcon::Error}};

    const bool hasComma = text.contains(QLatin1Char(','));
    const QString number = roundDecimalText(text, hasComma ? pictureDecimals(editPicture) : -1);
    if (number.isEmpty())
        return {std::nullopt, Message{captions::Error, messages::BadNumber, MessageIcon::Error}};
    QString cText = number;
    cText.replace(QLatin1Char(','), QLatin1Char('.'));
    return {cText.toDouble(), std::nullopt};
}

} // namespace zorv::entry
