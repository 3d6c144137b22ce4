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

QList<QSqlRecord> stockLeft(Db &db, const QString &kodu) {
    return db.rows(QStringLiteral("SELECT department, giren, cikan, kalan, AMBMIKTAR FROM Q_KALANS "
                                  "WHERE StokKodu = ? ORDER BY department"),
                   {kodu});
}

Quantity readQuantity(const QString &typed) {
    const std::optional<double> value = parseEntry(typed.trimmed());
    if (!value)
        return {Quantity::Kind::NotNumber, 0};
    if (*value <= 0)
        return {Quantity::Kind::NotPositive, *value};
    return {Quantity::Kind::Valid, *value};
}

PendingLine pendingLine(const StockProduct &product, double quantity, const QDate &day) {
    return {day.toString(QStringLiteral("dd.MM.yyyy")),
            product.KODU,
            product.ADI,
            product.BIRIM,
            product.BIRIMAGR,
            quantity,
            product.AFIYAT};
}

void storeOrder(Db &db, const QList<PendingLine> &lines) {
    db.transaction([&] {
        for (const PendingLine &l : lines)
            db.exec(QStringLiteral("INSERT INTO Q_ORDER_DETAY (SIPTAR, KODU, ADI, BIRIM, BIRIMAGR, AFIYAT, BIRIMMIK) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    {l.tarih, l.kodu, l.ADI, l.BIRIM, l.BIRIMAGR, l.AFIYA, l.adet});
    });
}

QList<QSqlRecord> orderLines(Db &db) {
    return db.rows(
        QStringLiteral("SELECT OD_ID, SIPTAR, KODU, ADI, BIRIMMIK, BIRIM, BIRIMAGR, AFIYAT FROM Q_ORDER_DETAY "
                       "ORDER BY OD_ID"));
}

QStringList units(Db &db) {
    QStringList list;
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT Olcu FROM Q_Birims ORDER BY Olcu")))
        list << text(r, "Olcu");
    return list;
}

} // namespace molvet::siparis
