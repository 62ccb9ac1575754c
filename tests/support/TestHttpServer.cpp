/*
 * Serves prepared answers over HTTP on the local machine and records the requests it gets. Each
 * socket carries its own progress as dynamic properties, so the handlers can resume whenever more
 * bytes arrive or leave. A complete request is recorded, looked up by path and then answered
 * whole, byte by byte on a timer, or as a generated stream. It all runs on Qt signals, so the
 * thread that owns the server needs a running event loop.
 */
#include "support/TestHttpServer.h"

#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <memory>

namespace zorv::test {

TestHttpServer::TestHttpServer()
{
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    // Without a port argument the system picks a free one, which is why url() asks for the port.
    if (!m_server.listen(QHostAddress::LocalHost))
        qFatal("The test HTTP server cannot listen on 127.0.0.1");
}

void TestHttpServer::redirect(const QByteArray& path, const QByteArray& location)
{
    answer(path, {302, {}, {{"Location", location}}});
}

QString TestHttpServer::url(const QString& path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path);
}

void TestHttpServer::serve(QTcpSocket* socket)
{
    // The request is answered once its head and the body its Content-Length announces have arrived.
    QByteArray received = socket->property("received").toByteArray() + socket->readAll();
    // A request may come in several pieces; what has arrived so far is kept on the socket until
    // the next readyRead.
    socket->setProperty("received", received);
    const qsizetype headEnd = received.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;
    const QList<QByteArray> lines = received.left(headEnd).split('\n');
    Request request;
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    // Without a Content-Length the value is empty and converts to 0, so the request is complete at
    // the end of its head.
    const qsizetype length = request.headers.value("content-length").toLongLong();
    // The 4 is the blank line's "\r\n\r\n": with headEnd = 100 and a length of 20, 124 bytes are
    // needed.
    if (received.size() < headEnd + 4 + length)
        return;
    request.body = received.mid(headEnd + 4, length);
    socket->setProperty("received", QByteArray());
    // Recorded before the lookup, so requests for unknown paths and silent answers are recorded
    // too.
    m_requests.append(request);

    // A client talking to a proxy sends the full URL as target; only its path is looked up then.
    // Any other target is looked up as sent, including a query.
    const QByteArray path = request.target.startsWith("http")
                                ? QUrl(QString::fromLatin1(request.target)).path().toLatin1()
                                : request.target;
    const Answer answer = m_answers.value(path, Answer{404, "Not Found", {}});
    // The connection stays open without a reply, so the client has to run into its own timeout.
    if (answer.silent)
        return;
    QByteArray response = "HTTP/1.1 " + QByteArray::number(answer.status) +
                          (answer.status < 400    ? " OK"
                           : answer.status == 404 ? " Not Found"
                                                  : " Error") +
                          "\r\n";
    for (const auto& [name, value] : answer.headers)
        response += name + ": " + value + "\r\n";
    // No Content-Length is sent here: the end shows by the last chunk or, unchunked, by the
    // connection closing.
    if (answer.streamedBytes > 0) {
        socket->write(response + (answer.chunked ? "Transfer-Encoding: chunked\r\n" : "") +
                      "Connection: close\r\n\r\n");
        socket->setProperty("unsent", answer.streamedBytes);
        socket->setProperty("chunked", answer.chunked);
        connect(socket, &QTcpSocket::bytesWritten, socket, [socket] { stream(socket); });
        // The first piece has to be sent by hand; each bytesWritten signal then asks for the next.
        stream(socket);
        return;
    }
    response += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\nConnection: close\r\n\r\n";
    if (answer.dripMilliseconds > 0) {
        socket->write(response);
        drip(socket, answer.body, answer.dripMilliseconds);
        return;
    }
    socket->write(response + answer.body);
    socket->disconnectFromHost();
}

void TestHttpServer::drip(QTcpSocket* socket, const QByteArray& body, int interval)
{
    // As a child of the socket the timer dies with it, so a client that hangs up early ends the
    // dripping.
    auto* timer = new QTimer(socket);
    auto sent = std::make_shared<qsizetype>(0);
    // One byte leaves per tick: 5 bytes at an interval of 100 take about half a second.
    QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, body, sent] {
        socket->write(body.mid((*sent)++, 1));
        if (*sent == body.size()) {
            timer->stop();
            socket->disconnectFromHost();
        }
    });
    timer->start(interval);
}

void TestHttpServer::stream(QTcpSocket* socket)
{
    constexpr qint64 Chunk = 64 * 1024;
    const qint64 unsent = socket->property("unsent").toLongLong();
    // Waiting while more than one piece is queued keeps a large stream from piling up in memory.
    // It also ends the calls that still come after the last piece.
    if (unsent <= 0 || socket->bytesToWrite() > Chunk)
        return;
    // 150000 bytes go out as 65536, 65536 and 18928.
    const qint64 size = std::min(unsent, Chunk);
    socket->setProperty("unsent", unsent - size);
    const bool chunked = socket->property("chunked").toBool();
    // Chunked encoding puts the size in hexadecimal before the data, 10000 for a full piece.
    if (chunked)
        socket->write(QByteArray::number(size, 16) + "\r\n");
    socket->write(QByteArray(size, 'x'));
    // The last piece is followed by the zero-length chunk that ends the body.
    if (chunked)
        socket->write(unsent == size ? "\r\n0\r\n\r\n" : "\r\n");
    if (unsent == size)
        socket->disconnectFromHost();
}

} // namespace zorv::test
