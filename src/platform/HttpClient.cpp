/*
 * Sends HTTP requests and waits for each in a local event loop, so callers see a plain blocking
 * call. postForm, get and download differ in the request they start and in the sink that takes the
 * body; finish does the rest for all three. Inside the loop, handlers pass chunks to the sink,
 * restart the stall timer and, on trouble, note a reason and abort the reply. Once the loop has
 * ended, finish turns that reason, a cancellation, an error status or a network error into an
 * exception. m_running and m_cancelled link finish with cancel(), which is called while the loop
 * runs.
 */
#include "platform/HttpClient.h"

#include <QEventLoop>
#include <QHttpMultiPart>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTimer>

#include <memory>

namespace zorv::platform {

namespace {

// Takes the largest unit that divides the size without a remainder, so the limit is shown exactly:
// 16777216 gives 16 МБ, 1572864 gives 1536 КБ, and 1500 stays in bytes.
QString sizeText(qint64 bytes)
{
    constexpr qint64 KiB = 1024;
    if (bytes % (KiB * KiB) == 0)
        return QStringLiteral("%1 МБ").arg(bytes / (KiB * KiB));
    if (bytes % KiB == 0)
        return QStringLiteral("%1 КБ").arg(bytes / KiB);
    return QStringLiteral("%1 байт").arg(bytes);
}

// Rounds up to whole seconds, so a short time-out is not shown as zero: 1500 ms gives (1500 + 999)
// / 1000 = 2, while 30000 ms stays 30.
QString secondsText(std::chrono::milliseconds timeout)
{
    return QStringLiteral("%1 с").arg((timeout.count() + 999) / 1000);
}

// The network library's texts may name the whole address, password included.
QString withoutPassword(QString text, const QUrl& url)
{
    const QString password = url.password(QUrl::FullyDecoded);
    if (password.isEmpty())
        return text;
    // Whole addresses go first: once the password inside one was masked, the address would no
    // longer match and would keep its user name and stars instead of the shown form.
    for (const QString& form : {url.toString(), url.toString(QUrl::FullyEncoded)})
        text.replace(form, HttpClient::shown(url));
    // The text may hold the password as typed or percent-encoded, for example "a b" or "a%20b", so
    // both forms are masked.
    for (const QString& form : {password, url.password(QUrl::FullyEncoded)})
        text.replace(form, QStringLiteral("***"));
    return text;
}

} // namespace

HttpClient::HttpClient()
    : m_network(std::make_unique<QNetworkAccessManager>())
{
    // Set explicitly, since a manager left alone falls back on the application-wide proxy.
    m_network->setProxy(QNetworkProxy::NoProxy);
}

HttpClient::~HttpClient() = default;

void HttpClient::setProxy(const ProxySettings& proxy)
{
    if (!proxy.enabled || proxy.server.isEmpty())
        return;
    m_network->setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, proxy.server, static_cast<quint16>(proxy.port)));
}

// Works only while finish has a reply running. abort() makes the reply emit finished, which ends
// the wait in finish; the flag tells finish that the user, not the network, ended it.
void HttpClient::cancel()
{
    if (!m_running)
        return;
    m_cancelled = true;
    m_running->abort();
}

QString HttpClient::shown(const QUrl& url)
{
    return url.toString(QUrl::RemovePassword);
}

QNetworkRequest HttpClient::request(const QUrl& url) const
{
    // A foreign scheme gets its own message. An address with no scheme at all falls through to the
    // next check and is reported as invalid.
    const QString scheme = url.scheme().toLower();
    if (!scheme.isEmpty() && scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        throw Error(QStringLiteral("Адрес «%1» не начинается с http:// или https://").arg(shown(url)));
    if (!url.isValid() || scheme.isEmpty() || url.host().isEmpty())
        throw Error(QStringLiteral("Неверный адрес: «%1»").arg(shown(url)));
    QNetworkRequest request(url);
    request.setRawHeader("Accept", Accept);
    request.setHeader(QNetworkRequest::UserAgentHeader, QString::fromLatin1(UserAgent));
    // Redirects are followed from http to http or https, but not from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    return request;
}

QByteArray HttpClient::postForm(const QUrl& url, const QList<std::pair<QString, QString>>& fields, qint64 maxBytes)
{
    // Built before the form is allocated, so a refused address throws with nothing to free.
    const QNetworkRequest post = request(url);
    auto* form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const auto& [name, value] : fields) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader, QStringLiteral("form-data; name=\"%1\"").arg(name));
        part.setBody(value.toUtf8());
        form->append(part);
    }
    QNetworkReply* reply = m_network->post(post, form);
    // The form is read while the request is being sent, so it must live as long as the reply; as
    // its child it is deleted with it.
    form->setParent(reply);
    QByteArray body;
    finish(
        reply, maxBytes, [&body](const QByteArray& chunk) { body += chunk; }, {}, m_answerTimeout);
    return body;
}

QByteArray HttpClient::get(const QUrl& url, qint64 maxBytes, const Progress& progress)
{
    QByteArray body;
    finish(
        m_network->get(request(url)), maxBytes, [&body](const QByteArray& chunk) { body += chunk; }, progress,
        m_answerTimeout);
    return body;
}

