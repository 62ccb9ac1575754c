// Any bytes as a document: read into a tree, and token by token as the first look at a branch file reads
// it, taking the text of every other element. The reader reads the document or refuses it with platform::Error.

#include "platform/BoundedXmlReader.h"
#include "platform/Error.h"
#include "platform/XmlTree.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        zorv::platform::parseXmlDocument(bytes);
    } catch (const zorv::platform::Error&) {
    }
    zorv::platform::BoundedXmlReader reader(bytes);
    bool takeText = false;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && (takeText = !takeText))
            reader.readElementText();
    }
    if (reader.fault() != zorv::platform::BoundedXmlReader::Fault::None && reader.faultText().isEmpty())
        __builtin_trap();
    return 0;
}
