#pragma once

// The text of one value in a template format, for the report engine alone (report.h has formatValue).
#include <QHash>
#include <QLocale>
#include <QString>
#include <QVariant>

namespace molvet::report {

const QLocale &turkish();
bool isNumberFormat(const QString &format);

// A column's format, read once for all of its cells: the kind of value it shows and, for a number,
// its decimals and grouping; for a day or time, the common shapes written digit by digit.
struct CellFormat {
    enum StampShape { AsWritten, DayAndTime, DayOnly, TimeOnly, DayHourMinute, HourMinute, OtherShape };
    QString text;
    bool number = false;
    int fixed = 0;    // decimals always shown
    int optional = 0; // decimals shown when not 0
    bool grouped = false;
    StampShape shape = OtherShape;

    explicit CellFormat(const QString &format = QString());
};

// The texts of the numbers already shown in one format: a report over thousands of rows shows the same
// few prices and quantities again and again, and a number's text in the locale is dear.
using NumberTexts = QHash<quint64, QString>;

// The value's text in the format; numbers are looked up in and added to numbers when it is given.
QString cellText(const QVariant &value, const CellFormat &format, NumberTexts *numbers = nullptr);
// A day and a time-of-day text shown as one date and time, by the rule of the report views' zaman (an
// empty time is midnight, "HH:mm:ss" or "HH:mm" with hours 00-23 count); nothing where they make none.
QString joinedText(const QVariant &day, const QVariant &time, const CellFormat &format);

} // namespace molvet::report
