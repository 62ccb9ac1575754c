#pragma once

#include "platform/BoundedXmlReader.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

namespace zorv::platform {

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

// Parses a whole document through BoundedXmlReader: in the encoding its declaration names, within xmlLimits,
// and without a DTD. Throws platform::Error.
XmlElement parseXmlDocument(const QByteArray& bytes);
XmlElement readXmlFile(const QString& path);

} // namespace zorv::platform
