#include "platform/Settings.h"

#include "platform/Error.h"

#include <QDir>
#include <QFileInfo>

#include <limits>

namespace zorv::platform {

Settings::Settings(const QString& programDir)
    : m_ini(QDir(programDir).filePath(FileName), QSettings::IniFormat)
{
}

QString Settings::databasePassword() const
{
    return text(DatabasePasswordKey);
}

QString Settings::archivePassword() const
{
    return text(ArchivePasswordKey);
}

QString Settings::supportPhone() const
{
    return text(QStringLiteral("Support/Phone"));
}

QString Settings::supportMail() const
{
    return text(QStringLiteral("Support/Mail"));
}

QString Settings::siteShownAddress() const
{
    return text(QStringLiteral("Site/Shown"));
}

QString Settings::siteOpenedAddress() const
{
    return text(QStringLiteral("Site/Url"));
}

QString Settings::updateServerAddress() const
{
    return text(UpdateServerKey);
}

QString Settings::proxyList() const
{
    return text(QStringLiteral("Network/Proxy"));
}

namespace {
// Time-outs run on timers of at most INT_MAX milliseconds: a longer one would fire at once or never.
constexpr qint64 LongestTimeout = std::numeric_limits<int>::max() / 1000;
} // namespace

std::chrono::milliseconds Settings::stallTimeout() const
{
    return std::chrono::seconds(positiveNumber(StallTimeoutKey, 30, LongestTimeout));
}

std::chrono::milliseconds Settings::answerTimeout() const
{
    return std::chrono::seconds(positiveNumber(AnswerTimeoutKey, 60, LongestTimeout));
}

qint64 Settings::archiveLimit() const
{
    constexpr qint64 MegaByte = 1024 * 1024;
    // No update archive comes near a terabyte; the byte count of a larger limit could overflow.
    constexpr qint64 Largest = (qint64{1} << 40) / MegaByte;
    return positiveNumber(ArchiveLimitKey, 200, Largest) * MegaByte;
}

QString Settings::filePath() const
{
    return m_ini.fileName();
}

QString Settings::problemWith(const QString& key) const
{
    const QFileInfo file(filePath());
    const QString path = QDir::toNativeSeparators(file.filePath());
    // A folder also passes exists(), so it is tested first. QSettings reports no error for a
    // missing file, so existence is tested before its status, and the key comes last because an
    // unreadable file would make any key look absent.
    if (file.isDir())
        return QStringLiteral("на месте файла настроек %1 находится папка").arg(path);
    if (!file.exists())
        return QStringLiteral("не найден файл настроек %1").arg(path);
    if (!file.isReadable() || m_ini.status() == QSettings::AccessError)
        return QStringLiteral("нет доступа к файлу настроек %1").arg(path);
    if (m_ini.status() == QSettings::FormatError)
        return QStringLiteral("файл настроек %1 повреждён").arg(path);
    if (text(key).isEmpty())
        return QStringLiteral("в файле настроек %1 нет параметра %2 или он пуст").arg(path, key);
    return {};
}

QString Settings::text(const QString& key) const
{
    // An unquoted value with a comma would come back as a list; the shipped file quotes such values,
    // and a list is joined back so that a hand-edited file still works.
    const QVariant value = m_ini.value(key);
    // For example, a hand-written a,b arrives as the list {a, b} and leaves as "a,b".
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

qint64 Settings::positiveNumber(const QString& key, qint64 fallback, qint64 largest) const
{
    const QString value = text(key).trimmed();
    if (value.isEmpty())
        return fallback;
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    if (!ok || number < 1 || number > largest)
        throw Error(QStringLiteral("Параметр %1 в файле настроек %2 должен быть целым числом от 1 до %3, а не «%4».")
                        .arg(key, FileName, QString::number(largest), value));
    return number;
}

void requireArchivePassword(const QString& password)
{
    if (password.isEmpty())
        throw Error(messages::ArchivePasswordMissing);
}

} // namespace zorv::platform
