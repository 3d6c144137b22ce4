/*
 * Reads and changes the customer, guest and table records for the picker windows. The class keeps
 * nothing but the database reference, so an instance can be made for a single call. Both table
 * changes take the same path inside one transaction: lock the header, write the customer's part,
 * then let recompute renew the totals and compare the amount due with the locked one. Values are
 * bound by position, so their order must follow the question marks in the finished statement.
 */
#include "customer_picker.h"

#include "app/data/table_header.h"
#include "app/db/db.h"
#include "app/db/dialect.h"
#include "app/db/record.h"
#include "app/db/text_search.h"
#include "app/numbers.h"

#include <QSqlRecord>

namespace molvet {

using namespace customer_picker;
using record::number;
using record::text;

namespace {

// Ends in WHERE, so a condition must always follow; cards supplies at least the one on the group.
const QString CardColumns =
    QStringLiteral("SELECT HESNO, HESADI, Grup, muhasebekodu, Adres, Verda, Verno, auto_ind, ustlimit, Bakiye "
                   "FROM Q_Customer WHERE ");
// Names sort the same way on both databases only where they agree; the card number breaks ties.
const QString CardOrder = QStringLiteral(" ORDER BY HESADI, CARIHESAP_ID");

} // namespace

QList<PickerCard> CustomerPicker::cards(CardSearch search, const QString &typed) {
    // A NULL group compared with <> gives unknown, which would drop the card; COALESCE keeps cards
    // without a group in the list.
    QString where = QStringLiteral("COALESCE(Grup, '') <> ?");
    QVariantList values;
    if (search != CardSearch::All) {
        const QString column = search == CardSearch::ByName ? QStringLiteral("HESADI") : QStringLiteral("muhasebekodu");
        const SqlCondition match = prefixMatch(m_db.dialect(), column, typed);
        where = match.sql + QStringLiteral(" AND ") + where;
        // The prefix condition is put in front of the group condition, so its values must come
        // before HallAccountGroup.
        values << match.values;
    }
    values << HallAccountGroup;
    QList<PickerCard> out;
    // The values fill PickerCard by position. The first seven are all strings, so swapping two
    // would compile and show wrong data.
    for (const QSqlRecord &r : m_db.rows(CardColumns + where + CardOrder, values))
        out.append({text(r, "HESNO"), text(r, "HESADI"), text(r, "Grup"), text(r, "muhasebekodu"), text(r, "Adres"),
                    text(r, "Verda"), text(r, "Verno"), number(r, "auto_ind"), number(r, "ustlimit"),
                    number(r, "Bakiye")});
    return out;
}

QList<GuestRoom> CustomerPicker::rooms() {
    QList<GuestRoom> out;
    for (const QSqlRecord &r :
         m_db.rows(QStringLiteral("SELECT odano, musteriadi, pansiyon, uyruk FROM Q_Pda_Rack ORDER BY odano")))
        out.append({text(r, "odano"), text(r, "musteriadi"), text(r, "pansiyon"), text(r, "uyruk")});
    return out;
}

bool CustomerPicker::onWristband(const QString &hesno) {
    return m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM A_Pool WHERE C_ID = ?"), {hesno}).toInt() > 0;
}

int CustomerPicker::updateBalances() {
    // This fragment stops after its condition, so each use adds its own closing bracket.
    const QString movements = QStringLiteral("FROM Q_Customer_details d WHERE d.HESNO = Q_Customer.HESNO");
    // Debits of 100 and 50 with a credit of 30 give Borc 150, Alacak 30 and Bakiye 120. The
    // balance is summed again because Borc and Alacak on the right side of an UPDATE would still
    // be the old values. COALESCE covers a card whose movements hold only NULL in one column, and
    // EXISTS keeps cards without movements from being set to zero.
    QSqlQuery q =
        m_db.exec(QStringLiteral("UPDATE Q_Customer SET Borc = (SELECT COALESCE(SUM(d.Borc), 0) ") + movements +
                  QStringLiteral("), Alacak = (SELECT COALESCE(SUM(d.Alacak), 0) ") + movements +
                  QStringLiteral("), Bakiye = (SELECT COALESCE(SUM(d.Borc), 0) - COALESCE(SUM(d.Alacak), 0) ") +
                  movements + QStringLiteral(") WHERE EXISTS (SELECT 1 ") + movements + QStringLiteral(")"));
    return q.numRowsAffected();
}

NewCardStop CustomerPicker::addCard(const NewCard &card) {
    const QString name = card.unv.trimmed();
    const QString phone = card.tel.trimmed();
    if (name.isEmpty())
        return NewCardStop::NameEmpty;
    if (phone.isEmpty())
        return NewCardStop::PhoneEmpty;
    // A return inside the lambda leaves only the lambda, so the reason for stopping is carried out
    // through this variable. Nothing has been written at either early return.
    NewCardStop stop = NewCardStop::None;
    m_db.transaction([&] {
        // Two terminals adding a card at once see each other's card.
        m_db.dialect().lockTable(m_db, QStringLiteral("Q_Customer"));
        if (m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM Q_Customer WHERE HESADI = ?"), {name}).toInt() > 0) {
            stop = NewCardStop::NameTaken;
            return;
        }
        if (m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM Q_Customer WHERE HESNO = ?"), {phone}).toInt() > 0) {
            stop = NewCardStop::PhoneTaken;
            return;
        }
        // The telephone is bound as Telefon and HESNO, and as muhasebekodu too when cariKodu is
        // set. The -1 is written in the statement, so ten columns take nine values.
        m_db.exec(
            QStringLiteral("INSERT INTO Q_Customer (muhasebekodu, ustlimit, HESADI, Grup, Telefon, Fax, Adres, "
                           "Verda, Verno, HESNO) VALUES (?, -1, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {card.cariKodu ? phone : QString(), name, card.grp, phone, card.fax, card.ad1, card.verd, card.vno, phone});
    });
    return stop;
}

bool CustomerPicker::putOnTable(const TableRef &table, const QString &name, TotalsResult *totals) {
    bool put = false;
    m_db.transaction([&] {
        // The lock comes first so that the subtotal read with it is still the amount due before
        // the change when recompute compares.
        const TableHeader locked = readHeader(m_db, table, RowLock::ForUpdate);
        if (!locked.exists)
            return;
        if (m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM Q_master_detay WHERE hall_name = ? AND Masa = ?"),
                        {table.hall, table.table})
                .toInt() == 0)
            return;
        m_db.exec(QStringLiteral("UPDATE Q_master_table SET HESADI = ? WHERE hall_name = ? AND Masa = ?"),
                  {name, table.hall, table.table});
        const TotalsResult r = recompute(table, locked.subtotal);
        if (totals)
            *totals = r;
        put = true;
    });
    // Stays false both for a table without a header and for one without lines.
    return put;
}

void CustomerPicker::takeOffTable(const TableRef &table, TotalsResult *totals) {
    m_db.transaction([&] {
        const TableHeader locked = readHeader(m_db, table, RowLock::ForUpdate);
        if (!locked.exists)
            return;
        // With total 200, indtotal 20 and subtotal 180, the subtotal goes back to 200. If the
        // recomputation leaves it there, 200 differs from the locked 180 and the bill is marked
        // not printed.
        m_db.exec(QStringLiteral("UPDATE Q_master_table SET HESADI = '', indpercent = 0, indtotal = 0, servtotal = 0, "
                                 "servpercent = 0, subtotal = total WHERE hall_name = ? AND Masa = ?"),
                  {table.hall, table.table});
        const TotalsResult r = recompute(table, locked.subtotal);
        if (totals)
            *totals = r;
    });
}

// Call it inside the caller's transaction, after the header was changed, with the subtotal from
// before that change. The new amount due is read back from the header that Totals has just worked
// on.
TotalsResult CustomerPicker::recompute(const TableRef &table, double dueBefore) {
    const TotalsResult r = Totals(m_db).recompute(table.hall, table.table, TotalsKind::CurrentTable);
    const double due =
        m_db.scalar(QStringLiteral("SELECT subtotal FROM Q_master_table WHERE hall_name = ? AND Masa = ?"),
                    {table.hall, table.table})
            .toDouble();
    // A printed bill no longer shows what the table owes.
    if (cents(due) != cents(dueBefore))
        m_db.exec(QStringLiteral("UPDATE Q_master_table SET adisyaz = 0 WHERE hall_name = ? AND Masa = ?"),
                  {table.hall, table.table});
    return r;
}

} // namespace molvet
