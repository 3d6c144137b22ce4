/*
 * Turns the connection file into a place to connect to, in two steps. read() and parse() decode
 * the bytes, unify the line ends and cut the first two lines to their widths; from() then trims
 * those and chooses between an embedded database file and a server. No connection is opened here,
 * and a bad database name raises no error: it comes back as text in refused, which the caller has
 * to look at before using the target.
 */
#include "ayar_ini.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>

namespace molvet {

namespace {
// Strict UTF-8 is tried first because Turkish letters in windows-1254 rarely form valid UTF-8, so
// an error there is a good sign of the older encoding. Stateless makes a sequence cut off at the
// end count as an error too.
QString decode(const QByteArray &bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    // Latin-1 is the last resort where Qt has no windows-1254 converter: it accepts any byte but
    // reads the letters ğ, ı, ş and their capitals as others.
    QStringDecoder ansi("windows-1254");
    return ansi.isValid() ? QString(ansi.decode(bytes)) : QString::fromLatin1(bytes);
}
} // namespace

AyarIni AyarIni::parse(const QByteArray &content) {
    QString text = decode(content);
    // A byte order mark left in place would become part of the server name and use up one of its
    // 30 characters.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = text.split(QLatin1Char('\n'));
    AyarIni ini;
    // The cut comes before the trimming in from(), so leading blanks count towards the width.
    ini.FServer = lines.value(0).left(ServerWidth);
    ini.FDataBase = lines.value(1).left(DataBaseWidth);
    return ini;
}

std::optional<AyarIni> AyarIni::read(const QString &dir) {
    QFile file(QDir(dir).filePath(QString::fromLatin1(FileName)));
    // A file that exists but cannot be opened gives the same empty result as a missing one.
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return parse(file.readAll());
}

ConnectionTarget ConnectionTarget::from(const AyarIni &ini, const QString &dir) {
    ConnectionTarget target;
    const QString server = ini.FServer.trimmed();
    const QString database = ini.FDataBase.trimmed();
    // Tested after trimming, so a server line of blanks alone also selects the embedded database.
    if (server.isEmpty()) {
        target.embedded = true;
        // The database lives in the folder of ayar.INI: a name that leads anywhere else is refused.
        if (database.contains(QLatin1Char('/')) || database.contains(QLatin1Char('\\')) ||
            database == QLatin1String(".") || database == QLatin1String("..")) {
            target.refused = QStringLiteral("%1 satır 2 yalnızca bir dosya adı olabilir: \"%2\"")
                                 .arg(QLatin1String(AyarIni::FileName), database);
            // file stays empty in a refused target.
            return target;
        }
        target.file =
            QDir(dir).filePath((database.isEmpty() ? QStringLiteral("molbase") : database) + QStringLiteral(".db"));
        return target;
    }
    target.embedded = false;
    target.user = QStringLiteral("mol");
    target.database = database;
    // The first comma or colon splits the line: "kasa, 5433" gives host "kasa" and port 5433. A
    // missing or non-numeric port becomes 0, as in "kasa:" or "kasa:1:2".
    const int sep = server.indexOf(QRegularExpression(QStringLiteral("[,:]")));
    target.host = sep >= 0 ? server.left(sep).trimmed() : server;
    target.port = sep >= 0 ? server.mid(sep + 1).trimmed().toInt() : 0;
    return target;
}

} // namespace molvet
