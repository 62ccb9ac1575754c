/*
 * Three separate scans over a text's UTF-16 units: one counts characters, the others look for
 * units that files cannot give back; an empty text yields 0, false and nothing.
 */
#include "data/FieldRules.h"

#include <QStringView>

namespace zorv::data {

qsizetype characterCount(const QString& text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A low half is passed over only right after a high half: D83D DE00 counts 1, a lone DE00
        // also 1.
        if (!(text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate()))
            ++count;
    }
    return count;
}

bool hasControlCharacter(const QString& text)
{
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control)
            return true;
    }
    return false;
}

std::optional<char32_t> characterXmlCannotCarry(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        // Whole pairs were skipped above, so a surrogate reaching this test has no partner; its
        // bare unit is returned.
        if (c.isSurrogate() || c.unicode() == 0xFFFE || c.unicode() == 0xFFFF)
            return c.unicode();
    }
    return std::nullopt;
}

} // namespace zorv::data
