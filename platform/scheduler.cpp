/*
 * Draws a resource calendar in day, week, month and year views and turns clicks and drags into
 * changes of stored events. SchedulerView holds the date, the view, the resource page and the
 * loaded events; relayout() makes SchedulerCanvas ask it for the period's occurrences and groups
 * and lay them out as cells, texts and boxes. Painting and hit tests use just those lists. A mouse
 * release leads back into the view, which runs the editor or shifts the event and passes the
 * result through write(): storage call, refresh(), new layout. setStorage() loads nothing until
 * refresh() is called.
 */
#include "scheduler.h"

#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/scheduler_editor.h"
#include "platform/style.h"
#include "platform/task_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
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
constexpr int HeaderHeight = 28;
constexpr int LineHeight = 22;
constexpr int DragDistance = 12;
constexpr int DaySlotHeight = 24;
constexpr QRgb DefaultFill = 0xA8C8F0;

// Monday first, so the index is the distance from Monday: dayOfWeek() - 1.
const QStringList DayNames = {QStringLiteral("Pzt"), QStringLiteral("Sal"), QStringLiteral("Çar"),
                              QStringLiteral("Per"), QStringLiteral("Cum"), QStringLiteral("Cmt"),
                              QStringLiteral("Paz")};

// dayOfWeek() runs from 1 for Monday to 7 for Sunday, so a Wednesday goes back 2 days, a Sunday 6
// and a Monday none.
QDate mondayOf(const QDate &d) {
    return d.addDays(1 - d.dayOfWeek());
}

QDateTime dayStart(const QDate &d) {
    return QDateTime(d, QTime(0, 0));
}

} // namespace

// The painted part of the calendar: cells (places a new event or a dragged one can go), boxes (the
// occurrences) and texts, laid out for the view and the width.
class SchedulerCanvas : public QWidget {
public:
    struct Cell {
        QRectF rect;
        QDateTime from;
        QDateTime to;
        // Empty in the month and year layouts, in the group of unknown resources and when no
        // resources are loaded. moveOccurrence() then leaves the event's own resource alone.
        QString resource;
        bool timed = false; // a time slot (else a whole day)
        // Picks the light or the grey background only; a cell outside working time still takes
        // clicks and drops. The month layout uses it for days of the shown month.
        bool working = true;
    };
    struct Box {
        QRectF rect;
        // A copy, so a pressed box stays usable after the view has reloaded its events.
        ShownOccurrence occurrence;
        QString text;
        QColor fill;
    };
    struct Text {
        QRectF rect;
        QString text;
        bool header = false;
    };

