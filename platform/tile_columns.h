#pragma once

class QListWidget;

namespace molvet {

// Lays a list's tiles out in a fixed number of columns that share the list's width, kept when the
// list is resized (the touch tile lists of order entry). columns below 1 count as 1.
void setTileColumns(QListWidget *list, int columns, int tileHeight = 64);

} // namespace molvet
