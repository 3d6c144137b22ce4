/*
 * Shows events by resource over a chosen period and turns the user's edits into storage calls.
 * m_events and m_resources are a local copy that refresh() takes from the storage; m_view, m_date
 * and m_page decide which part is shown, and their setters end in relayout(), which rebuilds the
 * canvas. Creating, opening or moving an event prepares a SchedulerEvent and hands a storage call
 * to write(), which reports a refusal and then reloads, so the screen follows the storage rather
 * than the edit. A generated occurrence has no row of its own, so it is saved through
 * changeOccurrence() and not post().
 */
#include "scheduler.h"

#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/scheduler_canvas.h"
#include "platform/scheduler_editor.h"
#include "platform/style.h"
#include "platform/task_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

namespace molvet {

namespace {

const QString Title = QStringLiteral("Rezervasyon");
const QString OtherCaption = QStringLiteral("Diğer");

} // namespace

SchedulerView::SchedulerView(QWidget *parent) : QWidget(parent), m_date(Clock::today()) {
    setObjectName(QStringLiteral("SchedulerView"));
    auto button = [this](const char *name, const QString &caption) {
        auto *b = new TouchButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        // Pressing a navigation button leaves the keyboard focus where it was.
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumHeight(TouchTargetHeight);
        return b;
    };
    m_priorButton = button("btnOnceki", QStringLiteral("◀"));
    m_todayButton = button("btnBugun", QStringLiteral("Bugün"));
    m_nextButton = button("btnSonraki", QStringLiteral("▶"));
    m_pagePrior = button("btnKaynakOnceki", QStringLiteral("◀ Kaynak"));
    m_pageNext = button("btnKaynakSonraki", QStringLiteral("Kaynak ▶"));
    m_periodLabel = new QLabel(this);
    m_periodLabel->setObjectName(QStringLiteral("lblPeriod"));
    m_periodLabel->setAlignment(Qt::AlignCenter);
    QFont bold = m_periodLabel->font();
    bold.setBold(true);
    m_periodLabel->setFont(bold);
    connect(m_priorButton, &QPushButton::clicked, this, &SchedulerView::prior);
    connect(m_todayButton, &QPushButton::clicked, this, &SchedulerView::goToday);
    connect(m_nextButton, &QPushButton::clicked, this, &SchedulerView::next);
    connect(m_pagePrior, &QPushButton::clicked, this, [this] { setResourcePage(m_page - 1); });
    connect(m_pageNext, &QPushButton::clicked, this, [this] { setResourcePage(m_page + 1); });

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("schedulerScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_canvas = new SchedulerCanvas(this);
    m_scroll->setWidget(m_canvas);
    m_editor = new SchedulerEventEditor(this);

    auto *bar = new QHBoxLayout;
    bar->addWidget(m_priorButton);
    bar->addWidget(m_todayButton);
    bar->addWidget(m_nextButton);
    bar->addWidget(m_periodLabel, 1);
    bar->addWidget(m_pagePrior);
    bar->addWidget(m_pageNext);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);
    // Comes last because it uses the label, the page buttons, the scroll area and the canvas
    // created above.
    relayout();
}

SchedulerView::~SchedulerView() = default;

void SchedulerView::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    relayout();
}

void SchedulerView::setStorage(SchedulerStorage *storage) {
    m_storage = storage;
}

// Without a storage the events and resources held so far stay, and only the layout is renewed.
void SchedulerView::refresh() {
    if (m_storage) {
        m_events = m_storage->events();
        QList<SchedulerResource> resources;
        QSet<QString> seen;
        for (const SchedulerResource &r : m_storage->resources()) {
            const QString id = r.id.trimmed();
            // Ids are compared trimmed and the first of equal ones wins: "1", " 1 " and "" leave
            // one resource. Group lookups go by id, so a duplicate would show the same events
            // twice.
            if (id.isEmpty() || seen.contains(id))
                continue;
            seen.insert(id);
            resources << SchedulerResource{id, r.caption, r.color};
        }
        m_resources = resources;
    }
    // The resource list may have become shorter; this brings the page back into range and lays out
    // again.
    setResourcePage(m_page);
}

void SchedulerView::clear() {
    m_events.clear();
    m_resources.clear();
    relayout();
}

