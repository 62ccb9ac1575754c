/*
 * Turns an XML document, from memory or from a file, into a tree of elements that own their
 * children by value. Both entry points check the size limit before readTree() pulls tokens from
 * the bounded reader and assembles the tree. Any fault throws, so a caller never gets part of a
 * tree.
 */
#include "platform/XmlTree.h"

#include "platform/Error.h"
#include "platform/SystemErrorText.h"

#include <QFile>

#include <optional>

#include <cerrno>

namespace zorv::platform {

// Looks at direct children only. The pointer leads into the `children` list and is good only while
// that list stays unchanged.
const XmlElement* XmlElement::child(const QString& childName) const
{
    for (const XmlElement& element : children) {
        if (element.name == childName)
            return &element;
    }
    return nullptr;
}

// Tells an absent attribute from an empty one, as attribute() returns empty text for both. Names
// are compared with their prefix, as written in the document.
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

[[noreturn]] void fail(const BoundedXmlReader& reader, const QString& what)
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

// Builds the tree of a document as the reader hands out its tokens; the elements still open are kept on a
// stack of their own, whose depth the reader bounds.
XmlElement readTree(BoundedXmlReader& reader)
{
    // The last one is the innermost open element, which takes the text and finished children.
    QList<XmlElement> open;
    std::optional<XmlElement> root;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            XmlElement element;
            element.name = reader.name().toString();
            for (const QXmlStreamAttribute& attribute : reader.attributes())
                element.attributes.append({attribute.qualifiedName().toString(), attribute.value().toString()});
            open.append(std::move(element));
            break;
        }
        case QXmlStreamReader::Characters:
            // Text around child elements is joined: "<a>x<b/>y</a>" gives `a` the text "xy". Text
            // outside the root is dropped.
            if (!open.isEmpty())
                open.last().text += reader.text();
            break;
        case QXmlStreamReader::EndElement: {
            // An element joins its parent only when its end tag is read, so children stand in
            // document order; the one without an open parent is the root.
            XmlElement element = open.takeLast();
            if (open.isEmpty())
                root = std::move(element);
            else
                open.last().children.append(std::move(element));
            break;
        }
        case QXmlStreamReader::EntityReference:
            // Refused, since skipping it would silently lose a piece of the text.
            fail(reader, QStringLiteral("неизвестная сущность &") + reader.name().toString() + QLatin1Char(';'));
        default:
            break;
        }
    }
    // The rest of the document after the root element must be well-formed too.
    if (reader.fault() != BoundedXmlReader::Fault::None)
        fail(reader, reader.faultText());
    if (!root)
        fail(reader, QStringLiteral("документ пуст"));
    return std::move(*root);
}

} // namespace

XmlElement parseXmlDocument(const QByteArray& bytes)
{
    // A document of exactly the limit is still accepted.
    if (bytes.size() > xmlLimits::MaxDocumentBytes)
        tooLarge(QStringLiteral("документ"));
    BoundedXmlReader reader(bytes);
    return readTree(reader);
}

XmlElement readXmlFile(const QString& path)
{
    QFile file(path);
    // Cleared so that a value left by an earlier call is not reported as the reason; if the open
    // sets none, Qt's own text is used.
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("не удалось открыть файл %1: %2")
                        .arg(path, errno != 0 ? systemErrorText(errno) : file.errorString()));
    // Checked before readAll(), so an oversized file is not loaded; parseXmlDocument() checks
    // again the bytes really read, in case the file has grown.
    if (file.size() > xmlLimits::MaxDocumentBytes)
        tooLarge(QStringLiteral("файл ") + path);
    return parseXmlDocument(file.readAll());
}

} // namespace zorv::platform