    explicit SchedulerCanvas(SchedulerView *view) : QWidget(view), m_view(view) {
        setObjectName(QStringLiteral("schedulerCanvas"));
        // Qt no longer clears the background before painting, so paintEvent() has to fill the
        // whole widget itself.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    void build(int width);
    const QList<Box> &boxes() const { return m_boxes; }
    // QRectF::contains() includes the edges, so on a shared border the cell built first wins. The
    // pointer leads into m_cells and is dead after the next build().
    const Cell *cellAt(const QPointF &p) const {
        for (const Cell &c : m_cells)
            if (c.rect.contains(p))
                return &c;
        return nullptr;
    }
    // Searches from the last box to the first because later boxes are painted over earlier ones:
    // the hit is the box the user sees on top. The pointer is valid until the next build().
    const Box *boxAt(const QPointF &p) const {
        for (auto it = m_boxes.crbegin(); it != m_boxes.crend(); ++it)
            if (it->rect.contains(p))
                return &*it;
        return nullptr;
    }

protected:
    void paintEvent(QPaintEvent *) override;
    // The scroll area gives the canvas its width: the layout follows it.
    void resizeEvent(QResizeEvent *) override {
        // build() sets a fixed height, which resizes the canvas again. Only a new width needs a
        // new layout; without this test the height change would start another one.
        if (width() != m_builtWidth)
            build(width());
    }
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    // The occurrence's label colour goes before the group's colour, and that before the default. A
    // value of 0 means no colour, and QColor(QRgb) ignores alpha, so plain RGB values come out
    // opaque.
    QColor fillOf(const ShownOccurrence &o, const SchedulerView::Group &g) const {
        if (o.labelColor)
            return QColor(QRgb(o.labelColor));
        if (g.color)
            return QColor(QRgb(g.color));
        return QColor(DefaultFill);
    }
    void addBox(const QRectF &r, const ShownOccurrence &o, const SchedulerView::Group &g, const QString &text) {
        // One pixel is taken off each side so that adjoining boxes stay apart and the grid shows
        // between them.
        m_boxes << Box{r.adjusted(1, 1, -1, -1), o, text, fillOf(o, g)};
    }
    void buildDay(int width, const QList<SchedulerView::Group> &groups, const QList<ShownOccurrence> &all);
    void buildTimeGrid(int width, const QList<SchedulerView::Group> &groups, const QList<ShownOccurrence> &all);
    void buildWeek(int width, const QList<SchedulerView::Group> &groups, const QList<ShownOccurrence> &all);
    void buildGantt(int width, const QList<SchedulerView::Group> &groups, const QList<ShownOccurrence> &all);
    void buildWeeks(int width, const QList<ShownOccurrence> &all);
    void buildYear(int width, const QList<ShownOccurrence> &all);

    // Held as a member because QScrollArea::setWidget() gives the canvas another parent, so
    // parentWidget() is not the view.
    SchedulerView *m_view;
    QList<Cell> m_cells;
    QList<Box> m_boxes;
    QList<Text> m_texts;
    QPointF m_pressAt;
    // The box under the press, empty when the press hit none. It is a copy, as a new layout during
    // the gesture would clear m_boxes.
    std::optional<Box> m_pressed;
    bool m_dragging = false;
    QPointF m_dragAt;
    // The width of the latest layout, compared in resizeEvent().
    int m_builtWidth = 0;
};

namespace {

// Lanes for overlapping occurrences: each gets the first lane free at its start.
QList<int> lanesOf(const QList<ShownOccurrence> &list, int *laneCount) {
    QList<int> lanes;
    QList<QDateTime> laneEnds;
    for (const ShownOccurrence &o : list) {
        int lane = 0;
        while (lane < laneEnds.size() && laneEnds.at(lane) > o.start)
            ++lane;
        // An occurrence of no length holds its lane for a second; otherwise two at the same moment
        // would share a lane and cover each other.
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
    if (all <= 0)
        return 0;
    // The clamp cuts an occurrence that runs over the edge of the period: one begun the evening
    // before is drawn from the top of the day.
    return std::clamp(static_cast<double>(from.secsTo(t)) / all, 0.0, 1.0);
}

QString lineText(const ShownOccurrence &o) {
    return o.start.toString(QStringLiteral("HH:mm")) + QLatin1Char(' ') + o.caption;
}

// Whether an occurrence shows on the day [from, to): it overlaps it, or it is a moment inside it.
bool showsOn(const ShownOccurrence &o, const QDateTime &from, const QDateTime &to) {
    // The finish is exclusive: 22:00 to 00:00 shows on its first day only, while a moment at 00:00
    // shows on the day it opens.
    return o.start < to && (o.finish > from || (o.start == o.finish && o.start >= from));
}

// The head of a week's day column: the day's name and "dd.MM".
QString dayHeading(const QDate &monday, int d) {
    return DayNames.at(d) + QLatin1Char(' ') + monday.addDays(d).toString(QStringLiteral("dd.MM"));
}

} // namespace

// One column per group with 48 half-hour cells below a heading; boxes are placed by time and share
// the column's width by lanes. groups must not be empty, as the width is divided by its size;
// pageGroups() gives at least one.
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
            // Slot 18 starts 18 * 1800 = 32400 seconds after midnight, at 09:00. The last slot
            // ends at 00:00 of the next day, which inWorkingTime() has to cope with.
            const QDateTime from = dayStart(day).addSecs(s * 1800);
            m_cells << Cell{
                QRectF(x, HeaderHeight + s * slot, colWidth, slot), from, from.addSecs(1800), groups.at(g).id, true,
                m_view->inWorkingTime(from, from.addSecs(1800))};
        }
        const QList<ShownOccurrence> mine = m_view->occurrencesOfGroup(all, groups.at(g));
        int laneCount = 1;
        const QList<int> lanes = lanesOf(mine, &laneCount);
        const QDateTime d0 = dayStart(day), d1 = dayStart(day.addDays(1));
        for (int i = 0; i < mine.size(); ++i) {
            const ShownOccurrence &o = mine.at(i);
            // From 09:00 to 10:30 in a day of 24 hours: y0 = 28 + 9/24 * 48 * 24 = 460 and y1 = 28
            // + 504 = 532. The minimum of three quarters of a slot keeps a very short occurrence
            // visible and easy to hit.
            const double y0 = HeaderHeight + shareOf(o.start, d0, d1) * 48 * slot;
            const double y1 = std::max(y0 + slot * 0.75, HeaderHeight + shareOf(o.finish, d0, d1) * 48 * slot);
            const double w = colWidth / laneCount;
            addBox(QRectF(x + lanes.at(i) * w, y0, w, y1 - y0), o, groups.at(g), lineText(o));
        }
    }
    for (int h = 0; h < 24; ++h)
        m_texts << Text{QRectF(0, HeaderHeight + h * 2 * slot, left, slot),
                        QStringLiteral("%1:00").arg(h, 2, 10, QLatin1Char('0'))};
    // The extra pixel leaves room for the lowest grid line.
    setFixedHeight(HeaderHeight + static_cast<int>(48 * slot) + 1);
}

