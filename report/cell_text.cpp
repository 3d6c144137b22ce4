#include "report/cell_text.h"

#include "app/numbers.h"
#include "report/report.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <bit>
#include <cmath>
#include <utility>

namespace molvet::report {

const QLocale &turkish() {
    static const QLocale locale(QLocale::Turkish, QLocale::Turkey);
    return locale;
}

bool isNumberFormat(const QString &format) {
    return !format.isEmpty() && (format.front() == u'#' || format.front() == u'0');
}

namespace {

// A day or a date and time as a report shows it: the wall clock the row holds, with no time zone.
struct Stamp {
    QDate day;
    QTime time;
    bool dayOnly = false;
    bool isValid() const { return day.isValid() && time.isValid(); }
};

// The number of `count` ASCII digits from `at`, or -1.
int digitsAt(QStringView text, int at, int count) {
    int n = 0;
    for (int i = at; i < at + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c - u'0');
    }
    return n;
}

// A day "yyyy-MM-dd" or a date and time "yyyy-MM-dd HH:mm:ss" (or with 'T'; anything after the seconds
// is left out) held as text (SQLite gives them so), or a QDate/QDateTime (PostgreSQL); invalid when the
// value is neither. Read by position: a report formats hundreds of thousands of values, and a parse
// through QDateTime's local time would look the time zone up for every one.
Stamp asStamp(const QVariant &value) {
    Stamp out;
    switch (value.typeId()) {
    case QMetaType::QDate:
        out.day = value.toDate();
        out.time = QTime(0, 0);
        out.dayOnly = true;
        return out;
    case QMetaType::QDateTime: {
        const QDateTime at = value.toDateTime();
        if (at.isValid()) {
            out.day = at.date();
            out.time = at.time();
        }
        return out;
    }
    case QMetaType::QString:
        break;
    default:
        return out;
    }
    // The variant's own text, not a copy of it.
    const QStringView v(*static_cast<const QString *>(value.constData()));
    if (v.size() < 10 || v[4] != u'-' || v[7] != u'-')
        return out;
    const int year = digitsAt(v, 0, 4), month = digitsAt(v, 5, 2), day = digitsAt(v, 8, 2);
    if (year < 0 || month < 0 || day < 0)
        return out;
    if (v.size() == 10) {
        out.day = QDate(year, month, day);
        out.time = QTime(0, 0);
        out.dayOnly = true;
        return out;
    }
    if (v.size() < 19 || (v[10] != u' ' && v[10] != u'T') || v[13] != u':' || v[16] != u':')
        return out;
    const int hour = digitsAt(v, 11, 2), minute = digitsAt(v, 14, 2), second = digitsAt(v, 17, 2);
    if (hour < 0 || minute < 0 || second < 0)
        return out;
    out.day = QDate(year, month, day);
    out.time = QTime(hour, minute, second);
    return out;
}

// A time of day "HH:mm:ss" or "HH:mm" (hours 00-23), or -1 seconds after midnight.
int secondsOf(QStringView t, bool withSeconds) {
    const int hour = digitsAt(t, 0, 2), minute = digitsAt(t, 3, 2), second = withSeconds ? digitsAt(t, 6, 2) : 0;
    if (t[2] != u':' || (withSeconds && t[5] != u':') || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59)
        return -1;
    return hour * 3600 + minute * 60 + second;
}

// A row's day and its time-of-day text as one date and time, by the rule the report views' zaman
// follows on both databases: an empty time (or none) is midnight; "HH:mm:ss" or "HH:mm" with hours
// 00-23, blanks around it left out, count; any other text, or no day, gives no value.
Stamp dayAndTime(const QVariant &day, const QVariant &time) {
    Stamp out;
    switch (day.typeId()) {
    case QMetaType::QDate:
        out.day = day.toDate();
        break;
    case QMetaType::QDateTime:
        out.day = day.toDateTime().date();
        break;
    case QMetaType::QString:
        if (static_cast<const QString *>(day.constData())->size() == 10)
            out.day = asStamp(day).day;
        break;
    default:
        return out;
    }
    if (!out.day.isValid())
        return {};
    if (time.typeId() == QMetaType::QTime) {
        out.time = time.toTime();
        return out;
    }
    const QString text = time.isNull() ? QString() : time.toString();
    QStringView t(text);
    while (!t.isEmpty() && t.front() == u' ')
        t = t.mid(1);
    while (!t.isEmpty() && t.back() == u' ')
        t.chop(1);
    const int seconds = t.isEmpty() ? 0 : t.size() == 8 || t.size() == 5 ? secondsOf(t, t.size() == 8) : -1;
    if (seconds < 0)
        return {};
    out.time = QTime(0, 0).addSecs(seconds);
    return out;
}

// Two or four decimal digits of n at out.
QChar *putDigits(QChar *out, int n, int count) {
    for (int i = count - 1; i >= 0; --i, n /= 10)
        out[i] = QChar(u'0' + n % 10);
    return out + count;
}

QString stampText(const Stamp &at, const CellFormat &format) {
    CellFormat::StampShape shape = format.shape;
    if (shape == CellFormat::AsWritten)
        shape = at.dayOnly ? CellFormat::DayOnly : CellFormat::DayAndTime;
    const int year = at.day.year();
    if (shape != CellFormat::OtherShape && year >= 1000 && year <= 9999) {
        const bool day =
            shape == CellFormat::DayAndTime || shape == CellFormat::DayOnly || shape == CellFormat::DayHourMinute;
        const bool time = shape != CellFormat::DayOnly;
        const bool seconds = shape == CellFormat::DayAndTime || shape == CellFormat::TimeOnly;
        QString out((day ? 10 : 0) + (day && time ? 1 : 0) + (time ? (seconds ? 8 : 5) : 0), Qt::Uninitialized);
        QChar *p = out.data();
        if (day) {
            p = putDigits(p, at.day.day(), 2);
            *p++ = u'.';
            p = putDigits(p, at.day.month(), 2);
            *p++ = u'.';
            p = putDigits(p, year, 4);
            if (time)
                *p++ = u' ';
        }
        if (time) {
            p = putDigits(p, at.time.hour(), 2);
            *p++ = u':';
            p = putDigits(p, at.time.minute(), 2);
            if (seconds) {
                *p++ = u':';
                putDigits(p, at.time.second(), 2);
            }
        }
        return out;
    }
    const QString &text = format.text;
    if (text.isEmpty())
        return at.dayOnly ? at.day.toString(u"dd.MM.yyyy")
                          : QDateTime(at.day, at.time, Qt::UTC).toString(u"dd.MM.yyyy HH:mm:ss");
    // A zone name ("t") is the local zone's; every other format shows the wall clock alone.
    if (text.contains(u't'))
        return QDateTime(at.day, at.time).toString(text);
    return QDateTime(at.day, at.time, Qt::UTC).toString(text);
}

QString numberText(double value, const CellFormat &format) {
    const int fixed = format.fixed, optional = format.optional;
    if (std::round(value * std::pow(10.0, fixed + optional)) == 0)
        value = 0; // no "-0,00"
    static const QLocale ungrouped = [] {
        QLocale l = turkish();
        l.setNumberOptions(QLocale::OmitGroupSeparator);
        return l;
    }();
    const QLocale &locale = format.grouped ? turkish() : ungrouped;
    QString text = locale.toString(value, 'f', fixed + optional);
    if (optional > 0) {
        const QChar sep = locale.decimalPoint().front();
        const int at = int(text.indexOf(sep));
        int keep = int(text.size());
        while (keep > at + 1 + fixed && text.at(keep - 1) == u'0')
            --keep;
        if (keep == at + 1)
            keep = at;
        text.truncate(keep);
    }
    return text;
}

} // namespace

