/*
 * Reads, classifies, stores and deletes cash-book entries together with the account movements
 * paired with them. load() turns a row into a CashEntry and works out its owner, which
 * readOnlyNotice() puts into words. A caller gets the CashAccount from account() and hands it to
 * save(), which copies its fields into both rows. save() and remove() do their work inside one
 * transaction each, so the cash book and the account cannot end up half changed. Neither tests the
 * owner, so that decision must be made beforehand from load().
 */
#include "cash_entry.h"

#include "app/db/db.h"
#include "app/db/record.h"
#include "payment/hesap/exchange.h"
#include "platform/clock.h"

#include <QSqlRecord>

namespace molvet::cash_entry {

QString readOnlyNotice(EntryOwner owner) {
    switch (owner) {
    case EntryOwner::Desk:
        return {};
    case EntryOwner::BillCollection:
        return QStringLiteral("Bu kayıt bir adisyon tahsilatıdır; burada düzeltilemez ve silinemez.");
    case EntryOwner::Exchange:
        return QStringLiteral("Bu kayıt bir döviz ya da kasa transfer hareketidir; burada düzeltilemez ve "
                              "silinemez.");
    case EntryOwner::Expense:
        return QStringLiteral("Bu kayıt bir masraftır; burada düzeltilemez ve silinemez.");
    case EntryOwner::Missing:
        return QStringLiteral("Kasa hareketi bulunamadı.");
    }
    // Reached only by a value outside the enum; the cases above cover each named owner.
    return {};
}

std::optional<CashAccount> account(Db &db, const QString &name) {
    // When several accounts share a name, the first in HESNO order is taken, so the same name
    // leads to the same account each time.
    const QList<QSqlRecord> rows =
        db.rows(QStringLiteral("SELECT HESNO, HESADI, GRUP FROM Q_Customer WHERE HESADI = ? ORDER BY HESNO"), {name});
    if (rows.isEmpty())
        return std::nullopt;
    const QSqlRecord &r = rows.first();
    return CashAccount{r.value(0).toString(), r.value(1).toString(), r.value(2).toString()};
}

namespace {

// A row of the payment window's currency exchange: it carries no link (DOVIZ_ID stays empty), no bill
// number and no account movement, its detail is the currency code and the exchange's suffix, and the
// cashier is both its box and its counter-account.
bool isExchangeRow(const QSqlRecord &r) {
    // The numbers are positions in the SELECT of load(): 0 is HESADI, 1 AADI, 7 Detay, 10 ADEGIS
    // and 11 the count of movements. A change to that column list has to be carried over here.
    return r.value(10).toDouble() == 0 && r.value(11).toLongLong() == 0 &&
           r.value(7).toString().endsWith(exchange::DetailSuffix) && r.value(1).toString() == r.value(0).toString();
}

} // namespace

StoredCashEntry load(Db &db, qint64 id) {
    StoredCashEntry out;
    out.id = id;
    // The subquery counts the movements linked to the row in the same read. That count is what
    // tells a desk entry, which has its pair, from a row written without one.
    const QList<QSqlRecord> rows = db.rows(
        QStringLiteral("SELECT HESADI, AADI, Q_odemetipi, Tarih, Saat, Alacak, Borc, Detay, CARIHESAP_ID, DOVIZ_ID, "
                       "ADEGIS, (SELECT COUNT(*) FROM Q_Customer_details m WHERE m.CARIHESAP_ID = k.KAYIT_NO) "
                       "FROM Q_Kasa_Detay k WHERE KAYIT_NO = ?"),
        {id});
    if (rows.isEmpty())
        return out;
    const QSqlRecord &r = rows.first();
    CashEntry &e = out.entry;
    e.box = r.value(0).toString();
    e.account = r.value(1).toString();
    e.paymentType = r.value(2).toString();
    e.date = record::dayValue(r.value(3)).toDate();
    e.time = r.value(4).toString();
    // Null reads as 0. Alacak 0 with Borc 25 gives a payment of 25; 0 in both gives a collection
    // of 0; if both were filled, Alacak would win and the row would load as a collection.
    const double in = r.value(5).toDouble();
    const double out_ = r.value(6).toDouble();
    // A payment has its amount in Borc; a collection (and an entry of 0) in Alacak.
    e.kind = (in == 0 && out_ != 0) ? CashEntry::Kind::Payment : CashEntry::Kind::Collection;
    e.amount = e.kind == CashEntry::Kind::Payment ? out_ : in;
    e.detail = r.value(7).toString();
    // The order matters. An exchange row has no movement, so the bill test below, which accepts a
    // count of 0, would claim it if it came first. Desk is what remains: ADEGIS 0 and at least one
    // movement.
    if (!r.value(8).isNull())
        out.owner = EntryOwner::Expense;
    else if ((!r.value(9).isNull() && r.value(9).toLongLong() != 0) || isExchangeRow(r))
        out.owner = EntryOwner::Exchange;
    else if (r.value(10).toDouble() != 0 || r.value(11).toLongLong() == 0)
        out.owner = EntryOwner::BillCollection;
    else
        out.owner = EntryOwner::Desk;
    return out;
}

QStringList boxNames(Db &db) {
    return record::firstColumn(db, QStringLiteral("SELECT KASAADI FROM Q_Kasa ORDER BY KASAADI"));
}

QStringList accountNames(Db &db) {
    return record::firstColumn(db, QStringLiteral("SELECT HESADI FROM Q_Customer ORDER BY HESADI"));
}

QStringList paymentTypeNames(Db &db) {
    return record::firstColumn(db, QStringLiteral("SELECT odemetipi FROM Q_odemetipi ORDER BY SIRA, odemetipi"));
}

QString movementDetail(const QString &box, CashEntry::Kind kind) {
    return box + QStringLiteral("  ") +
           (kind == CashEntry::Kind::Collection ? QStringLiteral("Kasa Tahsilat") : QStringLiteral("Kasa Tediye"));
}

namespace {

// Opens no transaction itself: both callers run it inside theirs, so that a failure between the
// two deletions cannot leave a cash-book row without its movement.
void removeRows(Db &db, qint64 id) {
    db.exec(QStringLiteral("DELETE FROM Q_Customer_details WHERE CARIHESAP_ID = ?"), {id});
    db.exec(QStringLiteral("DELETE FROM Q_Kasa_Detay WHERE KAYIT_NO = ?"), {id});
}

} // namespace

qint64 save(Db &db, const CashEntry &e, const CashAccount &a, std::optional<qint64> replaces) {
    const bool collection = e.kind == CashEntry::Kind::Collection;
    // The amount goes to one side and 0 to the other: a collection of 40 is stored as Alacak 40
    // and Borc 0, a payment of 40 the other way round. Both rows get the same pair.
    const double in = collection ? e.amount : 0.0;
    const double out = collection ? 0.0 : e.amount;
    qint64 id = 0;
    db.transaction([&] {
        // A correction is not an update: the old rows go and new ones are inserted without a given
        // KAYIT_NO. Callers must go on with the returned number, not with the old one.
        if (replaces)
            removeRows(db, *replaces);
        // The row's own number, never the highest in the table: another terminal (or a trigger) may
        // have written a later row meanwhile.
        const QVariant key = db.scalar(
            QStringLiteral("INSERT INTO Q_Kasa_Detay (HESADI, Saat, Tarih, Detay, Q_odemetipi, Borc, Alacak, AHESAP, "
                           "AADI, AGRUP) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING KAYIT_NO"),
            {e.box, e.time, e.date, e.detail, e.paymentType, out, in, a.number, a.name, a.group});
        id = key.toLongLong();
        db.exec(QStringLiteral("INSERT INTO Q_Customer_details (CARIHESAP_ID, HESNO, HESADI, Grup, Saat, Tarih, "
                               "Detay, Q_odemetipi, Borc, Alacak) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {id, a.number, a.name, a.group, e.time, e.date, movementDetail(e.box, e.kind), e.paymentType, out, in});
    });
    return id;
}

void remove(Db &db, qint64 id, const QString &cashier, const QString &box, const QString &accountName, const QDate &day,
            double amount, const QString &kind) {
    // The audit row shares the transaction with the deletion, so neither can exist without the
    // other. GUN takes the day passed in, ZAMAN the clock time of the deletion.
    db.transaction([&] {
        db.exec(QStringLiteral("INSERT INTO Q_bugs (GUN, ZAMAN, sebep, username, total, URUN_ADI) "
                               "VALUES (?, ?, ?, ?, ?, ?)"),
                {day, Clock::timeText(), box + QStringLiteral(" DAN Silindi"), cashier, amount,
                 accountName + QStringLiteral("  ") + kind});
        removeRows(db, id);
    });
}

} // namespace molvet::cash_entry
