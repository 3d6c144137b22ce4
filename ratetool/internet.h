#pragma once
// Internet: the small HTTP client of Ratelki. One process-wide session, a request that sends once and
// reads the whole answer into memory, and the answer with its body, raw headers and cookie. Nothing
// here throws: a failure shows as -1, an empty body or empty header texts.
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <array>

class QNetworkAccessManager;
class QNetworkReply;

namespace molvet {

// The session: one network manager for the process, using the system's proxy settings.
// OpenInternetSession closes an open one first; true when the session is open.
bool OpenInternetSession();
void CloseInternetSession();
// The session handle; nullptr when none is open.
QNetworkAccessManager *InternetSession();

// An address split into its parts. The port is -1 when the address names none.
struct CrackedURL {
    bool ok = false;
    QString scheme;
    QString host;
    int port = -1;
    QString path;
    // The query with its "?"; the fragment is kept apart, since it is never sent.
    QString extra;
    QString fragment;
};
// False, with empty parts, when the address cannot be parsed or a part is longer than its limit
// (scheme 32, host 256, path 2048, extra 2084 characters).
CrackedURL CrackURL(const QString &address);

class TResponse {
public:
    explicit TResponse(void *requestHandle = nullptr) : FRequestHandle(requestHandle) {}

    // Index 4 holds the answer's "Set-Cookie" value; indexes outside 0..11 read empty and are not written.
    QString SetCookie(int index) const;
    void setSetCookie(int index, const QString &value);
    QByteArray &ContentStream() { return FContentStream; }
    const QByteArray &ContentStream() const { return FContentStream; }
    // The whole body as text in the system's 8-bit code page.
    QString Content() const;
    // The status line and the header lines of the answer, each ended by CR LF.
    const QString &Headers() const { return FHeaders; }
    void setHeaders(const QString &headers) { FHeaders = headers; }
    // The HTTP status of the answer read (after the redirects followed); 0 when none was read.
    int StatusCode() const { return FStatusCode; }
    void setStatusCode(int code) { FStatusCode = code; }
    void clear();

private:
    void *FRequestHandle = nullptr;
    std::array<QString, 12> FVariables;
    QByteArray FContentStream;
    QString FHeaders;
    int FStatusCode = 0;
};

class TRequest {
public:
    enum Variable {
        Host = 0,
        URL = 1,
        Method = 2,
        Cookie = 3,
        ContentType = 4,
        ContentLength = 5,
        Accept = 6,
        Connection = 7,
        Version = 8,
        Referer = 9,
        UserAgent = 10,
    };

    TRequest();
    TRequest(const TRequest &) = delete;
    TRequest &operator=(const TRequest &) = delete;

    // The indexed text properties; an index outside 0..11 reads empty and is ignored on writing.
    QString variable(int index) const;
    void setVariable(int index, const QString &value);

    int Context = 0;
    bool AutoRedirect = true;
    bool Secure = false;
    // Extra request header lines, each ended by CR LF; sent before the properties' headers.
    QString Headers;
    QString Content;
    // The port of the address; -1: 443 when Secure, else 80.
    int Port = -1;
    // A transfer that makes no progress for this long fails; an answer longer than MaxBodyBytes fails.
    int IdleTimeoutMs = 30000;
    qint64 MaxBodyBytes = 10 * 1024 * 1024;
    static constexpr int MaxRedirects = 10;

    TResponse &Response() { return FResponse; }

    // Cracks uri: Method, Secure (the scheme is "https", in any case), Host, Port and URL (path and
    // query; the fragment is not sent).
    void Open(const QString &method, const QString &uri);
    // Appends "Param: Value" and CR LF to Headers.
    void SetRequestHeader(const QString &param, const QString &value);
    // Sends the request over the session and reads the whole answer. 0 when an answer was read (its
    // status in Response().StatusCode(), whatever it is); -1 when there was no session or host, the
    // connection or the transfer failed (refused, no progress in time, TLS not trusted, too many or
    // less safe redirects, a body cut short or over the limit) or Abort() was called. After -1 the
    // response is empty.
    int SendRequest(QNetworkAccessManager *session);
    // Ends a SendRequest that is running (its window is closing).
    void Abort();
    bool isRunning() const { return !FReply.isNull(); }

private:
    TResponse FResponse;
    std::array<QString, 12> FVariables;
    QPointer<QNetworkReply> FReply;
    bool FAborted = false;
};

} // namespace molvet
