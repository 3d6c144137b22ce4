/*
 * Makes and deletes the count sheets kept in Q_ITEMS_INVENTORY2. A sheet has no record of its own:
 * it exists while at least one row carries its department. That is what startCount tests before
 * inserting, and why cancelCount makes a new start possible.
 */
#include "stock_count.h"

#include "app/db/db.h"
#include "app/db/dialect.h"
#include "app/db/record.h"

namespace molvet::sayim {

QStringList departments(Db &db) {
    QStringList list;
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT DEPARTMENT FROM Q_Department ORDER BY DEPARTMENT")))
        list << record::text(r, "DEPARTMENT");
    return list;
}

Started startCount(Db &db, const QString &department, const QDateTime &now) {
    Started started;
    db.transaction([&] {
        // The lock must precede the count; taken later, two terminals could both read 0 and both
        // insert.
        db.dialect().lockTable(db, QStringLiteral("Q_ITEMS_INVENTORY2"));
        if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM Q_ITEMS_INVENTORY2 WHERE department = ?"), {department})
                .toLongLong() > 0) {
            started.refused = true;
            // Leaves only the lambda: nothing has been written, and the caller gets refused with
            // rows at 0.
            return;
        }
        // One row per product and department: the product's own name, group and store unit come from
        // its card, so differently named movement rows of one product never split it.
        const QList<QSqlRecord> left = db.rows(
            QStringLiteral("SELECT k.StokKodu, k.ADI, k.GRUP, k.department, k.AMBMIKTAR, k.kalan FROM Q_KALANS k "
                           "JOIN Q_ITEMS i ON i.KODU = k.StokKodu "
                           "WHERE k.department = ? AND i.URUN = 0 ORDER BY k.StokKodu"),
            {department});
        const QString time = now.time().toString(QStringLiteral("HH:mm:ss"));
        for (const QSqlRecord &r : left) {
            // Adet is not set here, since the counted quantity is typed in later. With no stock
            // rows the loop inserts nothing, and the department can be started again.
            db.exec(QStringLiteral("INSERT INTO Q_ITEMS_INVENTORY2 (tarih, Saat, StokKodu, StokAdi, department, "
                                   "AMBMIKTAR, kalan, Grup) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                    {now.date(), time, record::text(r, "StokKodu"), record::text(r, "ADI"),
                     record::text(r, "department"), record::text(r, "AMBMIKTAR"), record::number(r, "kalan"),
                     record::text(r, "GRUP")});
            ++started.rows;
        }
    });
    return started;
}

void cancelCount(Db &db, const QString &department) {
    db.exec(QStringLiteral("DELETE FROM Q_ITEMS_INVENTORY2 WHERE department = ?"), {department});
}

} // namespace molvet::sayim
