#include "account_movements.h"

#include "app/db/db.h"

#include <QSqlRecord>

namespace molvet::account_movements {

namespace {

const QString MovementsSql =
    QStringLiteral("SELECT HESNO, HESADI, Tarih, Saat, ads, Detay, Q_odemetipi, Borc, Alacak FROM Q_Customer_details "
                   "WHERE HESNO = ? ORDER BY Tarih, Saat, KAYIT_NO");

QList<QVariantList> values(const QList<QSqlRecord> &records) {
    QList<QVariantList> out;
    for (const QSqlRecord &r : records) {
        QVariantList row;
        for (int i = 0; i < r.count(); ++i)
            row << r.value(i);
        out << row;
    }
    return out;
}

} // namespace

QList<QVariantList> movements(Db &db, const QString &hesno) {
    return values(db.rows(MovementsSql, {hesno}));
}

QList<QVariantList> monthly(Db &db, const QString &hesno) {
    return values(
        db.rows(QStringLiteral("SELECT Ay, yil, HESADI, Borc, Alacak, indirim, Bakiye FROM Q_CUSTOMER_MONTHLY2 "
                               "WHERE HESNO = ? ORDER BY yil, ayno"),
                {hesno}));
}

QList<QVariantList> openInvoices(Db &db, const QString &hesno) {
    return values(db.rows(
        QStringLiteral("SELECT Ay, yil, HESNO, HESADI, Borc FROM Q_invoice_open WHERE HESNO = ? ORDER BY yil, ayno"),
        {hesno}));
}

QList<QVariantList> yearly(Db &db, const QString &hesno) {
    return values(db.rows(
        QStringLiteral("SELECT t.yil, t.HESNO, t.HESADI, t.Borc, t.Alacak, t.indirim, t.Borc - t.Alacak AS Bakiye "
                       "FROM (SELECT n.yil, n.HESNO, MAX(n.HESADI) AS HESADI, COALESCE(SUM(n.Borc), 0) AS Borc, "
                       "COALESCE(SUM(n.Alacak), 0) AS Alacak, COALESCE(SUM(n.indirim), 0) AS indirim "
                       "FROM (SELECT d.HESNO, d.HESADI, d.Borc, d.Alacak, d.indirim, "
                       "CAST(SUBSTR(CAST(d.Tarih AS VARCHAR(10)), 1, 4) AS INTEGER) AS yil FROM Q_Customer_details d "
                       "WHERE d.HESNO = ? AND d.Tarih IS NOT NULL "
                       "AND COALESCE(d.Q_odemetipi, '') NOT IN ('ODENMEZ', 'IKRAM')) n "
                       "GROUP BY n.yil, n.HESNO) t ORDER BY t.yil"),
        {hesno}));
}

report::Dataset movementsDataset(Db &db, const QString &hesno) {
    return report::Dataset::fromRecords(QStringLiteral("cariislemdetay"), db.rows(MovementsSql, {hesno}));
}

} // namespace molvet::account_movements
