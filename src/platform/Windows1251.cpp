#include "platform/Windows1251.h"

#include <QHash>
#include <QStringDecoder>

namespace zorv::platform {

namespace {

// Upper half of the code page: Unicode character -> byte, built once from the system's own decoder.
const QHash<char16_t, char>& upperHalf()
{
    static const QHash<char16_t, char> table = [] {
        QHash<char16_t, char> map;
        QStringDecoder decoder("windows-1251");
        for (int byte = 0x80; byte <= 0xff; ++byte) {
            const char c = static_cast<char>(byte);
            const QString decoded = decoder.decode(QByteArrayView(&c, 1));
            if (decoded.size() == 1 && decoded[0] != QChar::ReplacementCharacter)
                map.insert(decoded[0].unicode(), c);
        }
        return map;
    }();
    return table;
}

} // namespace

void appendXmlWindows1251(QByteArray& bytes, QStringView xml)
{
    const QHash<char16_t, char>& table = upperHalf();
    qsizetype i = 0;
    while (i < xml.size()) {
        // The characters of the code page, one byte each, written straight into the room made for them.
        const qsizetype start = bytes.size();
        bytes.resize(start + xml.size() - i);
        char* const begin = bytes.data() + start;
        char* p = begin;
        for (; i < xml.size(); ++i) {
            const char16_t c = xml[i].unicode();
            if (c < 0x80) {
                *p++ = static_cast<char>(c);
            } else if (const auto found = table.constFind(c); found != table.constEnd()) {
                *p++ = *found;
            } else {
                break;
            }
        }
        bytes.truncate(start + (p - begin));
        if (i == xml.size())
            break;
        // Any other character as a reference.
        const char16_t c = xml[i].unicode();
        char32_t codePoint = c;
        if (QChar::isHighSurrogate(c) && i + 1 < xml.size() && xml[i + 1].isLowSurrogate())
            codePoint = QChar::surrogateToUcs4(c, xml[++i].unicode());
        else if (QChar::isSurrogate(c))
            codePoint = QChar::ReplacementCharacter; // half a pair is no character at all
        bytes.append("&#x").append(QByteArray::number(static_cast<uint>(codePoint), 16).toUpper()).append(';');
        ++i;
    }
}

QByteArray encodeXmlWindows1251(const QString& xml)
{
    QByteArray bytes;
    bytes.reserve(xml.size());
    appendXmlWindows1251(bytes, xml);
    return bytes;
}

} // namespace zorv::platform
