// The HTTP client against our own server on 127.0.0.1: addresses, framings and sizes, redirects,
// header order, cookies, statuses, failures and TLS.
#include "http_server.h"

#include "ratetool/internet.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace molvet;
using test::HttpReply;
using test::TestHttpServer;
using Framing = HttpReply::Framing;

namespace {

// Exercises TRequest over real connections to a TestHttpServer, after two plain tests that check
// CrackURL and the request's own state without a server. A fixture test serves replies by path,
// sets limits or headers on a TRequest, sends it through get(), and then compares both ends: the
// returned 0 or -1 with the kept response, and what the server recorded in requests(). An answer
// that was read counts as 0 whatever its status; a failure is -1. Each test needs an open session,
// which the fixture opens and closes around it.
class Internet : public ::testing::Test {
protected:
    void SetUp() override {
        // A proxy from the environment could take requests meant for the local server. Both
        // spellings go because environment names are case-sensitive on Unix, and the removal lasts
        // for the rest of the process.
        for (const char *name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            qunsetenv(name);
        // A fatal failure here makes gtest skip the test body, so no test runs without a session;
        // TearDown still runs.
        ASSERT_TRUE(OpenInternetSession());
    }
    void TearDown() override { CloseInternetSession(); }

    // Limits, headers and AutoRedirect are set on the request before this call, so the tests rely
    // on Open keeping them. The session is looked up at each call, which lets a test reopen it
    // halfway and have the next request use the new one.
    int get(TRequest &request, const QString &url) {
        request.Open(QStringLiteral("GET"), url);
        return request.SendRequest(InternetSession());
    }

    // gtest builds a new fixture for each test, so requests() starts empty and served paths do not
    // carry over.
    TestHttpServer server;
};

// The size is also the seed, so a size gives the same bytes in every run and a failure can be
// repeated. The values span 0 to 255, so zero bytes and line ends occur in large bodies and would
// expose any handling as text.
QByteArray randomBytes(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(size);
    for (char &c : bytes)
        c = char(generator.bounded(256));
    return bytes;
}

} // namespace

TEST(CrackURL, PartsAndRefusals) {
    struct Case {
        QString address;
        bool ok;
        QString scheme, host;
        int port;
        QString path, extra;
    };
    // A port of -1 means the address names none, and a missing path becomes "/". The fragment
    // "#son" is dropped while the query stays in extra with its "?". A refused address must come
    // back with all its parts empty, not half filled.
    const Case cases[] = {
        {"https://www.example.com.tr/kurlar/today.xml", true, "https", "www.example.com.tr", -1, "/kurlar/today.xml",
         ""},
        {"HTTP://127.0.0.1:8080/a/b.xml?gun=1&x=2#son", true, "http", "127.0.0.1", 8080, "/a/b.xml", "?gun=1&x=2"},
        {"http://host", true, "http", "host", -1, "/", ""},
        {"", false, "", "", -1, "", ""},
        {"kurlar/today.xml", false, "", "", -1, "", ""},
        {"http:///today.xml", false, "", "", -1, "", ""},
        {"http://" + QString(257, 'a') + "/", false, "", "", -1, "", ""},
    };
    for (const Case &c : cases) {
        // Shortened so that the address with the 257-character host does not flood the failure
        // message.
        SCOPED_TRACE(c.address.left(60).toStdString());
        const CrackedURL u = CrackURL(c.address);
        EXPECT_EQ(u.ok, c.ok);
        EXPECT_EQ(u.scheme.toLower(), c.scheme);
        EXPECT_EQ(u.host, c.host);
        EXPECT_EQ(u.port, c.port);
        EXPECT_EQ(u.path, c.path);
        EXPECT_EQ(u.extra, c.extra);
    }
}

TEST(TRequest, DefaultsPropertiesAndOpen) {
    TRequest r;
    EXPECT_TRUE(r.AutoRedirect);
    EXPECT_FALSE(r.Secure);
    EXPECT_EQ(r.variable(TRequest::Method), "GET");
    EXPECT_EQ(r.variable(TRequest::Version), "HTTP/1.1");
    // Writes at 12 and -1 must be dropped quietly, and reading there gives an empty string, as
    // does a cookie index of 99 before any answer.
    r.setVariable(12, "x");
    r.setVariable(-1, "x");
    EXPECT_EQ(r.variable(12), "");
    EXPECT_EQ(r.variable(-1), "");
    EXPECT_EQ(r.Response().SetCookie(99), "");

    r.Open("GET", "HTTPS://example.com:8443/kurlar/today.xml?a=1#frag");
    EXPECT_TRUE(r.Secure); // the scheme in any case
    EXPECT_EQ(r.variable(TRequest::Host), "example.com");
    EXPECT_EQ(r.Port, 8443);
    EXPECT_EQ(r.variable(TRequest::URL), "/kurlar/today.xml?a=1"); // the fragment is never sent

    // An unusable address must clear the host left by the previous Open; otherwise the next send
    // would go to example.com.
    r.Open("GET", "not an address");
    EXPECT_EQ(r.variable(TRequest::Host), "");
    EXPECT_EQ(r.SendRequest(nullptr), -1); // no session
    // With a session open, the empty host is the only reason left for the next -1.
    ASSERT_TRUE(OpenInternetSession());
    EXPECT_EQ(r.SendRequest(InternetSession()), -1); // no host
    EXPECT_TRUE(r.Response().ContentStream().isEmpty());
    CloseInternetSession();
}

// Every framing carries every size byte for byte, and a kept-alive connection never waits for the
// server to close it.
TEST_F(Internet, BodiesInEveryFramingAreByteExact) {
    // 0 is an empty body that must still count as an answer with status 200; 16384 and 16385 are a
    // 16 KiB block and one byte more.
    const qsizetype sizes[] = {0, 16384, 16385, 1024 * 1024};
    const Framing framings[] = {Framing::Length, Framing::Chunked, Framing::Close};
    for (const Framing framing : framings) {
        for (const qsizetype size : sizes) {
            SCOPED_TRACE(testing::Message() << "framing " << int(framing) << ", " << size << " bytes");
            const QByteArray body = randomBytes(size);
            server.serve("/body", HttpReply::ok(body, framing));
            TRequest request;
            request.IdleTimeoutMs = 10000;
            QElapsedTimer elapsed;
            elapsed.start();
            ASSERT_EQ(get(request, server.url("/body")), 0);
            // A client waiting for the kept-alive connection to close would sit until the
            // 10-second idle limit, well past these 5 seconds.
            EXPECT_LT(elapsed.elapsed(), 5000);
            EXPECT_EQ(request.Response().StatusCode(), 200);
            // Compared inside EXPECT_TRUE so that a mismatch does not print up to a megabyte of
            // random bytes.
            EXPECT_TRUE(request.Response().ContentStream() == body);
        }
    }
}

// A body cut short of its declared length fails, as does one over the limit. (A body cut before its
// last chunk, or one that ends with the connection, cannot be told from a whole one here: the rates
// document's reader refuses it.)
TEST_F(Internet, CutAndOversizedBodiesFail) {
    const QByteArray body = randomBytes(40000);
    struct Case {
        const char *name;
        HttpReply reply;
        qint64 limit;
    };
    HttpReply cutLength = HttpReply::ok(body, Framing::Length);
    cutLength.cutAfter = 20000;
    // The small limit is one byte under the 40000-byte body. The chunked body is one byte over 10
    // MB and announces no total length, so the limit has to hold on the bytes as they arrive.
    const Case cases[] = {
        {"cut length", cutLength, 10 * 1024 * 1024},
        {"over a small limit", HttpReply::ok(body), 39999},
        {"over 10 MB", HttpReply::ok(randomBytes(10 * 1024 * 1024 + 1), Framing::Chunked), 10 * 1024 * 1024},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.serve("/body", c.reply);
        TRequest request;
        request.MaxBodyBytes = c.limit;
        EXPECT_EQ(get(request, server.url("/body")), -1);
        EXPECT_TRUE(request.Response().ContentStream().isEmpty());
        // The status stays 0 although the server answered 200: a failed request keeps nothing of a
        // partial answer.
        EXPECT_EQ(request.Response().StatusCode(), 0);
    }
    // The limit is inclusive: 40000 bytes pass under a limit of 40000.
    TRequest exact;
    server.serve("/body", HttpReply::ok(body));
    exact.MaxBodyBytes = body.size();
    EXPECT_EQ(get(exact, server.url("/body")), 0);
}

TEST_F(Internet, RedirectsFollowedUpToTenAndNotWhenOff) {
    server.serve("/kurlar/today.xml", HttpReply::ok("<belge/>"));
    // The chain mixes four redirect codes and both forms of target: /b answers with a full
    // address, the others with a path alone.
    server.serve("/a", HttpReply::redirect(301, "/b"));
    server.serve("/b", HttpReply::redirect(302, server.url("/c").toLatin1()));
    server.serve("/c", HttpReply::redirect(307, "/d"));
    server.serve("/d", HttpReply::redirect(308, "/kurlar/today.xml"));
    TRequest followed;
    ASSERT_EQ(get(followed, server.url("/a")), 0);
    EXPECT_EQ(followed.Response().StatusCode(), 200);
    EXPECT_EQ(followed.Response().ContentStream(), "<belge/>");
    // Lists the distinct targets requested since the given index, in order of first arrival.
    const auto targets = [&](qsizetype from) {
        QList<QByteArray> out;
        for (const test::HttpRequest &r : server.requests().mid(from))
            if (!out.contains(r.target)) // Qt may send a request again, even after the last one
                out << r.target;
        return out;
    };
    EXPECT_EQ(targets(0), (QList<QByteArray>{"/a", "/b", "/c", "/d", "/kurlar/today.xml"}));
    const qsizetype before = server.requests().size();

    // With following off, the redirect itself is the answer: 0 is returned, and the caller can
    // read Location from the headers.
    TRequest manual;
    manual.AutoRedirect = false;
    ASSERT_EQ(get(manual, server.url("/a")), 0);
    EXPECT_EQ(manual.Response().StatusCode(), 301);
    EXPECT_TRUE(manual.Response().Headers().contains("Location: /b\r\n"));
    EXPECT_EQ(targets(before), QList<QByteArray>{"/a"});

    // Ten redirects are followed, the eleventh fails.
    for (int i = 0; i < 11; ++i)
        server.serve(QStringLiteral("/r%1").arg(i),
                     HttpReply::redirect(302, QStringLiteral("/r%1").arg(i + 1).toLatin1()));
    // Replaces the redirect the loop put at /r10, so /r0 to /r9 make exactly ten redirects before
    // a body.
    server.serve("/r10", HttpReply::ok("on"));
    TRequest ten;
    EXPECT_EQ(get(ten, server.url("/r0")), 0);
    EXPECT_EQ(ten.Response().ContentStream(), "on");
    server.serve("/loop", HttpReply::redirect(302, "/loop"));
    TRequest loop;
    EXPECT_EQ(get(loop, server.url("/loop")), -1);
    EXPECT_TRUE(loop.Response().ContentStream().isEmpty());
}

// The extra lines first, then the properties' headers in their fixed order; an empty property sends
// nothing. The answer's raw headers and its cookie are kept.
TEST_F(Internet, HeaderOrderCookiesAndStatus) {
    HttpReply withCookie = HttpReply::ok("x");
    withCookie.headers = {{"Set-Cookie", "oturum=abc123; Path=/"}, {"X-Kur", "1"}};
    server.serve("/cookie", withCookie);
    TRequest request;
    request.SetRequestHeader("X-Birinci", "1");
    request.SetRequestHeader("X-Ikinci", "2");
    request.setVariable(TRequest::ContentType, "text/plain");
    request.setVariable(TRequest::Connection, "keep-alive");
    request.setVariable(TRequest::UserAgent, "Ratelki");
    request.setVariable(TRequest::Referer, "http://127.0.0.1/");
    request.setVariable(TRequest::Cookie, "a=1");
    request.setVariable(TRequest::Accept, "text/xml");
    ASSERT_EQ(get(request, server.url("/cookie")), 0);
    // The properties above are set in exactly the reverse of this order, so the check cannot pass
    // merely because headers go out in the order they were set.
    const QList<QByteArray> ours{"X-Birinci", "X-Ikinci",   "Accept",     "Cookie",
                                 "Referer",   "User-Agent", "Connection", "Content-Type"};
    // Headers that Qt adds itself are left out. A match is stored under our spelling, so the
    // comparison ignores case but still catches a missing, repeated or misplaced header.
    QList<QByteArray> sent;
    for (const QByteArray &name : server.requests().last().headerNames())
        for (const QByteArray &o : ours)
            if (name.compare(o, Qt::CaseInsensitive) == 0)
                sent << o;
    EXPECT_EQ(sent, ours);
    EXPECT_EQ(server.requests().last().header("Cookie"), "a=1");
    EXPECT_EQ(request.Response().SetCookie(4), "oturum=abc123; Path=/");
    EXPECT_TRUE(request.Response().Headers().startsWith("HTTP/1.1 200 OK\r\n"));
    EXPECT_TRUE(request.Response().Headers().contains("X-Kur: 1\r\n"));
    EXPECT_TRUE(request.Response().Headers().endsWith("\r\n\r\n"));

    // No properties: no Cookie, Referer or Accept of ours; no Set-Cookie leaves entry 4 empty; an
    // error status is an answer read.
    TRequest plain;
    // Nothing is served at /yok, so the server's own 404 page comes back.
    ASSERT_EQ(get(plain, server.url("/yok")), 0);
    EXPECT_EQ(plain.Response().StatusCode(), 404);
    EXPECT_EQ(plain.Response().ContentStream(), "<html><body>yok</body></html>");
    EXPECT_EQ(plain.Response().SetCookie(4), "");
    EXPECT_EQ(server.requests().last().header("Cookie"), "");
    EXPECT_EQ(server.requests().last().header("Referer"), "");
    EXPECT_EQ(server.requests().last().method, "GET");
    EXPECT_EQ(server.requests().last().version, "HTTP/1.1");
}

TEST_F(Internet, RefusedSilentAndAbortedFail) {
    TRequest refused;
    EXPECT_EQ(get(refused, QStringLiteral("http://127.0.0.1:%1/x").arg(TestHttpServer::closedPort())), -1);

    HttpReply silent;
    silent.silent = true;
    server.serve("/sessiz", silent);
    TRequest timedOut;
    // The server takes the request but never answers, so only this idle limit can end the wait.
    timedOut.IdleTimeoutMs = 300;
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_EQ(get(timedOut, server.url("/sessiz")), -1);
    EXPECT_LT(elapsed.elapsed(), 5000);

    TRequest aborted;
    // The timer fires while get() is still blocked, which works only because SendRequest keeps
    // events running as it waits.
    QTimer::singleShot(200, [&] { aborted.Abort(); });
    elapsed.restart();
    EXPECT_EQ(get(aborted, server.url("/sessiz")), -1);
    EXPECT_LT(elapsed.elapsed(), 5000);
    EXPECT_FALSE(aborted.isRunning());
}

// A certificate the system does not trust is refused before any request is sent; trusted, the same
// server answers, and a redirect from it to plain HTTP is refused.
TEST_F(Internet, TlsIsVerifiedAndNeverFallsBackToHttp) {
    QTemporaryDir dir;
    QProcess openssl;
    openssl.setWorkingDirectory(dir.path());
    openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "key.pem", "-out", "cert.pem",
                              "-days", "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
    if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
        GTEST_SKIP() << "openssl could not make a certificate";
    QFile certFile(dir.filePath("cert.pem")), keyFile(dir.filePath("key.pem"));
    ASSERT_TRUE(certFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly));
    const QSslCertificate certificate(certFile.readAll(), QSsl::Pem);
    const QSslKey key(keyFile.readAll(), QSsl::Rsa, QSsl::Pem);
    ASSERT_FALSE(certificate.isNull());
    TestHttpServer tls(certificate, key);
    tls.serve("/kurlar/today.xml", HttpReply::ok("<gizli/>"));
    tls.serve("/asagi", HttpReply::redirect(302, server.url("/duz").toLatin1()));
    server.serve("/duz", HttpReply::ok("duz"));

