#include "touch_grid.h"

#include "platform/data_grid.h"
#include "platform/style.h"

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>
#include <QToolButton>

namespace molvet {

void makeTouchGrid(DataGrid *grid) {
    for (QToolButton *b : grid->findChildren<QToolButton *>())
        if (b->objectName().startsWith(QLatin1String("nav")))
            b->setMinimumHeight(TouchTargetHeight);
    grid->view()->verticalHeader()->hide();
    grid->view()->horizontalHeader()->setStretchLastSection(true);
}

void fitCaptions(DataGrid *grid) {
    QHeaderView *header = grid->view()->horizontalHeader();
    const QAbstractItemModel *model = grid->view()->model();
    if (!model)
        return;
    const QFontMetrics fm(header->font());
    for (int c = 0; c < header->count(); ++c)
        if (!header->isSectionHidden(c))
            header->resizeSection(c, fm.horizontalAdvance(model->headerData(c, Qt::Horizontal).toString()) + 16);
}

} // namespace molvet
