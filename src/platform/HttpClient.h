#pragma once

#include "platform/ProxyLookup.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <utility>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

namespace zorv {

// The HTTP client of a window: every request carries the same Accept header and user agent, follows
// redirects and keeps cookies; no proxy until one is set, and the proxy stays for later requests.
// A request runs to its end in a local event loop (the window does not respond meanwhile, as the program
// has no worker threads). A connection failure or an error status throws zorv::Error with its text.
class HttpClient
{
public:
    static inline const QByteArray Accept = QByteArrayLiteral("text/html, */*");
    static inline const QByteArray UserAgent = QByteArrayLiteral("Mozilla/3.0 (compatible; Indy Library)");

    HttpClient();
    ~HttpClient();

    // A disabled proxy, or one without a host, leaves the client as it was.
    void setProxy(const ProxySettings& proxy);

    // POST of multipart form data with text fields in the given order; returns the answer's body.
    QByteArray postForm(const QUrl& url, const QList<std::pair<QString, QString>>& fields);

    // (received, expected total); the total is -1 while unknown.
    using Progress = std::function<void(qint64, qint64)>;
    // GET into memory; returns the body.
    QByteArray get(const QUrl& url, const Progress& progress = {});

private:
    QNetworkRequest request(const QUrl& url) const;
    QByteArray finish(QNetworkReply* reply);

    std::unique_ptr<QNetworkAccessManager> m_network;
};

} // namespace zorv
