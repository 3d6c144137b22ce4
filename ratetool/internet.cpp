/*
 * Sends an HTTP request and collects its answer in memory, holding the caller in a local event
 * loop while the application goes on handling events. The process-wide manager is opened
 * beforehand and passed into SendRequest. Open splits an address into the request's properties,
 * SendRequest joins them again, and the response is filled only when an answer was read. Abort
 * reaches the running reply from an event handled inside that loop.
 */
#include "internet.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <memory>

namespace molvet {

namespace {

// Returned by reference, so that opening and closing replace the one shared pointer.
std::unique_ptr<QNetworkAccessManager> &session() {
    static std::unique_ptr<QNetworkAccessManager> manager;
    return manager;
}

// 12 is the size of FVariables in both TResponse and TRequest; the three must change together.
bool inRange(int index) {
    return index >= 0 && index < 12;
}

// The errors Qt gives for an answer whose status is 400 or above: the answer itself was read.
bool isStatusError(QNetworkReply::NetworkError error) {
    // The 4xx and 5xx errors are two separate runs in Qt's enum; the protocol errors numbered
    // between them stay failures.
    return (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError) ||
           (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError);
}

} // namespace

bool OpenInternetSession() {
    CloseInternetSession();
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    session() = std::make_unique<QNetworkAccessManager>();
    return true;
}

void CloseInternetSession() {
    session().reset();
}

QNetworkAccessManager *InternetSession() {
    return session().get();
}

CrackedURL CrackURL(const QString &address) {
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    CrackedURL c;
    // An address such as "host/page" has no scheme and comes back with ok false and empty parts.
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        return c;
    c.scheme = url.scheme();
    c.host = url.host(QUrl::FullyEncoded);
    c.port = url.port(-1);
    c.path = url.path(QUrl::FullyEncoded);
    if (c.path.isEmpty())
        c.path = QStringLiteral("/");
    if (url.hasQuery())
        c.extra = QLatin1Char('?') + url.query(QUrl::FullyEncoded);
    if (url.hasFragment())
        c.fragment = QLatin1Char('#') + url.fragment(QUrl::FullyEncoded);
    // The query and the fragment share one limit, their "?" and "#" counted. Going over a limit
    // drops the parts already filled in.
    if (c.scheme.size() > 32 || c.host.size() > 256 || c.path.size() > 2048 ||
        c.extra.size() + c.fragment.size() > 2084)
        return {};
    c.ok = true;
    return c;
}

QString TResponse::SetCookie(int index) const {
    return inRange(index) ? FVariables[index] : QString();
}

void TResponse::setSetCookie(int index, const QString &value) {
    if (inRange(index))
        FVariables[index] = value;
}

QString TResponse::Content() const {
    return QString::fromLocal8Bit(FContentStream);
}

void TResponse::clear() {
    FVariables = {};
    FContentStream.clear();
    FHeaders.clear();
    FStatusCode = 0;
}

TRequest::TRequest() {
    FVariables[Method] = QStringLiteral("GET");
    FVariables[Version] = QStringLiteral("HTTP/1.1");
}

QString TRequest::variable(int index) const {
    return inRange(index) ? FVariables[index] : QString();
}

void TRequest::setVariable(int index, const QString &value) {
    if (inRange(index))
        FVariables[index] = value;
}

void TRequest::Open(const QString &method, const QString &uri) {
    // ok is not looked at here: an address that fails leaves Host empty, and SendRequest then
    // answers -1.
    const CrackedURL c = CrackURL(uri);
    FVariables[Method] = method;
    Secure = c.scheme.compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    FVariables[Host] = c.host;
    Port = c.port;
    FVariables[URL] = c.path + c.extra;
}

void TRequest::SetRequestHeader(const QString &param, const QString &value) {
    Headers += QStringLiteral("%1: %2\r\n").arg(param, value);
}

void TRequest::Abort() {
    FAborted = true;
    if (FReply)
        FReply->abort();
}

int TRequest::SendRequest(QNetworkAccessManager *manager) {
    // Cleared before the first return, so a failed send cannot show the answer of an earlier one.
    // An Abort counts only from here on.
    FResponse.clear();
    FAborted = false;
    if (!manager || FVariables[Host].isEmpty())
        return -1;

    QUrl url;
    url.setScheme(Secure ? QStringLiteral("https") : QStringLiteral("http"));
    url.setHost(FVariables[Host]);
    url.setPort(Port > 0 ? Port : (Secure ? 443 : 80));
    url = url.resolved(QUrl(FVariables[URL].isEmpty() ? QStringLiteral("/") : FVariables[URL]));
    if (!url.isValid())
        return -1;

    QNetworkRequest request(url);
    // The extra lines first, then the properties' headers in their fixed order.
    QString lines = Headers;
    const std::pair<Variable, const char *> properties[] = {
        {Accept, "Accept"},        {Cookie, "Cookie"},         {Referer, "Referer"},
        {UserAgent, "User-Agent"}, {Connection, "Connection"}, {ContentType, "Content-Type"},
    };
    for (const auto &[index, name] : properties)
        if (!FVariables[index].isEmpty())
            lines += QStringLiteral("%1: %2\r\n").arg(QLatin1String(name), FVariables[index]);
    // setRawHeader overwrites a header of the same name, so the order of the lines decides: with
    // "Accept: a" in Headers and "b" in the Accept property, b is sent.
    for (const QString &line : lines.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon <= 0)
            continue;
        request.setRawHeader(line.left(colon).trimmed().toLatin1(), line.mid(colon + 1).trimmed().toUtf8());
    }
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, AutoRedirect
                                                                       ? QNetworkRequest::NoLessSafeRedirectPolicy
                                                                       : QNetworkRequest::ManualRedirectPolicy);
    request.setMaximumRedirectsAllowed(MaxRedirects);
    // With both cookie controls manual, the manager neither adds nor keeps cookies: they go out
    // through the Cookie property and come back through SetCookie(4).
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // Keeps the exchange on HTTP/1.1, which the status line put together below states as fixed
    // text.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setTransferTimeout(IdleTimeoutMs);

    const QByteArray method = FVariables[Method].isEmpty() ? QByteArrayLiteral("GET") : FVariables[Method].toLatin1();
    QNetworkReply *reply = Content.isEmpty() ? manager->sendCustomRequest(request, method)
                                             : manager->sendCustomRequest(request, method, Content.toUtf8());
    FReply = reply;
    QByteArray body;
    bool tooLong = false;
    QEventLoop loop;
    // The limit is checked as the pieces arrive, so an oversized answer is stopped early. The
    // abort makes the reply emit finished, which ends the loop.
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        body += reply->readAll();
        if (body.size() > MaxBodyBytes) {
            tooLong = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The window's events go on meanwhile, its close request among them (which aborts the request); its
    // caller keeps a second request from starting.
    if (!reply->isFinished())
        loop.exec();
    // Picks up what arrived after the last readyRead; after an abort for length the body is given
    // up anyway.
    if (!tooLong)
        body += reply->readAll();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply->error();
    // A status alone is not enough: a 200 whose connection breaks midway has a valid status but a
    // network error, and gives -1. A 404 read to its end counts as answered and gives 0.
    const bool answered =
        !FAborted && !tooLong && status.isValid() && (error == QNetworkReply::NoError || isStatusError(error));
    if (answered) {
        FResponse.setStatusCode(status.toInt());
        QString headers =
            QStringLiteral("HTTP/1.1 %1 %2\r\n")
                .arg(status.toInt())
                .arg(QString::fromLatin1(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray()));
        for (const auto &[name, value] : reply->rawHeaderPairs())
            headers += QStringLiteral("%1: %2\r\n").arg(QString::fromLatin1(name), QString::fromLatin1(value));
        FResponse.setHeaders(headers + QStringLiteral("\r\n"));
        FResponse.setSetCookie(4, QString::fromLatin1(reply->rawHeader("Set-Cookie")));
        FResponse.ContentStream() = body;
    }
    // isRunning turns false at once, while the reply itself is deleted later by the event loop.
    FReply = nullptr;
    reply->deleteLater();
    return answered ? 0 : -1;
}

} // namespace molvet
