/*
 * Widens a grid's visible columns to fit their captions, enlarges the buttons outside its table
 * and turns the summed widths into the grid's minimum width.
 */
#include "touch_grid.h"

#include "platform/data_grid.h"
#include "platform/style.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>

namespace molvet {

void fitForTouch(DataGrid *grid) {
    QHeaderView *header = grid->view()->horizontalHeader();
    const QFontMetrics fm(header->font());
    int width = grid->view()->verticalHeader()->isVisible() ? grid->view()->verticalHeader()->width() : 0;
    for (int c = 0; c < header->count(); ++c) {
        if (header->isSectionHidden(c))
            continue;
        const QString caption = grid->view()->model()->headerData(c, Qt::Horizontal).toString();
        // A caption of 60 pixels needs 84: a column of 50 grows to 84, one of 120 stays and counts
        // as 120.
        const int need = fm.horizontalAdvance(caption) + 24;
        if (header->sectionSize(c) < need)
            header->resizeSection(c, need);
        width += header->sectionSize(c);
    }
    for (QAbstractButton *b : grid->findChildren<QAbstractButton *>())
        if (!grid->view()->isAncestorOf(b))
            b->setMinimumSize(TouchTargetHeight, TouchTargetHeight);
    grid->setMinimumWidth(width + 2 * grid->view()->frameWidth() + 24);
}

} // namespace molvet
