#include "platform/ProgramVersion.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

namespace zorv::platform {

namespace {

// The version record every executable of the program carries: a marker followed by the version text and
// a zero byte. It stays in the file (used), so that fileVersionOf reads it from any executable, running or not.
#define ZORV_VERSION_MARKER "\x01ZORV-FILE-VERSION\x02"
[[gnu::used]] constexpr char VersionRecord[] = ZORV_VERSION_MARKER ZORV_VERSION;
#undef ZORV_VERSION_MARKER

// The marker is put together at run time, so the reader's own copy of it never looks like a record.
QByteArray versionMarker()
{
    QByteArray marker("\x01ZORV-FILE-");
    marker += "VERSION\x02";
    return marker;
}

QString fourParts(const QByteArray& text)
{
    QStringList parts;
    for (const QByteArray& part : text.split('.')) {
        bool ok = false;
        const uint value = part.toUInt(&ok);
        if (!ok || value > 0xFFFF)
            return {};
        parts << QString::number(value);
    }
    if (parts.isEmpty() || parts.size() > 4)
        return {};
    while (parts.size() < 4)
        parts << QStringLiteral("0");
    return parts.join(QLatin1Char('.'));
}

} // namespace

QString executableVersion()
{
    return fileVersionOf(QCoreApplication::applicationFilePath());
}

QString fileVersionOf(const QString& path)
{
    const QString absent = QStringLiteral("0.0.0.0");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return absent;
    const qint64 size = file.size();
    const uchar* mapped = size > 0 ? file.map(0, size) : nullptr;
    if (!mapped)
        return absent;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), size);
    const QByteArray marker = versionMarker();
    const qsizetype at = bytes.indexOf(marker);
    if (at < 0)
        return absent;
    const qsizetype start = at + marker.size();
    const qsizetype end = bytes.indexOf('\0', start);
    const QString version = fourParts(bytes.mid(start, (end < 0 ? size : end) - start).left(32));
    return version.isEmpty() ? absent : version;
}

} // namespace zorv::platform