// m_view has to be set first, since relayout() and shownOccurrences() both take the period from
// it.
void SchedulerView::setView(View view) {
    m_view = view;
    relayout();
    // The day opens at the working hours (or at its first event, when that is earlier).
    int top = 0;
    if (view == View::Day) {
        QTime first = m_workStart;
        // Only starts on the shown day count; an event running on from the day before would
        // otherwise pull the view to its start time.
        for (const ShownOccurrence &o : shownOccurrences())
            if (o.start.date() == m_date && o.start.time() < first)
                first = o.start.time();
        // Two slots an hour, counted from the full hour: a first event at 07:45 scrolls to slot
        // 14, which is 07:00, so its beginning is in view.
        top = first.hour() * 2 * DaySlotHeight;
    }
    // Once the scroll area has taken the canvas' new height.
    QMetaObject::invokeMethod(
        this, [this, top] { m_scroll->verticalScrollBar()->setValue(top); }, Qt::QueuedConnection);
    Q_EMIT viewChanged(view);
    Q_EMIT periodChanged();
}

void SchedulerView::setDate(const QDate &date) {
    // An invalid date is ignored and the current period stays, without a signal.
    if (!date.isValid())
        return;
    m_date = date;
    relayout();
    Q_EMIT periodChanged();
}

// Steps back by the natural unit of the view, mirrored by next(). Month and year steps keep the
// day where it exists: from 31 March the month before gives the last day of February, and going
// forward again then lands on that day in March, not on the 31st.
void SchedulerView::prior() {
    switch (m_view) {
    case View::Day:
    case View::TimeGrid:
        setDate(m_date.addDays(-1));
        break;
    case View::Week:
    case View::Gantt:
        setDate(m_date.addDays(-7));
        break;
    case View::Weeks:
        setDate(m_date.addMonths(-1));
        break;
    case View::Year:
        setDate(m_date.addYears(-1));
        break;
    }
}

void SchedulerView::next() {
    switch (m_view) {
    case View::Day:
    case View::TimeGrid:
        setDate(m_date.addDays(1));
        break;
    case View::Week:
    case View::Gantt:
        setDate(m_date.addDays(7));
        break;
    case View::Weeks:
        setDate(m_date.addMonths(1));
        break;
    case View::Year:
        setDate(m_date.addYears(1));
        break;
    }
}

void SchedulerView::goToday() {
    setDate(Clock::today());
}

void SchedulerView::setResourcesPerPage(int count) {
    // At least 1, because resourcePageCount() divides by it.
    m_perPage = std::max(1, count);
    setResourcePage(m_page);
}

int SchedulerView::resourcePageCount() const {
    if (m_resources.isEmpty())
        return 1;
    // Rounded up: 7 resources at 3 a page give (7 + 2) / 3 = 3 pages, the last with one resource.
    return static_cast<int>((m_resources.size() + m_perPage - 1) / m_perPage);
}

void SchedulerView::setResourcePage(int page) {
    // The count is at least 1, so the upper bound never falls below 0 and any page number may be
    // passed in, as the two page buttons do with m_page - 1 and m_page + 1.
    m_page = std::clamp(page, 0, resourcePageCount() - 1);
    relayout();
}

void SchedulerView::setWorkingDays(const QList<int> &days) {
    m_workingDays = days;
    relayout();
}

void SchedulerView::setWorkingHours(const QTime &start, const QTime &finish) {
    m_workStart = start;
    m_workFinish = finish;
    relayout();
}

// Both limits are inclusive: with hours from 08:00 to 18:00, 17:30 to 18:00 is inside and 17:30 to
// 18:30 is not. The days are numbered as in QDate::dayOfWeek(), 1 for Monday to 7 for Sunday. A
// span that ends at midnight already has the next date and so counts as outside.
bool SchedulerView::inWorkingTime(const QDateTime &from, const QDateTime &to) const {
    if (!m_workingDays.contains(from.date().dayOfWeek()))
        return false;
    return from.time() >= m_workStart && to.time() <= m_workFinish && to.date() == from.date();
}

QDateTime SchedulerView::periodStart() const {
    switch (m_view) {
    case View::Day:
    case View::TimeGrid:
        return dayStart(m_date);
    case View::Week:
    case View::Gantt:
        return dayStart(mondayOf(m_date));
    case View::Weeks:
        // Counted from the week of the month's first day, so the grid can begin in the month
        // before.
        return dayStart(mondayOf(QDate(m_date.year(), m_date.month(), 1)));
    case View::Year:
        return dayStart(QDate(m_date.year(), 1, 1));
    }
    return dayStart(m_date);
}

