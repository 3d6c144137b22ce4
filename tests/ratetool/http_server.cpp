/*
 * Answers HTTP requests with canned replies for tests. The constructor builds the worker inside
 * the server's thread and waits for it, so the port is known as soon as the object exists. From
 * there each connection collects bytes in its own buffer, cuts complete requests out of it,
 * records them, looks up the reply by path and writes it in the chosen framing. The test's thread
 * and the server's share the replies, the requests and the connection count, under the worker's
 * mutex. A reply has to be set before the client asks for its path.
 */
#include "http_server.h"

#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>

namespace molvet::test {

// Names are compared without case and the first match wins. A missing header and an empty one both
// give an empty array.
QByteArray HttpRequest::header(const QByteArray &name) const {
    for (const auto &[n, v] : headers)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

// Keeps the order, the spelling and any repeats as they were received.
QList<QByteArray> HttpRequest::headerNames() const {
    QList<QByteArray> names;
    for (const auto &h : headers)
        names << h.first;
    return names;
}

class HttpServerWorker : public QObject {
public:
    HttpServerWorker(const QSslCertificate &certificate, const QSslKey &key) {
        if (!certificate.isNull()) {
            auto *tls = new QSslServer(this);
            QSslConfiguration config = QSslConfiguration::defaultConfiguration();
            config.setLocalCertificate(certificate);
            config.setPrivateKey(key);
            config.setPeerVerifyMode(QSslSocket::VerifyNone);
            tls->setSslConfiguration(config);
            m_server = tls;
        } else {
            m_server = new QTcpServer(this);
        }
        // A TLS socket is queued after its handshake, so accept() gets it ready to read. The loop
        // empties the queue, as several connections may be waiting.
        QObject::connect(m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket *socket = m_server->nextPendingConnection())
                accept(socket);
        });
        // Port 0 lets the system pick a free one, which port() then reports.
        m_server->listen(QHostAddress::LocalHost, 0);
    }
    quint16 port() const { return m_server->serverPort(); }

