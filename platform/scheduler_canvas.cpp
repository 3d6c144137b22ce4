/*
 * Turns the occurrences of the shown period into flat lists of rectangles (cells, texts and
 * boxes), paints them, and turns mouse input into calls on the view. build() empties the lists,
 * asks the view for its occurrences and page groups, and hands them to one layout method per view,
 * which also sets the widget's height. Painting and the mouse handlers work from those lists, so a
 * touch is matched against the layout that was last built. A press keeps a copy of the box under
 * it until the release, which then opens it, moves it, starts a new event or, in the year, goes to
 * the day.
 */
#include "scheduler_canvas.h"

#include "platform/style.h"

#include <QHash>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace molvet {

namespace {

constexpr int HeaderHeight = 28;
constexpr int LineHeight = 22;
// Pixels across plus pixels down that a press must travel to become a drag: 7 right and 5 down is
// enough, 6 and 5 is still a touch.
constexpr int DragDistance = 12;
// No alpha part is needed: QColor built from a QRgb ignores it and is opaque.
constexpr QRgb DefaultFill = 0xA8C8F0;

// Monday comes first, so an index is the number of days after Monday, not Qt's dayOfWeek() (1 to
// 7).
const QStringList DayNames = {QStringLiteral("Pzt"), QStringLiteral("Sal"), QStringLiteral("Çar"),
                              QStringLiteral("Per"), QStringLiteral("Cum"), QStringLiteral("Cmt"),
                              QStringLiteral("Paz")};

// Lanes for overlapping occurrences: each gets the first lane free at its start.
QList<int> lanesOf(const QList<ShownOccurrence> &list, int *laneCount) {
    // 09:00-11:00, 10:00-12:00 and 11:00-13:00 get lanes 0, 1 and 0, with a lane count of 2. A
    // list out of start order still gets no overlap within a lane, but may take more lanes than it
    // needs. The count is at least 1 even for an empty list, so callers can divide by it.
    QList<int> lanes;
    QList<QDateTime> laneEnds;
    for (const ShownOccurrence &o : list) {
        int lane = 0;
        // An occurrence that starts exactly when another ends may follow it in the same lane.
        while (lane < laneEnds.size() && laneEnds.at(lane) > o.start)
            ++lane;
        // A moment takes up one second here; with a zero length, two moments at the same time
        // would land in one lane and cover each other.
        const QDateTime end = o.finish > o.start ? o.finish : o.start.addSecs(1);
        if (lane == laneEnds.size())
            laneEnds << end;
        else
            laneEnds[lane] = end;
        lanes << lane;
    }
    *laneCount = std::max<int>(1, static_cast<int>(laneEnds.size()));
    return lanes;
}

// The share of [from, to) that t lies at, kept inside 0..1.
double shareOf(const QDateTime &t, const QDateTime &from, const QDateTime &to) {
    const double all = static_cast<double>(from.secsTo(to));
    // An empty or reversed span would otherwise divide by zero or give a negative share.
    if (all <= 0)
        return 0;
    // 06:00 in a 24-hour day gives 21600 / 86400 = 0.25. The clamp cuts an occurrence that began
    // before the span, or ends after it, at the edge of the grid.
    return std::clamp(static_cast<double>(from.secsTo(t)) / all, 0.0, 1.0);
}

QString lineText(const ShownOccurrence &o) {
    // The start time is that of the whole occurrence, so one lasting several days shows the same
    // time on each of them.
    return o.start.toString(QStringLiteral("HH:mm")) + QLatin1Char(' ') + o.caption;
}

// Whether an occurrence shows on the day [from, to): it overlaps it, or it is a moment inside it.
bool showsOn(const ShownOccurrence &o, const QDateTime &from, const QDateTime &to) {
    // Both ends are half open: 22:00 to 00:00 doesn't show on the following day. A moment at 00:00
    // has a finish equal to from, so it needs the second test to show on the day it opens.
    return o.start < to && (o.finish > from || (o.start == o.finish && o.start >= from));
}

// The head of a week's day column: the day's name and "dd.MM".
QString dayHeading(const QDate &monday, int d) {
    return DayNames.at(d) + QLatin1Char(' ') + monday.addDays(d).toString(QStringLiteral("dd.MM"));
}

} // namespace

