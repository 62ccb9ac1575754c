#pragma once

#include "platform/Error.h"
#include "platform/ProxyLookup.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <utility>

class QIODevice;
class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

namespace zorv::platform {

// Thrown when the user stopped a transfer.
class TransferCancelled : public Error
{
public:
    TransferCancelled()
        : Error(QStringLiteral("Передача данных прервана пользователем."))
    {
    }
};

// Told when a request starts and ends and as its bytes arrive, so that a window shows its progress and may
// stop it with HttpClient::cancel().
class HttpClient;
class TransferWatcher
{
public:
    virtual ~TransferWatcher() = default;
    // `client` may be cancelled until finished() is called.
    virtual void started(HttpClient& client) = 0;
    // (received, expected total); the total is -1 while unknown.
    virtual void progressed(qint64 received, qint64 total) = 0;
    virtual void finished() = 0;
};

// The HTTP client of a window: every request carries the same Accept header and user agent, follows
// redirects and keeps cookies; no proxy until one is set, and the proxy stays for later requests.
// Only http and https addresses are fetched. A request runs to its end in a local event loop that keeps
// the windows painted and lets a watcher cancel it. Every body is read up to a limit; a transfer that
// stalls longer than the stall time-out is given up, and a small answer read into memory that has not come
// whole within the answer time-out as well, however steadily it trickles in. A connection failure, an error
// status, a stall, an answer overdue or a body beyond its limit throws platform::Error with its text (without
// the address's password); a cancelled request throws TransferCancelled.
class HttpClient
{
public:
    static inline const QByteArray Accept = QByteArrayLiteral("text/html, */*");
    static inline const QByteArray UserAgent = QByteArrayLiteral("Mozilla/3.0 (compatible; Indy Library)");
    static constexpr std::chrono::milliseconds DefaultStallTimeout{30000};
    static constexpr std::chrono::milliseconds DefaultAnswerTimeout{60000};

    HttpClient();
    ~HttpClient();

    // A disabled proxy, or one without a host, leaves the client as it was.
    void setProxy(const ProxySettings& proxy);
    void setStallTimeout(std::chrono::milliseconds timeout) { m_stallTimeout = timeout; }
    // The whole time a request of postForm() or get() may take.
    void setAnswerTimeout(std::chrono::milliseconds timeout) { m_answerTimeout = timeout; }
    // Not owned; nullptr for none.
    void setWatcher(TransferWatcher* watcher) { m_watcher = watcher; }
    // Stops the running request, if any; it then throws TransferCancelled.
    void cancel();

    // POST of multipart form data with text fields in the given order; returns the answer's body.
    QByteArray postForm(const QUrl& url, const QList<std::pair<QString, QString>>& fields, qint64 maxBytes);

    // (received, expected total); the total is -1 while unknown.
    using Progress = std::function<void(qint64, qint64)>;
    // GET into memory; returns the body.
    QByteArray get(const QUrl& url, qint64 maxBytes, const Progress& progress = {});
    // GET written into `target` as it arrives; the target holds a partial body when this throws.
    void download(const QUrl& url, QIODevice& target, qint64 maxBytes, const Progress& progress = {});

    // The address as messages show it: without its password.
    static QString shown(const QUrl& url);

private:
    QNetworkRequest request(const QUrl& url) const;
    using Sink = std::function<void(const QByteArray&)>;
    // `overall`: the time the whole request may take; zero for none.
    void finish(QNetworkReply* reply, qint64 maxBytes, const Sink& sink, const Progress& progress,
                std::chrono::milliseconds overall);

    std::unique_ptr<QNetworkAccessManager> m_network;
    std::chrono::milliseconds m_stallTimeout = DefaultStallTimeout;
    std::chrono::milliseconds m_answerTimeout = DefaultAnswerTimeout;
    TransferWatcher* m_watcher = nullptr;
    QNetworkReply* m_running = nullptr;
    bool m_cancelled = false;
};

} // namespace zorv::platform