// The day view turned on its side: a row per group and a column per hour, with lanes stacked
// inside the row. Rows therefore differ in height, and y carries the top of the next one along.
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
        // Three lanes need 3 * 24 + 4 = 76 pixels. A row with few lanes still keeps the height of
        // a touch target, since its cells are tapped to add events.
        const double rowHeight = std::max<double>(TouchTargetHeight, laneCount * 24 + 4);
        m_texts << Text{QRectF(0, y, left, rowHeight), g.caption, true};
        for (int h = 0; h < 24; ++h) {
            const QDateTime from = d0.addSecs(h * 3600);
            m_cells << Cell{QRectF(left + h * hourWidth, y, hourWidth, rowHeight), from, from.addSecs(3600), g.id, true,
                            m_view->inWorkingTime(from, from.addSecs(3600))};
        }
        for (int i = 0; i < mine.size(); ++i) {
            const ShownOccurrence &o = mine.at(i);
            // With a width of 830 an hour is 30 pixels wide, so 08:00 to 10:00 runs from 110 + 240
            // = 350 to 410. Half an hour's width is the least a box gets.
            const double x0 = left + shareOf(o.start, d0, d1) * 24 * hourWidth;
            const double x1 = std::max(x0 + hourWidth / 2, left + shareOf(o.finish, d0, d1) * 24 * hourWidth);
            addBox(QRectF(x0, y + 2 + lanes.at(i) * 24, x1 - x0, 24), o, g, o.caption);
        }
        y += rowHeight;
    }
    setFixedHeight(static_cast<int>(y) + 1);
}

// A row per group and a column per day. Inside a cell the boxes are listed one below the other in
// the order of the occurrences, not placed by time, which is why lineText() puts the hour in
// front.
void SchedulerCanvas::buildWeek(int width, const QList<SchedulerView::Group> &groups,
                                const QList<ShownOccurrence> &all) {
    const int left = 110;
    const double colWidth = std::max(40.0, (width - left) / 7.0);
    const QDate monday = mondayOf(m_view->date());
    for (int d = 0; d < 7; ++d)
        m_texts << Text{QRectF(left + d * colWidth, 0, colWidth, HeaderHeight), dayHeading(monday, d), true};
    double y = HeaderHeight;
    for (const SchedulerView::Group &g : groups) {
        const QList<ShownOccurrence> mine = m_view->occurrencesOfGroup(all, g);
        QList<QList<ShownOccurrence>> perDay(7);
        for (const ShownOccurrence &o : mine)
            for (int d = 0; d < 7; ++d) {
                const QDateTime from = dayStart(monday.addDays(d)), to = dayStart(monday.addDays(d + 1));
                // An occurrence over midnight goes into the list of each day it touches, so it
                // gets several boxes; each opens or moves the same occurrence.
                if (showsOn(o, from, to))
                    perDay[d] << o;
            }
        int most = 0;
        for (const auto &list : perDay)
            most = std::max<int>(most, static_cast<int>(list.size()));
        // The fullest day sets the height for the whole row: four occurrences need 4 * 22 + 8 = 96
        // pixels, above the minimum of 60.
        const double rowHeight = std::max<double>(60, most * LineHeight + 8);
        m_texts << Text{QRectF(0, y, left, rowHeight), g.caption, true};
        for (int d = 0; d < 7; ++d) {
            const QDate day = monday.addDays(d);
            // These are day cells (timed is false): a drop keeps the occurrence's time of day, and
            // a click offers the working hours.
            m_cells << Cell{QRectF(left + d * colWidth, y, colWidth, rowHeight),
                            dayStart(day),
                            dayStart(day.addDays(1)),
                            g.id,
                            false,
                            m_view->m_workingDays.contains(day.dayOfWeek())};
            for (int i = 0; i < perDay.at(d).size(); ++i)
                addBox(QRectF(left + d * colWidth, y + 4 + i * LineHeight, colWidth, LineHeight), perDay.at(d).at(i), g,
                       lineText(perDay.at(d).at(i)));
        }
        y += rowHeight;
    }
    setFixedHeight(static_cast<int>(y) + 1);
}

