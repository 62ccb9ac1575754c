// Any bytes as the update-info archive of the program folder: read, or refused with platform::Error. The seeds
// are archives written with the password below.

#include "platform/Error.h"
#include "platform/UpdateInfoFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {
const QString Password = QStringLiteral("fuzz-password");
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const QTemporaryDir dir;
    const QString path = dir.filePath(zorv::platform::UpdateInfoArchiveName);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) != static_cast<qint64>(size))
        __builtin_trap();
    file.close();
    try {
        zorv::platform::readUpdateInfoFile(path, Password);
    } catch (const zorv::platform::Error&) {
    }
    return 0;
}