    // Guards the three fields below; hold it for every access from either thread.
    mutable QMutex mutex;
    QMap<QString, HttpReply> replies;
    QList<HttpRequest> requests;
    int connections = 0;

private:
    void accept(QTcpSocket *socket) {
        int number;
        {
            QMutexLocker lock(&mutex);
            number = ++connections;
        }
        // Shared with the lambda below, so the buffer lives as long as the socket's connection to
        // it.
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer, number] {
            *buffer += socket->readAll();
            // One read may bring part of a request or several at once, so the loop runs until the
            // buffer holds no complete one.
            for (;;) {
                const qsizetype end = buffer->indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                HttpRequest request;
                request.connection = number;
                const QList<QByteArray> lines = buffer->left(end).split('\n');
                const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
                request.method = first.value(0);
                request.target = first.value(1);
                request.version = first.value(2);
                for (qsizetype i = 1; i < lines.size(); ++i) {
                    const QByteArray line = lines[i].trimmed();
                    const qsizetype colon = line.indexOf(':');
                    if (colon > 0)
                        request.headers << qMakePair(line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
                }
                // Without the header this is 0, and the request ends with its head.
                const qsizetype length = request.header("Content-Length").toLongLong();
                // With the head ending at 100 and a length of 20, 124 bytes are needed. Until then
                // nothing is recorded or removed, and the next read parses from the start again.
                if (buffer->size() < end + 4 + length)
                    return;
                request.body = buffer->mid(end + 4, length);
                buffer->remove(0, end + 4 + length);
                HttpReply reply;
                {
                    // The request is recorded before its answer is written, so a client that has
                    // the answer finds it in requests(). The reply is copied, so the lock is not
                    // held while writing.
                    QMutexLocker lock(&mutex);
                    requests << request;
                    const QString path = QString::fromLatin1(request.target).section(QLatin1Char('?'), 0, 0);
                    reply = replies.contains(path) ? replies.value(path) : HttpReply{};
                    if (!replies.contains(path)) {
                        reply.status = 404;
                        reply.reason = "Not Found";
                        reply.body = "<html><body>yok</body></html>";
                    }
                }
                if (!answer(socket, reply))
                    return;
            }
        });
    }

    // False when the connection ends with this answer.
    static bool answer(QTcpSocket *socket, const HttpReply &reply) {
        // Nothing is written and the socket stays open, so the client is left waiting.
        if (reply.silent)
            return false;
        QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reply.reason + "\r\n";
        for (const auto &[n, v] : reply.headers)
            head += n + ": " + v + "\r\n";
        const QByteArray body = reply.cutAfter >= 0 ? reply.body.left(reply.cutAfter) : reply.body;
        switch (reply.framing) {
        case HttpReply::Framing::Length:
            // Announces the full size even when the body is cut: 100 bytes with cutAfter 40
            // promise 100 and send 40.
            head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n\r\n";
            socket->write(head + body);
            break;
        case HttpReply::Framing::Chunked: {
            head += "Transfer-Encoding: chunked\r\n\r\n";
            QByteArray out = head;
            // A body of 15000 bytes goes out as 7000, 7000 and 1000, with sizes in hex: 1b58, 1b58
            // and 3e8.
            for (qsizetype at = 0; at < body.size(); at += 7000) {
                const QByteArray chunk = body.mid(at, 7000);
                out += QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n";
            }
            // A cut reply lacks the closing chunk, which is how the client can tell that it is
            // incomplete.
            if (reply.cutAfter < 0)
                out += "0\r\n\r\n";
            socket->write(out);
            break;
        }
        case HttpReply::Framing::Close:
            head += "Connection: close\r\n\r\n";
            socket->write(head + body);
            break;
        }
        if (reply.framing == HttpReply::Framing::Close || reply.cutAfter >= 0) {
            // Closes only after the pending bytes are written.
            socket->disconnectFromHost();
            return false;
        }
        return true;
    }

    QTcpServer *m_server = nullptr;
};

TestHttpServer::TestHttpServer(const QSslCertificate &certificate, const QSslKey &key) : m_tls(!certificate.isNull()) {
    m_context = std::make_unique<QObject>();
    m_context->moveToThread(&m_thread);
    m_thread.start();
    // Blocking, because the lambda refers to the arguments and fills m_worker and m_port. The
    // worker's sockets then belong to the thread that runs it.
    QMetaObject::invokeMethod(
        m_context.get(),
        [&] {
            m_worker = new HttpServerWorker(certificate, key);
            m_port = m_worker->port();
        },
        Qt::BlockingQueuedConnection);
}

TestHttpServer::~TestHttpServer() {
    // The worker is deleted in its own thread, while the event loop still runs; only then is the
    // thread stopped and waited for.
    QMetaObject::invokeMethod(
        m_context.get(), [&] { delete m_worker; }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

QString TestHttpServer::url(const QString &path) const {
    return QStringLiteral("%1://127.0.0.1:%2%3").arg(m_tls ? "https" : "http").arg(m_port).arg(path);
}

void TestHttpServer::serve(const QString &path, const HttpReply &reply) {
    QMutexLocker lock(&m_worker->mutex);
    // Replaces an earlier reply for the path. Leave the query out of the key, because the lookup
    // strips it.
    m_worker->replies[path] = reply;
}

QList<HttpRequest> TestHttpServer::requests() const {
    QMutexLocker lock(&m_worker->mutex);
    // Returns a copy, so the test can read it while the server goes on recording.
    return m_worker->requests;
}

int TestHttpServer::connections() const {
    QMutexLocker lock(&m_worker->mutex);
    return m_worker->connections;
}

quint16 TestHttpServer::closedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    // Read before close(), since a server that is not listening reports port 0.
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

} // namespace molvet::test
