/*
 * Finds a file by its name without regard to letter case, and makes a folder from a name the clerk
 * typed. makeFolder judges the name by its text first, then looks at what is already on the disk,
 * and calls mkdir last. Its answer is a text rather than an exception, and empty means success.
 */
#include "platform/Files.h"
#include "platform/SystemErrorText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>

namespace zorv::platform {

QString findFileIgnoringCase(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    if (QFileInfo(dir.filePath(name)).isFile())
        return dir.filePath(name);
    // Hidden files have to be asked for, since entryList() leaves them out by default.
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return {};
}

QString makeFolder(const QString& parent, const QString& typed)
{
    const QString name = typed.trimmed();
    if (name.isEmpty())
        return QStringLiteral("имя папки не введено");
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("имена «.» и «..» заняты системой");
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || forbidden.contains(c))
            return QStringLiteral("в имени папки нельзя использовать знаки \\ / : * ? \" < > |");
    }
    if (name.endsWith(QLatin1Char('.')))
        return QStringLiteral("имя папки не может оканчиваться точкой");
    // The limit counts encoded bytes, not letters: in UTF-8 a Cyrillic letter takes two, so 128 of
    // them make 256 and are refused.
    if (QFile::encodeName(name).size() > 255)
        return QStringLiteral("имя папки слишком длинное");
    const QString path = QDir(parent).filePath(name);
    const QFileInfo existing(path);
    // exists() follows links and is false for one whose target is gone, yet such a link still
    // occupies the name.
    if (existing.exists() || existing.isSymLink())
        return existing.isDir() ? QStringLiteral("папка с таким именем уже есть")
                                : QStringLiteral("файл с таким именем уже есть");
    if (::mkdir(QFile::encodeName(path).constData(), 0777) == 0)
        return {};
    // Saved at once, because later calls may overwrite errno.
    const int error = errno;
    const QString folder = QDir::toNativeSeparators(parent);
    switch (error) {
    case EACCES:
    case EPERM:
        return QStringLiteral("нет прав на запись в папку ") + folder;
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("папка ") + folder + QStringLiteral(" не найдена");
    case EEXIST:
        return QStringLiteral("папка или файл с таким именем уже есть");
    case ENAMETOOLONG:
        return QStringLiteral("слишком длинный путь к папке");
    default:
        return systemErrorText(error);
    }
}

} // namespace zorv::platform