    TRequest untrusted;
    EXPECT_EQ(get(untrusted, tls.url("/kurlar/today.xml")), -1);
    EXPECT_TRUE(untrusted.Response().ContentStream().isEmpty());
    // Verification fails during the handshake, before the GET could carry anything to the server.
    EXPECT_TRUE(tls.requests().isEmpty());

    // The default configuration is shared by the whole process, so it is saved here and put back
    // at the end.
    const QSslConfiguration saved = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = saved;
    trusting.addCaCertificate(certificate);
    QSslConfiguration::setDefaultConfiguration(trusting);
    // The session from SetUp was opened before the certificate was trusted, so a new one is opened
    // under the changed default.
    ASSERT_TRUE(OpenInternetSession());
    TRequest trusted;
    EXPECT_EQ(get(trusted, tls.url("/kurlar/today.xml")), 0);
    EXPECT_EQ(trusted.Response().ContentStream(), "<gizli/>");
    TRequest downgraded;
    EXPECT_EQ(get(downgraded, tls.url("/asagi")), -1);
    // /duz has a good reply waiting, so following the redirect would have returned 0; the empty
    // list shows that the plain server was never asked.
    EXPECT_TRUE(server.requests().isEmpty());
    QSslConfiguration::setDefaultConfiguration(saved);
}
