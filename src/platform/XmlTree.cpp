#include "platform/XmlTree.h"

#include "platform/Error.h"
#include "platform/SystemErrorText.h"

#include <QBuffer>
#include <QFile>
#include <QXmlStreamReader>

#include <cerrno>

namespace zorv {

const XmlElement* XmlElement::child(const QString& childName) const
{
    for (const XmlElement& element : children) {
        if (element.name == childName)
            return &element;
    }
    return nullptr;
}

bool XmlElement::hasAttribute(const QString& attributeName) const
{
    for (const auto& [key, value] : attributes) {
        if (key == attributeName)
            return true;
    }
    return false;
}

QString XmlElement::attribute(const QString& attributeName) const
{
    for (const auto& [key, value] : attributes) {
        if (key == attributeName)
            return value;
    }
    return {};
}

namespace {

[[noreturn]] void fail(const QXmlStreamReader& reader, const QString& what)
{
    throw Error(QStringLiteral("ошибка в XML (строка %1, позиция %2): %3")
                    .arg(reader.lineNumber())
                    .arg(reader.columnNumber())
                    .arg(what));
}

[[noreturn]] void tooLarge(const QString& what)
{
    throw Error(
        QStringLiteral("ошибка в XML: %1 больше %2 МБ").arg(what).arg(xmlLimits::MaxDocumentBytes / (1024 * 1024)));
}

// The size and byte order of the document's code units, told as the reader tells them: by the byte order
// mark or by the first character, which is '<' in a document without one.
struct CodeUnits
{
    int size = 1;
    bool bigEndian = false;
};

CodeUnits codeUnits(const QByteArray& bytes)
{
    const auto startsWith = [&](std::initializer_list<int> prefix) {
        qsizetype i = 0;
        for (const int byte : prefix) {
            if (i >= bytes.size() || static_cast<uchar>(bytes[i++]) != byte)
                return false;
        }
        return true;
    };
    if (startsWith({0, 0, 0xFE, 0xFF}) || startsWith({0, 0, 0, '<'}))
        return {4, true};
    if (startsWith({0xFF, 0xFE, 0, 0}) || startsWith({'<', 0, 0, 0}))
        return {4, false};
    if (startsWith({0xFE, 0xFF}) || startsWith({0, '<'}))
        return {2, true};
    if (startsWith({0xFF, 0xFE}) || startsWith({'<', 0}))
        return {2, false};
    return {};
}

// Refuses a document with a start tag of more than MaxAttributesPerTag attributes before the reader sees it.
// A start tag holds no '<' (attribute values cannot contain one) and one '=' per attribute, so the number of
// '=' between two '<' bounds the attributes of the tag that opens there; text between tags only adds to it.
void requireFewAttributesPerTag(const QByteArray& bytes)
{
    const CodeUnits units = codeUnits(bytes);
    int equalsSigns = 0;
    for (qsizetype at = 0; at + units.size <= bytes.size(); at += units.size) {
        char32_t unit = 0;
        for (int i = 0; i < units.size; ++i) {
            const int shift = 8 * (units.bigEndian ? units.size - 1 - i : i);
            unit |= char32_t(static_cast<uchar>(bytes[at + i])) << shift;
        }
        if (unit == U'<')
            equalsSigns = 0;
        else if (unit == U'=' && ++equalsSigns > xmlLimits::MaxAttributesPerTag)
            throw Error(QStringLiteral("ошибка в XML: в одном элементе больше %1 атрибутов")
                            .arg(xmlLimits::MaxAttributesPerTag));
    }
}

// Builds the tree of a document read from a device, which the reader decodes piece by piece, so that the
// bytes are never held a second time as one decoded text.
class TreeReader
{
public:
    explicit TreeReader(QIODevice* device)
        : m_reader(device)
    {
    }

    XmlElement readDocument()
    {
        while (!m_reader.atEnd()) {
            switch (m_reader.readNext()) {
            case QXmlStreamReader::DTD:
                fail(m_reader, QStringLiteral("описание типа документа (DTD) не допускается"));
            case QXmlStreamReader::StartElement: {
                XmlElement root = readElement(1);
                // The rest of the document must still be well-formed.
                while (!m_reader.atEnd())
                    m_reader.readNext();
                if (m_reader.hasError())
                    fail(m_reader, m_reader.errorString());
                return root;
            }
            default:
                break;
            }
        }
        fail(m_reader, m_reader.hasError() ? m_reader.errorString() : QStringLiteral("документ пуст"));
    }

private:
    // Reads the element whose start tag the reader has just read, up to and including its end tag.
    XmlElement readElement(int depth)
    {
        if (depth > xmlLimits::MaxDepth)
            fail(m_reader, QStringLiteral("вложенность элементов больше %1 уровней").arg(xmlLimits::MaxDepth));
        countNode();
        XmlElement element;
        element.name = m_reader.name().toString();
        for (const QXmlStreamAttribute& attribute : m_reader.attributes()) {
            countNode();
            countText(attribute.value().size());
            element.attributes.append({attribute.qualifiedName().toString(), attribute.value().toString()});
        }
        while (!m_reader.atEnd()) {
            switch (m_reader.readNext()) {
            case QXmlStreamReader::StartElement:
                element.children.append(readElement(depth + 1));
                break;
            case QXmlStreamReader::Characters:
                countText(m_reader.text().size());
                element.text += m_reader.text();
                break;
            case QXmlStreamReader::EndElement:
                return element;
            case QXmlStreamReader::DTD:
                fail(m_reader, QStringLiteral("описание типа документа (DTD) не допускается"));
            case QXmlStreamReader::EntityReference:
                fail(m_reader,
                     QStringLiteral("неизвестная сущность &") + m_reader.name().toString() + QLatin1Char(';'));
            default:
                break;
            }
        }
        fail(m_reader, m_reader.errorString());
    }

    void countNode()
    {
        if (++m_nodes > xmlLimits::MaxNodes)
            fail(m_reader, QStringLiteral("в документе больше %1 элементов и атрибутов").arg(xmlLimits::MaxNodes));
    }

    void countText(qsizetype size)
    {
        m_textChars += size;
        if (m_textChars > xmlLimits::MaxTextChars)
            fail(m_reader, QStringLiteral("текст документа длиннее %1 знаков").arg(xmlLimits::MaxTextChars));
    }

    QXmlStreamReader m_reader;
    qsizetype m_nodes = 0;
    qsizetype m_textChars = 0;
};

} // namespace

XmlElement parseXmlDocument(const QByteArray& bytes)
{
    if (bytes.size() > xmlLimits::MaxDocumentBytes)
        tooLarge(QStringLiteral("документ"));
    requireFewAttributesPerTag(bytes);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return TreeReader(&buffer).readDocument();
}

XmlElement readXmlFile(const QString& path)
{
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("не удалось открыть файл %1: %2")
                        .arg(path, errno != 0 ? systemErrorText(errno) : file.errorString()));
    if (file.size() > xmlLimits::MaxDocumentBytes)
        tooLarge(QStringLiteral("файл ") + path);
    return parseXmlDocument(file.readAll());
}

} // namespace zorv
