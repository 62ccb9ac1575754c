#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QTcpServer>

namespace zorv::test {

// A small HTTP/1.1 server on 127.0.0.1 for the tests: fixed answers by path, every request recorded. It runs in
// the test's own thread; the client's local event loop serves it. Each answer closes its connection. An answer
// may also never come, or be an endless stream.
class TestHttpServer : public QObject
{
public:
    struct Answer
    {
        int status = 200;
        QByteArray body;
        QList<std::pair<QByteArray, QByteArray>> headers;
        // Never answers: the connection stays open and silent.
        bool silent = false;
        // In place of `body`: this many bytes, sent as the client takes them, without a Content-Length.
        qint64 streamedBytes = 0;
        // The streamed bytes in chunks of the chunked transfer coding.
        bool chunked = false;
        // Above 0: `body` is sent one byte each this many milliseconds, after its Content-Length.
        int dripMilliseconds = 0;
    };

    struct Request
    {
        QByteArray method;
        // As sent: a path, or a whole address when the client talks to a proxy.
        QByteArray target;
        QHash<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };

    TestHttpServer();

    void answer(const QByteArray& path, const Answer& answer) { m_answers.insert(path, answer); }
    void redirect(const QByteArray& path, const QByteArray& location);

    quint16 port() const { return m_server.serverPort(); }
    // "http://127.0.0.1:PORT" followed by path.
    QString url(const QString& path = {}) const;
    const QList<Request>& requests() const { return m_requests; }

private:
    void serve(class QTcpSocket* socket);
    static void stream(QTcpSocket* socket);
    static void drip(QTcpSocket* socket, const QByteArray& body, int interval);

    QTcpServer m_server;
    QHash<QByteArray, Answer> m_answers;
    QList<Request> m_requests;
};

} // namespace zorv::test
