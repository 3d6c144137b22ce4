/*
 * Maps rows of Q_Events and Q_Events2 to the scheduler's structures, writes changes back and works
 * out when reminders fall due. Reading goes through eventOf(); inserts and full updates take their
 * parameters from values(), whose order has to follow Written. A change to a stored event or
 * series opens its transaction with lockCurrent(), and updating a row raises its upsize_ts, so the
 * caller has to read that row again before changing it once more. Reminders form a cycle: values()
 * stores the first ReminderDate, dueReminders() picks the rows whose date has come, and
 * dismissReminder() moves the date on or clears it.
 */
#include "reservations.h"

#include "app/db/db.h"
#include "app/db/dialect.h"
#include "platform/clock.h"
#include "platform/recurrence.h"
#include "report/report.h"

#include <QSqlRecord>

namespace molvet {

namespace {

// What Caption and Location hold.
constexpr int TextWidth = 255;
// How far ahead a series' next reminder is looked for.
constexpr int ReminderYears = 5;

// ID and upsize_ts are read here but missing from Written: an insert leaves both to the database,
// and updates raise upsize_ts inside the SQL itself.
const QString Columns = QStringLiteral(
    "ID, ParentID, Type, Start, Finish, Options, Caption, RecurrenceIndex, RecurrenceInfo, ResourceID, Location, "
    "Message, ReminderDate, ReminderMinutes, State, LabelColor, ActualStart, ActualFinish, upsize_ts");
// The written columns, in the order of values().
const QString Written = QStringLiteral(
    "ParentID, Type, Start, Finish, Options, Caption, RecurrenceIndex, RecurrenceInfo, ResourceID, Location, "
    "Message, ReminderDate, ReminderMinutes, State, LabelColor, ActualStart, ActualFinish");

// lockCurrent() throws this for a row that is gone as well as for one with another version, hence
// the wording that covers both.
const QString ChangedElsewhere =
    QStringLiteral("Bu randevu başka bir terminalde değiştirilmiş ya da silinmiş. Takvim yeniden okundu; "
                   "değişikliği yeniden yapın.");

// A moment as both databases take it into a TIMESTAMP column; NULL for none.
QVariant moment(const QDateTime &t) {
    // A null string variant binds as NULL and comes back from momentOf() as an invalid time.
    if (!t.isValid())
        return QVariant(QMetaType::fromType<QString>());
    return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Takes a column value either as a date-time or as text, and gives an invalid time for NULL or
// unreadable text.
QDateTime momentOf(const QVariant &v) {
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QDateTime) {
        // Rebuilding from date and time drops any zone or offset attached by the driver. The
        // stored wall-clock time is kept as local time and compares directly with Clock::now().
        const QDateTime t = v.toDateTime();
        return QDateTime(t.date(), t.time());
    }
    const QString text = v.toString().trimmed();
    // The first 19 characters end at the seconds, so "2024-05-03 14:30:00.000" is read as
    // 14:30:00. Text with a "T" between date and time fails here and is left to the ISO attempts
    // below.
    QDateTime t = QDateTime::fromString(text.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!t.isValid())
        t = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!t.isValid())
        t = QDateTime::fromString(text, Qt::ISODate);
    return t.isValid() ? QDateTime(t.date(), t.time()) : QDateTime();
}

SchedulerEvent eventOf(const QSqlRecord &r) {
    SchedulerEvent e;
    e.id = r.value(QStringLiteral("ID")).toLongLong();
    e.parentId = r.value(QStringLiteral("ParentID")).toLongLong();
    e.type = r.value(QStringLiteral("Type")).toInt();
    e.start = momentOf(r.value(QStringLiteral("Start")));
    e.finish = momentOf(r.value(QStringLiteral("Finish")));
    e.options = r.value(QStringLiteral("Options")).toInt();
    e.caption = r.value(QStringLiteral("Caption")).toString();
    e.recurrenceIndex = r.value(QStringLiteral("RecurrenceIndex")).toInt();
    e.recurrenceInfo = r.value(QStringLiteral("RecurrenceInfo")).toString();
    e.resourceId = r.value(QStringLiteral("ResourceID")).toString();
    e.location = r.value(QStringLiteral("Location")).toString();
    e.message = r.value(QStringLiteral("Message")).toString();
    e.reminderDate = momentOf(r.value(QStringLiteral("ReminderDate")));
    e.reminderMinutes = r.value(QStringLiteral("ReminderMinutes")).toInt();
    e.state = r.value(QStringLiteral("State")).toInt();
    e.labelColor = r.value(QStringLiteral("LabelColor")).toInt();
    e.actualStart = momentOf(r.value(QStringLiteral("ActualStart")));
    e.actualFinish = momentOf(r.value(QStringLiteral("ActualFinish")));
    e.version = r.value(QStringLiteral("upsize_ts")).toLongLong();
    // A row without a usable finish becomes an event of zero length, so later comparisons with
    // finish have a valid time.
    if (!e.finish.isValid())
        e.finish = e.start;
    return e;
}

QString placeholders(int n) {
    QStringList marks;
    for (int i = 0; i < n; ++i)
        marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

// Gives "ParentID = ?, Type = ?, ..." in the order of Written. The split relies on the exact
// separator of comma and one space; a parameter for a WHERE clause has to be bound after these.
QString assignments() {
    QStringList set;
    for (const QString &c : Written.split(QStringLiteral(", ")))
        set << c + QStringLiteral(" = ?");
    return set.join(QStringLiteral(", "));
}

// The series and its changed and removed occurrences.
QList<SchedulerEvent> familyOf(const SchedulerEvent &series, const QList<SchedulerEvent> &events) {
    // An unsaved series has ID 0 and cannot own rows yet. Without the test for 0 it would collect
    // occurrence rows whose ParentID is 0 or NULL.
    QList<SchedulerEvent> family{series};
    for (const SchedulerEvent &e : events)
        if (e.parentId == series.id && series.id != 0 &&
            (e.type == SchedulerEvent::Changed || e.type == SchedulerEvent::Removed))
            family << e;
    return family;
}

// The first occurrence of the series' own rule (not held apart) that starts at or after `from`.
std::optional<ShownOccurrence> plainOccurrenceFrom(const SchedulerEvent &series, const QList<SchedulerEvent> &events,
                                                   const QDateTime &from, bool strictlyAfter) {
    // The window ends ReminderYears after `from`, so a later occurrence counts as none. With a
    // weekly Monday 10:00 series and `from` at Monday 10:00, the strict form gives the following
    // Monday and the other form gives that same Monday. An occurrence that began before `from` is
    // passed over even if it is still running.
    for (const ShownOccurrence &o : occurrencesIn(familyOf(series, events), from, from.addYears(ReminderYears)))
        if (o.eventId == series.id && (strictlyAfter ? o.start > from : o.start >= from))
            return o;
    return std::nullopt;
}

// Gives a row with its own times the same shape as a computed occurrence. Series 0 and index -1
// mark an appointment that stands alone; a changed occurrence keeps its link to the series.
ShownOccurrence singleOccurrence(const SchedulerEvent &e) {
    ShownOccurrence o;
    o.eventId = e.id;
    o.seriesId = e.type == SchedulerEvent::Changed ? e.parentId : 0;
    o.index = e.type == SchedulerEvent::Changed ? e.recurrenceIndex : -1;
    o.start = e.start;
    o.finish = e.finish;
    o.caption = e.caption;
    o.location = e.location;
    o.resources = e.resourceIds();
    o.labelColor = e.labelColor;
    o.state = e.state;
    return o;
}

} // namespace

EventStore::EventStore(Db &db) : m_db(db) {}

// Removed occurrences (Type 3) are returned too, because familyOf() needs them to leave those
// dates out of a series.
QList<SchedulerEvent> EventStore::events() {
    QList<SchedulerEvent> out;
    for (const QSqlRecord &r : m_db.rows(QStringLiteral("SELECT %1 FROM Q_Events ORDER BY ID").arg(Columns)))
        out << eventOf(r);
    return out;
}

// The ID is trimmed so that padding in the column does not stop it from matching an event's
// resource in fillSchedulerReport().
QList<SchedulerResource> EventStore::resources() {
    QList<SchedulerResource> out;
    for (const QSqlRecord &r :
         m_db.rows(QStringLiteral("SELECT ResourceID, Caption, LabelColor FROM Q_Events2 ORDER BY TD")))
        out << SchedulerResource{r.value(0).toString().trimmed(), r.value(1).toString(), r.value(2).toInt()};
    return out;
}

// Throws SchedulerRefused at the first rule broken, before the callers open a transaction. A text
// of 255 characters passes and one of 256 is refused; a finish equal to the start is allowed.
void EventStore::check(const SchedulerEvent &e) const {
    if (e.caption.size() > TextWidth)
        throw SchedulerRefused(QStringLiteral("'Başlık' en fazla %1 karakter olabilir.").arg(TextWidth));
    if (e.location.size() > TextWidth)
        throw SchedulerRefused(QStringLiteral("'Yer' en fazla %1 karakter olabilir.").arg(TextWidth));
    if (!e.start.isValid() || !e.finish.isValid())
        throw SchedulerRefused(QStringLiteral("Randevunun başlangıç ve bitiş zamanı girilmeli."));
    if (e.finish < e.start)
        throw SchedulerRefused(QStringLiteral("Bitiş zamanı başlangıçtan önce olamaz."));
    // values() dereferences the parsed rule without testing it, so a series with unreadable rule
    // text has to be stopped here.
    if (e.type == SchedulerEvent::Series && !recurrence::fromText(e.recurrenceInfo))
        throw SchedulerRefused(QStringLiteral("Tekrar bilgisi okunamadı."));
}

// Builds the 17 parameters in the order of Written. A column added there needs its value at the
// same position here, otherwise the values after it land in the wrong columns.
QVariantList EventStore::values(const SchedulerEvent &e) const {
    QDateTime actualFinish = e.finish;
    // For a series ActualFinish is the end that its rule gives for the last occurrence, while
    // Finish stays the end of the first one.
    if (e.type == SchedulerEvent::Series)
        actualFinish = recurrence::lastFinish(*recurrence::fromText(e.recurrenceInfo), e.start, e.finish);
    QDateTime reminder;
    // With a start at 14:00 and 15 minutes' notice, saving at 13:50 stores 13:45, which is due at
    // once. Saving at 14:05 stores NULL because the start has passed.
    if (e.hasReminder() && e.type != SchedulerEvent::Removed)
        reminder = nextReminderDate(e, {}, Clock::now());
    // Rows that are not occurrences get ParentID 0 and index -1, and rows that are not series get
    // no rule text, whatever the caller left in those fields. An event changed from one type to
    // another therefore carries no remains of the old one.
    const bool occurrence = e.type == SchedulerEvent::Changed || e.type == SchedulerEvent::Removed;
    return {occurrence ? e.parentId : 0,
            e.type,
            moment(e.start),
            moment(e.finish),
            e.options,
            e.caption,
            occurrence ? e.recurrenceIndex : -1,
            e.type == SchedulerEvent::Series ? e.recurrenceInfo : QString(),
            e.resourceId.trimmed(),
            e.location,
            e.message,
            moment(reminder),
            e.reminderMinutes,
            e.state,
            e.labelColor,
            moment(e.start),
            moment(actualFinish)};
}

// Has to run inside the caller's transaction, ahead of its writes, so that a row lock taken by the
// dialect's suffix lasts until they are committed. seriesOnly also refuses a row that has stopped
// being a series, since an occurrence could no longer belong to it.
void EventStore::lockCurrent(qint64 id, qint64 version, bool seriesOnly) {
    const QList<QSqlRecord> rows = m_db.rows(
        QStringLiteral("SELECT upsize_ts, Type FROM Q_Events WHERE ID = ?%1")
            .arg(m_db.dialect().lockRows().isEmpty() ? QString() : QLatin1Char(' ') + m_db.dialect().lockRows()),
        {id});
    if (rows.isEmpty() || rows.first().value(0).toLongLong() != version ||
        (seriesOnly && rows.first().value(1).toInt() != SchedulerEvent::Series))
        throw SchedulerRefused(ChangedElsewhere);
}

// Inserts when the ID is 0 and updates otherwise; either way the result is the row's ID.
qint64 EventStore::post(const SchedulerEvent &event) {
    check(event);
    qint64 id = event.id;
    m_db.transaction([&] {
        if (id == 0) {
            id = m_db.scalar(
                         QStringLiteral("INSERT INTO Q_Events (%1) VALUES (%2) RETURNING ID")
                             .arg(Written, placeholders(static_cast<int>(Written.split(QStringLiteral(", ")).size()))),
                         values(event))
                     .toLongLong();
            // Leaves the lambda only; the ID just assigned is still returned by post().
            return;
        }
        lockCurrent(id, event.version, false);
        // The comparison uses the stored row, read after the lock, because the caller passes only
        // the new state and not the old times and rule.
        const QSqlRecord stored =
            m_db.rows(QStringLiteral("SELECT %1 FROM Q_Events WHERE ID = ?").arg(Columns), {id}).first();
        const SchedulerEvent before = eventOf(stored);
        // Its occurrences are numbered by the old times and rule: they no longer stand for anything.
        if (before.type == SchedulerEvent::Series &&
            (before.start != event.start || before.finish != event.finish ||
             before.recurrenceInfo != event.recurrenceInfo || event.type != SchedulerEvent::Series))
            m_db.exec(QStringLiteral("DELETE FROM Q_Events WHERE ParentID = ? AND Type IN (3, 4)"), {id});
        // The ID goes last because the WHERE placeholder follows those of the SET list.
        QVariantList v = values(event);
        v << id;
        m_db.exec(QStringLiteral("UPDATE Q_Events SET %1, upsize_ts = upsize_ts + 1 WHERE ID = ?").arg(assignments()),
                  v);
    });
    return id;
}

void EventStore::remove(const SchedulerEvent &event) {
    m_db.transaction([&] {
        lockCurrent(event.id, event.version, false);
        // For an event that is not a series this matches nothing. For a series the occurrence rows
        // go in the same transaction, so none is left pointing to a missing parent.
        m_db.exec(QStringLiteral("DELETE FROM Q_Events WHERE ParentID = ? AND Type IN (3, 4)"), {event.id});
        m_db.exec(QStringLiteral("DELETE FROM Q_Events WHERE ID = ?"), {event.id});
    });
}

void EventStore::changeOccurrence(const SchedulerEvent &series, int index, const SchedulerEvent &changed) {
    // Type, parent and index are set on a copy, so whatever the caller filled in there has no
    // effect.
    SchedulerEvent e = changed;
    e.type = SchedulerEvent::Changed;
    e.parentId = series.id;
    e.recurrenceIndex = index;
    check(e);
    m_db.transaction([&] {
        lockCurrent(series.id, series.version, true);
        // Type 3 is searched as well: a removed occurrence that is changed gets its row turned
        // into Type 4 instead of a second row for the same index. The lock on the series comes
        // first, so that this lookup and the write after it belong together.
        const QVariant held = m_db.scalar(
            QStringLiteral("SELECT ID FROM Q_Events WHERE ParentID = ? AND RecurrenceIndex = ? AND Type IN (3, 4)"),
            {series.id, index});
        QVariantList v = values(e);
        if (held.isValid()) {
            v << held;
            m_db.exec(
                QStringLiteral("UPDATE Q_Events SET %1, upsize_ts = upsize_ts + 1 WHERE ID = ?").arg(assignments()), v);
        } else {
            m_db.exec(QStringLiteral("INSERT INTO Q_Events (%1) VALUES (%2)")
                          .arg(Written, placeholders(static_cast<int>(v.size()))),
                      v);
        }
    });
}

void EventStore::removeOccurrence(const SchedulerEvent &series, int index) {
    m_db.transaction([&] {
        lockCurrent(series.id, series.version, true);
        const QVariant held = m_db.scalar(
            QStringLiteral("SELECT ID FROM Q_Events WHERE ParentID = ? AND RecurrenceIndex = ? AND Type IN (3, 4)"),
            {series.id, index});
        // The existing row becomes the mark of the removal and keeps its times. Clearing Options
        // and ReminderDate ends any reminder the changed occurrence had.
        if (held.isValid()) {
            m_db.exec(QStringLiteral("UPDATE Q_Events SET Type = 3, Options = 0, ReminderDate = NULL, "
                                     "upsize_ts = upsize_ts + 1 WHERE ID = ?"),
                      {held});
            return;
        }
        // With no row to reuse, the mark starts as a copy of the series and takes the times its
        // rule gives for this index. If the rule is unreadable or has no such occurrence, the
        // series' own times stay.
        SchedulerEvent removed = series;
        removed.type = SchedulerEvent::Removed;
        removed.parentId = series.id;
        removed.recurrenceIndex = index;
        removed.options = 0;
        if (const auto rule = recurrence::fromText(series.recurrenceInfo))
            if (const auto o = recurrence::occurrence(*rule, series.start, series.finish, index)) {
                removed.start = o->start;
                removed.finish = o->finish;
            }
        const QVariantList v = values(removed);
        m_db.exec(QStringLiteral("INSERT INTO Q_Events (%1) VALUES (%2)")
                      .arg(Written, placeholders(static_cast<int>(v.size()))),
                  v);
    });
}

QDateTime EventStore::nextReminderDate(const SchedulerEvent &e, const QList<SchedulerEvent> &events,
                                       const QDateTime &after) {
    if (!e.hasReminder())
        return {};
    if (e.type == SchedulerEvent::Series) {
        const auto o = plainOccurrenceFrom(e, events, after, true);
        // A start at 10:00 with 90 minutes' notice gives 08:30.
        return o ? o->start.addSecs(-60LL * e.reminderMinutes) : QDateTime();
    }
    if (e.type == SchedulerEvent::Removed || e.start <= after)
        return {};
    return e.start.addSecs(-60LL * e.reminderMinutes);
}

QList<EventStore::DueReminder> EventStore::dueReminders(const QList<SchedulerEvent> &events, const QDateTime &now) {
    QList<DueReminder> due;
    for (const SchedulerEvent &e : events) {
        // An event without a stored ReminderDate is skipped, which is how a dismissed single
        // appointment stays quiet.
        if (!e.hasReminder() || !e.reminderDate.isValid() || e.reminderDate > now || e.type == SchedulerEvent::Removed)
            continue;
        DueReminder d{e, {}, false};
        if (e.type == SchedulerEvent::Series) {
            // Adding the notice back turns the stored date into the start it was computed from:
            // 08:30 plus 90 minutes is 10:00. The search is not strict, so that very occurrence is
            // found; if it has since been removed or changed, the next plain one is taken.
            const auto o = plainOccurrenceFrom(e, events, e.reminderDate.addSecs(60LL * e.reminderMinutes), false);
            if (o)
                d.occurrence = *o;
            // A series with nothing left counts as expired and keeps an empty occurrence. One that
            // finishes exactly at `now` is not expired yet.
            d.expired = !o || o->finish < now;
        } else {
            d.occurrence = singleOccurrence(e);
            d.expired = e.finish < now;
        }
        due << d;
    }
    return due;
}

void EventStore::dismissReminder(const DueReminder &reminder) {
    const SchedulerEvent &e = reminder.event;
    QDateTime next;
    if (e.type == SchedulerEvent::Series) {
        // The later of the two times is used. Dismissing at 09:40 the reminder of a 10:00
        // occurrence has to search after 10:00, or the same one would come up again; dismissing
        // days late skips the occurrences missed in between.
        const QDateTime after =
            reminder.occurrence.start.isValid() ? std::max(reminder.occurrence.start, Clock::now()) : Clock::now();
        // The events are read afresh so that occurrences changed or removed since the reminder was
        // collected are left out.
        next = nextReminderDate(e, events(), after);
    }
    // A single appointment leaves `next` invalid, which stores NULL. If the version no longer
    // matches, no row is updated and nothing is thrown, so dismissing the same reminder twice has
    // no further effect.
    m_db.exec(QStringLiteral("UPDATE Q_Events SET ReminderDate = ?, upsize_ts = upsize_ts + 1 "
                             "WHERE ID = ? AND upsize_ts = ?"),
              {moment(next), e.id, e.version});
}

// The field names are the keys by which listRows() fills a row; two columns share the title
// "Detay" and differ only in that name.
const QList<GridColumn> &EventStore::listColumns() {
    static const QList<GridColumn> columns = {gridColumn(QStringLiteral("ResourceID"), QStringLiteral("Grup")),
                                              gridColumn(QStringLiteral("Start"), QStringLiteral("B.Tarih")),
                                              gridColumn(QStringLiteral("Finish"), QStringLiteral("F.Tarih")),
                                              gridColumn(QStringLiteral("Caption"), QStringLiteral("Detay")),
                                              gridColumn(QStringLiteral("Location"), QStringLiteral("Detay")),
                                              gridColumn(QStringLiteral("Message"))};
    return columns;
}

QList<QVariantList> EventStore::listRows() {
    QList<QVariantList> rows;
    const QString shown = QStringLiteral("dd.MM.yyyy HH:mm");
    // A series appears once, at its own start, and is not spread into its occurrences.
    for (const QSqlRecord &r : m_db.rows(QStringLiteral("SELECT ResourceID, Start, Finish, Caption, Location, Message "
                                                        "FROM Q_Events WHERE Type <> 3 ORDER BY Start, ID"))) {
        auto field = [&](const char *name) { return r.value(QString::fromLatin1(name)); };
        rows << gridRow({{QStringLiteral("ResourceID"), field("ResourceID").toString()},
                         {QStringLiteral("Start"), momentOf(field("Start")).toString(shown)},
                         {QStringLiteral("Finish"), momentOf(field("Finish")).toString(shown)},
                         {QStringLiteral("Caption"), field("Caption").toString()},
                         {QStringLiteral("Location"), field("Location").toString()},
                         {QStringLiteral("Message"), field("Message").toString()}},
                        listColumns());
    }
    return rows;
}

void fillSchedulerReport(report::Report &report, const QString &period, const QList<ShownOccurrence> &occurrences,
                         const QList<SchedulerResource> &resources) {
    report::Dataset rows;
    rows.name = QStringLiteral("takvim");
    rows.fields = {QStringLiteral("Gun"),   QStringLiteral("Kaynak"),  QStringLiteral("Baslangic"),
                   QStringLiteral("Bitis"), QStringLiteral("Randevu"), QStringLiteral("Yer")};
    for (const ShownOccurrence &o : occurrences) {
        QStringList names;
        for (const QString &id : o.resources) {
            // The ID stands in when the resource is unknown or has an empty caption, so the
            // print-out still names something.
            QString name = id;
            for (const SchedulerResource &r : resources)
                if (r.id == id && !r.caption.isEmpty())
                    name = r.caption;
            names << name;
        }
        // The values follow the order of rows.fields. The first is the start's date alone, by
        // which the band groups, so an occurrence running past midnight is listed under the day it
        // begins.
        rows.rows << QVariantList{o.start.date().toString(QStringLiteral("dd.MM.yyyy")),
                                  names.join(QStringLiteral(", ")),
                                  o.start.toString(QStringLiteral("dd.MM.yyyy HH:mm")),
                                  o.finish.toString(QStringLiteral("dd.MM.yyyy HH:mm")),
                                  o.caption,
                                  o.location};
    }
    report.bind(rows);
    QString title = QStringLiteral("Rezervasyon ") + period;
    // The title shares the first line of the template text, and a line break in the period would
    // split that line.
    title.replace(QLatin1Char('\n'), QLatin1Char(' '));
    report.loadText(QStringLiteral("report %1\n"
                                   "band takvim\n"
                                   "  group Gun\n"
                                   "  column Kaynak \"Kaynak\"\n"
                                   "  column Baslangic \"Başlangıç\"\n"
                                   "  column Bitis \"Bitiş\"\n"
                                   "  column Randevu \"Randevu\"\n"
                                   "  column Yer \"Yer\"\n"
                                   "  count \"Randevu\"\n"
                                   "end\n")
                        .arg(title));
}

} // namespace molvet
