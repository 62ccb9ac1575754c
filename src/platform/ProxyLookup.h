#pragma once

#include <QString>

namespace zorv::platform {

// The proxy both programs put on their HTTP client: used or not, host and port.
struct ProxySettings
{
    bool enabled = false;
    QString server;
    // Left as the caller set it when the proxy list names no port.
    int port = 0;

    bool operator==(const ProxySettings&) const = default;
};

// Reads a proxy list into `proxy`: "http=H:P;https=H2:P2" gives H and P, "H:P" gives H and P, "H" gives H and
// leaves the port as it was. A list without "http=" is not split at ";", and a port that is not a whole
// decimal number reads as 0. An empty list means no proxy.
void parseProxyList(const QString& list, ProxySettings& proxy);

// The proxy list of the installation: the setting when it is given, otherwise the host and port of the
// environment's http_proxy address (scheme, user and path dropped).
QString proxyListFrom(const QString& setting, const QString& httpProxyVariable);

// The proxy of a program folder: its setting, else http_proxy of the environment.
ProxySettings proxyFromEnvironment(const QString& programDir);

} // namespace zorv::platform
