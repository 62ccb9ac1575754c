#include "platform/XmlTree.h"

#include "platform/Error.h"

#include <QFile>
#include <QXmlStreamReader>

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

// Reads the element whose start tag the reader has just read, up to and including its end tag.
XmlElement readElement(QXmlStreamReader& reader)
{
    XmlElement element;
    element.name = reader.name().toString();
    for (const QXmlStreamAttribute& attribute : reader.attributes())
        element.attributes.append({attribute.qualifiedName().toString(), attribute.value().toString()});
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            element.children.append(readElement(reader));
            break;
        case QXmlStreamReader::Characters:
            element.text += reader.text();
            break;
        case QXmlStreamReader::EndElement:
            return element;
        case QXmlStreamReader::DTD:
            fail(reader, QStringLiteral("описание типа документа (DTD) не допускается"));
        case QXmlStreamReader::EntityReference:
            fail(reader, QStringLiteral("неизвестная сущность &") + reader.name().toString() + QLatin1Char(';'));
        default:
            break;
        }
    }
    fail(reader, reader.errorString());
}

} // namespace

XmlElement parseXmlDocument(const QByteArray& bytes)
{
    QXmlStreamReader reader(bytes);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            fail(reader, QStringLiteral("описание типа документа (DTD) не допускается"));
        case QXmlStreamReader::StartElement: {
            XmlElement root = readElement(reader);
            // The rest of the document must still be well-formed.
            while (!reader.atEnd())
                reader.readNext();
            if (reader.hasError())
                fail(reader, reader.errorString());
            return root;
        }
        default:
            break;
        }
    }
    fail(reader, reader.hasError() ? reader.errorString() : QStringLiteral("документ пуст"));
}

XmlElement readXmlFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("не удалось открыть файл %1: %2").arg(path, file.errorString()));
    return parseXmlDocument(file.readAll());
}

} // namespace zorv
