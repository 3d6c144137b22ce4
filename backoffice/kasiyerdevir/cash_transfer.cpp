/*
 * Checks, stores and deletes transfers of money between two cash boxes. The fields arrive largely
 * as typed text; save() runs check() itself, then writes two mirrored rows to Q_Kasa_Detay in one
 * transaction. Both rows carry the same DOVIZ_ID, and remove() relies on it to delete the pair
 * together.
 */
#include "cash_transfer.h"

#include "app/db/db.h"
#include "app/numbers.h"
#include "platform/clock.h"

#include <QTime>

namespace molvet::cashtransfer {

namespace {

// An empty time or "00:00:00" stands for the time of saving.
bool isNow(const QString &time) {
    return time.trimmed().isEmpty() || time.trimmed() == QLatin1String("00:00:00");
}

// "H:mm" or "H:mm:ss"; anything else ("12.30", "25:99:99", "abc") is not a time of day.
QTime timeOfDay(const QString &text) {
    // "9:05" fails the first format and matches the second; save() then stores it as "09:05:00".
    for (const char *format : {"H:mm:ss", "H:mm"}) {
        const QTime time = QTime::fromString(text.trimmed(), QString::fromLatin1(format));
        if (time.isValid())
            return time;
    }
    return {};
}

} // namespace

TransferStop check(const Transfer &t) {
    if (t.to.trimmed().isEmpty() || t.from.trimmed().isEmpty() || t.amount.trimmed().isEmpty())
        return TransferStop::Missing;
    if (t.to == t.from)
        return TransferStop::SameBox;
    const AmountEntry amount = readAmount(t.amount.trimmed());
    if (amount.fault == AmountFault::NotANumber)
        return TransferStop::BadAmount;
    if (!amount.ok())
        return TransferStop::OutOfRule;
    if (!isNow(t.time) && !timeOfDay(t.time).isValid())
        return TransferStop::BadTime;
    return TransferStop::None;
}

QString amountRefusal(const Transfer &t) {
    return molvet::amountRefusal(QStringLiteral("Tutar"), readAmount(t.amount.trimmed()).fault);
}

qint64 save(Db &db, const Transfer &t, TransferStop *stop) {
    const TransferStop why = check(t);
    if (stop)
        *stop = why;
    if (why != TransferStop::None)
        return 0;
    // check() has already passed this text, so the value can be used without looking at the fault
    // again.
    const double amount = readAmount(t.amount.trimmed()).value;
    const QString detail = t.detail.isEmpty() ? DefaultDetail : t.detail;
    const QDate day = t.day.isValid() ? t.day : Clock::today();
    // Day and time are fixed once, before the transaction, so both halves carry the same moment.
    const QString time = isNow(t.time) ? Clock::timeText() : timeOfDay(t.time).toString(QStringLiteral("HH:mm:ss"));
    const QVariant type = t.paymentType;
    qint64 link = 0;
    db.transaction([&] {
        // The link is this row's own number, known only after the insert, hence insert, update,
        // then the second row. For 250 from A to B, B's row gets Borc 0, Alacak 250, AADI A, and
        // A's row gets Borc 250, Alacak 0, AADI B.
        link = db.scalar(QStringLiteral("INSERT INTO Q_Kasa_Detay (HESADI, Saat, Tarih, Detay, Q_odemetipi, Borc, "
                                        "Alacak, AADI) VALUES (?, ?, ?, ?, ?, 0, ?, ?) RETURNING KAYIT_NO"),
                         {t.to, time, day, detail, type, amount, t.from})
                   .toLongLong();
        db.exec(QStringLiteral("UPDATE Q_Kasa_Detay SET DOVIZ_ID = ? WHERE KAYIT_NO = ?"), {link, link});
        db.exec(QStringLiteral("INSERT INTO Q_Kasa_Detay (DOVIZ_ID, HESADI, Saat, Tarih, Detay, Q_odemetipi, Borc, "
                               "Alacak, AADI) VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?)"),
                {link, t.from, time, day, detail, type, amount, t.to});
    });
    return link;
}

void remove(Db &db, qint64 link) {
    // 0 is what save() returns for a refused transfer. Without this test the DELETE would take
    // every row that holds 0 in DOVIZ_ID.
    if (link == 0)
        return;
    db.exec(QStringLiteral("DELETE FROM Q_Kasa_Detay WHERE DOVIZ_ID = ?"), {link});
}

} // namespace molvet::cashtransfer