// Each group has a heading row with the day cells, followed by one row for each of its occurrences
// with the caption at the left and a bar across the week. Since an occurrence has a row to itself,
// no lanes are needed; one with two shown resources is listed under both.
void SchedulerCanvas::buildGantt(int width, const QList<SchedulerView::Group> &groups,
                                 const QList<ShownOccurrence> &all) {
    const int left = 160;
    const double colWidth = std::max(40.0, (width - left) / 7.0);
    const QDate monday = mondayOf(m_view->date());
    const QDateTime w0 = dayStart(monday), w1 = dayStart(monday.addDays(7));
    for (int d = 0; d < 7; ++d)
        m_texts << Text{QRectF(left + d * colWidth, 0, colWidth, HeaderHeight), dayHeading(monday, d), true};
    double y = HeaderHeight;
    const double rowHeight = 26;
    for (const SchedulerView::Group &g : groups) {
        m_texts << Text{QRectF(0, y, left, rowHeight), g.caption, true};
        for (int d = 0; d < 7; ++d) {
            const QDate day = monday.addDays(d);
            m_cells << Cell{QRectF(left + d * colWidth, y, colWidth, rowHeight),
                            dayStart(day),
                            dayStart(day.addDays(1)),
                            g.id,
                            false,
                            m_view->m_workingDays.contains(day.dayOfWeek())};
        }
        y += rowHeight;
        for (const ShownOccurrence &o : m_view->occurrencesOfGroup(all, g)) {
            m_texts << Text{QRectF(8, y, left - 8, rowHeight), o.caption};
            // With a width of 860 a day is 100 pixels wide, and Wednesday 12:00, 2.5 days into the
            // week, lies at 160 + 250 = 410. Occurrences reaching beyond the week are cut at its
            // edges, and a bar is at least 8 pixels long.
            const double x0 = left + shareOf(o.start, w0, w1) * 7 * colWidth;
            const double x1 = std::max(x0 + 8, left + shareOf(o.finish, w0, w1) * 7 * colWidth);
            addBox(QRectF(x0, y, x1 - x0, rowHeight), o, g, o.start.toString(QStringLiteral("dd.MM HH:mm")));
            y += rowHeight;
        }
    }
    setFixedHeight(static_cast<int>(y) + 1);
}

// The month view: six weeks from periodStart(), which is the Monday on or before the first of the
// month, so days of the neighbouring months fill the ends. Occurrences are first sorted into 42
// day lists, because a week's height must be known before its cells can be placed.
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
    // Resources do not divide this view, so an empty group is handed to addBox().
    const SchedulerView::Group none;
    for (int w = 0; w < 6; ++w) {
        int most = 0;
        for (int d = 0; d < 7; ++d)
            most = std::max<int>(most, static_cast<int>(perDay.at(w * 7 + d).size()));
        // One line goes to the day's number and one to each occurrence: with three in the fullest
        // day, 3 * 22 + 22 + 6 = 94 pixels.
        const double rowHeight = std::max<double>(70, most * LineHeight + LineHeight + 6);
        for (int d = 0; d < 7; ++d) {
            const QDate day = first.addDays(w * 7 + d);
            const QRectF cell(d * colWidth, y, colWidth, rowHeight);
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

// A row per month and a column per day of the month, with only the number of occurrences in each
// cell. It makes no boxes, so a press never catches an occurrence and a click falls through to the
// day's cell.
void SchedulerCanvas::buildYear(int width, const QList<ShownOccurrence> &all) {
    const int left = 60;
    const double colWidth = std::max(16.0, (width - left) / 31.0);
    const double rowHeight = 30;
    const int year = m_view->date().year();
    QHash<QDate, int> counts;
    for (const ShownOccurrence &o : all) {
        // A finish at 00:00 belongs to the day before, hence the second taken off. An occurrence
        // from 20:00 to 00:00 counts for one day, not two.
        const QDate last = (o.finish > o.start ? o.finish.addSecs(-1) : o.finish).date();
        // Stops at the end of the shown year so that a long occurrence is not counted beyond it.
        // Days before the year may get a count, but no cell asks for them.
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
        // Short months end early: no cells exist for days such as 30 February, and a click there
        // does nothing.
        for (int d = 1; d <= first.daysInMonth(); ++d) {
            const QDate day(year, m, d);
            const QRectF cell(left + (d - 1) * colWidth, y, colWidth, rowHeight);
            m_cells << Cell{cell,      dayStart(day), dayStart(day.addDays(1)),
                            QString(), false,         m_view->m_workingDays.contains(day.dayOfWeek())};
            if (const int n = counts.value(day))
                m_texts << Text{cell, QStringLiteral("●%1").arg(n)};
        }
    }
    setFixedHeight(HeaderHeight + static_cast<int>(12 * rowHeight) + 1);
}

// Replaces the whole layout for the view's present state; call it whenever the date, view, page,
// events or working hours change. Pointers from cellAt() and boxAt() are dead afterwards.
void SchedulerCanvas::build(int width) {
    // Set before the layout starts, because the setFixedHeight() that ends each layout can lead
    // back into resizeEvent(), which compares with it.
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
    case SchedulerView::View::Weeks:
        buildWeeks(width, all);
        break;
    case SchedulerView::View::Year:
        buildYear(width, all);
        break;
    }
    update();
}

// Later layers cover earlier ones: background, cells with their grid, texts, boxes and last the
// frame of a drag. Only the prepared lists are read, so painting never touches the storage.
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
    // The text loop may have left a bold font in the painter. The boxes measure with the widget's
    // fontMetrics(), so both must use the same font.
    p.setFont(font());
    for (const Box &b : m_boxes) {
        p.setPen(b.fill.darker(160));
        p.setBrush(b.fill);
        p.drawRoundedRect(b.rect, 3, 3);
        p.setPen(Qt::black);
        const QRectF inner = b.rect.adjusted(3, 0, -3, 0);
        // With room for two lines the text wraps from the top; a lower box gets one line,
        // shortened with an ellipsis.
        if (inner.height() >= 2 * fontMetrics().lineSpacing())
            p.drawText(inner, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, b.text);
        else
            p.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter,
                       fontMetrics().elidedText(b.text, Qt::ElideRight, static_cast<int>(inner.width())));
    }
    // The frame has the size of the pressed box, centred on the pointer. The box itself stays
    // where it is until the move has been stored and the layout rebuilt.
    if (m_dragging && m_pressed) {
        QRectF r = m_pressed->rect;
        r.moveCenter(m_dragAt);
        p.setPen(QPen(Qt::darkBlue, 2, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
    }
}

// Only remembers what was hit. Whether it becomes a click or a drag is settled by
// mouseMoveEvent(), and the action follows on release.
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
    // Small tremors of a finger or mouse remain a click. The distance is the sum of both
    // directions: 7 pixels across and 5 down make 12 and start the drag. Going back to the
    // starting point does not undo it.
    if (!m_dragging && (e->position() - m_pressAt).manhattanLength() >= DragDistance)
        m_dragging = true;
    if (m_dragging) {
        m_dragAt = e->position();
        update();
    }
}

