#pragma once

#include "platform/grid_column.h"
#include "platform/scheduler_data.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantList>

namespace molvet {

class Db;

namespace report {
class Report;
}

// The reservations calendar's storage: the events in Q_Events, the resources in Q_Events2.
//
// A series is one row (Type 1) with its rule in RecurrenceInfo (recurrence::toText); a changed occurrence
// is a row of Type 4 and a removed one a row of Type 3, each with the series' ID in ParentID and the
// occurrence's index in RecurrenceIndex. Every change is written at once, in one transaction, under a
// lock on the row it changes (for an occurrence: on its series' row); a change made from a version of
// the row older than the stored one (upsize_ts) is refused, so one terminal never overwrites what
// another changed meanwhile.
class EventStore : public SchedulerStorage {
public:
    explicit EventStore(Db &db);

    QList<SchedulerEvent> events() override;
    QList<SchedulerResource> resources() override;
    qint64 post(const SchedulerEvent &event) override;
    void remove(const SchedulerEvent &event) override;
    void changeOccurrence(const SchedulerEvent &series, int index, const SchedulerEvent &changed) override;
    void removeOccurrence(const SchedulerEvent &series, int index) override;

    // The reminders due at now: an appointment (or the occurrence of a series) whose ReminderDate has
    // come. expired: the occurrence is over or the series has none left; it is passed on silently.
    struct DueReminder {
        SchedulerEvent event;
        ShownOccurrence occurrence;
        bool expired = false;
    };
    static QList<DueReminder> dueReminders(const QList<SchedulerEvent> &events, const QDateTime &now);
    // Moves the event's reminder on to the occurrence after the one reminded of (none for a single
    // appointment). A row changed meanwhile is left alone.
    void dismissReminder(const DueReminder &reminder);

    // When the reminder of the first occurrence that starts after `after` is due; invalid when none.
    static QDateTime nextReminderDate(const SchedulerEvent &event, const QList<SchedulerEvent> &events,
                                      const QDateTime &after);

    // The list page "Liste": its columns Grup, B.Tarih, F.Tarih, Detay (caption), Detay (location),
    // Message, and its rows, one value per column, for every appointment, series and changed
    // occurrence in the order of their start.
    static const QList<GridColumn> &listColumns();
    QList<QVariantList> listRows();

private:
    void check(const SchedulerEvent &event) const;
    QVariantList values(const SchedulerEvent &event) const;
    // Locks the row and checks that it is still the version the caller read.
    void lockCurrent(qint64 id, qint64 version, bool seriesOnly);

    Db &m_db;
};

// The print-out of the calendar's shown period: its occurrences day by day with resource, times,
// caption and location, under the period's text.
void fillSchedulerReport(report::Report &report, const QString &period, const QList<ShownOccurrence> &occurrences,
                         const QList<SchedulerResource> &resources);

} // namespace molvet
