#include "expense.h"

#include "app/db/db.h"
#include "app/numbers.h"

#include <QSqlRecord>

namespace molvet::expense {

Check check(const QString &place, const QString &amount) {
    if (place.isEmpty() && amount.isEmpty())
        return Check::Incomplete;
    const AmountEntry entry = readAmount(amount);
    if (amount.isEmpty() || (entry.ok() && cents(entry.value) == 0))
        return Check::ZeroAmount;
    if (place.isEmpty())
        return Check::NoPlace;
    if (entry.fault == AmountFault::NotANumber)
        return Check::NotANumber;
    if (!entry.ok())
        return Check::OutOfRule;
    return Check::Ok;
}

QString refusal(const QString &amount) {
    return amountRefusal(QStringLiteral("Tutar"), readAmount(amount).fault);
}

QString dot(const QString &text, int limit) {
    if (text.size() >= limit)
        return text;
    return (text == QLatin1String("0") ? QString() : text) + QLatin1Char('.');
}

QStringList places(Db &db) {
    QStringList out;
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT MASRAFYERI FROM Q_masraflar ORDER BY MASRAFYERI")))
        out << r.value(0).toString();
    return out;
}

void book(Db &db, const QString &cashier, const QString &place, const QString &detail, double amount, const QDate &day,
          const QString &time) {
    db.exec(QStringLiteral("INSERT INTO Q_Kasa_Detay (CARIHESAP_ID, HESADI, Saat, Tarih, Detay, Q_odemetipi, Borc, "
                           "AADI) VALUES (1, ?, ?, ?, ?, 'NAKIT', ?, ?)"),
            {cashier, time, day, detail.isEmpty() ? QStringLiteral("POS ODEME") : detail, amount, place});
}

QList<QVariantList> lines(Db &db, const QDate &day, const QString &cashier) {
    QList<QVariantList> out;
    for (const QSqlRecord &r :
         db.rows(QStringLiteral("SELECT Saat, Tarih, Detay, Q_odemetipi, Borc, AADI, KAYIT_NO FROM Q_Masraf_graf "
                                "WHERE Tarih = ? AND HESADI = ? ORDER BY KAYIT_NO"),
                 {day, cashier})) {
        QVariantList row;
        for (int c = 0; c < r.count(); ++c)
            row << r.value(c);
        row[1] = r.value(1).toDate();
        row[4] = r.value(4).toDouble();
        row[6] = r.value(6).toLongLong();
        out << row;
    }
    return out;
}

void remove(Db &db, qint64 kayitNo) {
    db.exec(QStringLiteral("DELETE FROM Q_Kasa_Detay WHERE KAYIT_NO = ? AND CARIHESAP_ID IS NOT NULL"), {kayitNo});
}

} // namespace molvet::expense