CellFormat::CellFormat(const QString &format) : text(format) {
    number = isNumberFormat(format);
    if (number) {
        const qsizetype point = format.indexOf(u'.');
        const QStringView decimals = point < 0 ? QStringView() : QStringView(format).mid(point + 1);
        fixed = int(decimals.count(u'0'));
        optional = int(decimals.count(u'#'));
        grouped = QStringView(format).left(point < 0 ? format.size() : point).contains(u',');
        return;
    }
    static const std::pair<const char16_t *, StampShape> shapes[] = {
        {u"", AsWritten},        {u"dd.MM.yyyy HH:mm:ss", DayAndTime}, {u"dd.MM.yyyy", DayOnly},
        {u"HH:mm:ss", TimeOnly}, {u"dd.MM.yyyy HH:mm", DayHourMinute}, {u"HH:mm", HourMinute},
    };
    for (const auto &[written, kind] : shapes)
        if (format == QStringView(written))
            shape = kind;
}

QString joinedText(const QVariant &day, const QVariant &time, const CellFormat &format) {
    const Stamp at = dayAndTime(day, time);
    return at.isValid() ? stampText(at, format) : QString();
}

QString cellText(const QVariant &value, const CellFormat &format, NumberTexts *numbers) {
    if (!value.isValid() || value.isNull())
        return {};
    if (format.number) {
        bool ok = false;
        const double n = value.typeId() == QMetaType::QString
                             ? QString(value.toString()).replace(u',', u'.').toDouble(&ok)
                             : value.toDouble(&ok);
        if (!ok)
            return value.toString();
        if (!numbers)
            return numberText(n, format);
        const quint64 key = std::bit_cast<quint64>(n);
        const auto it = numbers->constFind(key);
        if (it != numbers->constEnd())
            return *it;
        return *numbers->insert(key, numberText(n, format));
    }
    if (const Stamp at = asStamp(value); at.isValid())
        return stampText(at, format);
    return isNumberValue(value) ? FloatToStr(value.toDouble()) : value.toString();
}

QString formatValue(const QVariant &value, const QString &format) {
    return cellText(value, CellFormat(format));
}

} // namespace molvet::report
