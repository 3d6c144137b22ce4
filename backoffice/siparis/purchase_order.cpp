/*
 * Reads the products for a purchase order, checks typed quantities and stores the finished lines.
 * A product from stockProducts and a quantity accepted by readQuantity become a PendingLine, which
 * the caller collects in a list. pendingRows lays that list out for a grid, and nothing reaches
 * Q_ORDER_DETAY until storeOrder is called with it; orderLines then reads the table back. The list
 * and column definitions are static objects, built on first use and shared by later calls.
 */
#include "purchase_order.h"

#include "app/db/db.h"
#include "app/db/record.h"
#include "app/numbers.h"

namespace molvet::siparis {

using record::number;
using record::text;

QStringList stockGroups(Db &db) {
    QStringList groups;
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT GRUP FROM Q_Grups WHERE STOK = 1 ORDER BY GRUP")))
        groups << text(r, "GRUP");
    return groups;
}

// Either flag, STOK or MALZ, is enough for a product to be listed. KODU as the second sort key
// keeps products of the same name in a fixed order.
QList<StockProduct> stockProducts(Db &db, const QString &group) {
    QList<StockProduct> products;
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT KODU, ADI, GRUP, AFIYAT, BIRIM, BIRIMAGR FROM Q_ITEMS "
                                                      "WHERE (STOK = 1 OR MALZ = 1) AND GRUP = ? ORDER BY ADI, KODU"),
                                       {group}))
        products << StockProduct{text(r, "KODU"),  text(r, "ADI"),      text(r, "GRUP"),
                                 text(r, "BIRIM"), number(r, "AFIYAT"), number(r, "BIRIMAGR")};
    return products;
}

QString cardCaption(const StockProduct &product) {
    return product.ADI + QStringLiteral("\nFiyat:") + formatAmount(product.AFIYAT);
}

namespace {
using Format = GridColumn::Format;
}

const Dataset &stockLeftList() {
    static const Dataset d{QStringLiteral("SELECT department, giren, cikan, kalan, AMBMIKTAR FROM Q_KALANS "
                                          "WHERE StokKodu = ? ORDER BY department"),
                           {gridColumn(QStringLiteral("department"), QStringLiteral("Department")),
                            gridColumn(QStringLiteral("giren"), QStringLiteral("Giren"), Format::Number),
                            gridColumn(QStringLiteral("cikan"), QStringLiteral("Çıkan"), Format::Number),
                            gridColumn(QStringLiteral("kalan"), QStringLiteral("Kalan"), Format::Number),
                            gridColumn(QStringLiteral("AMBMIKTAR"), QStringLiteral("Birim"))}};
    return d;
}

// The kodu fills the single placeholder of stockLeftList, and the rows follow that list's columns.
// A product without rows in Q_KALANS gives an empty list.
QList<QVariantList> stockLeft(Db &db, const QString &kodu) {
    return record::datasetRows(db, stockLeftList(), {}, {kodu});
}

// The field names here are the keys under which pendingRows supplies its values, so a rename has
// to be made in both places.
const QList<GridColumn> &pendingColumns() {
    static const QList<GridColumn> columns = {
        gridColumn(QStringLiteral("tarih"), QStringLiteral("Tarih")),
        gridColumn(QStringLiteral("ADI"), QStringLiteral("Stok")),
        gridColumn(QStringLiteral("BIRIM"), QStringLiteral("Birim")),
        gridColumn(QStringLiteral("BIRIMAGR"), QStringLiteral("B.Miktar"), Format::Number),
        gridColumn(QStringLiteral("adet"), QStringLiteral("Adet"), Format::Number)};
    return columns;
}

QList<QVariantList> pendingRows(const QList<PendingLine> &lines) {
    QList<QVariantList> rows;
    for (const PendingLine &l : lines)
        rows << gridRow({{QStringLiteral("tarih"), l.tarih},
                         {QStringLiteral("ADI"), l.ADI},
                         {QStringLiteral("BIRIM"), l.BIRIM},
                         {QStringLiteral("BIRIMAGR"), l.BIRIMAGR},
                         {QStringLiteral("adet"), l.adet}},
                        pendingColumns());
    return rows;
}

// Sorts the typed text into three outcomes and keeps the parsed value where there is one. For
// example " 3 " is trimmed and gives Valid with 3, "0" gives NotPositive with 0, "-2" gives
// NotPositive with -2, and text that parseEntry cannot read gives NotNumber with 0.
Quantity readQuantity(const QString &typed) {
    const std::optional<double> value = parseEntry(typed.trimmed());
    if (!value)
        return {Quantity::Kind::NotNumber, 0};
    if (*value <= 0)
        return {Quantity::Kind::NotPositive, *value};
    return {Quantity::Kind::Valid, *value};
}

// Takes the quantity as given, so callers should pass one that readQuantity found Valid. The day
// becomes text with leading zeros, the 5th of March starting with "05.03.", and price and unit are
// those of the product passed in, not read again from Q_ITEMS.
PendingLine pendingLine(const StockProduct &product, double quantity, const QDate &day) {
    return {day.toString(QStringLiteral("dd.MM.yyyy")),
            product.KODU,
            product.ADI,
            product.BIRIM,
            product.BIRIMAGR,
            quantity,
            product.AFIYAT};
}

// The lines share one transaction so that an order is not left half stored. The names differ
// between line and table: tarih goes to SIPTAR, AFIYA to AFIYAT and adet to BIRIMMIK. An empty
// list inserts nothing.
void storeOrder(Db &db, const QList<PendingLine> &lines) {
    db.transaction([&] {
        for (const PendingLine &l : lines)
            db.exec(QStringLiteral("INSERT INTO Q_ORDER_DETAY (SIPTAR, KODU, ADI, BIRIM, BIRIMAGR, AFIYAT, BIRIMMIK) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    {l.tarih, l.kodu, l.ADI, l.BIRIM, l.BIRIMAGR, l.AFIYA, l.adet});
    });
}

// Has no filter, so it covers the whole table and not just the lines of the latest storeOrder
// call; OD_ID sets the order.
const Dataset &orderLineList() {
    static const Dataset d{QStringLiteral("SELECT ADI, BIRIMMIK, BIRIM, BIRIMAGR FROM Q_ORDER_DETAY ORDER BY OD_ID"),
                           {gridColumn(QStringLiteral("ADI"), QStringLiteral("Ürün Adı")),
                            gridColumn(QStringLiteral("BIRIMMIK"), QStringLiteral("Adet"), Format::Number),
                            gridColumn(QStringLiteral("BIRIM"), QStringLiteral("Birim")),
                            gridColumn(QStringLiteral("BIRIMAGR"), QStringLiteral("B.Miktar"), Format::Number)}};
    return d;
}

QList<QVariantList> orderLines(Db &db) {
    return record::datasetRows(db, orderLineList());
}

QStringList units(Db &db) {
    QStringList list;
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT Olcu FROM Q_Birims ORDER BY Olcu")))
        list << text(r, "Olcu");
    return list;
}

} // namespace molvet::siparis
