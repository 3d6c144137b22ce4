// The rules of repeating appointments: their text form and the occurrences they give, and the
// occurrences a calendar shows once changed and removed occurrences stand apart.
#include "platform/recurrence.h"
#include "platform/scheduler_data.h"

#include <gtest/gtest.h>

using namespace molvet;
using namespace molvet::recurrence;

namespace {

// Builds a local date and time; leaving out the hour gives midnight, so a period bound such as
// at(2026, 12, 1) takes in its whole first day.
QDateTime at(int y, int m, int d, int h = 0, int min = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

struct ExpandCase {
    const char *name;
    const char *rule;
    QDateTime start, finish, from, to;
    // A start's day, not the finish's: in overlap_from_day_before the occurrence of 16 December
    // 23:00 to 17 December 01:00 is listed under the 16th although the period begins on the 17th.
    QList<QDate> days;  // the starts' days, in order
    // Must be given when the period skips earlier occurrences, since indexes count from the start
    // of the series: with weekly from 16 December, 6 January is index 3 (16, 23, 30, 6).
    QList<int> indexes; // empty: 0, 1, 2 ...
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ExpandCase; without it a failing case would be printed as raw bytes.
void PrintTo(const ExpandCase &c, std::ostream *os) {
    *os << c.name;
}

class Expand : public ::testing::TestWithParam<ExpandCase> {};

// Wednesday 16 December 2026, 10:00 to 11:00, looked at over December and January unless a case says otherwise.
const QDateTime Wed = at(2026, 12, 16, 10);
const QDateTime WedEnd = at(2026, 12, 16, 11);
const QDateTime From = at(2026, 12, 1);
const QDateTime To = at(2027, 2, 1);

// Built at run time from the constants above, which are initialised in the order they are written,
// so the table has to stay below them.
const ExpandCase ExpandCases[] = {
    {"daily_count",
     "daily;every=1;count=3",
     Wed,
     WedEnd,
     From,
     To,
     {QDate(2026, 12, 16), QDate(2026, 12, 17), QDate(2026, 12, 18)},
     {}},
    {"daily_every2_until_inclusive",
     "daily;every=2;until=2026-12-22",
     Wed,
     WedEnd,
     From,
     To,
     {QDate(2026, 12, 16), QDate(2026, 12, 18), QDate(2026, 12, 20), QDate(2026, 12, 22)},
     {}},
    // The start is a Wednesday: Monday of its week is before it and does not count.
    {"weekly_days_count",
     "weekly;every=1;days=1,3;count=4",
     Wed,
     WedEnd,
     From,
     To,
     {QDate(2026, 12, 16), QDate(2026, 12, 21), QDate(2026, 12, 23), QDate(2026, 12, 28)},
     {}},
    {"weekly_every2_friday_until",
     "weekly;every=2;days=5;until=2027-01-15",
     Wed,
     WedEnd,
     From,
     To,
     {QDate(2026, 12, 18), QDate(2027, 1, 1), QDate(2027, 1, 15)},
     {}},
    {"weekly_start_weekday",
     "weekly;every=1;count=3",
     Wed,
     WedEnd,
     From,
     To,
     {QDate(2026, 12, 16), QDate(2026, 12, 23), QDate(2026, 12, 30)},
     {}},
    {"monthly_31_takes_last_day",
     "monthly;every=1;day=31;count=4",
     at(2027, 1, 31, 9),
     at(2027, 1, 31, 10),
     at(2027, 1, 1),
     at(2027, 12, 1),
     {QDate(2027, 1, 31), QDate(2027, 2, 28), QDate(2027, 3, 31), QDate(2027, 4, 30)},
     {}},
    {"monthly_day_before_start_begins_next_month",
     "monthly;every=1;day=10;count=2",
     Wed,
     WedEnd,
     From,
     at(2027, 6, 1),
     {QDate(2027, 1, 10), QDate(2027, 2, 10)},
     {}},
    {"yearly_29_february",
     "yearly;every=1;count=3",
     at(2028, 2, 29, 20),
     at(2028, 2, 29, 22),
     at(2028, 1, 1),
     at(2031, 1, 1),
     {QDate(2028, 2, 29), QDate(2029, 2, 28), QDate(2030, 2, 28)},
     {}},
    // Only the occurrences inside the period, with their indexes in the whole series.
    {"period_keeps_indexes", "weekly;every=1", Wed, WedEnd, at(2027, 1, 4), at(2027, 1, 11), {QDate(2027, 1, 6)}, {3}},
    {"until_before_start", "daily;every=1;until=2026-12-15", Wed, WedEnd, From, To, {}, {}},
    // An occurrence that began the day before and runs into the period.
    {"overlap_from_day_before",
     "daily;every=1;count=3",
     at(2026, 12, 16, 23),
     at(2026, 12, 17, 1),
     at(2026, 12, 17),
     at(2026, 12, 18),
     {QDate(2026, 12, 16), QDate(2026, 12, 17)},
     {0, 1}},
};

TEST_P(Expand, GivesTheOccurrencesOfThePeriod) {
    const ExpandCase &c = GetParam();
    const std::optional<Rule> rule = fromText(QString::fromLatin1(c.rule));
    // ASSERT rather than EXPECT: the test must stop here on an unreadable rule, because the next
    // line dereferences the optional.
    ASSERT_TRUE(rule);
    const QList<Occurrence> got = expand(*rule, c.start, c.finish, c.from, c.to);
    QList<QDate> days;
    QList<int> indexes;
    for (const Occurrence &o : got) {
        days << o.start.date();
        indexes << o.index;
        // Repeating moves only the date. The time of day and the length stay those of the first
        // appointment, also across midnight: 23:00 to 01:00 stays 7200 seconds.
        EXPECT_EQ(o.start.time(), c.start.time());
        EXPECT_EQ(o.start.secsTo(o.finish), c.start.secsTo(c.finish));
    }
    EXPECT_EQ(days, c.days);
    // An empty list stands for 0 to n-1, with n taken from the expected days; a case that expects
    // no days therefore expects no indexes either.
    QList<int> expected = c.indexes;
    if (expected.isEmpty())
        for (int i = 0; i < c.days.size(); ++i)
            expected << i;
    EXPECT_EQ(indexes, expected);
}

INSTANTIATE_TEST_SUITE_P(Rules, Expand, ::testing::ValuesIn(ExpandCases),
                         [](const ::testing::TestParamInfo<ExpandCase> &param) {
                             // The name becomes part of the test's name, so each case needs a
                             // different one made of letters, digits and underscores only.
                             return std::string(param.param.name);
                         });

TEST(RecurrenceText, RoundTripsAndRefusesWhatIsNotARule) {
    Rule weekly;
    weekly.frequency = Frequency::Weekly;
    weekly.every = 2;
    weekly.weekdays = {1, 3, 5};
    weekly.until = QDate(2027, 3, 31);
    // The text has a fixed order: frequency, step, days, then end date. The count was not set and
    // so is left out.
    EXPECT_EQ(toText(weekly), QStringLiteral("weekly;every=2;days=1,3,5;until=2027-03-31"));
    EXPECT_EQ(fromText(toText(weekly)), weekly);
    Rule monthly;
    monthly.frequency = Frequency::Monthly;
    monthly.dayOfMonth = 31;
    monthly.count = 12;
    // Day 31 survives the round trip as 31; it is shortened to the month's last day only when the
    // rule is expanded, as in monthly_31_takes_last_day.
    EXPECT_EQ(fromText(toText(monthly)), monthly);
    // Days given out of order and twice read as the set of them.
    EXPECT_EQ(fromText(QStringLiteral("weekly;every=1;days=5,1,5"))->weekdays, (QList<int>{1, 5}));

    // All the texts share one assertion, so the text is streamed into the message to tell which
    // one was wrongly accepted.
    for (const char *bad : {"", "hourly;every=1", "daily;every=0", "weekly;days=8", "daily;count=x", "daily;foo=1",
                            "monthly;day=32", "daily;until=2027-13-01", "daily;count=0"})
        EXPECT_FALSE(fromText(QString::fromLatin1(bad))) << bad;
}

TEST(RecurrenceText, OccurrenceByIndexAndLastFinish) {
    const Rule rule = *fromText(QStringLiteral("weekly;every=1;days=1,3;count=4"));
    // Indexes start at 0 and the rule gives 16, 21, 23 and 28 December, so index 2 is the 23rd.
    // With count=4 the last index is 3, and asking for 4 gives an empty optional.
    EXPECT_EQ(occurrence(rule, Wed, WedEnd, 2)->start, at(2026, 12, 23, 10));
    EXPECT_FALSE(occurrence(rule, Wed, WedEnd, 4));
    // The last start, 28 December 10:00, plus the one-hour length. A rule with neither count nor
    // until has no last finish, which shows as an invalid date and time.
    EXPECT_EQ(lastFinish(rule, Wed, WedEnd), at(2026, 12, 28, 11));
    EXPECT_FALSE(lastFinish(*fromText(QStringLiteral("daily;every=1")), Wed, WedEnd).isValid());
}

// A weekly series without an end, so only the period asked for limits its occurrences. Its id of 1
// is what the removed row names as its parent.
SchedulerEvent seriesRow() {
    SchedulerEvent s;
    s.id = 1;
    s.type = SchedulerEvent::Series;
    s.start = Wed;
    s.finish = WedEnd;
    s.caption = QStringLiteral("Masa 5");
    s.recurrenceInfo = QStringLiteral("weekly;every=1");
    return s;
}

// The series alone would give 16, 23 and 30 December and 6 January. Index 1 is removed, index 2 is
// replaced by the changed row, and an unrelated single appointment falls in between.
TEST(ShownOccurrences, ChangedAndRemovedOccurrencesStandApart) {
    SchedulerEvent removed;
    removed.id = 2;
    removed.parentId = 1;
    removed.type = SchedulerEvent::Removed;
    // Parent and index are enough to take out 23 December; the row carries no times of its own.
    removed.recurrenceIndex = 1;
    // The third occurrence held on Thursday at 18:00.
    SchedulerEvent changed = occurrenceEvent(seriesRow(), 2, at(2026, 12, 31, 18), at(2026, 12, 31, 19));
    changed.id = 3;
    changed.caption = QStringLiteral("Masa 5 (akşam)");
    SchedulerEvent single;
    single.id = 4;
    single.start = at(2026, 12, 17, 12);
    single.finish = at(2026, 12, 17, 13);

    const QList<ShownOccurrence> shown =
        occurrencesIn({seriesRow(), removed, changed, single}, at(2026, 12, 14), at(2027, 1, 11));
    QList<QDateTime> starts;
    QList<qint64> rows;
    for (const ShownOccurrence &o : shown) {
        starts << o.start;
        rows << o.eventId;
    }
    // Ordered by start and not by the order of the rows passed in: the single appointment came
    // last but shows second.
    EXPECT_EQ(starts, (QList<QDateTime>{Wed, at(2026, 12, 17, 12), at(2026, 12, 31, 18), at(2027, 1, 6, 10)}));
    // An occurrence taken straight from the rule carries the id of the series row, so 1 appears
    // twice; the changed one carries its own id, 3.
    EXPECT_EQ(rows, (QList<qint64>{1, 4, 3, 1}));
    EXPECT_EQ(shown.at(2).seriesId, 1);
    // Held on the 31st, the changed occurrence still keeps its place in the series, that of 30
    // December.
    EXPECT_EQ(shown.at(2).index, 2);
    // The removed occurrence leaves a gap in the numbering; later indexes do not move down.
    EXPECT_EQ(shown.at(3).index, 3);

    // Without its series a changed occurrence still shows; a series whose rule cannot be read shows once.
    SchedulerEvent broken = seriesRow();
    broken.recurrenceInfo = QStringLiteral("every other day");
    EXPECT_EQ(occurrencesIn({changed}, at(2026, 12, 14), at(2027, 1, 11)).size(), 1);
    // With a readable weekly rule the same period would give four occurrences.
    EXPECT_EQ(occurrencesIn({broken}, at(2026, 12, 14), at(2027, 1, 11)).size(), 1);
}

} // namespace
