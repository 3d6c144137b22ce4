#pragma once
// What the order-entry tests share: the sample restaurant's names they use and a fixture over the
// rows an add writes, for the logic on a database of its own and for the window on the program's floor.
#include "support/fixtures.h"

#include "app/db/db.h"
#include "platform/clock.h"
#include "tableservice/ekle/order_entry.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QTime>
#include <QVariantList>

namespace molvet::test::order {

inline const QString Salon = QString::fromUtf8(SampleRestaurant::Hall);
inline const QString Ali = QStringLiteral("Ali Garson");
inline const QString Soups = QStringLiteral("Çorbalar");
inline const QString Mains = QStringLiteral("Ana Yemekler");
inline const QString Mercimek = QStringLiteral("Mercimek Çorbası");
inline const QString Kofte = QStringLiteral("Izgara Köfte");

// The sample restaurant at a Monday lunchtime, with readers of the rows an add writes.
template <class Fixture> struct OrderFixture : Fixture {
    Db &db = this->database.db();
    test::TestDatabase &t = this->database;

    void SetUp() override {
        Fixture::SetUp();
        Clock::pin(QDateTime(QDate(2024, 5, 6), QTime(12, 30, 0)));
    }
    LineRequest request(const QString &grup, const QString &urun, double quantity, double price) {
        LineRequest r;
        r.grup = grup;
        r.urun = urun;
        r.quantity = quantity;
        r.price = price;
        r.waiter = Ali;
        r.opening = {Ali, Ali, QStringLiteral("12:00:00")};
        return r;
    }
    void set(const QString &sql, const QVariantList &values = {}) { db.exec(sql, values); }
    QList<QSqlRecord> lines(const QString &table = QStringLiteral("1")) {
        return db.rows(QStringLiteral("SELECT * FROM Q_master_detay WHERE hall_name = ? AND Masa = ? ORDER BY QD_ID"),
                       {Salon, table});
    }
    QList<QSqlRecord> queue(const QString &table = QStringLiteral("1")) {
        return db.rows(QStringLiteral("SELECT * FROM Q_master_delete WHERE hall_name = ? AND masa = ? ORDER BY QT_ID"),
                       {Salon, table});
    }
    QSqlRecord header(const QString &table = QStringLiteral("1")) {
        return db.rows(QStringLiteral("SELECT * FROM Q_master_table WHERE hall_name = ? AND Masa = ?"), {Salon, table})
            .first();
    }
    int count(const char *table) {
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table))).toInt();
    }
    double num(const QSqlRecord &r, const char *f) { return r.value(QString::fromLatin1(f)).toDouble(); }
    QString str(const QSqlRecord &r, const char *f) { return r.value(QString::fromLatin1(f)).toString(); }
};

} // namespace molvet::test::order
