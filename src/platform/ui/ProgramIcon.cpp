/*
 * Builds one icon from PNG resources of six sizes, so Qt can pick a fitting one.
 */
#include "platform/ui/ProgramIcon.h"

namespace zorv::platform {

QIcon programIcon()
{
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/zorv-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace zorv::platform
