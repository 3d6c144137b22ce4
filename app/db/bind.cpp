/*
 * Converts a loosely typed value to the form its column takes. Each helper settles null first,
 * then the types it knows, then trimmed text, and ends in refuse() when nothing fits, so a bad
 * value throws before any statement runs. The helpers share no state and can be called in any
 * order.
 */
#include "bind.h"

#include "db.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace molvet::bind {

namespace {

bool isText(const QVariant &value) {
    return value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray;
}

// The error names the kind of column, never the value: a value may be a code.
[[noreturn]] void refuse(const char *kind) {
    // The statement is left empty because no SQL is known here.
    throw DbError(QString(), QStringLiteral("%1 olarak okunamayan değer").arg(QString::fromUtf8(kind)));
}

} // namespace

QVariant flag(const QVariant &value) {
    if (value.isNull())
        return 0;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? 1 : 0;
    if (!isText(value)) {
        bool ok = false;
        const double n = value.toDouble(&ok);
        if (!ok)
            refuse("bayrak");
        // Any nonzero number counts, so 2 and -1 both give 1, while the text "2" is refused below.
        return n != 0 ? 1 : 0;
    }
    const QString text = value.toString().trimmed();
    if (text.isEmpty() || text == QLatin1String("0") || text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return 0;
    if (text == QLatin1String("1") || text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return 1;
    refuse("bayrak");
}

QVariant number(const QVariant &value) {
    if (value.isNull())
        return 0.0;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? 1 : 0;
    if (!isText(value)) {
        bool ok = false;
        value.toDouble(&ok);
        if (!ok)
            refuse("sayı");
        // The conversion above only tests the value; returning the original keeps a large 64-bit
        // integer from being rounded through a double.
        return value;
    }
    QString text = value.toString().trimmed();
    if (text.isEmpty())
        return 0.0;
    // "2,5" reads as 2.5, but "1.234,5" turns into "1.234.5" and is refused: thousands separators
    // are not understood.
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double n = text.toDouble(&ok);
    if (!ok)
        refuse("sayı");
    return n;
}

QVariant day(const QVariant &value) {
    if (value.isNull())
        return QVariant(QMetaType::fromType<QDate>());
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value;
    case QMetaType::QDateTime:
        return value.toDateTime().date();
    default:
        break;
    }
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return QVariant(QMetaType::fromType<QDate>());
    // "5.3.2024" fails the two-digit format and matches the second; "31.02.2024" fails all three
    // and is refused.
    for (const char *format : {"dd.MM.yyyy", "d.M.yyyy", "yyyy-MM-dd"}) {
        const QDate d = QDate::fromString(text, QString::fromLatin1(format));
        if (d.isValid())
            return d;
    }
    refuse("gün");
}

QVariant timeOfDay(const QVariant &value) {
    if (value.isNull())
        return QString();
    QTime time;
    switch (value.typeId()) {
    case QMetaType::QTime:
        time = value.toTime();
        break;
    case QMetaType::QDateTime:
        time = value.toDateTime().time();
        break;
    default: {
        const QString text = value.toString().trimmed();
        if (text.isEmpty())
            return QString();
        for (const char *format : {"H:mm:ss", "H:mm"}) {
            time = QTime::fromString(text, QString::fromLatin1(format));
            if (time.isValid())
                break;
        }
    }
    }
    // Also catches an invalid QTime or QDateTime passed in directly.
    if (!time.isValid())
        refuse("saat");
    // "9:05" becomes "09:05:00"; the fixed width makes text order equal time order, and
    // milliseconds are dropped.
    return time.toString(QStringLiteral("HH:mm:ss"));
}

} // namespace molvet::bind
