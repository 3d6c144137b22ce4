/*
 * Appends one audit row to Q_bugs, stamped with the clock's date and time, and returns that date
 * to the caller.
 */
#include "gunluk.h"

#include "app/db/db.h"
#include "platform/clock.h"

namespace molvet {

QDate gunluk(Db &db, const AuditPlace &place, const AuditLogValues &log, double headerTotal) {
    const QDate day = Clock::today();
    const QString &who = place.operatorName;
    // The transfer columns hold the hall, two blanks and the table on which the transfer was logged.
    const QString where = place.table.hall + QStringLiteral("  ") + place.table.table;
    const QString &reason = log.LogReason;
    // At most one of the two texts is filled: "U.Trans" in hall A at table 5 gives "A  5" here and
    // a null billTransfer; other reasons leave both null.
    const QString itemTransfer = reason == QLatin1String("U.Trans") ? where : QString();
    const QString billTransfer = reason == QLatin1String("H.Trans") ? where : QString();

    // Values bind by position, so the list must keep the column order; the operator goes in twice,
    // as garson and as username.
    db.exec(QStringLiteral("INSERT INTO Q_bugs (GUN, ZAMAN, garson, sebep, URUN_ADI, ADET, hall_name, masa, username, "
                           "total, adisyon, item_trans, bill_trans, deta, indirim, servis) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {day, Clock::timeText(), who, reason, log.LogItem, log.LogQuantity, place.table.hall, place.table.table,
             who, headerTotal, place.bill, itemTransfer, billTransfer, log.LogDetail, log.LogDiscount, log.LogService});
    return day;
}

} // namespace molvet
