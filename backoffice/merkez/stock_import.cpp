/*
 * Copies stock cards from an external database into Q_ITEMS. readCards loads five tables whole and
 * joins them in memory by card id into ImportedCard values; importCards then writes that list
 * without going back to the external side. The split lets a caller finish all reading before the
 * first delete or write. connectExternal has to succeed before there is a database for readCards,
 * and doneMessage turns the result of importCards into the closing text.
 */
#include "stock_import.h"

#include "app/db/db.h"
#include "app/db/record.h"
#include "tableservice/anamenu/main_screen.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <optional>

namespace molvet::merkez {

namespace {

// The widest product code Q_ITEMS.KODU holds.
constexpr int CodeWidth = 20;

// NULL becomes an empty text and not "0", which toLongLong alone would lead to: a card without
// UNIT_DIVISOR gets an empty BIRIM, one with 12 gets "12".
QString idText(const QVariant &value) {
    return value.isNull() ? QString() : QString::number(value.toLongLong());
}

} // namespace

QList<ImportedCard> readCards(Db &external) {
    const QList<QSqlRecord> cards = external.rows(
        QStringLiteral("SELECT ID, CODE, DESCRIPTION, UNIT_DIVISOR, FK_DEPARTMENT_VAT FROM STOCK_CARD ORDER BY ID"));
    const QList<QSqlRecord> prices = external.rows(
        QStringLiteral("SELECT FK_STOCK_CARD, NUM, UNIT_PRICE FROM STOCK_PRICE ORDER BY FK_STOCK_CARD, NUM"));
    const QList<QSqlRecord> vats = external.rows(QStringLiteral("SELECT NUM, PERCENTAGE FROM VAT ORDER BY NUM"));
    const QList<QSqlRecord> barcodes = external.rows(QStringLiteral(
        "SELECT FK_STOCK_CARD, BARCODE, CK_STOCK_PRICE_NO FROM STOCK_BARCODE ORDER BY FK_STOCK_CARD, ID"));
    const QList<QSqlRecord> extensions =
        external.rows(QStringLiteral("SELECT FK_STOCK_CARD, ACTIVE FROM STOCK_CARD_EXTENSION ORDER BY FK_STOCK_CARD"));

    // Every lookup is by the card's own id: a card never takes another card's values.
    QHash<qint64, QList<QSqlRecord>> pricesOf;
    // Columns are taken by position, so these loops depend on the order of the SELECT lists above.
    // Appending keeps the ORDER BY, which gives "first price" and "second barcode" their meaning
    // below.
    for (const QSqlRecord &p : prices)
        pricesOf[p.value(0).toLongLong()] << p;
    QHash<qint64, QSqlRecord> vatOf;
    // The first row of a repeated NUM wins. A NULL NUM is left out because it would convert to 0
    // and pass for a VAT row numbered 0.
    for (const QSqlRecord &v : vats)
        if (!v.value(0).isNull() && !vatOf.contains(v.value(0).toLongLong()))
            vatOf.insert(v.value(0).toLongLong(), v);
    QHash<qint64, QList<QSqlRecord>> barcodesOf;
    for (const QSqlRecord &b : barcodes)
        barcodesOf[b.value(0).toLongLong()] << b;
    QHash<qint64, bool> stoppedOf;
    // Only an explicit ACTIVE of 0 stops the sale; NULL leaves the card on sale. The first row
    // read for a card decides.
    for (const QSqlRecord &e : extensions) {
        const qint64 card = e.value(0).toLongLong();
        if (!stoppedOf.contains(card))
            stoppedOf.insert(card, !e.value(1).isNull() && e.value(1).toLongLong() == 0);
    }

    QList<ImportedCard> out;
    out.reserve(cards.size());
    for (const QSqlRecord &c : cards) {
        const qint64 id = c.value(QStringLiteral("ID")).toLongLong();
        ImportedCard card;
        card.KODU = record::text(c, "CODE");
        card.ADI = record::text(c, "DESCRIPTION");
        card.TANIMI = idText(c.value(QStringLiteral("ID")));
        card.BIRIM = idText(c.value(QStringLiteral("UNIT_DIVISOR")));

        const QList<QSqlRecord> ownPrices = pricesOf.value(id);
        std::optional<QSqlRecord> price;
        if (!ownPrices.isEmpty())
            price = ownPrices.first();
        const QList<QSqlRecord> ownBarcodes = barcodesOf.value(id);
        // Example: prices NUM 1 = 10 and NUM 2 = 18, barcodes A with price number 1 and B with 2.
        // The card takes B and 18. With A alone it would take A and the first price, 10, whatever
        // A's price number says.
        if (ownBarcodes.size() > 1) {
            const QSqlRecord &second = ownBarcodes.at(1);
            card.BARKOD = record::text(second, "BARCODE");
            // The first price is dropped here, so a second barcode whose price number is NULL or
            // matches no row gives price 0 and not the card's first price.
            price.reset();
            const QVariant no = second.value(QStringLiteral("CK_STOCK_PRICE_NO"));
            for (const QSqlRecord &p : ownPrices)
                if (!no.isNull() && p.value(1).toLongLong() == no.toLongLong()) {
                    price = p;
                    break;
                }
        } else if (ownBarcodes.size() == 1) {
            card.BARKOD = record::text(ownBarcodes.first(), "BARCODE");
        }
        card.SFIYAT = price ? price->value(2).toDouble() : 0;

        const QVariant vatNo = c.value(QStringLiteral("FK_DEPARTMENT_VAT"));
        if (!vatNo.isNull() && vatOf.contains(vatNo.toLongLong())) {
            const QSqlRecord vat = vatOf.value(vatNo.toLongLong());
            card.KDV = vat.value(1).toDouble();
            card.KALITE = idText(vat.value(0));
        } else {
            card.KDV = 0;
            card.KALITE = QStringLiteral("0");
        }
        card.satis_dur = stoppedOf.value(id, false);
        out << card;
    }
    return out;
}

bool connectExternal(Db &db) {
    // Only the first row counts, and a server name of blanks is taken as none, so no connection is
    // tried.
    const QList<QSqlRecord> link = db.rows(QStringLiteral("SELECT FK_IP_NUM FROM Q_IBM_ENT ORDER BY Q_I"));
    if (link.isEmpty() || record::text(link.first(), "FK_IP_NUM").trimmed().isEmpty())
        return false;
    return MainScreen(db).connectExternalLink();
}

Imported importCards(Db &db, const QList<ImportedCard> &cards, Mode mode) {
    Imported result;
    if (mode == Mode::None)
        return result;
    const QString insert = QStringLiteral(
        "INSERT INTO Q_ITEMS (KODU, ADI, TANIMI, GRUP, SFIYAT, URUN, KDV, receno, BARKOD, STOK, AFIYAT, SIRA, "
        "KALITE, BIRIM, satis_dur) VALUES (?, ?, ?, 'EXTRA', ?, 1, ?, ?, ?, 0, 1, 0, ?, ?, ?)");
    db.transaction([&] {
        // The deletes run inside the same transaction as the inserts, so the old product set and
        // the new one change over together.
        if (mode == Mode::Fresh) {
            for (const char *table : {"Q_Grups", "Q_ITEMS_ORTAK", "Q_ITEMS", "Q_ITEMS_DETAY"})
                db.exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table)));
        }
        QSet<QString> done;
        for (const ImportedCard &c : cards) {
            // A code of 20 characters passes, one of 21 is skipped. Of two cards with the same
            // code the one earlier in the list is kept, and the later one is reported in skipped
            // rather than overwriting it.
            if (c.KODU.size() > CodeWidth || done.contains(c.KODU)) {
                result.skipped << c.KODU;
                continue;
            }
            done.insert(c.KODU);
            // The text columns are as wide as the card's fields (names 100, barcodes 50), so only the code
            // can be too long; a name is cut to its column all the same.
            const QVariantList values{c.ADI.left(100),   c.TANIMI,          c.SFIYAT,         c.KDV,
                                      c.KALITE.left(15), c.BARKOD.left(50), c.BIRIM.left(20), c.satis_dur ? 1 : 0};
            bool updated = false;
            if (mode == Mode::Update) {
                const QSqlQuery q =
                    db.exec(QStringLiteral("UPDATE Q_ITEMS SET ADI = ?, TANIMI = ?, SFIYAT = ?, KDV = ?, KALITE = ?, "
                                           "BARKOD = ?, BIRIM = ?, satis_dur = ? WHERE KODU = ?"),
                            QVariantList(values) << c.KODU);
                updated = q.numRowsAffected() > 0;
            }
            // Reached by every card in Fresh mode and, in Update mode, by a card whose UPDATE
            // touched no row. The code is bound twice, for KODU and receno, and the fixed values
            // in the statement, such as GRUP 'EXTRA' and AFIYAT 1, go to new products only.
            if (!updated)
                db.exec(insert, {c.KODU, c.ADI.left(100), c.TANIMI, c.SFIYAT, c.KDV, c.KODU, c.BARKOD.left(50),
                                 c.KALITE.left(15), c.BIRIM.left(20), c.satis_dur ? 1 : 0});
            ++result.written;
        }
    });
    return result;
}

// Each INSERT selects its row only while the table is empty, so repeated calls add nothing and
// entered settings stay.
void ensureSettingRows(Db &db) {
    db.exec(QStringLiteral("INSERT INTO Q_GTF (stok) SELECT '' WHERE NOT EXISTS (SELECT 1 FROM Q_GTF)"));
    db.exec(QStringLiteral("INSERT INTO Q_sube (sube) SELECT '' WHERE NOT EXISTS (SELECT 1 FROM Q_sube)"));
}

QString doneMessage(const Imported &result) {
    if (result.skipped.isEmpty())
        return DoneText;
    // The 20 in the text is typed out and has to change along with CodeWidth.
    return DoneText + QStringLiteral("\nAktarılmayan kartlar (kodu 20 karakterden uzun ya da tekrarlı): ") +
           result.skipped.join(QStringLiteral(", "));
}

} // namespace molvet::merkez
