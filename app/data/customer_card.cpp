/*
 * Reads customer cards from Q_Customer by account name or number and copies the row into a plain
 * struct. Both readers go through CustomerCard::from(), so an unknown account comes back as a card
 * with exists false, not as an error. The locking functions take the lock clause from the dialect
 * and are of use only inside a transaction, which the caller has to hold open.
 */
#include "customer_card.h"

#include "app/data/columns.h"
#include "app/db/db.h"
#include "app/db/dialect.h"

namespace molvet {

using namespace record;

CustomerCard CustomerCard::from(const QSqlRecord &r) {
    CustomerCard c;
    // A record without columns stands for no row found; a row whose values are all NULL still
    // exists.
    c.exists = !r.isEmpty();
    if (!c.exists)
        return c;
    // Column names are plain text, so the compiler does not notice one that no longer matches the
    // table; a new column needs both a field and a line here.
    c.CARIHESAP_ID = number(r, "CARIHESAP_ID");
    c.HESNO = text(r, "HESNO");
    c.HESADI = text(r, "HESADI");
    c.MUHHESAP_ID = number(r, "MUHHESAP_ID");
    c.muhasebekodu = text(r, "muhasebekodu");
    c.Grup = text(r, "Grup");
    c.auto_ind = number(r, "auto_ind");
    c.tarih = day(r, "tarih");
    c.Telefon = text(r, "Telefon");
    c.Fax = text(r, "Fax");
    c.Verda = text(r, "Verda");
    c.Verno = text(r, "Verno");
    c.Adres = text(r, "Adres");
    c.Adres2 = text(r, "Adres2");
    c.Adres3 = text(r, "Adres3");
    c.Adres4 = text(r, "Adres4");
    c.Adres5 = text(r, "Adres5");
    c.mail = text(r, "mail");
    c.ustlimit = number(r, "ustlimit");
    c.usedkredi = number(r, "usedkredi");
    c.Borc = number(r, "Borc");
    c.Alacak = number(r, "Alacak");
    c.Bakiye = number(r, "Bakiye");
    c.garson_maxodenmez = number(r, "garson_maxodenmez");
    c.garson_maxodenmez1 = number(r, "garson_maxodenmez1");
    c.garson_primsure = text(r, "garson_primsure");
    c.garson_kota = number(r, "garson_kota");
    c.garson_kotaprim = number(r, "garson_kotaprim");
    c.garson_kotaaltiprim = number(r, "garson_kotaaltiprim");
    c.garson_yuzde = number(r, "garson_yuzde");
    c.maas = number(r, "maas");
    c.bastar = day(r, "bastar");
    c.borclandirma = text(r, "borclandirma");
    c.fandbind = flag(r, "fandbind");
    c.ice = number(r, "ice");
    c.yiye = number(r, "yiye");
    c.aktif = flag(r, "aktif");
    return c;
}

CustomerCard readCustomer(Db &db, const QString &name) {
    // SELECT * gives from() all the columns it asks for. The ordering makes the choice repeatable
    // when several accounts share a name.
    return CustomerCard::from(
        firstRow(db.rows(QStringLiteral("SELECT * FROM Q_Customer WHERE HESADI = ? ORDER BY CARIHESAP_ID"), {name})));
}

// Reads nothing for the caller: the query runs for its lock alone, and is skipped where the
// dialect has no lock clause. An unknown number locks nothing and raises no error.
void lockCustomer(Db &db, const QString &hesno) {
    const QString lock = db.dialect().lockRows();
    if (!lock.isEmpty())
        db.rows(QStringLiteral("SELECT HESNO FROM Q_Customer WHERE HESNO = ?") + lock, {hesno});
}

CustomerCard readCustomerByNumber(Db &db, const QString &hesno, RowLock lock) {
    // The lock clause goes last, after ORDER BY. If several rows carry the number, the query
    // covers them all, though only the first is returned.
    const QString sql = QStringLiteral("SELECT * FROM Q_Customer WHERE HESNO = ? ORDER BY CARIHESAP_ID") +
                        (lock == RowLock::ForUpdate ? db.dialect().lockRows() : QString());
    return CustomerCard::from(firstRow(db.rows(sql, {hesno})));
}

} // namespace molvet