// The label's colour wins over the resource's. Zero means no colour, so a black stored as plain 0
// falls through to the next choice.
QColor SchedulerCanvas::fillOf(const ShownOccurrence &o, const SchedulerView::Group &g) const {
    if (o.labelColor)
        return QColor(QRgb(o.labelColor));
    if (g.color)
        return QColor(QRgb(g.color));
    return QColor(DefaultFill);
}

// Half-hour slots run down and each group has a column. Columns share the width but never get
// narrower than 60 pixels, so many groups can reach past the given width.
void SchedulerCanvas::buildDay(int width, const QList<SchedulerView::Group> &groups,
                               const QList<ShownOccurrence> &all) {
    const int left = 50;
    const double slot = DaySlotHeight;
    const double colWidth = std::max(60.0, (width - left) / static_cast<double>(groups.size()));
    const QDate day = m_view->date();
    for (int g = 0; g < groups.size(); ++g) {
        const double x = left + g * colWidth;
        m_texts << Text{QRectF(x, 0, colWidth, HeaderHeight), groups.at(g).caption, true};
        for (int s = 0; s < 48; ++s) {
            const QDateTime from = dayStart(day).addSecs(s * 1800);
            m_cells << Cell{
                QRectF(x, HeaderHeight + s * slot, colWidth, slot), from, from.addSecs(1800), groups.at(g).id, true,
                m_view->inWorkingTime(from, from.addSecs(1800))};
        }
        const QList<ShownOccurrence> mine = m_view->occurrencesOfGroup(all, groups.at(g));
        int laneCount = 1;
        // The lane count holds for the whole day: one overlap in the morning also halves the width
        // of a lone event in the evening.
        const QList<int> lanes = lanesOf(mine, &laneCount);
        const QDateTime d0 = dayStart(day), d1 = dayStart(day.addDays(1));
        for (int i = 0; i < mine.size(); ++i) {
            const ShownOccurrence &o = mine.at(i);
            // 09:00 is 0.375 of the day, so its box starts 18 slots below the header.
            const double y0 = HeaderHeight + shareOf(o.start, d0, d1) * 48 * slot;
            // A short event still gets three quarters of a slot: 15 minutes would be only half a
            // slot high.
            const double y1 = std::max(y0 + slot * 0.75, HeaderHeight + shareOf(o.finish, d0, d1) * 48 * slot);
            const double w = colWidth / laneCount;
            addBox(QRectF(x + lanes.at(i) * w, y0, w, y1 - y0), o, groups.at(g), lineText(o));
        }
    }
    for (int h = 0; h < 24; ++h)
        m_texts << Text{QRectF(0, HeaderHeight + h * 2 * slot, left, slot),
                        QStringLiteral("%1:00").arg(h, 2, 10, QLatin1Char('0'))};
    // The extra pixel leaves room for the bottom line of the last row, which drawRect puts just
    // past the rectangle.
    setFixedHeight(HeaderHeight + static_cast<int>(48 * slot) + 1);
}