// The end is exclusive: it is the first moment after the period, and periodText() takes a day off
// to name the last one shown.
QDateTime SchedulerView::periodFinish() const {
    const QDateTime start = periodStart();
    switch (m_view) {
    case View::Day:
    case View::TimeGrid:
        return start.addDays(1);
    case View::Week:
    case View::Gantt:
        return start.addDays(7);
    case View::Weeks:
        // Six full weeks hold any month: at most 6 days before the first plus 31 days make 37,
        // within 42.
        return start.addDays(42);
    case View::Year:
        return start.addYears(1);
    }
    return start.addDays(1);
}

QString SchedulerView::periodText() const {
    // A fixed locale, so day and month names are Turkish whatever the system is set to.
    const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    const QString day = QStringLiteral("dd.MM.yyyy");
    switch (m_view) {
    case View::Day:
    case View::TimeGrid:
        return tr.toString(m_date, QStringLiteral("dd.MM.yyyy dddd"));
    case View::Week:
    case View::Gantt:
        return periodStart().date().toString(day) + QStringLiteral(" - ") +
               periodFinish().date().addDays(-1).toString(day);
    case View::Weeks:
        return tr.toString(m_date, QStringLiteral("MMMM yyyy"));
    case View::Year:
        return QString::number(m_date.year());
    }
    return {};
}

// Worked out anew from m_events at each call, so it follows the current view and date without a
// cache to keep in step.
QList<ShownOccurrence> SchedulerView::shownOccurrences() const {
    return occurrencesIn(m_events, periodStart(), periodFinish());
}

// The columns or rows of the current page. Without resources there is one default group, and
// occurrencesOfGroup() then puts everything into it.
QList<SchedulerView::Group> SchedulerView::pageGroups() const {
    QList<Group> groups;
    if (m_resources.isEmpty()) {
        groups << Group{};
        return groups;
    }
    // With 3 a page, page 2 covers the indexes 6 to 8, cut off at the end of the list.
    const int first = m_page * m_perPage;
    for (int i = first; i < m_resources.size() && i < first + m_perPage; ++i) {
        const SchedulerResource &r = m_resources.at(i);
        groups << Group{r.id, r.caption.isEmpty() ? r.id : r.caption, r.color, false};
    }
    QSet<QString> known;
    // All resources are collected here, not just those of this page; otherwise events of another
    // page would appear under "Diğer".
    for (const SchedulerResource &r : m_resources)
        known.insert(r.id);
    const QList<ShownOccurrence> all = shownOccurrences();
    // An occurrence with no resource at all counts as well, since none_of is true for an empty
    // list. The extra group is appended after the page's own, so it is there on each page while
    // such an occurrence lies in the period.
    const bool unknown = std::any_of(all.begin(), all.end(), [&known](const ShownOccurrence &o) {
        return std::none_of(o.resources.begin(), o.resources.end(),
                            [&known](const QString &id) { return known.contains(id); });
    });
    if (unknown)
        groups << Group{QString(), OtherCaption, 0, true};
    return groups;
}

QList<ShownOccurrence> SchedulerView::occurrencesOfGroup(const QList<ShownOccurrence> &all, const Group &group) const {
    if (m_resources.isEmpty())
        return all;
    QSet<QString> known;
    for (const SchedulerResource &r : m_resources)
        known.insert(r.id);
    QList<ShownOccurrence> mine;
    for (const ShownOccurrence &o : all) {
        const bool hasKnown = std::any_of(o.resources.begin(), o.resources.end(),
                                          [&known](const QString &id) { return known.contains(id); });
        // An occurrence can appear in several groups, one for each known id it has. With the
        // resources 1 and 2, "1,2" shows under both, "1,9" only under 1, and "9" under "Diğer".
        if (group.other ? !hasKnown : o.resources.contains(group.id))
            mine << o;
    }
    return mine;
}

// The pointer leads into m_events and is valid only until the list is replaced, which refresh()
// does after each write. It is null for an id that is not loaded.
const SchedulerEvent *SchedulerView::event(qint64 id) const {
    for (const SchedulerEvent &e : m_events)
        if (e.id == id)
            return &e;
    return nullptr;
}

void SchedulerView::relayout() {
    m_periodLabel->setText(periodText());
    // The month and year views offer no resource paging, so the page keys are hidden there, as
    // they are when everything fits on one page.
    const bool paged = m_view != View::Weeks && m_view != View::Year && resourcePageCount() > 1;
    m_pagePrior->setVisible(paged);
    m_pageNext->setVisible(paged);
    m_pagePrior->setEnabled(m_page > 0);
    m_pageNext->setEnabled(m_page + 1 < resourcePageCount());
    // Before the first real layout the viewport is only a few pixels wide; the view's own width,
    // at least 400, stands in until a resize builds the canvas again.
    const int shown = m_scroll->viewport()->width() > 50 ? m_scroll->viewport()->width() : std::max(width(), 400);
    m_canvas->build(shown);
}

