/*
 * Turns a QListWidget into a grid of touch keys. A layout object, kept as a child of the list,
 * works out the grid size whenever it is configured or the viewport is resized. A delegate derives
 * its size hint from that grid size and paints the items with the fonts and rectangles that
 * tileText finds by shrinking the font until name and price fit. Both public setters reuse the
 * list's layout object, so a later call replaces the earlier settings instead of adding a second
 * layout.
 */
#include "tile_columns.h"

#include "platform/style.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>

namespace molvet {

namespace {

constexpr int TileMargin = 5;
constexpr int SmallestPointSize = 7;
constexpr int NameFlags = Qt::AlignCenter | Qt::TextWordWrap;

// The name fits w × two lines of this font (and h), breaking only between words.
bool nameFits(const QString &name, const QFont &font, int w, int h) {
    // The 10000 height lets the name wrap to as many lines as it needs, so the measured height
    // tells whether two were enough. A single word wider than w is not broken and shows up as a
    // width above w.
    const QFontMetrics fm(font);
    const QRect need = fm.boundingRect(QRect(0, 0, w, 10000), NameFlags, name);
    return need.width() <= w && need.height() <= std::min(h, 2 * fm.lineSpacing() + 1);
}

// Paints a tile as a raised key: a rounded face, the name centred on up to two lines, the price below.
class TileDelegate : public QStyledItemDelegate {
public:
    TileDelegate(QListWidget *list) : QStyledItemDelegate(list), m_list(list) {}

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override {
        const QSize grid = m_list->gridSize();
        // A grid cell includes the spacing, so the tile is the cell less the spacing. Until a grid
        // size is set, gridSize() is invalid and the fixed size stands in.
        return grid.isValid() ? grid - QSize(m_list->spacing(), m_list->spacing()) : QSize(96, TouchTargetHeight);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // The inset keeps the outline, which is drawn half on each side of the path, inside the
        // item's rectangle.
        const QRectF face = QRectF(option.rect).adjusted(1.5, 1.5, -1.5, -1.5);
        const bool selected = option.state & QStyle::State_Selected;
        QLinearGradient fill(face.topLeft(), face.bottomLeft());
        fill.setColorAt(0, selected ? QColor(0x5a, 0x93, 0xcc) : QColor(0xff, 0xff, 0xff));
        fill.setColorAt(1, selected ? QColor(0x2f, 0x6c, 0xab) : QColor(0xc9, 0xdc, 0xec));
        painter->setPen(QPen(QColor(0x7f, 0x9d, 0xb9), 1));
        painter->setBrush(fill);
        painter->drawRoundedRect(face, 5, 5);

        const TileText t = tileText(index.data(Qt::DisplayRole).toString(), option.font, option.rect);
        const QColor ink = selected ? QColor(Qt::white) : QColor(0x1d, 0x2b, 0x36);
        painter->setPen(ink);
        painter->setFont(t.font);
        const QFontMetrics fm(t.font);
        // A name that is not whole at the smallest font is shortened to the length of two lines
        // before it is wrapped.
        painter->drawText(t.nameRect, NameFlags,
                          t.whole ? t.name : fm.elidedText(t.name, Qt::ElideRight, t.nameRect.width() * 2));
        if (!t.price.isEmpty()) {
            QFont bold = t.font;
            bold.setBold(true);
            painter->setFont(bold);
            painter->setPen(selected ? QColor(Qt::white) : QColor(0x10, 0x4e, 0x8b));
            painter->drawText(t.priceRect, Qt::AlignCenter, t.price);
        }
        painter->restore();
    }

private:
    QListWidget *m_list;
};

class TileLayout : public QObject {
public:
    TileLayout(QListWidget *list) : QObject(list), m_list(list) {
        list->viewport()->installEventFilter(this);
        // setItemDelegate takes no ownership; the delegate lives as long as the list because the
        // list is its parent.
        list->setItemDelegate(new TileDelegate(list));
    }
    void set(int columns, int height) {
        m_columns = columns < 1 ? 1 : columns;
        // Zero switches apply() back to the fixed number of columns.
        m_minimumWidth = 0;
        m_height = std::max(height, TouchTargetHeight);
        apply();
    }
    void setWidth(int minimumWidth, int height) {
        m_minimumWidth = std::max(minimumWidth, 16);
        m_height = std::max(height, TouchTargetHeight);
        apply();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == m_list->viewport() && event->type() == QEvent::Resize)
            apply();
        // The event is only observed; the viewport must still handle its own resize.
        return false;
    }

private:
    void apply() {
        // The view keeps its spacing around the tiles and room for a vertical scroll bar when it wraps;
        // the rest is shared.
        const int room =
            m_list->viewport()->width() - m_list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_list) - 2;
        // With room 500, spacing 4 and a minimum width of 96 this gives (500 - 4) / 100 = 4
        // columns, each (500 - 4 * 5) / 4 = 120 wide. At least one column is kept, since the next
        // step divides by the count.
        const int columns = m_minimumWidth > 0
                                ? std::max(1, (room - m_list->spacing()) / (m_minimumWidth + m_list->spacing()))
                                : m_columns;
        const int width = (room - m_list->spacing() * (columns + 1)) / columns;
        // The floor of 16 also covers a viewport so narrow that the shared width comes out zero or
        // negative.
        m_list->setGridSize(QSize(width > 16 ? width : 16, m_height));
    }