// Hours run across and each group has a row. The rows differ in height, so y is carried from group
// to group and gives the final height.
void SchedulerCanvas::buildTimeGrid(int width, const QList<SchedulerView::Group> &groups,
                                    const QList<ShownOccurrence> &all) {
    const int left = 110;
    const double hourWidth = std::max(20.0, (width - left) / 24.0);
    const QDate day = m_view->date();
    const QDateTime d0 = dayStart(day), d1 = dayStart(day.addDays(1));
    for (int h = 0; h < 24; ++h)
        m_texts << Text{QRectF(left + h * hourWidth, 0, hourWidth, HeaderHeight), QString::number(h), true};
    double y = HeaderHeight;
    for (const SchedulerView::Group &g : groups) {
        const QList<ShownOccurrence> mine = m_view->occurrencesOfGroup(all, g);
        int laneCount = 1;
        const QList<int> lanes = lanesOf(mine, &laneCount);
        // Each lane takes 24 pixels, with 2 spare above and below: three lanes need 76. A row with
        // few lanes keeps at least the height of a touch target.
        const double rowHeight = std::max<double>(TouchTargetHeight, laneCount * 24 + 4);
        m_texts << Text{QRectF(0, y, left, rowHeight), g.caption, true};
        for (int h = 0; h < 24; ++h) {
            const QDateTime from = d0.addSecs(h * 3600);
            m_cells << Cell{QRectF(left + h * hourWidth, y, hourWidth, rowHeight), from, from.addSecs(3600), g.id, true,
                            m_view->inWorkingTime(from, from.addSecs(3600))};
        }
        for (int i = 0; i < mine.size(); ++i) {
            const ShownOccurrence &o = mine.at(i);
            const double x0 = left + shareOf(o.start, d0, d1) * 24 * hourWidth;
            // Anything shorter than half an hour is drawn half an hour wide.
            const double x1 = std::max(x0 + hourWidth / 2, left + shareOf(o.finish, d0, d1) * 24 * hourWidth);
            addBox(QRectF(x0, y + 2 + lanes.at(i) * 24, x1 - x0, 24), o, g, o.caption);
        }
        y += rowHeight;
    }
    setFixedHeight(static_cast<int>(y) + 1);
}

// Returns the column width it used, so that the caller's cells and boxes line up with these
// headings.
double SchedulerCanvas::weekHeadings(int width, int left, const QDate &monday) {
    const double colWidth = std::max(40.0, (width - left) / 7.0);
    for (int d = 0; d < 7; ++d)
        m_texts << Text{QRectF(left + d * colWidth, 0, colWidth, HeaderHeight), dayHeading(monday, d), true};
    return colWidth;
}

// These cells are whole days and not timed: an event dropped on one keeps its own time of day, and
// a new event takes the working hours. The shading looks at the weekday alone.
void SchedulerCanvas::weekCells(int left, double colWidth, double y, double rowHeight, const QDate &monday,
                                const SchedulerView::Group &g) {
    for (int d = 0; d < 7; ++d) {
        const QDate day = monday.addDays(d);
        m_cells << Cell{
            QRectF(left + d * colWidth, y, colWidth, rowHeight), dayStart(day), dayStart(day.addDays(1)), g.id, false,
            m_view->m_workingDays.contains(day.dayOfWeek())};
    }
}

void SchedulerCanvas::buildWeek(int width, const QList<SchedulerView::Group> &groups,
                                const QList<ShownOccurrence> &all) {
    const int left = 110;
    const QDate monday = mondayOf(m_view->date());
    const double colWidth = weekHeadings(width, left, monday);
    double y = HeaderHeight;
    for (const SchedulerView::Group &g : groups) {
        const QList<ShownOccurrence> mine = m_view->occurrencesOfGroup(all, g);
        // Occurrences are sorted into days before anything is placed, because the fullest day
        // decides the row's height. One lasting several days is listed on each day it touches.
        QList<QList<ShownOccurrence>> perDay(7);
        for (const ShownOccurrence &o : mine)
            for (int d = 0; d < 7; ++d) {
                const QDateTime from = dayStart(monday.addDays(d)), to = dayStart(monday.addDays(d + 1));
                if (showsOn(o, from, to))
                    perDay[d] << o;
            }
        int most = 0;
        for (const auto &list : perDay)
            most = std::max<int>(most, static_cast<int>(list.size()));
        // Five entries on the fullest day need 5 * 22 + 8 = 118 pixels; up to two fit in the
        // minimum of 60.
        const double rowHeight = std::max<double>(60, most * LineHeight + 8);
        m_texts << Text{QRectF(0, y, left, rowHeight), g.caption, true};
        weekCells(left, colWidth, y, rowHeight, monday, g);
        for (int d = 0; d < 7; ++d)
            for (int i = 0; i < perDay.at(d).size(); ++i)
                addBox(QRectF(left + d * colWidth, y + 4 + i * LineHeight, colWidth, LineHeight), perDay.at(d).at(i), g,
                       lineText(perDay.at(d).at(i)));
        y += rowHeight;
    }
    setFixedHeight(static_cast<int>(y) + 1);
}

