// Any bytes as the document of a branch data file: read, or refused with platform::Error.

#include "output/BranchDataFile.h"
#include "platform/Error.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        zorv::output::readBranchDocument(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    } catch (const zorv::platform::Error&) {
    }
    return 0;
}
