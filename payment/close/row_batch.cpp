/*
 * Builds the rows of Q_Items_mov and collects them in one batch. The static functions sale and
 * ingredient each turn a database record into a Row, add joins that Row with the values common to
 * the bill, and write, in the header, sends the batch to the database. Nothing reaches the table
 * until write is called.
 */
#include "row_batch.h"

#include "app/db/record.h"
#include "app/numbers.h"

#include <utility>

namespace molvet {

// These names pair by position with the values in add: a column added, removed or moved here needs
// the same change there, or values land in the wrong columns.
MovementRows::MovementRows()
    : m_batch(QStringLiteral("Q_Items_mov"),
              {QStringLiteral("HESADI"),     QStringLiteral("Saat"),      QStringLiteral("adsno"),
               QStringLiteral("Islem"),      QStringLiteral("tarih"),     QStringLiteral("StokKodu"),
               QStringLiteral("StokAdi"),    QStringLiteral("ReceteAdi"), QStringLiteral("Grup"),
               QStringLiteral("department"), QStringLiteral("Olcu"),      QStringLiteral("Birim"),
               QStringLiteral("BIRIMMIK"),   QStringLiteral("Adet"),      QStringLiteral("Giren"),
               QStringLiteral("Cikan"),      QStringLiteral("Fiyat"),     QStringLiteral("Tutar"),
               QStringLiteral("Kdv"),        QStringLiteral("hesgrup"),   QStringLiteral("HESNO"),
               QStringLiteral("urun"),       QStringLiteral("hall_name"), QStringLiteral("Maliyet"),
               QStringLiteral("Vade"),       QStringLiteral("ack"),       QStringLiteral("subeonay")}) {}

void MovementRows::add(const Common &c, const Row &r) {
    // A waste row overrides two common values, its kind and its branch mark, which is 0 even where
    // the row sets its own. Other rows use their own mark when they have one, else the common one.
    m_batch.add({c.HESADI,
                 c.Saat,
                 c.adsno,
                 r.waste ? QStringLiteral("Zayi") : c.Islem,
                 c.tarih,
                 r.StokKodu,
                 r.StokAdi,
                 r.ReceteAdi,
                 r.Grup,
                 r.department,
                 r.Olcu,
                 r.Birim,
                 r.BIRIMMIK,
                 r.Adet,
                 r.Giren,
                 r.Cikan,
                 r.Fiyat,
                 r.Tutar,
                 r.Kdv,
                 c.hesgrup,
                 c.HESNO,
                 r.urun,
                 c.hall_name,
                 r.Maliyet,
                 c.Vade,
                 r.ack,
                 r.waste ? 0 : r.subeonay.value_or(c.subeonay)});
}

MovementRows::Row MovementRows::sale(const QSqlRecord &product, const QString &shownName, const QVariant &department,
                                     double adet, double fiyat, double tutar, double maliyet, const QVariant &ack) {
    using record::number;
    using record::text;
    Row row;
    row.StokKodu = text(product, "KODU");
    row.StokAdi = text(product, "ADI");
    // A null QString would be bound as NULL, so it is turned into an empty text first.
    row.ReceteAdi = shownName.isNull() ? QStringLiteral("") : shownName;
    row.Grup = text(product, "GRUP");
    row.department = department;
    row.Olcu = row.Birim = QStringLiteral("0");
    row.Adet = row.Cikan = adet;
    row.Fiyat = fiyat;
    row.Tutar = tutar;
    row.Kdv = number(product, "KDV");
    row.urun = 1;
    row.Maliyet = maliyet;
    row.ack = ack;
    return row;
}

// Fiyat and Maliyet stay per unit sold while Cikan and Tutar are multiplied by the units. With
// Miktar 0.2, Tutar 3 and 4 units, Cikan is 0.8, Tutar 12, and Fiyat and Maliyet 3. urun keeps its
// default 0, where a sale row has 1.
MovementRows::Row MovementRows::ingredient(const QSqlRecord &r, const QVariant &department, double adet) {
    using record::number;
    using record::text;
    const double miktar = number(r, "Miktar");
    const double tutar = number(r, "Tutar");
    Row row;
    row.StokKodu = text(r, "StokKodu");
    row.StokAdi = text(r, "StokAdi");
    row.Grup = text(r, "igrup");
    row.department = department;
    row.Olcu = text(r, "AMBMIKTAR");
    row.Birim = FloatToStr(number(r, "ibirimagr"));
    row.BIRIMMIK = miktar;
    row.Adet = adet;
    row.Cikan = miktar * adet;
    row.Fiyat = tutar;
    row.Tutar = tutar * adet;
    row.Maliyet = tutar;
    return row;
}

} // namespace molvet