// Each group takes one row for its caption and day cells, then one row per occurrence. The
// occurrence rows add no cells of their own, and since no two bars share a row, no lanes are
// needed.
void SchedulerCanvas::buildGantt(int width, const QList<SchedulerView::Group> &groups,
                                 const QList<ShownOccurrence> &all) {
    const int left = 160;
    const QDate monday = mondayOf(m_view->date());
    const QDateTime w0 = dayStart(monday), w1 = dayStart(monday.addDays(7));
    const double colWidth = weekHeadings(width, left, monday);
    double y = HeaderHeight;
    const double rowHeight = 26;
    for (const SchedulerView::Group &g : groups) {
        m_texts << Text{QRectF(0, y, left, rowHeight), g.caption, true};
        weekCells(left, colWidth, y, rowHeight, monday, g);
        y += rowHeight;
        for (const ShownOccurrence &o : m_view->occurrencesOfGroup(all, g)) {
            m_texts << Text{QRectF(8, y, left - 8, rowHeight), o.caption};
            // Wednesday 12:00 is 2.5 days into the week, so its bar starts 2.5 columns from the
            // left.
            const double x0 = left + shareOf(o.start, w0, w1) * 7 * colWidth;
            // At least 8 pixels wide, so that a moment or a very short event stays visible.
            const double x1 = std::max(x0 + 8, left + shareOf(o.finish, w0, w1) * 7 * colWidth);
            addBox(QRectF(x0, y, x1 - x0, rowHeight), o, g, o.start.toString(QStringLiteral("dd.MM HH:mm")));
            y += rowHeight;
        }
    }
    setFixedHeight(static_cast<int>(y) + 1);
}

// Places 42 days from the start of the period in six rows of seven. The headings are fixed from
// Monday on, so periodStart() must be a Monday for them to match the days below.
void SchedulerCanvas::buildWeeks(int width, const QList<ShownOccurrence> &all) {
    const double colWidth = std::max(40.0, width / 7.0);
    const QDate first = m_view->periodStart().date();
    for (int d = 0; d < 7; ++d)
        m_texts << Text{QRectF(d * colWidth, 0, colWidth, HeaderHeight), DayNames.at(d), true};
    QList<QList<ShownOccurrence>> perDay(42);
    for (const ShownOccurrence &o : all)
        for (int d = 0; d < 42; ++d) {
            const QDateTime from = dayStart(first.addDays(d)), to = dayStart(first.addDays(d + 1));
            if (showsOn(o, from, to))
                perDay[d] << o;
        }
    double y = HeaderHeight;
    // Boxes here belong to no resource: this default group has an empty id and no colour.
    const SchedulerView::Group none;
    for (int w = 0; w < 6; ++w) {
        int most = 0;
        for (int d = 0; d < 7; ++d)
            most = std::max<int>(most, static_cast<int>(perDay.at(w * 7 + d).size()));
        // One extra line is kept for the day's number: four entries need 4 * 22 + 22 + 6 = 116
        // pixels.
        const double rowHeight = std::max<double>(70, most * LineHeight + LineHeight + 6);
        for (int d = 0; d < 7; ++d) {
            const QDate day = first.addDays(w * 7 + d);
            const QRectF cell(d * colWidth, y, colWidth, rowHeight);
            // The working flag stands here for days of the shown month, so the days of the
            // neighbouring months are painted darker.
            m_cells << Cell{cell,      dayStart(day), dayStart(day.addDays(1)),
                            QString(), false,         day.month() == m_view->date().month()};
            m_texts << Text{QRectF(cell.x() + 4, y, colWidth - 8, LineHeight), QString::number(day.day())};
            const QList<ShownOccurrence> &list = perDay.at(w * 7 + d);
            for (int i = 0; i < list.size(); ++i)
                addBox(QRectF(cell.x(), y + LineHeight + i * LineHeight, colWidth, LineHeight), list.at(i), none,
                       lineText(list.at(i)));
        }
        y += rowHeight;
    }
    setFixedHeight(static_cast<int>(y) + 1);
}