// Ends the gesture in one of four ways: a dragged box is moved, a clicked box opened, a day of the
// year view shown as a day, and any other cell offers a new event.
void SchedulerCanvas::mouseReleaseEvent(QMouseEvent *e) {
    // The gesture is copied and cleared before anything else, since the calls below can open
    // dialogs and rebuild the canvas; otherwise the drag frame would still be painted meanwhile.
    const std::optional<Box> pressed = m_pressed;
    const bool dragged = m_dragging;
    m_pressed.reset();
    m_dragging = false;
    update();
    const Cell *cell = cellAt(e->position());
    if (dragged && pressed) {
        if (!cell || m_view->view() == SchedulerView::View::Year)
            return;
        const ShownOccurrence &o = pressed->occurrence;
        // A time slot gives the new start itself, a day cell only the date. An occurrence at 10:15
        // dropped on the 09:30 slot starts at 09:30; dropped on a Friday cell it starts on Friday
        // at 10:15.
        const QDateTime start = cell->timed ? cell->from : QDateTime(cell->from.date(), o.start.time());
        // Copied because the cell pointer leads into m_cells, which the reload after the move
        // clears.
        const Cell target = *cell;
        m_view->moveOccurrence(o, start, target.resource);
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
        // The date goes first: setView() looks for the earliest event of the current date to
        // choose where the day opens.
        m_view->setDate(target.from.date());
        m_view->setView(SchedulerView::View::Day);
        return;
    }
    if (target.timed)
        m_view->newEvent(target.from, target.to, target.resource);
    else
        m_view->newEvent(QDateTime(target.from.date(), m_view->m_workStart),
                         QDateTime(target.from.date(), m_view->m_workFinish), target.resource);
}

// Creates the widgets and opens on today's date, still without events. relayout() comes last
// because it uses the label, the page buttons, the scroll area and the canvas.
SchedulerView::SchedulerView(QWidget *parent) : QWidget(parent), m_date(Clock::today()) {
    setObjectName(QStringLiteral("SchedulerView"));
    auto button = [this](const char *name, const QString &caption) {
        auto *b = new TouchButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        // Without this, Enter in a surrounding dialog could press one of these buttons; without
        // focus they also leave the keyboard where it was.
        b->setAutoDefault(false);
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
    // Lets the scroll area stretch the canvas to its own width, which reaches the layout through
    // resizeEvent(). The height is fixed by the layout and scrolls.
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
    relayout();
}

SchedulerView::~SchedulerView() = default;

void SchedulerView::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    relayout();
}

// Keeps the pointer and neither loads nor takes ownership; the calendar changes at the next
// refresh(). With null, refresh() keeps the events it has and write() does nothing.
void SchedulerView::setStorage(SchedulerStorage *storage) {
    m_storage = storage;
}