// The single way to the storage for edits. Callers use m_storage inside fn without a check of
// their own, because fn does not run when there is none.
void SchedulerView::write(const std::function<void()> &fn) {
    if (!m_storage)
        return;
    try {
        fn();
    } catch (const SchedulerRefused &refused) {
        showWarning(this, Title, refused.message());
    }
    // Done after a refusal too: the screen then shows what is stored, and a dragged event returns
    // to its place. changed() is likewise emitted in both cases.
    refresh();
    Q_EMIT changed();
}

void SchedulerView::newEvent(const QDateTime &start, const QDateTime &finish, const QString &resource) {
    SchedulerEvent e;
    e.start = start;
    e.finish = finish;
    e.resourceId = resource;
    e.actualStart = start;
    e.actualFinish = finish;
    // A new event may become a series but cannot be deleted, so anything but Saved leaves the
    // storage untouched.
    if (m_editor->edit(e, m_resources, true, false) != SchedulerEventEditor::Result::Saved)
        return;
    const SchedulerEvent edited = m_editor->event();
    write([this, edited] { m_storage->post(edited); });
}

void SchedulerView::editSingle(const SchedulerEvent &event) {
    // The recurrence page is offered only for a plain event; rows of another type, such as a
    // changed occurrence whose series is gone, are edited without it.
    const auto result = m_editor->edit(event, m_resources, event.type == SchedulerEvent::Single, true);
    if (result == SchedulerEventEditor::Result::Saved) {
        const SchedulerEvent edited = m_editor->event();
        write([this, edited] { m_storage->post(edited); });
    } else if (result == SchedulerEventEditor::Result::Deleted) {
        if (!askYesNo(this, Title, QStringLiteral("Randevu silinsin mi?")))
            return;
        // Removes the event as it was opened, not with changes typed into the editor before the
        // delete key was pressed.
        write([this, event] { m_storage->remove(event); });
    }
}

// Edits all repetitions at once through the series row, asking before a deletion or before a
// change that affects separately held occurrences.
void SchedulerView::editSeries(const SchedulerEvent &series) {
    const auto result = m_editor->edit(series, m_resources, true, true);
    if (result == SchedulerEventEditor::Result::Deleted) {
        if (!askYesNo(this, Title, QStringLiteral("Tüm seri silinsin mi?")))
            return;
        write([this, series] { m_storage->remove(series); });
        return;
    }
    if (result != SchedulerEventEditor::Result::Saved)
        return;
    const SchedulerEvent edited = m_editor->event();
    // Only times, recurrence or type count as reshaping; a new caption or colour is saved without
    // a question.
    const bool reshaped = edited.start != series.start || edited.finish != series.finish ||
                          edited.recurrenceInfo != series.recurrenceInfo || edited.type != series.type;
    // Changed or deleted repetitions are rows of their own that point to the series by parentId
    // and are neither single nor series rows.
    const bool heldApart = std::any_of(m_events.begin(), m_events.end(), [&series](const SchedulerEvent &e) {
        return e.parentId == series.id && e.type != SchedulerEvent::Single && e.type != SchedulerEvent::Series;
    });
    // Answering no drops the whole edit, including a caption changed along with the times.
    if (reshaped && heldApart &&
        !askYesNo(
            this, Title,
            QStringLiteral("Serinin tek tek değiştirilen ya da silinen tekrarları kaldırılacak. Devam edilsin mi?")))
        return;
    write([this, edited] { m_storage->post(edited); });
}

void SchedulerView::editOccurrence(const SchedulerEvent &series, const ShownOccurrence &o) {
    // An occurrence changed earlier has a row with its own id; a generated one carries the id of
    // the series. For the latter an event is made from the series, with the times of this
    // repetition.
    const SchedulerEvent *held = o.eventId != series.id ? event(o.eventId) : nullptr;
    const SchedulerEvent start = held ? *held : occurrenceEvent(series, o.index, o.start, o.finish);
    const auto result = m_editor->edit(start, m_resources, false, true);
    if (result == SchedulerEventEditor::Result::Saved) {
        const SchedulerEvent edited = m_editor->event();
        // The held row is simply stored again. A generated occurrence needs the series and its
        // index, so that the storage can set this one repetition apart.
        if (held)
            write([this, edited] { m_storage->post(edited); });
        else
            write([this, series, o, edited] { m_storage->changeOccurrence(series, o.index, edited); });
    } else if (result == SchedulerEventEditor::Result::Deleted) {
        if (!askYesNo(this, Title, QStringLiteral("Bu tekrar silinsin mi? Serinin diğer tekrarları kalır.")))
            return;
        // Goes by series and index in both cases, so a repetition with a row of its own is also
        // removed as part of its series.
        write([this, series, o] { m_storage->removeOccurrence(series, o.index); });
    }
}

