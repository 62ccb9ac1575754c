/*
 * Turns text typed into a value cell into a number to store or a message of refusal.
 * checkTypedText drops a leading plus, asks signOrFractionRefusal, and only then passes the text
 * to convertTypedText, which checks the length and parses it.
 */
#include "entry/TypedValue.h"

#include "entry/KeyRules.h"
#include "entry/NumberPicture.h"
#include "platform/NumberText.h"

namespace zorv::entry {

namespace {

platform::Message refusal(const QString& text)
{
    return platform::Message{platform::captions::Error, text, platform::MessageIcon::Error};
}

} // namespace

TypedValue convertTypedText(const QString& text, const QString& editPicture)
{
    if (text.isEmpty())
        return {0.0, std::nullopt};
    if (text.size() > MaxTypedLength)
        return {std::nullopt, refusal(messages::ValueTooLong)};

    const std::optional<double> value = number::parseTypedText(text, pictureDecimals(editPicture));
    if (!value)
        return {std::nullopt, refusal(messages::BadNumber)};
    return {value, std::nullopt};
}

std::optional<QString> signOrFractionRefusal(const QString& text, int section, int rowNumber)
{
    // Only a minus before a digit or comma counts as a sign: "-5" and "-,5" stop here, while a
    // lone "-" goes on to convertTypedText.
    if (text.size() > 1 && text.front() == QLatin1Char('-') && (text[1].isDigit() || text[1] == QLatin1Char(',')))
        return messages::NegativeNumber;
    if (takesWholeNumbersOnly(section, rowNumber) &&
        (text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('.'))))
        return messages::WholeNumber;
    return std::nullopt;
}

TypedValue checkTypedText(const QString& text, int section, int rowNumber, const QString& editPicture)
{
    // The plus goes before the length check, so "+1234567890" still fits the ten characters.
    const QString typed = text.startsWith(QLatin1Char('+')) ? text.mid(1) : text;
    if (const std::optional<QString> reason = signOrFractionRefusal(typed, section, rowNumber))
        return {std::nullopt, refusal(*reason)};
    return convertTypedText(typed, editPicture);
}

} // namespace zorv::entry