// Takes events and resources afresh from the storage, which invalidates pointers obtained from
// event().
void SchedulerView::refresh() {
    if (m_storage) {
        m_events = m_storage->events();
        QList<SchedulerResource> resources;
        QSet<QString> seen;
        for (const SchedulerResource &r : m_storage->resources()) {
            // Ids are compared without surrounding blanks. Empty ones are dropped, and of equal
            // ones the first stays: "A1" and "A1 " make one resource. A duplicate would otherwise
            // show the same occurrences twice.
            const QString id = r.id.trimmed();
            if (id.isEmpty() || seen.contains(id))
                continue;
            seen.insert(id);
            resources << SchedulerResource{id, r.caption, r.color};
        }
        m_resources = resources;
    }
    // The number of resources may have shrunk, so the page is clamped again; this also does the
    // new layout.
    setResourcePage(m_page);
}

// Empties the display only; the storage stays set, and refresh() brings everything back.
void SchedulerView::clear() {
    m_events.clear();
    m_resources.clear();
    relayout();
}

void SchedulerView::setView(View view) {
    m_view = view;
    relayout();
    // The day opens at the working hours (or at its first event, when that is earlier).
    int top = 0;
    if (view == View::Day) {
        QTime first = m_workStart;
        // Only events that start on this date count. One running over from the day before has a
        // late time of day that says nothing about where this day begins.
        for (const ShownOccurrence &o : shownOccurrences())
            if (o.start.date() == m_date && o.start.time() < first)
                first = o.start.time();
        // Full hours only: a first event at 07:30 gives 7 * 2 * 24 = 336. The heading's height is
        // not added, so the hour appears 28 pixels below the upper edge.
        top = first.hour() * 2 * DaySlotHeight;
    }
    // Once the scroll area has taken the canvas' new height.
    QMetaObject::invokeMethod(
        this, [this, top] { m_scroll->verticalScrollBar()->setValue(top); }, Qt::QueuedConnection);
    Q_EMIT periodChanged();
}

// An invalid date is ignored and the present one stays. The scroll position is kept, unlike in
// setView().
void SchedulerView::setDate(const QDate &date) {
    if (!date.isValid())
        return;
    m_date = date;
    relayout();
    Q_EMIT periodChanged();
}

// Steps back by the length of the view. addMonths() and addYears() cut the day to the target
// month, so 31 March goes to the end of February, and next() from 28 February leads to 28 March,
// not back to the 31st.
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

// Rounds up: 7 resources at 3 per page give (7 + 2) / 3 = 3 pages. No resources still make one
// page, which keeps the range in setResourcePage() from being empty.
int SchedulerView::resourcePageCount() const {
    if (m_resources.isEmpty())
        return 1;
    return static_cast<int>((m_resources.size() + m_perPage - 1) / m_perPage);
}

// Takes any number and clamps it, so the page buttons can pass m_page - 1 or + 1 without a check
// of their own.
void SchedulerView::setResourcePage(int page) {
    m_page = std::clamp(page, 0, resourcePageCount() - 1);
    relayout();
}

// Weekdays as QDate::dayOfWeek() gives them, 1 for Monday to 7 for Sunday. They set the shading of
// cells and do not block any day.
void SchedulerView::setWorkingDays(const QList<int> &days) {
    m_workingDays = days;
    relayout();
}

void SchedulerView::setWorkingHours(const QTime &start, const QTime &finish) {
    m_workStart = start;
    m_workFinish = finish;
    relayout();
}

bool SchedulerView::inWorkingTime(const QDateTime &from, const QDateTime &to) const {
    if (!m_workingDays.contains(from.date().dayOfWeek()))
        return false;
    // The slot must lie wholly inside: with hours 08:00 to 18:00, 17:30-18:00 counts and
    // 18:00-18:30 does not. The date test is for the slot 23:30-00:00, whose end of 00:00 would
    // otherwise pass as earlier than the finish.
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
        // In May 2027 the 1st is a Saturday, so the view starts on Monday 26 April.
        return dayStart(mondayOf(QDate(m_date.year(), m_date.month(), 1)));
    case View::Year:
        return dayStart(QDate(m_date.year(), 1, 1));
    }
    return dayStart(m_date);
}

// The end is exclusive, the first moment after the period. Together with periodStart() it bounds
// both the occurrences fetched and what the layouts draw.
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
        // The first of the month lies at most 6 days in, so even a month of 31 days ends within 37
        // of the 42 days.
        return start.addDays(42);
    case View::Year:
        return start.addYears(1);
    }
    return start.addDays(1);
}

QString SchedulerView::periodText() const {
    const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    const QString day = QStringLiteral("dd.MM.yyyy");
    switch (m_view) {
    case View::Day:
    case View::TimeGrid:
        return tr.toString(m_date, QStringLiteral("dd.MM.yyyy dddd"));
    case View::Week:
    case View::Gantt:
        // periodFinish() is already the next Monday, so a day is taken off to name the Sunday: the
        // week of 1 January 2027 reads 28.12.2026 - 03.01.2027.
        return periodStart().date().toString(day) + QStringLiteral(" - ") +
               periodFinish().date().addDays(-1).toString(day);
    case View::Weeks:
        return tr.toString(m_date, QStringLiteral("MMMM yyyy"));
    case View::Year:
        return QString::number(m_date.year());
    }
    return {};
}

