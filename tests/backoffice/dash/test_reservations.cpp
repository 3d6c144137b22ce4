// The reservations' storage on the database: a series is one row and its occurrences are computed;
// a changed or removed occurrence is a row of its own pointing at it; a stale change is refused;
// reminders move on from occurrence to occurrence; the print-out of the calendar.
#include "support/fixtures.h"

#include "app/db/db.h"
#include "backoffice/dash/reservations.h"
#include "report/report.h"

#include <QSqlRecord>

using namespace molvet;

namespace {

// Seconds are zero and the time defaults to midnight, so at(2026, 12, 21) is the very start of
// that day. The tests use such values as the bounds of a range of whole days.
QDateTime at(int y, int m, int d, int h = 0, int min = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

// The store is built on the fixture's database when the fixture is constructed. The helpers read
// through it again on every call, so each expectation sees what is in the table at that moment.
class ReservationsTest : public test::SampleDbTest {
protected:
    // Wednesday 16 December 2026 19:00 to 21:00, each week, at table 5.
    SchedulerEvent weekly() const {
        SchedulerEvent e;
        e.type = SchedulerEvent::Series;
        e.start = at(2026, 12, 16, 19);
        e.finish = at(2026, 12, 16, 21);
        e.caption = QStringLiteral("Yılmaz ailesi");
        e.location = QStringLiteral("Bahçe");
        e.resourceId = QStringLiteral("5");
        e.recurrenceInfo = QStringLiteral("weekly;every=1");
        return e;
    }
    // Reads the table anew and returns a reference into m_events. The next call replaces that list
    // and the reference dies with it, so a test that needs the values longer copies them into a
    // SchedulerEvent of its own.
    const SchedulerEvent &row(qint64 id) {
        m_events = store.events();
        for (const SchedulerEvent &e : m_events)
            if (e.id == id)
                return e;
        // A reference must be returned even when the id is missing. The static empty event
        // outlives the call, and ADD_FAILURE marks the test failed without stopping it.
        static const SchedulerEvent none;
        ADD_FAILURE() << "no row " << id;
        return none;
    }
    QList<QDateTime> startsIn(const QDateTime &from, const QDateTime &to) {
        QList<QDateTime> starts;
        for (const ShownOccurrence &o : occurrencesIn(store.events(), from, to))
            starts << o.start;
        return starts;
    }
    // Counts series, single events and the rows of changed or removed occurrences alike, so a
    // series with one removed occurrence counts as 2.
    int rowCount() { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM Q_Events")).toInt(); }

    EventStore store{db()};
    QList<SchedulerEvent> m_events;
};

TEST_F(ReservationsTest, AWeeklyEventIsOneRowShownInTheNextWeeksAndLosesOnlyTheOccurrenceDeleted) {
    const qint64 id = store.post(weekly());
    EXPECT_EQ(rowCount(), 1);
    // The range starts after the first occurrence of 16 December, so the three starts expected
    // below are computed from the rule and none is the stored start itself.
    const QDateTime from = at(2026, 12, 21), to = at(2027, 1, 11);
    EXPECT_EQ(startsIn(from, to), (QList<QDateTime>{at(2026, 12, 23, 19), at(2026, 12, 30, 19), at(2027, 1, 6, 19)}));
    // The row as stored: times to the second, the rule, no end.
    const SchedulerEvent stored = row(id);
    EXPECT_EQ(stored.start, at(2026, 12, 16, 19));
    EXPECT_EQ(stored.finish, at(2026, 12, 16, 21));
    EXPECT_EQ(stored.recurrenceInfo, QStringLiteral("weekly;every=1"));
    EXPECT_FALSE(stored.actualFinish.isValid());
    EXPECT_EQ(stored.version, 1);

    // Occurrences are numbered from 0 at the series' own start: 0 is 16 December, 1 is 23
    // December, 2 is 30 December. Index 2 therefore takes out the middle one of the three above.
    store.removeOccurrence(stored, 2);
    EXPECT_EQ(startsIn(from, to), (QList<QDateTime>{at(2026, 12, 23, 19), at(2027, 1, 6, 19)}));
    const QSqlRecord removed =
        db().rows(QStringLiteral("SELECT ParentID, Type, RecurrenceIndex, Start FROM Q_Events WHERE ID <> ?"), {id})
            .first();
    EXPECT_EQ(removed.value(0).toLongLong(), id);
    EXPECT_EQ(removed.value(1).toInt(), SchedulerEvent::Removed);
    EXPECT_EQ(removed.value(2).toInt(), 2);
}

TEST_F(ReservationsTest, AChangedOccurrenceIsOneRowWhateverTimesItIsChangedAndGoesWithItsSeries) {
    const qint64 id = store.post(weekly());
    const SchedulerEvent series = row(id);
    // Index 1 is Wednesday 23 December, moved here to Thursday the 24th an hour later. The index
    // stays 1 whatever the new times are, which is how the second change below meets the same row.
    SchedulerEvent moved = occurrenceEvent(series, 1, at(2026, 12, 24, 20), at(2026, 12, 24, 22));
    moved.caption = QStringLiteral("Yılmaz ailesi (Perşembe)");
    store.changeOccurrence(series, 1, moved);
    moved.start = at(2026, 12, 25, 20);
    moved.finish = at(2026, 12, 25, 22);
    // The same copy of the series is passed again, so changing an occurrence must not make the
    // series' own row stale.
    store.changeOccurrence(series, 1, moved);
    EXPECT_EQ(rowCount(), 2);
    const QList<ShownOccurrence> week = occurrencesIn(store.events(), at(2026, 12, 21), at(2026, 12, 28));
    ASSERT_EQ(week.size(), 1);
    EXPECT_EQ(week.first().start, at(2026, 12, 25, 20));
    EXPECT_EQ(week.first().caption, QStringLiteral("Yılmaz ailesi (Perşembe)"));
    // Removing the changed occurrence turns its row into a removed one.
    store.removeOccurrence(series, 1);
    EXPECT_EQ(rowCount(), 2);
    // Neither the moved time of 25 December nor the computed one of 23 December may come back.
    EXPECT_TRUE(occurrencesIn(store.events(), at(2026, 12, 21), at(2026, 12, 28)).isEmpty());

    // Both rows must go, the series and the removed occurrence pointing at it.
    store.remove(row(id));
    EXPECT_EQ(rowCount(), 0);
}

TEST_F(ReservationsTest, ASeriesGivenOtherTimesOrAnotherRuleDropsItsOccurrenceRowsButNotForItsTexts) {
    const qint64 id = store.post(weekly());
    store.removeOccurrence(row(id), 1);
    // Read again before each post, since a post from an older copy is refused once the row has
    // changed.
    SchedulerEvent renamed = row(id);
    renamed.caption = QStringLiteral("Yılmaz");
    store.post(renamed);
    EXPECT_EQ(rowCount(), 2);
    SchedulerEvent counted = row(id);
    counted.recurrenceInfo = QStringLiteral("weekly;every=1;count=3");
    store.post(counted);
    EXPECT_EQ(rowCount(), 1);
    // With count=3 the occurrences are 16, 23 and 30 December, so the series ends when the third
    // one does, at 21:00.
    EXPECT_EQ(row(id).actualFinish, at(2026, 12, 30, 21));
}

TEST_F(ReservationsTest, AChangeFromAStaleReadIsRefusedAndLeavesTheRow) {
    const qint64 id = store.post(weekly());
    // A copy, not a reference, so it keeps the state from before the other terminal's post.
    const SchedulerEvent here = row(id);
    SchedulerEvent there = here;
    there.caption = QStringLiteral("Başka terminal");
    store.post(there);
    // Carries the version of the first read, which the post of "there" has left behind.
    SchedulerEvent late = here;
    late.caption = QStringLiteral("Geç kalan");
    EXPECT_THROW(store.post(late), SchedulerRefused);
    EXPECT_THROW(store.removeOccurrence(here, 1), SchedulerRefused);
    EXPECT_THROW(store.remove(here), SchedulerRefused);
    EXPECT_EQ(row(id).caption, QStringLiteral("Başka terminal"));
    EXPECT_EQ(rowCount(), 1);
}

TEST_F(ReservationsTest, ValuesThatDoNotFitAreRefusedBeforeAnythingIsWritten) {
    SchedulerEvent e = weekly();
    e.caption = QString(256, QLatin1Char('x'));
    EXPECT_THROW(store.post(e), SchedulerRefused);
    // Each case starts from a fresh valid event, so only the one value changed can cause the
    // refusal.
    e = weekly();
    e.finish = e.start.addSecs(-60);
    EXPECT_THROW(store.post(e), SchedulerRefused);
    e = weekly();
    e.recurrenceInfo = QStringLiteral("her hafta");
    EXPECT_THROW(store.post(e), SchedulerRefused);
    EXPECT_EQ(rowCount(), 0);
}

TEST_F(ReservationsTest, AReminderComesDueAndMovesOnToTheNextOccurrence) {
    // The clock stands at 16 December 12:30; the first occurrence starts at 19:00, reminded 30 minutes before.
    SchedulerEvent e = weekly();
    e.options = SchedulerEvent::Reminder;
    e.reminderMinutes = 30;
    const qint64 id = store.post(e);
    EXPECT_EQ(row(id).reminderDate, at(2026, 12, 16, 18, 30));
    // One minute early nothing is due; at 18:30 exactly the reminder is, so the limit is
    // inclusive.
    EXPECT_TRUE(EventStore::dueReminders(store.events(), at(2026, 12, 16, 18, 29)).isEmpty());

    const QList<EventStore::DueReminder> due = EventStore::dueReminders(store.events(), at(2026, 12, 16, 18, 30));
    ASSERT_EQ(due.size(), 1);
    EXPECT_FALSE(due.first().expired);
    EXPECT_EQ(due.first().occurrence.start, at(2026, 12, 16, 19));
    store.dismissReminder(due.first());
    EXPECT_EQ(row(id).reminderDate, at(2026, 12, 23, 18, 30));

    // The next occurrence removed: the reminder that comes due is the one after it.
    store.removeOccurrence(row(id), 1);
    // Occurrence 1 of 23 December is gone, so its reminder time yields occurrence 2, a week later.
    const QList<EventStore::DueReminder> later = EventStore::dueReminders(store.events(), at(2026, 12, 23, 18, 30));
    ASSERT_EQ(later.size(), 1);
    EXPECT_EQ(later.first().occurrence.start, at(2026, 12, 30, 19));
}

TEST_F(ReservationsTest, TheListAndThePrintOutOfTheCalendar) {
    const qint64 id = store.post(weekly());
    store.removeOccurrence(row(id), 1);
    SchedulerEvent single;
    single.start = at(2026, 12, 17, 12);
    single.finish = at(2026, 12, 17, 13, 30);
    single.caption = QStringLiteral("Öğle");
    single.resourceId = QStringLiteral("99");
    store.post(single);
    // A removed occurrence is no reservation of the list.
    const QList<QVariantList> list = store.listRows();
    // The table holds three rows here: the series, its removed occurrence and the single event.
    // The series is listed once, with its first times, and not once a week.
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.first(),
              (QVariantList{QStringLiteral("5"), QStringLiteral("16.12.2026 19:00"), QStringLiteral("16.12.2026 21:00"),
                            QStringLiteral("Yılmaz ailesi"), QStringLiteral("Bahçe"), QString()}));

    // Gives resource 5 a caption for the print-out. Resource 99 gets none, so its line below
    // starts with the bare id.
    db().exec(QStringLiteral("INSERT INTO Q_Events2 (Caption, ResourceID) VALUES (?, ?)"),
              {QStringLiteral("Masa 5"), QStringLiteral("5")});
    report::Report r;
    // The heading names 20 December as the last day, while the range ends at midnight after it so
    // that the whole of that day is covered.
    fillSchedulerReport(r, QStringLiteral("14.12.2026 - 20.12.2026"),
                        occurrencesIn(store.events(), at(2026, 12, 14), at(2026, 12, 21)), store.resources());
    const QString text = r.toPlainText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Rezervasyon 14.12.2026 - 20.12.2026\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Masa 5 | 16.12.2026 19:00 | 16.12.2026 21:00 | Yılmaz ailesi | Bahçe")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("99 | 17.12.2026 12:00 | 17.12.2026 13:30 | Öğle"))) << text.toStdString();
}

} // namespace
