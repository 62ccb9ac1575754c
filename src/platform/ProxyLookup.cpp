/*
 * Chooses one proxy text, the installation's setting or else the http_proxy variable, and splits
 * it into host and port. proxyFromEnvironment chains the two steps: proxyListFrom yields the text,
 * and parseProxyList fills a fresh ProxySettings, so a text without a port leaves port 0.
 */
#include "platform/ProxyLookup.h"

#include "platform/Settings.h"

#include <algorithm>

namespace zorv::platform {

void parseProxyList(const QString& list, ProxySettings& proxy)
{
    proxy.enabled = !list.isEmpty();
    if (!proxy.enabled)
        return;
    QString text = list;
    const QString httpPrefix = QStringLiteral("http=");
    // The entry may stand anywhere: "https=H2:2;http=H:1" is cut to "H:1".
    if (const qsizetype at = text.indexOf(httpPrefix); at >= 0) {
        text = text.mid(at + httpPrefix.size());
        if (const qsizetype end = text.indexOf(QLatin1Char(';')); end >= 0)
            text = text.left(end);
    }
    if (const qsizetype colon = text.indexOf(QLatin1Char(':')); colon >= 0) {
        const QString portText = text.mid(colon + 1);
        bool ok = false;
        const int port = portText.toInt(&ok);
        // toInt alone would also take a sign or surrounding spaces: "+80" converts to 80, but the
        // digit check makes it 0.
        const bool wholeDecimal = ok && !portText.isEmpty() &&
                                  std::all_of(portText.begin(), portText.end(), [](QChar c) { return c.isDigit(); });
        proxy.port = wholeDecimal ? port : 0;
        text = text.left(colon);
    }
    proxy.server = text;
}

QString proxyListFrom(const QString& setting, const QString& httpProxyVariable)
{
    if (!setting.trimmed().isEmpty())
        return setting.trimmed();
    QString address = httpProxyVariable.trimmed();
    if (const qsizetype scheme = address.indexOf(QStringLiteral("://")); scheme >= 0)
        address = address.mid(scheme + 3);
    if (const qsizetype path = address.indexOf(QLatin1Char('/')); path >= 0)
        address = address.left(path);
    // No proxy credentials are ever sent: the user part of the address is not kept.
    if (const qsizetype user = address.lastIndexOf(QLatin1Char('@')); user >= 0)
        address = address.mid(user + 1);
    return address;
}

ProxySettings proxyFromEnvironment(const QString& programDir)
{
    ProxySettings proxy;
    parseProxyList(proxyListFrom(Settings(programDir).proxyList(), qEnvironmentVariable("http_proxy")), proxy);
    return proxy;
}

} // namespace zorv::platform