// Worked out anew from m_events at each call, so it always fits the current date and view. Callers
// that need it repeatedly should keep the result, as build() does.
QList<ShownOccurrence> SchedulerView::shownOccurrences() const {
    return occurrencesIn(m_events, periodStart(), periodFinish());
}

// The rows or columns of the current page. Without resources there is one unnamed group that takes
// every occurrence, so the layouts need no special case.
QList<SchedulerView::Group> SchedulerView::pageGroups() const {
    QList<Group> groups;
    if (m_resources.isEmpty()) {
        groups << Group{};
        return groups;
    }
    const int first = m_page * m_perPage;
    for (int i = first; i < m_resources.size() && i < first + m_perPage; ++i) {
        const SchedulerResource &r = m_resources.at(i);
        groups << Group{r.id, r.caption.isEmpty() ? r.id : r.caption, r.color, false};
    }
    // All resources count as known, not just those of this page; otherwise events of the other
    // pages would turn up in the extra group.
    QSet<QString> known;
    for (const SchedulerResource &r : m_resources)
        known.insert(r.id);
    const QList<ShownOccurrence> all = shownOccurrences();
    const bool unknown = std::any_of(all.begin(), all.end(), [&known](const ShownOccurrence &o) {
        // none_of() is true for an empty list, so an event without a resource counts as unknown
        // too.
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
        // An occurrence with several resources is listed under each of them. The extra group takes
        // it only if none is known, so one known resource is enough to keep it out.
        if (group.other ? !hasKnown : o.resources.contains(group.id))
            mine << o;
    }
    return mine;
}

// Points into m_events, so the result is dead after refresh(). Copy the event before anything that
// calls write().
const SchedulerEvent *SchedulerView::event(qint64 id) const {
    for (const SchedulerEvent &e : m_events)
        if (e.id == id)
            return &e;
    return nullptr;
}

// Brings the label, the page buttons and the canvas in line with the current state; the setters
// call it after each change.
void SchedulerView::relayout() {
    m_periodLabel->setText(periodText());
    // The month and year views do not split by resource, so paging would change nothing there.
    const bool paged = m_view != View::Weeks && m_view != View::Year && resourcePageCount() > 1;
    m_pagePrior->setVisible(paged);
    m_pageNext->setVisible(paged);
    m_pagePrior->setEnabled(m_page > 0);
    m_pageNext->setEnabled(m_page + 1 < resourcePageCount());
    // Before the widgets have been laid out the viewport may report a tiny width. The view's own
    // width, at least 400, then stands in until a resize brings the real one.
    const int shown = m_scroll->viewport()->width() > 50 ? m_scroll->viewport()->width() : std::max(width(), 400);
    m_canvas->build(shown);
}

// The one way to the storage for changes. Without a storage fn is not run, so the callers' lambdas
// may use m_storage unchecked. refresh() replaces m_events, which is why those lambdas capture
// events by value.
void SchedulerView::write(const std::function<void()> &fn) {
    if (!m_storage)
        return;
    try {
        fn();
    } catch (const SchedulerRefused &refused) {
        showWarning(this, Title, refused.message());
    }
    // Runs after a refusal as well, so the calendar shows what the storage holds; changed()
    // therefore does not prove that something was stored.
    refresh();
    Q_EMIT changed();
}

// Fills an event with the clicked times and resource and opens the editor on it. Nothing is stored
// unless the editor returns Saved.
void SchedulerView::newEvent(const QDateTime &start, const QDateTime &finish, const QString &resource) {
    SchedulerEvent e;
    e.start = start;
    e.finish = finish;
    e.resourceId = resource;
    e.actualStart = start;
    e.actualFinish = finish;
    if (m_editor->edit(e, m_resources, true, false) != SchedulerEventEditor::Result::Saved)
        return;
    const SchedulerEvent edited = m_editor->event();
    write([this, edited] { m_storage->post(edited); });
}

// Also serves a changed occurrence whose series row is missing, so the event's type need not be
// Single here.
void SchedulerView::editSingle(const SchedulerEvent &event) {
    const auto result = m_editor->edit(event, m_resources, event.type == SchedulerEvent::Single, true);
    if (result == SchedulerEventEditor::Result::Saved) {
        const SchedulerEvent edited = m_editor->event();
        write([this, edited] { m_storage->post(edited); });
    } else if (result == SchedulerEventEditor::Result::Deleted) {
        if (!askYesNo(this, Title, QStringLiteral("Randevu silinsin mi?")))
            return;
        write([this, event] { m_storage->remove(event); });
    }
}

// Edits the series row itself, hence all its occurrences. Deleting asks first, and so does a save
// that would cost occurrences held apart.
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
    // Only new times, another rule or another type count as reshaping. A new caption alone is
    // saved without a question, since the numbering of the occurrences stays as it was.
    const bool reshaped = edited.start != series.start || edited.finish != series.finish ||
                          edited.recurrenceInfo != series.recurrenceInfo || edited.type != series.type;
    // Rows that belong to this series but are neither single events nor a series themselves:
    // occurrences that were changed or deleted one by one.
    const bool heldApart = std::any_of(m_events.begin(), m_events.end(), [&series](const SchedulerEvent &e) {
        return e.parentId == series.id && e.type != SchedulerEvent::Single && e.type != SchedulerEvent::Series;
    });
    if (reshaped && heldApart &&
        !askYesNo(
            this, Title,
            QStringLiteral("Serinin tek tek değiştirilen ya da silinen tekrarları kaldırılacak. Devam edilsin mi?")))
        return;
    write([this, edited] { m_storage->post(edited); });
}

