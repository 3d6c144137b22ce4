/*
 * Checks, books, lists and deletes cash expenses, with no window code of its own. A caller runs
 * check() first and goes on to book() only when it returns Ok, because book() stores the amount it
 * is handed without testing it. Bookings and deletions go to Q_Kasa_Detay, while lines() reads
 * through Q_Masraf_graf, so a list on screen is current only after lines() has run again. The
 * KAYIT_NO that lines() delivers is the key remove() expects.
 */
#include "expense.h"

#include "app/db/db.h"
#include "app/db/record.h"
#include "app/numbers.h"

#include <QSqlRecord>

namespace molvet::expense {

Check check(const QString &place, const QString &amount) {
    if (place.isEmpty() && amount.isEmpty())
        return Check::Incomplete;
    const AmountEntry entry = readAmount(amount);
    // Zero is tested before the missing place: "0.00" without a place gives ZeroAmount, while
    // "abc" without a place falls through to NoPlace. An empty text is caught here directly,
    // whatever readAmount() reports for it.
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
    // The length is tested before the dot is added: with a limit of 10, a text of 9 characters
    // still grows to 10, and one of 10 comes back unchanged.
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

const Dataset &lineList() {
    using Format = GridColumn::Format;
    static const Dataset d{
        QStringLiteral("SELECT Saat, Tarih, Detay, Q_odemetipi, Borc, AADI, KAYIT_NO FROM Q_Masraf_graf "
                       "WHERE Tarih = ? AND HESADI = ? ORDER BY KAYIT_NO"),
        {gridColumn(QStringLiteral("Saat")), gridColumn(QStringLiteral("Tarih"), {}, Format::Date),
         gridColumn(QStringLiteral("Detay")), gridColumn(QStringLiteral("Q_odemetipi"), QStringLiteral("Çıkış")),
         gridColumn(QStringLiteral("Borc"), QStringLiteral("Tutar"), Format::Money, GridColumn::Footer::Sum),
         gridColumn(QStringLiteral("AADI"), QStringLiteral("Masraf")),
         gridColumn(QStringLiteral("KAYIT_NO"), {}, Format::Integer)}};
    return d;
}

QList<QVariantList> lines(Db &db, const QDate &day, const QString &cashier) {
    // The values bind by position, day to Tarih and cashier to HESADI.
    return record::datasetRows(db, lineList(), {}, {day, cashier});
}

void remove(Db &db, qint64 kayitNo) {
    db.exec(QStringLiteral("DELETE FROM Q_Kasa_Detay WHERE KAYIT_NO = ? AND CARIHESAP_ID IS NOT NULL"), {kayitNo});
}

} // namespace molvet::expense
