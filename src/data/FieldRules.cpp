/*
 * Measures a text in characters and looks for control characters, without changing it.
 */
#include "data/FieldRules.h"

#include <QStringView>

namespace zorv::data {

qsizetype characterCount(const QString& text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A low half is skipped only after its high half; a lone one counts.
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

} // namespace zorv::data
