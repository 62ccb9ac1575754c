#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace zorv::platform {

// XML text in the single-byte code page windows-1251 that exchanged documents are stored in. A character
// the code page cannot hold is written as a numeric character reference (&#x2713;), so no character is
// lost; this is right inside text and attribute values, the only places where such characters occur in
// the program's documents (element names are its own, plain ASCII).
QByteArray encodeXmlWindows1251(const QString& xml);
// The same, appended to `bytes`.
void appendXmlWindows1251(QByteArray& bytes, QStringView xml);

} // namespace zorv::platform
