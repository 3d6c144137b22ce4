/*
 * Reads the accounts for a picker and turns database rows into the datasets that the bill and
 * statement templates print. The functions keep no state between calls and pass their search
 * values as bound parameters. Bills are merged here in code, while the other datasets take their
 * records as the query returns them.
 */
#include "bill_history.h"

#include "app/db/db.h"

#include <QSqlRecord>

namespace molvet::bill_history {

// Values are taken by position, so the order of the SELECT must stay that of Account's fields.
QList<Account> accounts(Db &db) {
    QList<Account> out;
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT HESNO, HESADI, Grup FROM Q_Customer ORDER BY HESADI")))
        out << Account{r.value(0).toString(), r.value(1).toString(), r.value(2).toString()};
    return out;
}

QList<report::Dataset> billDatasets(Db &db, const QString &accountName, const QDateTime &start, const QDateTime &end) {
    // The journal holds one row per payment line of a bill: they are joined into the bill's one row.
    const QList<QSqlRecord> lines = db.rows(
        QStringLiteral("SELECT adisyon, zaman, islem, cari, tutar, ind, servis, kasiyer, garson, hall_name, masa "
                       "FROM Q_Ads WHERE zaman BETWEEN ? AND ? AND cari = ? ORDER BY adisyon, zaman, ADS_NO"),
        {start, end, accountName});
    // Field names, SELECT columns and the indexes used below (0, 2, 4, 5, 6) share one order and
    // must change together.
    report::Dataset bills;
    bills.name = QStringLiteral("adisdok212a");
    bills.fields = {QStringLiteral("adisyon"),   QStringLiteral("zaman"),   QStringLiteral("islem"),
                    QStringLiteral("cari"),      QStringLiteral("tutar"),   QStringLiteral("ind"),
                    QStringLiteral("servis"),    QStringLiteral("kasiyer"), QStringLiteral("garson"),
                    QStringLiteral("hall_name"), QStringLiteral("masa")};
    for (const QSqlRecord &r : lines) {
        QVariantList row;
        for (int i = 0; i < r.count(); ++i)
            row << r.value(i);
        if (!bills.rows.isEmpty() && bills.rows.last().at(0).toDouble() == row.at(0).toDouble()) {
            QVariantList &bill = bills.rows.last();
            const QString kind = row.at(2).toString();
            // Splitting compares whole names, so "Kart" is still added beside "Kredi Kart".
            if (!kind.isEmpty() && !bill[2].toString().split(QStringLiteral(", ")).contains(kind))
                bill[2] = bill[2].toString().isEmpty() ? kind : bill[2].toString() + QStringLiteral(", ") + kind;
            // Adds up tutar, ind and servis; a null counts as 0.
            for (int i : {4, 5, 6})
                bill[i] = bill[i].toDouble() + row.at(i).toDouble();
            continue;
        }
        bills.rows << row;
    }
    QList<report::Dataset> out{bills};
    // The subquery repeats the filter of the first query, so both datasets cover the same bills.
    out << report::Dataset::fromRecords(
        QStringLiteral("adisdok212b"),
        db.rows(QStringLiteral("SELECT * FROM Q_Items_mov WHERE urun = 1 AND adsno IN "
                               "(SELECT adisyon FROM Q_Ads WHERE zaman BETWEEN ? AND ? AND cari = ?) "
                               "ORDER BY adsno, S_ID"),
                {start, end, accountName}));
    return out;
}

QList<report::Dataset> statementDatasets(Db &db, const QString &hesno, const QDateTime &start, const QDateTime &end) {
    QList<report::Dataset> out;
    out << report::Dataset::fromRecords(
        QStringLiteral("cariislemdetay2"),
        db.rows(QStringLiteral("SELECT * FROM Q_CUSTOMER_MOVE WHERE HESNO = ? AND zaman BETWEEN ? AND ? "
                               "ORDER BY Tarih, Saat, KAYIT_NO"),
                {hesno, start, end}));
    // An aggregate without GROUP BY gives one row even for an account with no movements, and
    // COALESCE turns its null sums into 0.
    out << report::Dataset::fromRecords(
        QStringLiteral("hrestop"),
        db.rows(QStringLiteral("SELECT COALESCE(SUM(Borc), 0) AS borc, COALESCE(SUM(Alacak), 0) AS alacak "
                               "FROM Q_Customer_details WHERE HESNO = ?"),
                {hesno}));
    return out;
}

} // namespace molvet::bill_history
