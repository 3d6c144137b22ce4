#include "table_map_view.h"

#include "tableservice/anamenu/main_screen.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QPainterPath>
#include <QScopeGuard>
#include <QStyledItemDelegate>
#include <QTextDocument>

#include <algorithm>

namespace molvet {

namespace {

// The map icons, drawn here: 0 sent (green check), 1 bill printed (receipt), 2 unsent lines (orange
// bell), 4 the new-table cell (plus), 5 blocked (no-entry sign).
QIcon mapIcon(int icon) {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (icon) {
    case IconSent:
        p.setPen(QPen(QColor(0x1b, 0x8a, 0x2e), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygon({QPoint(6, 17), QPoint(13, 25), QPoint(26, 8)}));
        break;
    case IconBilled:
        p.setPen(QPen(Qt::darkGray, 2));
        p.setBrush(Qt::white);
        p.drawRect(7, 3, 18, 26);
        p.setPen(QPen(QColor(0x20, 0x50, 0xa0), 2));
        for (int y = 9; y <= 23; y += 5)
            p.drawLine(10, y, 22, y);
        break;
    case IconUnsent: {
        p.setPen(QPen(QColor(0x90, 0x50, 0x00), 2));
        p.setBrush(QColor(0xff, 0x98, 0x00));
        QPainterPath bell;
        bell.moveTo(6, 24);
        bell.cubicTo(10, 20, 8, 6, 16, 5);
        bell.cubicTo(24, 6, 22, 20, 26, 24);
        bell.closeSubpath();
        p.drawPath(bell);
        p.drawEllipse(QPoint(16, 27), 3, 3);
        break;
    }
    case IconNewTable:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x15, 0x65, 0xc0));
        p.drawEllipse(2, 2, 28, 28);
        p.setBrush(Qt::white);
        p.drawRect(14, 7, 4, 18);
        p.drawRect(7, 14, 18, 4);
        break;
    case IconBlocked:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xd3, 0x2f, 0x2f));
        p.drawEllipse(2, 2, 28, 28);
        p.setBrush(Qt::white);
        p.drawRect(7, 13, 18, 6);
        break;
    default:
        break;
    }
    p.end();
    return QIcon(pixmap);
}

// The colour of a cell that has no colour of its own, by the table's state as its icon shows it.
QColor stateColour(const QModelIndex &index) {
    if (index.data(TableMapView::NewTableRole).toBool())
        return {0xf4, 0xf8, 0xfb};
    if (!index.data(Qt::DecorationRole).isValid())
        return {0xe3, 0xf4, 0xe6}; // free
    switch (index.data(TableMapView::IconRole).toInt()) {
    case IconUnsent:
        return {0xff, 0xd6, 0xa0};
    case IconBilled:
        return {0xf6, 0xc4, 0xc4};
    case IconBlocked:
        return {0xcf, 0xd4, 0xd8};
    default:
        return {0xc9, 0xdf, 0xf6}; // open, sent to the kitchen
    }
}

// Paints a map cell: its background (its own colour, else its state's), its icon at the top right and
// its rich text; the selected table has a thick dark frame.
class MapCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        painter->save();
        const QVariant background = index.data(Qt::BackgroundRole);
        if (background.canConvert<QBrush>() && background.value<QBrush>().style() != Qt::NoBrush)
            painter->fillRect(option.rect, background.value<QBrush>());
        else if (index.data(Qt::DisplayRole).isValid())
            painter->fillRect(option.rect.adjusted(1, 1, -1, -1), stateColour(index));
        painter->setPen(QPen(option.palette.mid(), 1));
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        if (option.state & QStyle::State_Selected) {
            painter->setPen(QPen(QColor(0x0b, 0x3d, 0x91), 4, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            painter->drawRect(option.rect.adjusted(2, 2, -3, -3));
        }

        const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
        if (!icon.isNull())
            icon.paint(painter, mapIconRect(option.rect, QFontMetrics(option.font), index.data().toString()));
        const QString rich = index.data(TableMapView::RichTextRole).toString();
        if (!rich.isEmpty()) {
            QTextDocument doc;
            doc.setDefaultFont(option.font);
            doc.setDocumentMargin(3);
            doc.setHtml(rich);
            painter->translate(option.rect.topLeft());
            doc.drawContents(painter, QRectF(0, 0, option.rect.width(), option.rect.height()));
        }
        painter->restore();
    }
};

} // namespace

