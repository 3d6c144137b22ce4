#include "cash_transfer.h"

#include "app/db/db.h"
#include "app/numbers.h"
#include "platform/clock.h"

namespace molvet::cashtransfer {

TransferStop check(const Transfer &t) {
    if (t.to.trimmed().isEmpty() || t.from.trimmed().isEmpty() || t.amount.trimmed().isEmpty())
        return TransferStop::Missing;
    if (t.to == t.from)
        return TransferStop::SameBox;
    if (!parseEntry(t.amount.trimmed()))
        return TransferStop::BadAmount;
    return TransferStop::None;
}

qint64 save(Db &db, const Transfer &t, TransferStop *stop) {
    const TransferStop why = check(t);
    if (stop)
        *stop = why;
    if (why != TransferStop::None)
        return 0;
    const double amount = *parseEntry(t.amount.trimmed());
    const QString detail = t.detail.isEmpty() ? DefaultDetail : t.detail;
    const QDate day = t.day.isValid() ? t.day : Clock::today();
    const QString time = (t.time.isEmpty() || t.time == QLatin1String("00:00:00")) ? Clock::timeText() : t.time;
    const QVariant type = t.paymentType;
    qint64 link = 0;
    db.transaction([&] {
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
    if (link == 0)
        return;
    db.exec(QStringLiteral("DELETE FROM Q_Kasa_Detay WHERE DOVIZ_ID = ?"), {link});
}

} // namespace molvet::cashtransfer
