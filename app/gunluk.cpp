#include "gunluk.h"

#include "app/db/db.h"
#include "platform/clock.h"

namespace molvet {

QString logOperator(const Context &ctx) {
    return ctx.islemyapan == QLatin1String("1") ? ctx.cash_ed : ctx.islemyapan;
}

void gunluk(Db &db, Context &ctx) {
    ctx.tarih = Clock::today();
    const QString who = logOperator(ctx);
    // The transfer columns hold the hall, two blanks and the table on which the transfer was logged.
    const QString place = ctx.pos_ed + QStringLiteral("  ") + ctx.masano;
    const QString &reason = ctx.log.LogReason;
    const QString itemTransfer = reason == QLatin1String("U.Trans") ? place : QString();
    const QString billTransfer = reason == QLatin1String("H.Trans") ? place : QString();
    // A header row not read yet logs 0.
    const double total = ctx.masahar.total;

    db.exec(QStringLiteral("INSERT INTO Q_bugs (GUN, ZAMAN, garson, sebep, URUN_ADI, ADET, hall_name, masa, username, "
                           "total, adisyon, item_trans, bill_trans, deta, indirim, servis) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {ctx.tarih, Clock::timeText(), who, reason, ctx.log.LogItem, ctx.log.LogQuantity, ctx.pos_ed, ctx.masano,
             who, total, ctx.adi_ed, itemTransfer, billTransfer, ctx.log.LogDetail, ctx.log.LogDiscount,
             ctx.log.LogService});
}

} // namespace molvet
