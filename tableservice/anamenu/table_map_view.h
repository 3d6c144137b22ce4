#pragma once

#include <QFontMetrics>
#include <QIcon>
#include <QList>
#include <QRect>
#include <QTableWidget>

namespace molvet {

struct TableMap;

// Where a map cell draws its icon: at the top right, 32 px or half the cell; in a cell too narrow for
// it beside the lines of the cell's text below the table number, it keeps to the number's line, so
// that it never covers the waiter's name.
QRect mapIconRect(const QRect &cell, const QFontMetrics &font, const QString &text);

// The table map of the current hall (component `grid`): one cell per table, drawn with its icon at the
// top right and its rich text. A click and a double-click are the main window's.
class TableMapView : public QTableWidget {
    Q_OBJECT
public:
    // Item data role of a map cell holding its rich text (the cell's text() is the same as plain lines).
    static constexpr int RichTextRole = Qt::UserRole + 1;
    // The cell's table number (empty for the new-table cell), its icon number and whether it is the
    // new-table cell.
    static constexpr int TableNumberRole = Qt::UserRole + 2;
    static constexpr int IconRole = Qt::UserRole + 3;
    static constexpr int NewTableRole = Qt::UserRole + 4;
    // The lowest row of the map, whatever the hall sets.
    static constexpr int MinimumRowHeight = 48;

    explicit TableMapView(QWidget *parent = nullptr);

    // Draws the map: its size, its cell size and font, and every cell.
    void paintMap(const TableMap &map);
    // Marks the cell of this table (none when empty or not on the map) as the selected one.
    void markTable(const QString &masa);
    // No map at all (a terminal without a usable column count).
    void clearMap();

private:
    // The image list il1: 0 (sent), 1 (bill printed), 2 (unsent lines), 4 (new-table cell), 5 (blocked).
    QList<QIcon> il1;
};

} // namespace molvet
