#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

namespace zorv {

// An XML element read into memory: name, attributes in document order, the text directly inside it,
// and its child elements. Comments and processing instructions are skipped.
struct XmlElement
{
    QString name;
    QList<std::pair<QString, QString>> attributes;
    QString text;
    QList<XmlElement> children;

    // The first child element with this name, or nullptr.
    const XmlElement* child(const QString& childName) const;
    bool hasAttribute(const QString& attributeName) const;
    QString attribute(const QString& attributeName) const;
};

// Bounds of a document read into memory. The largest documents the program reads stay far below them
// (bench/readers_bench): the organisation list of a head organisation with 1 000 branches, every requisite
// filled (1.7 MB, 30 000 nodes, 0.8 M characters of text, 3 levels), and a branch data file with every row of
// the form (56 KB, 2 800 nodes, 6 levels). A document beyond them is refused as soon as the reader gets there,
// so that a small hostile file can exhaust neither the stack nor the memory.
namespace xmlLimits {
inline constexpr qint64 MaxDocumentBytes = 16 * 1024 * 1024;
inline constexpr int MaxDepth = 32;
// Elements and attributes together.
inline constexpr qsizetype MaxNodes = 500'000;
// Text of elements and attribute values together, in characters.
inline constexpr qsizetype MaxTextChars = 8 * 1024 * 1024;
// Qt's reader compares every attribute of a start tag with every other one: thousands of them in one tag
// would keep it busy for minutes, so a tag must not hold more than this.
inline constexpr int MaxAttributesPerTag = 1024;
} // namespace xmlLimits

// Parses a whole document in the encoding its declaration names. A document with a DTD is refused:
// files from outside never need one, and it is the door to entity expansion. A document beyond
// xmlLimits is refused too. Throws zorv::Error.
XmlElement parseXmlDocument(const QByteArray& bytes);
XmlElement readXmlFile(const QString& path);

} // namespace zorv
