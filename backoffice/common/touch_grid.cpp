/*
 * Sets up grid headers for the touch screen and sizes columns from the pixel width of their
 * captions in the header's font. Widths are read from the model, so the two fitting functions do
 * nothing while the view has none.
 */
#include "touch_grid.h"

#include "platform/data_grid.h"

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>

namespace molvet {

namespace {

// The width a column's caption needs, with margin beside it.
int captionWidth(const DataGrid *grid, int column, int margin) {
    const QHeaderView *header = grid->view()->horizontalHeader();
    return QFontMetrics(header->font())
               .horizontalAdvance(grid->view()->model()->headerData(column, Qt::Horizontal).toString()) +
           margin;
}

} // namespace

void makeTouchGrid(DataGrid *grid) {
    grid->view()->verticalHeader()->hide();
    grid->view()->horizontalHeader()->setStretchLastSection(true);
}

void fitCaptions(DataGrid *grid) {
    QHeaderView *header = grid->view()->horizontalHeader();
    if (!grid->view()->model())
        return;
    for (int c = 0; c < header->count(); ++c)
        if (!header->isSectionHidden(c))
            header->resizeSection(c, captionWidth(grid, c, 16));
}

void fitForTouch(DataGrid *grid) {
    QHeaderView *header = grid->view()->horizontalHeader();
    if (!grid->view()->model())
        return;
    int width = grid->view()->verticalHeader()->isVisible() ? grid->view()->verticalHeader()->width() : 0;
    for (int c = 0; c < header->count(); ++c) {
        if (header->isSectionHidden(c))
            continue;
        // With a caption of 70 pixels the need is 94: a column of 60 grows to 94, one of 120
        // stays.
        const int need = captionWidth(grid, c, 24);
        if (header->sectionSize(c) < need)
            header->resizeSection(c, need);
        // Read back after the resize, so the sum holds the width really in force.
        width += header->sectionSize(c);
    }
    grid->setMinimumWidth(width + 2 * grid->view()->frameWidth() + 24);
}

void keepTextsWhole(DataGrid *grid) {
    // In this mode the header sizes its sections itself, and resizeSection calls no longer take
    // effect.
    grid->view()->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

} // namespace molvet
