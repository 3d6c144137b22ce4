#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

namespace molvet {

class Db;

// A collection ("Tahsilat": money into a cash box from a customer account) or a payment ("Tediye": money
// out of the box to an account). Each is stored twice: as a cash-book row of the box and as a movement of
// the account that carries the cash-book row's KAYIT_NO in its CARIHESAP_ID.
struct CashEntry {
    enum class Kind { Collection, Payment };
    Kind kind = Kind::Collection;
    QString box;     // KASAADI of the cash box, stored in the cash book's HESADI
    QString account; // HESADI of the customer account
    QString paymentType;
    QDate date;
    QString time; // "HH:mm:ss"
    double amount = 0;
    QString detail;
};

// The account fields a cash entry copies.
struct CashAccount {
    QString number; // HESNO
    QString name;   // HESADI
    QString group;  // GRUP
};

// Whether a cash-book row may be corrected or deleted by the cash-entry window: only the desk's own entries,
// a collection or payment row with its paired account movement. Bill collections (ADEGIS), transfers
// between boxes (DOVIZ_ID set), currency exchanges (the exchange's detail, the cashier as counter-account,
// no movement) and expenses (CARIHESAP_ID set) belong to other windows.
enum class EntryOwner { Desk, BillCollection, Exchange, Expense, Missing };

// A cash-book row as the cash-entry window shows it.
struct StoredCashEntry {
    qint64 id = 0;
    CashEntry entry;
    EntryOwner owner = EntryOwner::Missing;
};

namespace cash_entry {

// The notice of a row that the window opens read-only; empty for the desk's own entries.
QString readOnlyNotice(EntryOwner owner);

// The account whose HESADI is name, none when there is none.
std::optional<CashAccount> account(Db &db, const QString &name);

// The cash-book row KAYIT_NO = id (owner Missing when there is none).
StoredCashEntry load(Db &db, qint64 id);

// Stores entry in one transaction: first, for a correction, the old entry's movements and cash-book row
// are deleted (replaces = its KAYIT_NO); then the cash-book row and the account movement are inserted,
// the movement linked by the KAYIT_NO that the row's own insert produced. Returns that KAYIT_NO. A failure
// rolls the whole unit back and is thrown (DbError).
qint64 save(Db &db, const CashEntry &entry, const CashAccount &account, std::optional<qint64> replaces = {});

// The audit row of a deleted entry and the deletion of its movements and cash-book row, in one transaction.
// day is the entry's date, amount its amount, kind "Tahsilat" or "Tediye".
void remove(Db &db, qint64 id, const QString &cashier, const QString &box, const QString &accountName, const QDate &day,
            double amount, const QString &kind);

// The names the window's lists offer: the cash boxes, the customer accounts and the payment types, each in
// the order the lists show them.
QStringList boxNames(Db &db);
QStringList accountNames(Db &db);
QStringList paymentTypeNames(Db &db);

// "<box>  Kasa Tahsilat" / "<box>  Kasa Tediye": the movement's description.
QString movementDetail(const QString &box, CashEntry::Kind kind);

} // namespace cash_entry

} // namespace molvet