void SchedulerView::openOccurrence(const ShownOccurrence &o) {
    if (!o.ofSeries()) {
        if (const SchedulerEvent *e = event(o.eventId))
            editSingle(*e);
        return;
    }
    // A copy is taken from this row below, so that the dialogs and the writes do not depend on
    // m_events staying as it is.
    const SchedulerEvent *seriesRow = event(o.seriesId);
    if (!seriesRow) {
        // A changed occurrence whose series is gone: edited as it stands.
        if (const SchedulerEvent *e = event(o.eventId))
            editSingle(*e);
        return;
    }
    const SchedulerEvent series = *seriesRow;
    TaskDialog question(this);
    question.setTitle(Title);
    question.setIcon(TaskDialog::Icon::Question);
    question.setInstruction(QStringLiteral("\"%1\" tekrarlanan bir randevu.").arg(o.caption));
    question.setContent(QStringLiteral("Yalnızca bu tekrarı mı, yoksa tüm seriyi mi açmak istiyorsunuz?"));
    question.addButton(OpenOccurrence, QStringLiteral("Bu Tekrarı Aç"));
    question.addButton(OpenSeries, QStringLiteral("Tüm Seriyi Aç"));
    question.addButton(OpenNone, QStringLiteral("Vazgeç"));
    question.setDefaultAnswer(OpenOccurrence);
    const int answer = question.exec();
    // Any answer other than these two, such as "Vazgeç", opens nothing.
    if (answer == OpenOccurrence)
        editOccurrence(series, o);
    else if (answer == OpenSeries)
        editSeries(series);
}

// Applies a drag to a new time, a new resource or both. An empty resource means that the resources
// stay as they are.
void SchedulerView::moveOccurrence(const ShownOccurrence &o, const QDateTime &newStart, const QString &resource,
                                   const QString &fromResource) {
    // The move is kept as a difference and added to both ends, so the length stays: 09:00 to 10:00
    // dropped at 11:30 shifts by 9000 seconds and ends at 12:30.
    const qint64 shift = o.start.secsTo(newStart);
    QStringList ids = o.resources;
    // With one resource or none, the target simply takes over. With several, only the one it was
    // dragged from is exchanged: "1,2,3" dragged from 2 to 3 becomes "1,3,3" and, without the
    // duplicate, "1,3".
    if (!resource.isEmpty() && ids.size() <= 1) {
        ids = {resource};
    } else if (!resource.isEmpty() && ids.contains(fromResource) && resource != fromResource) {
        ids.replace(ids.indexOf(fromResource), resource);
        ids.removeDuplicates();
    }
    const bool otherResources = ids != o.resources;
    auto moved = [&](SchedulerEvent e) {
        e.start = e.start.addSecs(shift);
        e.finish = e.finish.addSecs(shift);
        // The stored text is joined anew only for a real change, so moving an event in time keeps
        // it as written.
        if (otherResources)
            e.resourceId = ids.join(QLatin1Char(','));
        return e;
    };
    // Dropped where it was picked up: no write, and so no reload or changed() signal.
    if (shift == 0 && !otherResources)
        return;
    const SchedulerEvent *row = event(o.eventId);
    if (!row)
        return;
    // A plain event or a repetition with its own row can be stored directly. For a generated
    // repetition the row found is the series itself, and posting that would move all of its
    // repetitions.
    if (!o.ofSeries() || o.eventId != o.seriesId) {
        const SchedulerEvent e = moved(*row);
        write([this, e] { m_storage->post(e); });
        return;
    }
    const SchedulerEvent series = *row;
    // Built from the times of this repetition before the shift is applied, because the series row
    // holds those of the series.
    const SchedulerEvent e = moved(occurrenceEvent(series, o.index, o.start, o.finish));
    write([this, series, o, e] { m_storage->changeOccurrence(series, o.index, e); });
}

} // namespace molvet
