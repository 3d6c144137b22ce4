#pragma once

#include <QFont>
#include <QRect>
#include <QString>

class QListWidget;

namespace molvet {

// Lays a list's tiles out in a fixed number of columns that share the list's width, kept when the
// list is resized (the touch tile lists of order entry and the quick-sale cards), and paints every item
// as a touch key: its name wrapped on up to two lines and, when the item's text has a second line (the
// price), that line below the name, always shown. columns below 1 count as 1; tileHeight is at least
// TouchTargetHeight.
void setTileColumns(QListWidget *list, int columns, int tileHeight = 64);
// The same tiles, as many columns as tiles of at least minimumWidth fit in the list's width.
void setTileWidth(QListWidget *list, int minimumWidth, int tileHeight = 64);

// How a tile's text is set inside rect: the name (the text's first line) wrapped on up to two lines in
// nameRect, the price (the rest) on one line in priceRect, in font, the tile's font made smaller where
// the name needs it. whole is false when even the smallest font cuts the name.
struct TileText {
    QString name;
    QString price;
    QFont font;
    QRect nameRect;
    QRect priceRect;
    bool whole = false;
};
TileText tileText(const QString &text, const QFont &font, const QRect &rect);

} // namespace molvet
