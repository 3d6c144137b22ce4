/*
 * Turns stored event rows into the occurrences that a period shows, and prepares the row for an
 * occurrence that leaves its series. occurrencesIn first gathers which occurrences have a row of
 * their own, then goes through the rows once more, expands the series without those and keeps what
 * overlaps the period, and sorts at the end. Nothing is kept here between calls.
 */
#include "scheduler_data.h"

#include "platform/recurrence.h"

#include <QSet>

#include <algorithm>

namespace molvet {

QStringList SchedulerEvent::resourceIds() const {
    QStringList ids;
    for (const QString &part : resourceId.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (const QString t = part.trimmed(); !t.isEmpty())
            ids << t;
    return ids;
}

SchedulerRefused::SchedulerRefused(const QString &message)
    : std::runtime_error(message.toStdString()), m_message(message) {}

namespace {

ShownOccurrence shown(const SchedulerEvent &e, qint64 seriesId, int index, const QDateTime &start,
                      const QDateTime &finish) {
    ShownOccurrence o;
    o.eventId = e.id;
    o.seriesId = seriesId;
    o.index = index;
    o.start = start;
    o.finish = finish;
    o.caption = e.caption;
    o.location = e.location;
    o.resources = e.resourceIds();
    o.labelColor = e.labelColor;
    o.state = e.state;
    return o;
}

// The period is half-open: with from at 10:00, an event from 09:00 to 10:00 is out. An event
// without length needs the second test, since its finish is not after from: 10:00 to 10:00 is in.
bool overlaps(const QDateTime &start, const QDateTime &finish, const QDateTime &from, const QDateTime &to) {
    if (start >= to)
        return false;
    return finish > from || (start == finish && start >= from);
}

} // namespace

QList<ShownOccurrence> occurrencesIn(const QList<SchedulerEvent> &events, const QDateTime &from, const QDateTime &to) {
    // The occurrences that a Removed or Changed row stands for, by series.
    QSet<QPair<qint64, int>> heldApart;
    for (const SchedulerEvent &e : events)
        if ((e.type == SchedulerEvent::Removed || e.type == SchedulerEvent::Changed) && e.parentId != 0)
            heldApart.insert({e.parentId, e.recurrenceIndex});

    QList<ShownOccurrence> out;
    for (const SchedulerEvent &e : events) {
        switch (e.type) {
        case SchedulerEvent::Series: {
            const std::optional<recurrence::Rule> rule = recurrence::fromText(e.recurrenceInfo);
            if (!rule) {
                // The first occurrence has index 0, so a row that stands for index 0 hides it here
                // too.
                if (overlaps(e.start, e.finish, from, to) && !heldApart.contains({e.id, 0}))
                    out << shown(e, e.id, 0, e.start, e.finish);
                break;
            }
            for (const recurrence::Occurrence &o : recurrence::expand(*rule, e.start, e.finish, from, to))
                if (!heldApart.contains({e.id, o.index}))
                    out << shown(e, e.id, o.index, o.start, o.finish);
            break;
        }
        case SchedulerEvent::Changed:
            if (overlaps(e.start, e.finish, from, to))
                out << shown(e, e.parentId, e.recurrenceIndex, e.start, e.finish);
            break;
        case SchedulerEvent::Removed:
            break;
        default:
            // The type is a plain int, so an unknown number also lands here and shows as a single
            // appointment. Series 0 makes ofSeries() false.
            if (overlaps(e.start, e.finish, from, to))
                out << shown(e, 0, -1, e.start, e.finish);
            break;
        }
    }
    // Rows with the same start and caption keep the order they were added in, so the display does
    // not jump between calls.
    std::stable_sort(out.begin(), out.end(), [](const ShownOccurrence &a, const ShownOccurrence &b) {
        if (a.start != b.start)
            return a.start < b.start;
        return a.caption < b.caption;
    });
    return out;
}

SchedulerEvent occurrenceEvent(const SchedulerEvent &series, int index, const QDateTime &start,
                               const QDateTime &finish) {
    // Texts, resources, colour and options come from the series. Id and version go back to 0
    // because this is a new row, and the rule is cleared since one occurrence does not repeat.
    SchedulerEvent e = series;
    e.id = 0;
    e.version = 0;
    e.parentId = series.id;
    e.type = SchedulerEvent::Changed;
    e.recurrenceIndex = index;
    e.recurrenceInfo.clear();
    e.start = start;
    e.finish = finish;
    e.actualStart = start;
    e.actualFinish = finish;
    e.reminderDate = {};
    return e;
}

} // namespace molvet
