/*
 * Computes the days of a repeating appointment and converts its rule to and from text. walk() is
 * the single generator: it steps through days, weeks, months or years from the start's day and
 * hands each fitting day with its number to a callback. expand(), occurrence() and lastFinish()
 * differ in what that callback keeps and when it stops the walk; at() turns a day back into times.
 * Nothing is cached: each query counts again from the first occurrence, so an index means the same
 * in all of them.
 */
#include "recurrence.h"

#include <QStringList>

#include <algorithm>
#include <functional>

namespace molvet::recurrence {

namespace {

// No series is walked further than this many occurrences (a rule without an end, asked about a far day).
constexpr int WalkLimit = 200000;

const char *kindText(Frequency f) {
    switch (f) {
    case Frequency::Daily:
        return "daily";
    case Frequency::Weekly:
        return "weekly";
    case Frequency::Monthly:
        return "monthly";
    case Frequency::Yearly:
        return "yearly";
    }
    return "weekly";
}

// QDate(2027, 2, 31) would be an invalid date, so the day is first cut to the month's length, here
// 28.
QDate clampedDay(int year, int month, int day) {
    const QDate first(year, month, 1);
    return QDate(year, month, std::min(day, first.daysInMonth()));
}

// Calls fn with each occurrence's index and day, in order, until fn returns false or the series ends.
void walk(const Rule &rule, const QDate &startDay, const std::function<bool(int, const QDate &)> &fn) {
    const int every = std::max(1, rule.every);
    int index = 0;
    auto visit = [&](const QDate &day) {
        // Weekly and monthly walks begin at the Monday or the month of the start, so days before
        // the start can come up. They are passed over without using up a number or the count.
        if (day < startDay)
            return true;
        if (rule.until.isValid() && day > rule.until)
            return false;
        if (rule.count > 0 && index >= rule.count)
            return false;
        if (index >= WalkLimit)
            return false;
        return fn(index++, day);
    };
    switch (rule.frequency) {
    case Frequency::Daily:
        for (qint64 k = 0;; k += every)
            if (!visit(startDay.addDays(k)))
                return;
    case Frequency::Weekly: {
        QList<int> days = rule.weekdays;
        if (days.isEmpty())
            days << startDay.dayOfWeek();
        std::sort(days.begin(), days.end());
        // Counting from the start's Monday keeps the step on calendar weeks. A start on Wednesday
        // with days 1,3,5 and every=2 gives Wednesday 0, Friday 1 and the Monday two weeks on as
        // 2.
        const QDate monday = startDay.addDays(1 - startDay.dayOfWeek());
        for (qint64 w = 0;; w += every)
            for (int d : days)
                if (!visit(monday.addDays(w * 7 + d - 1)))
                    return;
    }
    case Frequency::Monthly: {
        const int day = rule.dayOfMonth > 0 ? rule.dayOfMonth : startDay.day();
        const QDate first(startDay.year(), startDay.month(), 1);
        // Each month is counted from the first one, not from the previous result, so a 31st that
        // became 28 February is the 31st again in March.
        for (int m = 0;; m += every) {
            const QDate month = first.addMonths(m);
            if (!visit(clampedDay(month.year(), month.month(), day)))
                return;
        }
    }
    case Frequency::Yearly:
        for (int y = 0;; y += every)
            if (!visit(clampedDay(startDay.year() + y, startDay.month(), startDay.day())))
                return;
    }
}

Occurrence at(int index, const QDate &day, const QDateTime &start, qint64 lengthSecs) {
    const QDateTime s(day, start.time());
    return {index, s, s.addSecs(lengthSecs)};
}

bool validWeekdays(const QList<int> &days) {
    return std::all_of(days.begin(), days.end(), [](int d) { return d >= 1 && d <= 7; });
}

} // namespace

QString toText(const Rule &rule) {
    QStringList parts{QString::fromLatin1(kindText(rule.frequency)),
                      QStringLiteral("every=%1").arg(std::max(1, rule.every))};
    // Weekdays and the day of the month are written only for the kind that reads them back, and
    // count only when set, since fromText() refuses a field of another kind and a count below 1.
    if (rule.frequency == Frequency::Weekly && !rule.weekdays.isEmpty()) {
        QStringList days;
        for (int d : rule.weekdays)
            days << QString::number(d);
        parts << QStringLiteral("days=") + days.join(QLatin1Char(','));
    }
    if (rule.frequency == Frequency::Monthly && rule.dayOfMonth > 0)
        parts << QStringLiteral("day=%1").arg(rule.dayOfMonth);
    if (rule.count > 0)
        parts << QStringLiteral("count=%1").arg(rule.count);
    if (rule.until.isValid())
        parts << QStringLiteral("until=") + rule.until.toString(Qt::ISODate);
    return parts.join(QLatin1Char(';'));
}

std::optional<Rule> fromText(const QString &text) {
    const QStringList parts = text.trimmed().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return std::nullopt;
    Rule rule;
    const QString kind = parts.first().trimmed().toLower();
    if (kind == QLatin1String("daily"))
        rule.frequency = Frequency::Daily;
    else if (kind == QLatin1String("weekly"))
        rule.frequency = Frequency::Weekly;
    else if (kind == QLatin1String("monthly"))
        rule.frequency = Frequency::Monthly;
    else if (kind == QLatin1String("yearly"))
        rule.frequency = Frequency::Yearly;
    else
        return std::nullopt;
    // The kind is read before this loop because days and day are each accepted for one kind only.
    // The other fields may come in any order; one given twice takes its last value.
    for (int i = 1; i < parts.size(); ++i) {
        const QString key = parts.at(i).section(QLatin1Char('='), 0, 0).trimmed().toLower();
        const QString value = parts.at(i).section(QLatin1Char('='), 1).trimmed();
        bool ok = false;
        if (key == QLatin1String("every")) {
            rule.every = value.toInt(&ok);
            if (!ok || rule.every < 1)
                return std::nullopt;
        } else if (key == QLatin1String("days") && rule.frequency == Frequency::Weekly) {
            rule.weekdays.clear();
            // Duplicates are dropped and the rest sorted, so days=5,1,5 becomes 1,5. An empty list
            // passes and later stands for the start's weekday.
            for (const QString &d : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                const int day = d.trimmed().toInt(&ok);
                if (!ok)
                    return std::nullopt;
                if (!rule.weekdays.contains(day))
                    rule.weekdays << day;
            }
            std::sort(rule.weekdays.begin(), rule.weekdays.end());
            if (!validWeekdays(rule.weekdays))
                return std::nullopt;
        } else if (key == QLatin1String("day") && rule.frequency == Frequency::Monthly) {
            rule.dayOfMonth = value.toInt(&ok);
            if (!ok || rule.dayOfMonth < 1 || rule.dayOfMonth > 31)
                return std::nullopt;
        } else if (key == QLatin1String("count")) {
            rule.count = value.toInt(&ok);
            if (!ok || rule.count < 1)
                return std::nullopt;
        } else if (key == QLatin1String("until")) {
            rule.until = QDate::fromString(value, Qt::ISODate);
            if (!rule.until.isValid())
                return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    return rule;
}

QList<Occurrence> expand(const Rule &rule, const QDateTime &start, const QDateTime &finish, const QDateTime &from,
                         const QDateTime &to) {
    QList<Occurrence> out;
    if (!start.isValid() || !from.isValid() || !to.isValid())
        return out;
    // A finish before the start, or an invalid one, counts as no length.
    const qint64 length = std::max<qint64>(0, start.secsTo(finish));
    walk(rule, start.date(), [&](int index, const QDate &day) {
        const Occurrence o = at(index, day, start, length);
        // Days come in ascending order, so the first start at or after the end of the range
        // finishes the search.
        if (o.start >= to)
            return false;
        if (o.finish > from || (length == 0 && o.start >= from))
            out << o;
        return true;
    });
    return out;
}

std::optional<Occurrence> occurrence(const Rule &rule, const QDateTime &start, const QDateTime &finish, int index) {
    if (index < 0 || !start.isValid())
        return std::nullopt;
    const qint64 length = std::max<qint64>(0, start.secsTo(finish));
    std::optional<Occurrence> found;
    walk(rule, start.date(), [&](int i, const QDate &day) {
        // Earlier numbers are only counted; if the series ends before the index, found stays
        // empty.
        if (i < index)
            return true;
        found = at(i, day, start, length);
        return false;
    });
    return found;
}

QDateTime lastFinish(const Rule &rule, const QDateTime &start, const QDateTime &finish) {
    // Without an end the walk would run on to WalkLimit and give an arbitrary date.
    if (rule.count <= 0 && !rule.until.isValid())
        return {};
    const qint64 length = std::max<qint64>(0, start.secsTo(finish));
    QDateTime last;
    walk(rule, start.date(), [&](int i, const QDate &day) {
        last = at(i, day, start, length).finish;
        return true;
    });
    return last;
}

} // namespace molvet::recurrence
