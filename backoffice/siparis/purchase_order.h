#pragma once

#include "platform/grid_column.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace molvet {

class Db;

// The order window's data: the stock groups and their stock products, the stock left of a product per
// department, the pending list and its storing as order lines.
namespace siparis {

inline const QString QuantityTitle = QStringLiteral("Miktar Giriniz");
inline const QString QuantityWrongText = QStringLiteral("MIKTAR HATALI");

// A card of the product list: a product with STOK or MALZ set.
struct StockProduct {
    QString KODU;
    QString ADI;
    QString GRUP;
    QString BIRIM;
    double AFIYAT = 0;
    double BIRIMAGR = 0;
};

// One row of the pending list (held in memory until "Onayla").
struct PendingLine {
    QString tarih; // the day as date text "dd.MM.yyyy"
    QString kodu;
    QString ADI;
    QString BIRIM;
    double BIRIMAGR = 0;
    double adet = 0;
    double AFIYA = 0;
};

// The stock groups (Q_Grups with Stok 1), by name.
QStringList stockGroups(Db &db);
// The stock products of a group, by name.
QList<StockProduct> stockProducts(Db &db, const QString &group);
// The card's caption: the name over "Fiyat:" and the purchase price.
QString cardCaption(const StockProduct &product);
// The stock left of a product per department (Q_KALANS), by department.
const Dataset &stockLeftList();
QList<QVariantList> stockLeft(Db &db, const QString &kodu);

// What a typed quantity means: a number above 0, a number of 0 or less (refused with QuantityWrongText),
// or a text that is not a number (nothing added, nothing said). "2,5" and "2.5" are both two and a half.
struct Quantity {
    enum class Kind { Valid, NotPositive, NotNumber } kind = Kind::NotNumber;
    double value = 0;
};
Quantity readQuantity(const QString &typed);

// The pending list's columns and its rows as they hold them.
const QList<GridColumn> &pendingColumns();
QList<QVariantList> pendingRows(const QList<PendingLine> &lines);

// The pending row of a product with a valid quantity, dated day.
PendingLine pendingLine(const StockProduct &product, double quantity, const QDate &day);

// Stores the pending rows as order lines in their order, in one transaction.
void storeOrder(Db &db, const QList<PendingLine> &lines);
// Every order line in the order it was stored.
const Dataset &orderLineList();
QList<QVariantList> orderLines(Db &db);
// The units of measure (Q_Birims.Olcu).
QStringList units(Db &db);

} // namespace siparis
} // namespace molvet
