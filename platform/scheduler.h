#pragma once

#include "platform/scheduler_data.h"

#include <QDate>
#include <QList>
#include <QRectF>
#include <QTime>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QScrollArea;

namespace molvet {

class SchedulerCanvas;
class SchedulerEventEditor;

// The calendar: the occurrences of the storage's events in one of six views, grouped by resource
// (a page of them at a time), with its own event editor. A touch on an event opens it, a touch on an
// empty place starts a new event there, an event dragged to another place moves there; each change
// goes to the storage at once and the events are read again.
//
// Views and their periods: Day (one day, half hours down, one column per resource), Gantt (a week, one
// bar per event under its resource), TimeGrid (one day, hours across, one row per resource), Week
// (Monday to Sunday, one row per resource), Weeks (the six whole weeks around the month, every
// resource), Year (the twelve months, the days that have events marked; a touch on a day shows it).
// Events whose resources are none of the storage's are shown under "Diğer" on every page.
class SchedulerView : public QWidget {
    Q_OBJECT
public:
    enum class View { Day, Gantt, TimeGrid, Week, Weeks, Year };

    explicit SchedulerView(QWidget *parent = nullptr);
    ~SchedulerView() override;

    // The storage outlives the calendar's use of it; nullptr: an empty calendar.
    void setStorage(SchedulerStorage *storage);
    // Reads the events and the resources again.
    void refresh();
    // Forgets the events and resources (nothing shown until the next refresh).
    void clear();

    void setView(View view);
    View view() const { return m_view; }
    void setDate(const QDate &date);
    QDate date() const { return m_date; }
    void prior();
    void next();
    void goToday();

    void setResourcesPerPage(int count);
    int resourcesPerPage() const { return m_perPage; }
    void setResourcePage(int page);
    int resourcePage() const { return m_page; }
    int resourcePageCount() const;

    // Working days (1 = Monday ... 7 = Sunday) and hours: shown lighter; a new event on a whole day
    // takes the working hours.
    void setWorkingDays(const QList<int> &days);
    void setWorkingHours(const QTime &start, const QTime &finish);

    // The shown period [periodStart, periodFinish).
    QDateTime periodStart() const;
    QDateTime periodFinish() const;
    QString periodText() const;
    // The occurrences of the shown period.
    QList<ShownOccurrence> shownOccurrences() const;
    const QList<SchedulerEvent> &events() const { return m_events; }
    const QList<SchedulerResource> &resources() const { return m_resources; }
    // The resource groups of the current page; the last is "Diğer" (id empty) when events of the period
    // have no known resource; a calendar without resources has one group with an empty id.
    struct Group {
        QString id;
        QString caption;
        int color = 0;
        bool other = false;
    };
    QList<Group> pageGroups() const;
    // The event row of an id (nullptr when there is none).
    const SchedulerEvent *event(qint64 id) const;

    SchedulerEventEditor *editor() const { return m_editor; }

    // What a touch does: opens an occurrence (asking, for an occurrence of a series, whether the
    // occurrence or the whole series), starts a new event, moves an occurrence (to newStart, on the
    // resource when one is given: an event of several resources dragged from under one of them,
    // fromResource, to another has that one in its place; the others stay).
    void openOccurrence(const ShownOccurrence &occurrence);
    void newEvent(const QDateTime &start, const QDateTime &finish, const QString &resource);
    void moveOccurrence(const ShownOccurrence &occurrence, const QDateTime &newStart, const QString &resource,
                        const QString &fromResource = QString());

    // The answers of the series question.
    enum SeriesAnswer { OpenOccurrence = 201, OpenSeries = 202, OpenNone = 203 };

Q_SIGNALS:
    // The storage was written.
    void changed();
    void periodChanged();
    // The view was changed: by setView, or inside the calendar (a touch on a day of the year).
    void viewChanged(SchedulerView::View view);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class SchedulerCanvas;
    void relayout();
    // Runs a write on the storage; a refusal is shown; the events are read again either way.
    void write(const std::function<void()> &fn);
    void editSingle(const SchedulerEvent &event);
    void editSeries(const SchedulerEvent &series);
    void editOccurrence(const SchedulerEvent &series, const ShownOccurrence &occurrence);
    QList<ShownOccurrence> occurrencesOfGroup(const QList<ShownOccurrence> &all, const Group &group) const;
    bool inWorkingTime(const QDateTime &from, const QDateTime &to) const;

    SchedulerStorage *m_storage = nullptr;
    QList<SchedulerEvent> m_events;
    QList<SchedulerResource> m_resources;
    View m_view = View::Week;
    QDate m_date;
    int m_perPage = 7;
    int m_page = 0;
    QList<int> m_workingDays{1, 2, 3, 4, 5, 6};
    QTime m_workStart{6, 0};
    QTime m_workFinish{7, 0};

    QPushButton *m_priorButton = nullptr;
    QPushButton *m_todayButton = nullptr;
    QPushButton *m_nextButton = nullptr;
    QPushButton *m_pagePrior = nullptr;
    QPushButton *m_pageNext = nullptr;
    QLabel *m_periodLabel = nullptr;
    QScrollArea *m_scroll = nullptr;
    SchedulerCanvas *m_canvas = nullptr;
    SchedulerEventEditor *m_editor = nullptr;
};

} // namespace molvet