QRect mapIconRect(const QRect &cell, const QFontMetrics &font, const QString &text) {
    // The text is drawn inside a margin of 3; its first line is the table number, the second the
    // waiter's name.
    constexpr int Margin = 3;
    int side = std::min(32, std::min(cell.width(), cell.height()) / 2);
    const QStringList lines = text.split(QLatin1Char('\n'));
    int widest = 0;
    for (qsizetype i = 1; i < lines.size(); ++i)
        widest = std::max(widest, font.horizontalAdvance(lines[i]));
    // A cell too narrow for the icon beside the name keeps the icon on the number's line.
    if (widest > 0 && Margin + widest + side + 2 > cell.width())
        side = std::min(side, font.height() + Margin - 2);
    return QRect(cell.right() - side - 2, cell.top() + 2, side, side);
}

TableMapView::TableMapView(QWidget *parent) : QTableWidget(parent) {
    setObjectName(QStringLiteral("grid"));
    for (int i = 0; i <= IconBlocked; ++i)
        il1 << mapIcon(i);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(8);
    verticalHeader()->setMinimumSectionSize(8);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setShowGrid(false);
    // The terminal's columns share the map's width: no sideways scrolling.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setItemDelegate(new MapCellDelegate(this));
    setColumnCount(0);
}

void TableMapView::clearMap() {
    clearContents();
    setRowCount(0);
    setColumnCount(0);
}

void TableMapView::paintMap(const TableMap &map) {
    setUpdatesEnabled(false);
    const auto repaint = qScopeGuard([this] { setUpdatesEnabled(true); });
    setColumnCount(map.columns);
    setRowCount(map.rows);
    if (map.columnWidth > 0)
        horizontalHeader()->setDefaultSectionSize(map.columnWidth);
    // A cell is a touch target.
    verticalHeader()->setDefaultSectionSize(std::max(map.rowHeight > 0 ? map.rowHeight : 0, MinimumRowHeight));
    if (map.fontSize > 0 && font().pointSize() != map.fontSize) {
        QFont f = font();
        f.setPointSize(map.fontSize);
        setFont(f);
    }
    // The cells of the last redraw are kept and given the new values (an item signals only the values
    // that changed); cells the map no longer fills are emptied.
    QList<bool> filled(qsizetype(rowCount()) * columnCount(), false);
    for (const MapCell &cell : map.cells) {
        if (cell.row >= rowCount() || cell.column >= columnCount())
            continue;
        filled[qsizetype(cell.row) * columnCount() + cell.column] = true;
        QTableWidgetItem *item = this->item(cell.row, cell.column);
        if (!item) {
            item = new QTableWidgetItem;
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            setItem(cell.row, cell.column, item);
        }
        item->setData(Qt::DisplayRole, cell.text);
        item->setData(RichTextRole, cell.richText);
        item->setData(TableNumberRole, cell.masa);
        item->setData(IconRole, cell.icon);
        item->setData(NewTableRole, cell.newTableCell);
        item->setData(Qt::DecorationRole,
                      cell.icon >= 0 && cell.icon < il1.size() ? QVariant(il1[cell.icon]) : QVariant());
        item->setData(Qt::BackgroundRole, cell.background ? QVariant(QBrush(*cell.background)) : QVariant());
    }
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            if (!filled[qsizetype(r) * columnCount() + c])
                delete takeItem(r, c);
}

void TableMapView::markTable(const QString &masa) {
    // Selected without becoming the current cell, so the map does not scroll to it.
    clearSelection();
    if (masa.isEmpty())
        return;
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            if (QTableWidgetItem *cell = item(r, c); cell && cell->data(TableNumberRole).toString() == masa) {
                selectionModel()->select(model()->index(r, c), QItemSelectionModel::ClearAndSelect);
                return;
            }
}

} // namespace molvet
