#include "platform/HttpClient.h"

#include "platform/Error.h"

#include <QEventLoop>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>

#include <memory>

namespace zorv {

HttpClient::HttpClient()
    : m_network(std::make_unique<QNetworkAccessManager>())
{
    m_network->setProxy(QNetworkProxy::NoProxy);
}

HttpClient::~HttpClient() = default;

void HttpClient::setProxy(const ProxySettings& proxy)
{
    if (!proxy.enabled || proxy.server.isEmpty())
        return;
    m_network->setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, proxy.server, static_cast<quint16>(proxy.port)));
}

QNetworkRequest HttpClient::request(const QUrl& url) const
{
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        throw Error(QStringLiteral("Неверный адрес: «%1»").arg(url.toString()));
    QNetworkRequest request(url);
    request.setRawHeader("Accept", Accept);
    request.setHeader(QNetworkRequest::UserAgentHeader, QString::fromLatin1(UserAgent));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    return request;
}

QByteArray HttpClient::postForm(const QUrl& url, const QList<std::pair<QString, QString>>& fields)
{
    const QNetworkRequest post = request(url);
    auto* form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const auto& [name, value] : fields) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader, QStringLiteral("form-data; name=\"%1\"").arg(name));
        part.setBody(value.toUtf8());
        form->append(part);
    }
    QNetworkReply* reply = m_network->post(post, form);
    form->setParent(reply);
    return finish(reply);
}

QByteArray HttpClient::get(const QUrl& url, const Progress& progress)
{
    QNetworkReply* reply = m_network->get(request(url));
    if (progress)
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply, progress);
    return finish(reply);
}

QByteArray HttpClient::finish(QNetworkReply* started)
{
    const std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(started,
                                                                         [](QNetworkReply* r) { r->deleteLater(); });
    if (!reply->isFinished()) {
        QEventLoop loop;
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 400) {
        const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        throw Error(QStringLiteral("Сервер ответил: HTTP %1 %2 (%3)").arg(status).arg(reason, reply->url().toString()));
    }
    if (reply->error() != QNetworkReply::NoError)
        throw Error(reply->errorString());
    return reply->readAll();
}

} // namespace zorv