void HttpClient::download(const QUrl& url, QIODevice& target, qint64 maxBytes, const Progress& progress)
{
    // No overall time is given, as a large file may rightly take long; only the stall timer limits
    // the wait.
    finish(m_network->get(request(url)), maxBytes,
           [&target](const QByteArray& chunk) {
               // A short write counts as a failure too. While the loop runs, finish catches this
               // error, stops the transfer and throws its text again afterwards.
               if (target.write(chunk) != chunk.size())
                   throw Error(QStringLiteral("Не удалось записать загружаемый файл: %1").arg(target.errorString()));
           },
           progress, {});
}

void HttpClient::finish(QNetworkReply* started, qint64 maxBytes, const Sink& sink, const Progress& progress,
                        std::chrono::milliseconds overall)
{
    // The reply's signals reach handlers on this stack frame only while it runs.
    const std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(started, [](QNetworkReply* r) {
        r->disconnect();
        r->deleteLater();
    });
    // The address as it was asked for, password included, which withoutPassword needs. After a
    // redirect reply->url() may name another one.
    const QUrl url = reply->request().url();
    // Without a bound the network thread takes in whatever the server sends, faster than this thread passes
    // it on: a long body without a length would pile up in memory. With one, it reads on as this thread does.
    constexpr qint64 ReadBuffer = 1024 * 1024;
    reply->setReadBufferSize(ReadBuffer);
    // Handlers run inside the event loop and must not throw through it, so they leave the reason
    // here and abort. The reply's own error would only say that the operation was cancelled.
    enum class Stop { No, Stalled, Overdue, TooLarge, SinkFailed } stop = Stop::No;
    QString sinkError;
    qint64 received = 0;

    QTimer stall;
    stall.setSingleShot(true);
    stall.setInterval(m_stallTimeout);
    QObject::connect(&stall, &QTimer::timeout, reply.get(), [&] {
        stop = Stop::Stalled;
        reply->abort();
    });
    // A server that sends a byte now and then never stalls; a small answer is still given up in the end.
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply.get(), [&] {
        stop = Stop::Overdue;
        reply->abort();
    });
    const auto tooLarge = [&] {
        stop = Stop::TooLarge;
        reply->abort();
    };
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, reply.get(), [&] {
        stall.start();
        // Refuses an announced size before its body is read. A missing length converts to 0 and
        // passes here; the count in the readyRead handler then holds the limit.
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > maxBytes)
            tooLarge();
    });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), [&] {
        stall.start();
        const QByteArray chunk = reply->readAll();
        received += chunk.size();
        // Checked before the sink gets the chunk: with a limit of 1000, 900 received and a chunk
        // of 200 make 1100, and those 200 bytes are not passed on. A body of exactly 1000 is
        // accepted.
        if (received > maxBytes)
            return tooLarge();
        try {
            sink(chunk);
        } catch (const Error& error) {
            stop = Stop::SinkFailed;
            sinkError = error.message();
            reply->abort();
        }
    });
    // Sending counts as activity as well, so a long form on a slow line is not taken for a stall.
    QObject::connect(reply.get(), &QNetworkReply::uploadProgress, &stall, [&stall] { stall.start(); });
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(), [&](qint64 bytes, qint64 total) {
        stall.start();
        if (progress)
            progress(bytes, total);
        if (m_watcher)
            m_watcher->progressed(bytes, total);
    });

    // Cleared before the watcher hears of the request, because started() may already call
    // cancel().
    m_cancelled = false;
    m_running = reply.get();
    if (m_watcher)
        m_watcher->started(*this);
    // A reply aborted within started() has already emitted finished; a loop entered now would wait
    // for a signal that has gone by.
    if (!reply->isFinished()) {
        stall.start();
        if (overall.count() > 0)
            deadline.start(overall);
        QEventLoop loop;
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // Cleared before the watcher's finished(), so a cancel() from there on does nothing.
    m_running = nullptr;
    stall.stop();
    deadline.stop();
    if (m_watcher)
        m_watcher->finished();

    // Comes first, since an aborted reply also carries an error that would otherwise be reported
    // as a connection failure.
    if (m_cancelled)
        throw TransferCancelled();
    switch (stop) {
    case Stop::Stalled:
        throw Error(QStringLiteral("Сервер %1 не передал данных за %2").arg(url.host(), secondsText(m_stallTimeout)));
    case Stop::Overdue:
        throw Error(QStringLiteral("Сервер %1 не передал ответ целиком за %2").arg(url.host(), secondsText(overall)));
    case Stop::TooLarge:
        throw Error(
            QStringLiteral("Ответ сервера по адресу %1 больше допустимых %2").arg(shown(url), sizeText(maxBytes)));
    case Stop::SinkFailed:
        throw Error(sinkError);
    case Stop::No:
        break;
    }
    // Looked at before reply->error(), which Qt sets for these statuses too, so that the message
    // names the status. Without an HTTP answer the value is 0 and the network error below is
    // reported.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 400) {
        const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        throw Error(QStringLiteral("Сервер ответил: HTTP %1 %2 (%3)").arg(status).arg(reason, shown(reply->url())));
    }
    if (reply->error() != QNetworkReply::NoError)
        throw Error(withoutPassword(reply->errorString(), url));
    // What arrived after the last notification.
    const QByteArray rest = reply->readAll();
    // These bytes are not yet in received, so the limit is checked against the sum. The loop is
    // over by now, and an error from the sink goes straight to the caller.
    if (received + rest.size() > maxBytes)
        throw Error(
            QStringLiteral("Ответ сервера по адресу %1 больше допустимых %2").arg(shown(url), sizeText(maxBytes)));
    if (!rest.isEmpty())
        sink(rest);
}

} // namespace zorv::platform
