#pragma once

#include <QSettings>
#include <QString>

#include <chrono>

namespace zorv::platform {

// The installation's settings, kept in "zorv.ini" in the program folder. The shipped file carries the
// values every installation starts with; the program never writes it. Keys are declared here once.
class Settings
{
public:
    static inline const QString FileName = QStringLiteral("zorv.ini");

    explicit Settings(const QString& programDir);

    static inline const QString DatabasePasswordKey = QStringLiteral("Database/Password");
    static inline const QString ArchivePasswordKey = QStringLiteral("Archive/Password");
    static inline const QString UpdateServerKey = QStringLiteral("Update/Server");
    static inline const QString StallTimeoutKey = QStringLiteral("Network/StallTimeout");
    static inline const QString AnswerTimeoutKey = QStringLiteral("Network/AnswerTimeout");
    static inline const QString ArchiveLimitKey = QStringLiteral("Update/ArchiveLimit");

    QString databasePassword() const;
    QString archivePassword() const;
    // Shown where the user is asked to contact the maker's support.
    QString supportPhone() const;
    QString supportMail() const;
    // The maker's site: the address shown and the address opened are kept apart.
    QString siteShownAddress() const;
    QString siteOpenedAddress() const;
    // The collection server's base address ("http://host[:port]"), which the version check asks.
    QString updateServerAddress() const;
    // The proxy list ("host:port" or "http=host:port;…"); empty: the environment's http_proxy.
    QString proxyList() const;
    // How long a download may pass without data before it is given up (whole seconds up to 2147483, 30 when
    // not set).
    std::chrono::milliseconds stallTimeout() const;
    // How long a small answer (the version check's, an archive's signature) may take in all (whole seconds up to
    // 2147483, 60 when not set).
    std::chrono::milliseconds answerTimeout() const;
    // The largest update archive the updater downloads (whole megabytes up to 1048576, 200 when not set), in
    // bytes.
    qint64 archiveLimit() const;

    QString filePath() const;

    // What is wrong with a setting the program cannot do without: the file itself (missing, a folder,
    // unreadable, not in the settings format), else the setting, missing or empty. Empty when it is set.
    QString problemWith(const QString& key) const;

private:
    QString text(const QString& key) const;
    // A whole number from 1 to `largest`; `fallback` when the setting is absent or empty. Throws platform::Error
    // naming the setting when it holds anything else.
    qint64 positiveNumber(const QString& key, qint64 fallback, qint64 largest) const;

    QSettings m_ini;
};

// Output and branch data files carry a report: without the archive password they would travel unencrypted,
// so they are neither written nor read then.
namespace messages {
inline const QString ArchivePasswordMissing =
    QStringLiteral("Не задан пароль архивов: параметр %1 в файле настроек %2 отсутствует или пуст.")
        .arg(Settings::ArchivePasswordKey, Settings::FileName);
} // namespace messages

// Throws platform::Error with messages::ArchivePasswordMissing when the password is empty.
void requireArchivePassword(const QString& password);

} // namespace zorv::platform