// Counts the occurrences per day first, then lays a row per month with a cell per day. It adds no
// boxes, so a press here holds none and the release is handled by the cell alone.
void SchedulerCanvas::buildYear(int width, const QList<ShownOccurrence> &all) {
    const int left = 60;
    const double colWidth = std::max(16.0, (width - left) / 31.0);
    const double rowHeight = 30;
    const int year = m_view->date().year();
    QHash<QDate, int> counts;
    for (const ShownOccurrence &o : all) {
        // Taking off a second keeps a finish at midnight from marking the next day: 31 March 22:00
        // to 1 April 00:00 counts on 31 March only. A moment counts on its own day.
        const QDate last = (o.finish > o.start ? o.finish.addSecs(-1) : o.finish).date();
        // Stops at the end of the shown year, however long the occurrence lasts. Days counted
        // before the year are simply not read below.
        for (QDate d = o.start.date(); d <= last && d.year() <= year; d = d.addDays(1))
            ++counts[d];
    }
    const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    for (int d = 1; d <= 31; ++d)
        m_texts << Text{QRectF(left + (d - 1) * colWidth, 0, colWidth, HeaderHeight), QString::number(d), true};
    for (int m = 1; m <= 12; ++m) {
        const double y = HeaderHeight + (m - 1) * rowHeight;
        m_texts << Text{QRectF(0, y, left, rowHeight), tr.monthName(m, QLocale::ShortFormat), true};
        const QDate first(year, m, 1);
        for (int d = 1; d <= first.daysInMonth(); ++d) {
            const QDate day(year, m, d);
            const QRectF cell(left + (d - 1) * colWidth, y, colWidth, rowHeight);
            m_cells << Cell{cell,      dayStart(day), dayStart(day.addDays(1)),
                            QString(), false,         m_view->m_workingDays.contains(day.dayOfWeek())};
            // A day without occurrences yields 0 and gets no mark.
            if (const int n = counts.value(day))
                m_texts << Text{cell, QStringLiteral("●%1").arg(n)};
        }
    }
    setFixedHeight(HeaderHeight + static_cast<int>(12 * rowHeight) + 1);
}

// Must run again after a change of the events, date, view, page or width, since painting and
// touches use only the stored lists.
void SchedulerCanvas::build(int width) {
    m_builtWidth = width;
    m_cells.clear();
    m_boxes.clear();
    m_texts.clear();
    const QList<ShownOccurrence> all = m_view->shownOccurrences();
    const QList<SchedulerView::Group> groups = m_view->pageGroups();
    switch (m_view->view()) {
    case SchedulerView::View::Day:
        buildDay(width, groups, all);
        break;
    case SchedulerView::View::TimeGrid:
        buildTimeGrid(width, groups, all);
        break;
    case SchedulerView::View::Week:
        buildWeek(width, groups, all);
        break;
    case SchedulerView::View::Gantt:
        buildGantt(width, groups, all);
        break;
    // Weeks and Year get no groups, so they show every resource whatever the current page is.
    case SchedulerView::View::Weeks:
        buildWeeks(width, all);
        break;
    case SchedulerView::View::Year:
        buildYear(width, all);
        break;
    }
    update();
}