    QListWidget *m_list;
    int m_columns = 1;
    int m_minimumWidth = 0;
    int m_height = 64;
};

} // namespace

TileText tileText(const QString &text, const QFont &font, const QRect &rect) {
    TileText t;
    const int cut = text.indexOf(QLatin1Char('\n'));
    t.name = cut < 0 ? text : text.left(cut);
    // simplified() turns further line breaks into single spaces, so the price stays on one line.
    t.price = cut < 0 ? QString() : text.mid(cut + 1).simplified();
    const QRect inner = rect.adjusted(TileMargin, TileMargin, -TileMargin, -TileMargin);
    t.font = font;
    // A font sized in pixels reports a point size of -1; the search then starts from 10.
    int size = font.pointSize() > 0 ? font.pointSize() : 10;
    // Goes down one point at a time and leaves the rectangles of the last size tried in t. A font
    // that starts at SmallestPointSize or below gets exactly one pass.
    for (;; --size) {
        t.font.setPointSize(size);
        const QFontMetrics fm(t.font);
        const int priceHeight = t.price.isEmpty() ? 0 : fm.height();
        const bool priceFits = t.price.isEmpty() || fm.horizontalAdvance(t.price) <= inner.width();
        t.nameRect = inner.adjusted(0, 0, 0, -priceHeight);
        // QRect::bottom() is the last row inside, hence the + 1: with bottom 59 and a price height
        // of 15 the price takes rows 45 to 59 and the name ends at 44.
        t.priceRect = QRect(inner.left(), inner.bottom() - priceHeight + 1, inner.width(), priceHeight);
        t.whole = priceFits && nameFits(t.name, t.font, inner.width(), t.nameRect.height());
        if (t.whole || size <= SmallestPointSize)
            break;
    }
    return t;
}

namespace {

TileLayout *tileLayout(QListWidget *list) {
    // TileLayout has no Q_OBJECT, so qobject_cast cannot pick it out and dynamic_cast does.
    for (QObject *child : list->children())
        if (auto *layout = dynamic_cast<TileLayout *>(child))
            return layout;
    return new TileLayout(list);
}

} // namespace

void setTileColumns(QListWidget *list, int columns, int tileHeight) {
    list->setProperty("columns", columns);
    tileLayout(list)->set(columns, tileHeight);
}

void setTileWidth(QListWidget *list, int minimumWidth, int tileHeight) {
    tileLayout(list)->setWidth(minimumWidth, tileHeight);
}

} // namespace molvet
