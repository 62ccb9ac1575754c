/*
 * Maps an errno value to a lower-case Russian phrase without a full stop, ready to be set into a
 * caller's sentence. The caller must pass the value before another system call can overwrite
 * errno.
 */
#include "platform/SystemErrorText.h"

#include <cerrno>
#include <cstring>

namespace zorv::platform {

QString systemErrorText(int errorNumber)
{
    switch (errorNumber) {
    case ENOSPC:
        return QStringLiteral("на диске нет свободного места");
    // Kept apart from a full disk: the account's quota can run out while the disk still has room.
    case EDQUOT:
        return QStringLiteral("исчерпана квота диска учётной записи");
    case EFBIG:
        return QStringLiteral("файл больше, чем допускает диск или система");
    case EACCES:
    case EPERM:
        return QStringLiteral("нет прав доступа");
    case EROFS:
        return QStringLiteral("диск доступен только для чтения");
    case EIO:
        return QStringLiteral("ошибка чтения или записи диска");
    case ENOENT:
        return QStringLiteral("файл или папка не найдены");
    case EISDIR:
        return QStringLiteral("на месте файла находится папка");
    case ENOTDIR:
        return QStringLiteral("часть пути не является папкой");
    case ELOOP:
        return QStringLiteral("путь ведёт по кругу символических ссылок");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("файл занят другой программой");
    default:
        // strerror may reuse its buffer, so its text is copied into a QString at once.
        return QStringLiteral("системная ошибка %1 (%2)")
            .arg(errorNumber)
            .arg(QString::fromLocal8Bit(std::strerror(errorNumber)));
    }
}

} // namespace zorv::platform
