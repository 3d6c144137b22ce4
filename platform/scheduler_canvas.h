#pragma once

// The painted part of the calendar, shared by the calendar's sources only.
#include "platform/scheduler.h"

#include <QColor>
#include <QWidget>

#include <optional>

namespace molvet {

// The height of a half hour in the day view.
inline constexpr int DaySlotHeight = 24;

inline QDate mondayOf(const QDate &d) {
    return d.addDays(1 - d.dayOfWeek());
}

inline QDateTime dayStart(const QDate &d) {
    return QDateTime(d, QTime(0, 0));
}

// The painted part of the calendar: cells (places a new event or a dragged one can go), boxes (the
// occurrences) and texts, laid out for the view and the width.
class SchedulerCanvas : public QWidget {
public:
    struct Cell {
        QRectF rect;
        QDateTime from;
        QDateTime to;
        QString resource;
        bool timed = false; // a time slot (else a whole day)
        bool working = true;
    };
    struct Box {
        QRectF rect;
        ShownOccurrence occurrence;
        QString text;
        QColor fill;
        QString resource; // the resource it is drawn under (empty: none, or "Diğer")
    };
    struct Text {
        QRectF rect;
        QString text;
        bool header = false;
    };

    explicit SchedulerCanvas(SchedulerView *view) : QWidget(view), m_view(view) {
        setObjectName(QStringLiteral("schedulerCanvas"));
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    void build(int width);
    const QList<Box> &boxes() const { return m_boxes; }
    const Cell *cellAt(const QPointF &p) const {
        for (const Cell &c : m_cells)
            if (c.rect.contains(p))
                return &c;
        return nullptr;
    }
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
        if (width() != m_builtWidth)
            build(width());
    }
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    QColor fillOf(const ShownOccurrence &o, const SchedulerView::Group &g) const;
    void addBox(const QRectF &r, const ShownOccurrence &o, const SchedulerView::Group &g, const QString &text) {
        m_boxes << Box{r.adjusted(1, 1, -1, -1), o, text, fillOf(o, g), g.id};
    }
    void buildDay(int width, const QList<SchedulerView::Group> &groups, const QList<ShownOccurrence> &all);
    void buildTimeGrid(int width, const QList<SchedulerView::Group> &groups, const QList<ShownOccurrence> &all);
    // The week's day headings from left on; the width of a day's column.
    double weekHeadings(int width, int left, const QDate &monday);
    // A group's row of day cells, Monday to Sunday.
    void weekCells(int left, double colWidth, double y, double rowHeight, const QDate &monday,
                   const SchedulerView::Group &g);
    void buildWeek(int width, const QList<SchedulerView::Group> &groups, const QList<ShownOccurrence> &all);
    void buildGantt(int width, const QList<SchedulerView::Group> &groups, const QList<ShownOccurrence> &all);
    void buildWeeks(int width, const QList<ShownOccurrence> &all);
    void buildYear(int width, const QList<ShownOccurrence> &all);

    SchedulerView *m_view;
    QList<Cell> m_cells;
    QList<Box> m_boxes;
    QList<Text> m_texts;
    QPointF m_pressAt;
    std::optional<Box> m_pressed;
    bool m_dragging = false;
    QPointF m_dragAt;
    int m_builtWidth = 0;
};

} // namespace molvet
