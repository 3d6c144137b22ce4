#pragma once
// A small HTTP server of the tests' own on 127.0.0.1, in a thread of its own (the client under test
// blocks the test's thread, or runs in another process): it serves what each test writes for a path
// and records every request it reads.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QPair>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QThread>

#include <memory>

namespace molvet::test {

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

struct HttpReply {
    enum class Framing {
        Length,  // Content-Length, the connection kept alive
        Chunked, // Transfer-Encoding: chunked, kept alive
        Close,   // no length: the body ends when the server closes the connection
    };
    int status = 200;
    QByteArray reason = "OK";
    HeaderList headers;
    QByteArray body;
    Framing framing = Framing::Length;
    // Only this many bytes of the body are sent before the connection is closed (-1: all).
    qint64 cutAfter = -1;
    // The request is read and never answered.
    bool silent = false;

    static HttpReply ok(const QByteArray &body, Framing framing = Framing::Length) {
        HttpReply r;
        r.body = body;
        r.framing = framing;
        return r;
    }
    static HttpReply redirect(int status, const QByteArray &location) {
        HttpReply r;
        r.status = status;
        r.reason = "Moved";
        r.headers = {{"Location", location}};
        return r;
    }
};

struct HttpRequest {
    QByteArray method;
    QByteArray target;
    QByteArray version;
    HeaderList headers;
    QByteArray body;
    // The server's count of the connection the request came on (1, 2, ...).
    int connection = 0;

    QByteArray header(const QByteArray &name) const;
    QList<QByteArray> headerNames() const;
};

class HttpServerWorker;

class TestHttpServer {
public:
    // With a certificate and key the server speaks TLS.
    TestHttpServer() : TestHttpServer(QSslCertificate(), QSslKey()) {}
    TestHttpServer(const QSslCertificate &certificate, const QSslKey &key);
    ~TestHttpServer();

    quint16 port() const { return m_port; }
    // "http://127.0.0.1:<port><path>" (https with TLS).
    QString url(const QString &path) const;
    // What a request for path (its target without the query) gets; other paths get a 404.
    void serve(const QString &path, const HttpReply &reply);
    QList<HttpRequest> requests() const;
    int connections() const;

    // A port on 127.0.0.1 where nothing listens.
    static quint16 closedPort();

private:
    QThread m_thread;
    // Lives in m_thread: what the server's thread runs is queued to it.
    std::unique_ptr<QObject> m_context;
    HttpServerWorker *m_worker = nullptr;
    quint16 m_port = 0;
    bool m_tls = false;
};

} // namespace molvet::test
