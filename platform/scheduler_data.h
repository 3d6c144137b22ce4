#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <stdexcept>

// The calendar's data: events (single appointments, series and the changed or removed occurrences of a
// series), resources, and the occurrences shown in a period. No widgets and no database: a storage
// behind SchedulerStorage keeps the events.
namespace molvet {

struct SchedulerEvent {
    // What a row is.
    enum Type {
        Single = 0,  // one appointment
        Series = 1,  // a repeating appointment: its first occurrence's times and its rule (recurrenceInfo)
        Removed = 3, // an occurrence of the series parentId that is not held (recurrenceIndex)
        Changed = 4, // an occurrence of the series parentId held at other times or with other texts
    };
    // Bits of options.
    enum Option { AllDay = 1, Reminder = 2 };

    qint64 id = 0; // 0: not stored yet
    qint64 parentId = 0;
    int type = Single;
    QDateTime start;
    QDateTime finish;
    int options = 0;
    QString caption;
    int recurrenceIndex = -1;
    QString recurrenceInfo; // recurrence::toText of the series' rule
    // The resource ids, several separated by ","; empty: no resource.
    QString resourceId;
    QString location;
    QString message;
    QDateTime reminderDate; // when the reminder of the next occurrence is due; invalid: none due
    int reminderMinutes = 15;
    int state = 0;      // 0 free, 1 tentative, 2 busy, 3 away
    int labelColor = 0; // 0xRRGGBB; 0: no label colour
    QDateTime actualStart;
    QDateTime actualFinish;
    qint64 version = 0; // the stored row's version

    bool hasReminder() const { return options & Reminder; }
    bool allDay() const { return options & AllDay; }
    QStringList resourceIds() const;
};

struct SchedulerResource {
    QString id;
    QString caption;
    int color = 0; // 0xRRGGBB; 0: none
};

// One occurrence as the calendar shows it: a single appointment, an occurrence of a series (the
// series' own or its changed row) with its index.
struct ShownOccurrence {
    qint64 eventId = 0;  // the row that holds its times and texts (the series for a plain occurrence)
    qint64 seriesId = 0; // the series, 0 for a single appointment
    int index = -1;      // the occurrence's index in its series
    QDateTime start;
    QDateTime finish;
    QString caption;
    QString location;
    QStringList resources;
    int labelColor = 0;
    int state = 0;

    bool ofSeries() const { return seriesId != 0; }
};

// The occurrences of events that overlap [from, to), ordered by start (then by caption). A series
// shows each occurrence of its rule but those its Removed and Changed rows stand for; a Changed row
// shows at its own times, also when its series is gone; a series whose rule cannot be read shows its
// first occurrence only.
QList<ShownOccurrence> occurrencesIn(const QList<SchedulerEvent> &events, const QDateTime &from, const QDateTime &to);

// The event of an occurrence of a series with the occurrence's own times and its index: what a Changed
// row starts from.
SchedulerEvent occurrenceEvent(const SchedulerEvent &series, int index, const QDateTime &start,
                               const QDateTime &finish);

// A change the storage does not make (the row was changed or deleted by another terminal meanwhile, a
// value that does not fit): the calendar shows the message and reads the events again.
class SchedulerRefused : public std::runtime_error {
public:
    explicit SchedulerRefused(const QString &message);
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// Where the calendar keeps its events and reads its resources. Every call writes at once.
class SchedulerStorage {
public:
    virtual ~SchedulerStorage() = default;
    virtual QList<SchedulerEvent> events() = 0;
    virtual QList<SchedulerResource> resources() = 0;
    // Stores a new event (id 0) or changes a stored one; returns its id. A series whose times or rule
    // change loses its changed and removed occurrences.
    virtual qint64 post(const SchedulerEvent &event) = 0;
    // Removes an event; a series with its changed and removed occurrences.
    virtual void remove(const SchedulerEvent &event) = 0;
    // Holds one occurrence of a series at other times or with other texts (changed: the occurrence's
    // event, from occurrenceEvent) or removes it.
    virtual void changeOccurrence(const SchedulerEvent &series, int index, const SchedulerEvent &changed) = 0;
    virtual void removeOccurrence(const SchedulerEvent &series, int index) = 0;
};

} // namespace molvet
