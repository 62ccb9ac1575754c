/*
 * Replaces Qt's default locale, which only QLocale objects default-constructed afterwards pick up.
 */
#include "platform/ProgramLocale.h"

#include <QLocale>

namespace zorv::platform {

void setProgramLocale()
{
    QLocale russian(QLocale::Russian, QLocale::Russia);
    russian.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(russian);
}

} // namespace zorv::platform
