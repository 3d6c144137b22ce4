#pragma once

// How the main window, the owner of the context, keeps what it read of a table of the map: the table
// selection reset, an occupied table's header, and a timed item's elapsed time and price preview. The
// table opening itself never sees the context.

#include "app/context.h"
#include "tableservice/common/table_opening.h"

#include <QString>

namespace molvet {

// Sets the context back to "no table loaded" before a table is selected on the map.
void resetTableSelection(Context &context);

// Loads an occupied table's header into the context, the service amount from the table's line totals
// when the header has a service percent (TableOpening::serviceLineTotals).
void loadOccupied(Context &context, const TableHeader &header, double lineTotals);

// Applies the timed item of an occupied table to the context: GameStartTime, GameNowTime, GameElapsed,
// zaman, oyunekle and onizlebl. A time that cannot be read keeps GameElapsed and oyunekle as they were.
void applyTimedItem(Context &context, const TableOpening::TimedItem &item, const QString &startTime,
                    const QString &nowTime);

} // namespace molvet