// The order sets what covers what: cells, then texts, then boxes, and the drag frame on top.
void SchedulerCanvas::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Base));
    const QColor grid(0xC8, 0xC8, 0xC8);
    for (const Cell &c : m_cells) {
        p.fillRect(c.rect, c.working ? QColor(0xFF, 0xFF, 0xF4) : QColor(0xF0, 0xF0, 0xF0));
        p.setPen(grid);
        p.drawRect(c.rect);
    }
    for (const Text &t : m_texts) {
        QFont f = font();
        f.setBold(t.header);
        p.setFont(f);
        p.setPen(palette().color(QPalette::Text));
        p.drawText(t.rect.adjusted(2, 0, -2, 0), Qt::AlignVCenter | (t.header ? Qt::AlignHCenter : Qt::AlignLeft),
                   t.text);
    }
    // The last text may have left a bold font set. Boxes need the widget's own font, because
    // fontMetrics() measures that one when it shortens a text.
    p.setFont(font());
    for (const Box &b : m_boxes) {
        p.setPen(b.fill.darker(160));
        p.setBrush(b.fill);
        p.drawRoundedRect(b.rect, 3, 3);
        p.setPen(Qt::black);
        const QRectF inner = b.rect.adjusted(3, 0, -3, 0);
        // With room for two lines the text wraps from the top; otherwise it is a single line,
        // shortened with an ellipsis.
        if (inner.height() >= 2 * fontMetrics().lineSpacing())
            p.drawText(inner, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, b.text);
        else
            p.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter,
                       fontMetrics().elidedText(b.text, Qt::ElideRight, static_cast<int>(inner.width())));
    }
    if (m_dragging && m_pressed) {
        // Only a dashed frame follows the pointer; the box stays in its old place. The frame is
        // centred on the pointer, and the drop goes by the cell under the pointer, not by the
        // frame's top or left edge.
        QRectF r = m_pressed->rect;
        r.moveCenter(m_dragAt);
        p.setPen(QPen(Qt::darkBlue, 2, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
    }
}

void SchedulerCanvas::mousePressEvent(QMouseEvent *e) {
    m_pressAt = e->position();
    m_dragging = false;
    m_pressed.reset();
    if (const Box *b = boxAt(m_pressAt))
        m_pressed = *b;
}

void SchedulerCanvas::mouseMoveEvent(QMouseEvent *e) {
    if (!m_pressed)
        return;
    // Once begun, a drag stays a drag, even if the pointer returns to where it was pressed.
    if (!m_dragging && (e->position() - m_pressAt).manhattanLength() >= DragDistance)
        m_dragging = true;
    if (m_dragging) {
        m_dragAt = e->position();
        update();
    }
}

void SchedulerCanvas::mouseReleaseEvent(QMouseEvent *e) {
    // The press is copied out and cleared before the view is called, so the canvas holds no
    // half-finished drag while the view opens, moves or rebuilds something.
    const std::optional<Box> pressed = m_pressed;
    const bool dragged = m_dragging;
    m_pressed.reset();
    m_dragging = false;
    update();
    const Cell *cell = cellAt(e->position());
    if (dragged && pressed) {
        // A drop outside every cell leaves the event where it was.
        if (!cell || m_view->view() == SchedulerView::View::Year)
            return;
        const ShownOccurrence &o = pressed->occurrence;
        // A timed cell gives its own start: an event at 09:10 dropped on the 14:00 slot starts at
        // 14:00. On a whole-day cell only the date changes and 09:10 stays.
        const QDateTime start = cell->timed ? cell->from : QDateTime(cell->from.date(), o.start.time());
        // Copied because the move makes the view read its events again, and a rebuild clears
        // m_cells.
        const Cell target = *cell;
        m_view->moveOccurrence(o, start, target.resource, pressed->resource);
        return;
    }
    if (pressed) {
        const ShownOccurrence o = pressed->occurrence;
        m_view->openOccurrence(o);
        return;
    }
    if (!cell)
        return;
    const Cell target = *cell;
    if (m_view->view() == SchedulerView::View::Year) {
        // The date is set before the view, so the Day view opens on the touched day.
        m_view->setDate(target.from.date());
        m_view->setView(SchedulerView::View::Day);
        return;
    }
    // A timed cell gives its whole span, a half hour in Day and an hour in TimeGrid; a whole-day
    // cell gives the working hours on its date.
    if (target.timed)
        m_view->newEvent(target.from, target.to, target.resource);
    else
        m_view->newEvent(QDateTime(target.from.date(), m_view->m_workStart),
                         QDateTime(target.from.date(), m_view->m_workFinish), target.resource);
}

} // namespace molvet
