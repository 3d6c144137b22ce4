#include "tile_columns.h"

#include <QEvent>
#include <QListWidget>
#include <QScrollBar>
#include <QStyle>

namespace molvet {

namespace {

class TileLayout : public QObject {
public:
    TileLayout(QListWidget *list) : QObject(list), m_list(list) { list->viewport()->installEventFilter(this); }
    void set(int columns, int height) {
        m_columns = columns < 1 ? 1 : columns;
        m_height = height;
        apply();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == m_list->viewport() && event->type() == QEvent::Resize)
            apply();
        return false;
    }

private:
    void apply() {
        // The view keeps its spacing around the tiles and room for a vertical scroll bar when it wraps;
        // the rest is shared.
        const int spare = m_list->spacing() * (m_columns + 1) +
                          m_list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_list) + 2;
        const int width = (m_list->viewport()->width() - spare) / m_columns;
        m_list->setGridSize(QSize(width > 16 ? width : 16, m_height));
    }

    QListWidget *m_list;
    int m_columns = 1;
    int m_height = 64;
};

} // namespace

void setTileColumns(QListWidget *list, int columns, int tileHeight) {
    TileLayout *layout = nullptr;
    for (QObject *child : list->children())
        if ((layout = dynamic_cast<TileLayout *>(child)))
            break;
    if (!layout)
        layout = new TileLayout(list);
    list->setProperty("columns", columns);
    layout->set(columns, tileHeight);
}

} // namespace molvet
