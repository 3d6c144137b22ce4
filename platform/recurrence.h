#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// Repeating appointments: the rule of a series, its text form and the occurrences it gives.
//
// Text form of a rule (what the calendar stores beside a series), fields separated by ';':
//
//     <kind>;every=<n>[;days=<d>,<d>...][;day=<n>][;count=<n>][;until=<yyyy-MM-dd>]
//
//   kind   daily | weekly | monthly | yearly
//   every  the step in days, weeks, months or years (1 and up)
//   days   weekly only: the weekdays, 1 = Monday ... 7 = Sunday; without it, the weekday of the start
//   day    monthly only: the day of the month (1..31); a month without that day takes its last day;
//          without it, the day of the start
//   count  the series ends after this many occurrences
//   until  the series ends after this day (an occurrence that starts on it still counts)
//
// Examples: "daily;every=2;count=5", "weekly;every=1;days=1,3,5;until=2027-03-31", "monthly;every=1;day=31",
// "yearly;every=1". A yearly series repeats on the start's month and day (29 February: the 28th in other
// years). The occurrences of a series are numbered from 0, the first being the first day on or after the
// start's day that fits the rule; the start's time of day and the duration stay for every occurrence.
namespace molvet::recurrence {

enum class Frequency { Daily, Weekly, Monthly, Yearly };

struct Rule {
    Frequency frequency = Frequency::Weekly;
    int every = 1;
    QList<int> weekdays; // Weekly: 1 = Monday ... 7 = Sunday, ascending; empty: the start's weekday
    int dayOfMonth = 0;  // Monthly: 1..31; 0: the start's day
    int count = 0;       // 0: no end by count
    QDate until;         // invalid: no end by date

    bool operator==(const Rule &) const = default;
};

QString toText(const Rule &rule);
// The rule of a text, or nothing when the text is not in the form above (an unknown field, a value out
// of range).
std::optional<Rule> fromText(const QString &text);

struct Occurrence {
    int index = 0;
    QDateTime start;
    QDateTime finish;
};

// The occurrences of the series that begins at start and lasts until finish (its first occurrence's
// times) and that overlap [from, to), in order. An occurrence of no length overlaps when it starts in it.
QList<Occurrence> expand(const Rule &rule, const QDateTime &start, const QDateTime &finish, const QDateTime &from,
                         const QDateTime &to);
// The occurrence of that index, or nothing when the series has none of it.
std::optional<Occurrence> occurrence(const Rule &rule, const QDateTime &start, const QDateTime &finish, int index);
// The finish of the last occurrence; invalid when the series has no end.
QDateTime lastFinish(const Rule &rule, const QDateTime &start, const QDateTime &finish);

} // namespace molvet::recurrence