void SchedulerView::editOccurrence(const SchedulerEvent &series, const ShownOccurrence &o) {
    // A different id means the occurrence already has a row of its own, which is then edited.
    // Otherwise an event is made up from the series for this index and times.
    const SchedulerEvent *held = o.eventId != series.id ? event(o.eventId) : nullptr;
    const SchedulerEvent start = held ? *held : occurrenceEvent(series, o.index, o.start, o.finish);
    const auto result = m_editor->edit(start, m_resources, false, true);
    if (result == SchedulerEventEditor::Result::Saved) {
        const SchedulerEvent edited = m_editor->event();
        // An own row is simply posted again. One without a row goes through changeOccurrence(),
        // which gets the index so that the series itself stays untouched.
        if (held)
            write([this, edited] { m_storage->post(edited); });
        else
            write([this, series, o, edited] { m_storage->changeOccurrence(series, o.index, edited); });
    } else if (result == SchedulerEventEditor::Result::Deleted) {
        if (!askYesNo(this, Title, QStringLiteral("Bu tekrar silinsin mi? Serinin diğer tekrarları kalır.")))
            return;
        // Deletes by series and index even when the occurrence has its own row; remove() on the
        // series would take all of them.
        write([this, series, o] { m_storage->removeOccurrence(series, o.index); });
    }
}

// A plain event goes straight to the editor. For one of a series the user first chooses between
// this occurrence and the whole series; any other answer leaves everything as it is.
void SchedulerView::openOccurrence(const ShownOccurrence &o) {
    if (!o.ofSeries()) {
        if (const SchedulerEvent *e = event(o.eventId))
            editSingle(*e);
        return;
    }
    const SchedulerEvent *seriesRow = event(o.seriesId);
    if (!seriesRow) {
        // A changed occurrence whose series is gone: edited as it stands.
        if (const SchedulerEvent *e = event(o.eventId))
            editSingle(*e);
        return;
    }
    // A copy, because the pointer leads into m_events, and a later write() reloads that list.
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
    if (answer == OpenOccurrence)
        editOccurrence(series, o);
    else if (answer == OpenSeries)
        editSeries(series);
}

// Shifts start and finish by the same number of seconds, so the length stays: 09:00-10:30 dropped
// at 13:00 moves by 14400 seconds to 13:00-14:30.
void SchedulerView::moveOccurrence(const ShownOccurrence &o, const QDateTime &newStart, const QString &resource) {
    const qint64 shift = o.start.secsTo(newStart);
    // The target's resource is taken over only if the cell names one and the event has at most
    // one. An event with several keeps them all, as a drop cannot tell which to replace.
    const bool ownResource = !resource.isEmpty() && o.resources.size() <= 1;
    auto moved = [&](SchedulerEvent e) {
        e.start = e.start.addSecs(shift);
        e.finish = e.finish.addSecs(shift);
        if (ownResource)
            e.resourceId = resource;
        return e;
    };
    // Dropped where it was: nothing to write. value(0) gives an empty text for an event without a
    // resource, so dropping that one on a resource does count as a change.
    if (shift == 0 && (!ownResource || o.resources.value(0) == resource))
        return;
    const SchedulerEvent *row = event(o.eventId);
    if (!row)
        return;
    // A single event, or an occurrence that already has its own row, is moved by posting that row.
    if (!o.ofSeries() || o.eventId != o.seriesId) {
        const SchedulerEvent e = moved(*row);
        write([this, e] { m_storage->post(e); });
        return;
    }
    // The row found is the series itself, and posting it shifted would move every occurrence. Only
    // this index is stored as changed, from an event made up for it.
    const SchedulerEvent series = *row;
    const SchedulerEvent e = moved(occurrenceEvent(series, o.index, o.start, o.finish));
    write([this, series, o, e] { m_storage->changeOccurrence(series, o.index, e); });
}

} // namespace molvet
