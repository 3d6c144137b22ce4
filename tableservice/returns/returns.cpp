/*
 * Takes back part or all of an order line on one table, and clears a table that has nothing left
 * on it. giveBack does its work in one transaction: it locks and reads the header, reads and
 * checks the line, books waste if asked, lowers the line and the header, queues the cancellation
 * ticket, writes the audit row and has the totals follow. The header it returns lets nothingLeft()
 * tell whether the table can be cancelled. cancelTable tests that again under its own lock,
 * because the table may have changed in between.
 */
#include "returns.h"

#include "app/context.h"
#include "app/data/table_header.h"
#include "app/db/db.h"
#include "app/db/dialect.h"
#include "app/db/record.h"
#include "app/gunluk.h"
#include "app/numbers.h"
#include "platform/clock.h"
#include "tableservice/common/totals.h"

#include <cmath>

namespace molvet {

using record::firstRow;
using record::number;
using record::text;

namespace {

// Quantities closer than this are the same quantity.
constexpr double QuantityTolerance = 1e-9;

// The widest detail the audit row keeps.
constexpr int AuditDetailWidth = 250;

} // namespace

TaskText return_prompts::wasteQuestion(const QString &lineName) {
    return {QStringLiteral("Iade Edilen Ürün Zayi Islensin mi"), lineName, QString(), QStringLiteral("D I K K A T"),
            TaskIcon::Question};
}

TaskText return_prompts::cancelQuestion(const QString &table) {
    return {QStringLiteral("Masada hiç ürün Kalmadı Masa İptal Edilsinmi"), table, QString(),
            QStringLiteral("D I K K A T"), TaskIcon::Question};
}

// A refused return never counts as an empty table, whatever the header holds. A table whose Adsno
// is set does not count either, even at a total of 0.
bool Returns::Outcome::nothingLeft() const {
    return result == Result::Returned && cents(header.total) == 0 && cents(header.Adsno) == 0;
}

// The hall and the table are part of the search, so a line that has since moved to another table
// is not found and gives nullopt, just like a deleted one.
std::optional<ReturnLine> Returns::line(double qdId) {
    const QSqlRecord r = firstRow(m_db.rows(
        QStringLiteral("SELECT QD_ID, sil, ReceteKodu, ReceteAdi, categori, department, mal, bfiyat, adet, total "
                       "FROM Q_master_detay WHERE QD_ID = ? AND hall_name = ? AND Masa = ?"),
        {qdId, m_table.hall, m_table.table}));
    if (r.isEmpty())
        return std::nullopt;
    ReturnLine l;
    l.QD_ID = number(r, "QD_ID");
    l.sil = number(r, "sil");
    l.ReceteKodu = text(r, "ReceteKodu");
    l.ReceteAdi = text(r, "ReceteAdi");
    l.categori = text(r, "categori");
    l.department = text(r, "department");
    l.mal = number(r, "mal");
    l.bfiyat = number(r, "bfiyat");
    l.adet = number(r, "adet");
    l.total = number(r, "total");
    return l;
}

// Rows with iade = 0 are orders waiting for the kitchen. The cancellation tickets queued by
// giveBack have iade = 1 and are left out.
bool Returns::waitingToSend(double sil) {
    // Only this table's queue counts: a part moved to another table keeps the link, and its queue row
    // there says nothing about the line left here.
    return m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM Q_master_delete WHERE sil = ? AND hall_name = ? "
                                      "AND masa = ? AND iade = 0"),
                       {sil, m_table.hall, m_table.table})
               .toInt() > 0;
}

// The header is compared with the whole line and not just the returned part: a header of 50
// against a line of 60 is refused even for one unit. This test comes first, so it is the answer
// when both limits are broken.
Returns::Check Returns::check(double headerTotal, const ReturnLine &line, double quantity) {
    if (cents(headerTotal) < cents(line.total))
        return Check::HeaderBelowLine;
    // The tolerance absorbs floating-point noise: 0.1 + 0.2 is slightly more than 0.3, yet it may
    // be returned from a line of 0.3.
    if (quantity > line.adet + QuantityTolerance)
        return Check::TooMuch;
    return Check::Allowed;
}

void Returns::lockHeader() {
    // The namespace is needed, because inside the class the plain name finds this method, which
    // takes no arguments.
    molvet::lockHeader(m_db, m_table);
}

// Writes one waste row for the product and one movement row for each recipe ingredient. It opens
// no transaction itself; giveBack calls it inside its own, so the waste and the return are
// committed together.
void Returns::bookWaste(const ReturnLine &line, double quantity, const QString &waiter, const QDate &day) {
    // When several products share a code, the lowest URUN_ID is used. The ingredient query follows
    // the same rule.
    const QSqlRecord item = firstRow(m_db.rows(
        QStringLiteral("SELECT KODU, ADI, GRUP, SFIYAT, MALIYET FROM Q_ITEMS WHERE KODU = ? ORDER BY URUN_ID"),
        {line.ReceteKodu}));
    if (item.isEmpty())
        return; // no product to book
    // The department comes from the product's group in this hall, not from the one stored on the
    // order line.
    const QString department =
        m_db.scalar(QStringLiteral("SELECT DEPARTMENT FROM Q_Admin_Second WHERE hall_name = ? AND GRUP = ? "
                                   "ORDER BY D_ID"),
                    {m_table.hall, text(item, "GRUP")})
            .toString();
    // The time is read once, so the product row and its ingredient rows carry the same one.
    const QString now = Clock::timeText();
    // Waste is valued at the product's own price and not at the line's bfiyat. Two units at SFIYAT
    // 50 and MALIYET 20 give a Tutar of 100 and a Maliyet of 40.
    const double price = number(item, "SFIYAT");
    m_db.exec(QStringLiteral("INSERT INTO Q_Items_zayi (Saat, Islem, tarih, StokKodu, StokAdi, Grup, department, "
                             "Olcu, Birim, BIRIMMIK, Adet, Fiyat, Tutar, urun, waiter, Maliyet) "
                             "VALUES (?, 'Zayi', ?, ?, ?, ?, ?, '0', '0', 0, ?, ?, ?, 1, ?, ?)"),
              {now, day, text(item, "KODU"), text(item, "ADI"), text(item, "GRUP"), department, quantity, price,
               price * quantity, waiter, number(item, "MALIYET") * quantity});
    // The recipe's ingredients in name order (then as entered), each with its own group and unit.
    for (const QSqlRecord &r :
         m_db.rows(QStringLiteral("SELECT d.StokKodu, d.StokAdi, d.Miktar, d.Fiyati, d.AMBMIKTAR, d.afiyat, "
                                  "i.GRUP AS igrup, i.BIRIMAGR FROM Q_ITEMS_DETAY d "
                                  "LEFT JOIN Q_ITEMS i ON i.URUN_ID = (SELECT MIN(URUN_ID) FROM Q_ITEMS "
                                  "WHERE KODU = d.StokKodu) WHERE d.ReceteKodu = ? ORDER BY d.StokAdi, d.U_ID"),
                   {line.ReceteKodu})) {
        // Miktar is the amount for one unit: 0.2 with 3 units returned books 0.6 as Adet and Zayi,
        // while BIRIMMIK keeps 0.2. Tutar and Maliyet are multiplied by the quantity only. The
        // left join still books an ingredient that has no product row, and MIN(URUN_ID) stops a
        // repeated code from doubling it.
        const double miktar = number(r, "Miktar");
        const double fiyati = number(r, "Fiyati");
        m_db.exec(QStringLiteral("INSERT INTO Q_Items_mov (tarih, Saat, Islem, StokKodu, StokAdi, Grup, department, "
                                 "Olcu, Birim, BIRIMMIK, Adet, urun, Fiyat, Tutar, Zayi, Maliyet) "
                                 "VALUES (?, ?, 'Zayi', ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?)"),
                  {day, now, text(r, "StokKodu"), text(r, "StokAdi"), text(r, "igrup"), department,
                   text(r, "AMBMIKTAR"), text(r, "BIRIMAGR"), miktar, miktar * quantity, fiyati, fiyati * quantity,
                   miktar * quantity, number(r, "afiyat") * quantity});
    }
}

// Each refusal leaves the lambda before the first write, so the tables stay as they were and only
// the result tells why.
Returns::Outcome Returns::giveBack(const Request &request) {
    Outcome out;
    const double q = request.quantity;
    m_db.transaction([&] {
        // The header is locked before it is read, and cancelTable begins the same way, so both
        // take their locks in the same order.
        lockHeader();
        // This copy must be taken before the updates: the checks, the waste row's waiter and the
        // audit row's earlier subtotal and Adsno all come from it.
        const TableHeader before = readHeader(m_db, m_table);
        std::optional<ReturnLine> l = line(request.QD_ID);
        if (!l) {
            out.result = Outcome::Result::LineGone;
            return;
        }
        // The dialect's lock text is appended to the selects. When it is empty there is no row
        // lock to take, and the first read of the line stands.
        const QString lock = m_db.dialect().lockRows();
        if (!lock.isEmpty()) {
            // The product's row, then the line's.
            m_db.rows(QStringLiteral("SELECT KODU FROM Q_ITEMS WHERE KODU = ?") + lock, {l->ReceteKodu});
            m_db.rows(QStringLiteral("SELECT QD_ID FROM Q_master_detay WHERE QD_ID = ?") + lock, {l->QD_ID});
            // The line may have changed or gone while the locks were awaited, so it is read again
            // and the checks use the fresh values.
            l = line(request.QD_ID);
            if (!l) {
                out.result = Outcome::Result::LineGone;
                return;
            }
        }
        switch (check(before.total, *l, q)) {
        case Check::HeaderBelowLine:
            out.result = Outcome::Result::HeaderBelowLine;
            return;
        case Check::TooMuch:
            out.result = Outcome::Result::TooMuch;
            return;
        case Check::Allowed:
            break;
        }

        // Waste is booked on the waiter in the table's header, while the audit row below names
        // request.auditWaiter.
        if (request.waste)
            bookWaste(*l, q, before.waiter, request.day);

        // The value comes from the unit price: 2 units at 40 give 80. This one amount is taken off
        // the header and the line and is also written to the return and audit rows, so they agree.
        const double amount = l->bfiyat * q;
        out.amount = amount;
        const QString &hall = m_table.hall;
        const QString &table = m_table.table;
        // Totals and quantities change relatively: what another terminal wrote meanwhile stays.
        m_db.exec(QStringLiteral("UPDATE Q_master_table SET on_odeme = 0, adisyaz = 0, subtotal = subtotal - ?, "
                                 "total = ROUND(CAST(total - ? AS NUMERIC), 5) WHERE hall_name = ? AND Masa = ?"),
                  {amount, amount, hall, table});
        // mal falls in proportion to the quantity: with mal 20 and adet 4, returning 1 takes off 5
        // and leaves 15. The CASE avoids a division by zero. The share needs the old quantity, so
        // mal is worked out ahead of the change to adet.
        m_db.exec(QStringLiteral("UPDATE Q_master_detay SET "
                                 "mal = ROUND(CAST(mal - CASE WHEN adet <> 0 THEN mal / adet * ? ELSE 0 END "
                                 "AS NUMERIC), 5), "
                                 "total = ROUND(CAST(total - ? AS NUMERIC), 5), adet = adet - ? WHERE QD_ID = ?"),
                  {q, amount, q, l->QD_ID});
        // The cancellation ticket waits for the next kitchen send; it carries no link, so the line can
        // be returned again before it is printed.
        m_db.exec(QStringLiteral("INSERT INTO Q_master_delete (iade, hall_name, masa, ReceteKodu, ReceteAdi, adet, "
                                 "category, department) VALUES (1, ?, ?, ?, ?, ?, ?, ?)"),
                  {hall, table, l->ReceteKodu, l->ReceteAdi, q, l->categori, l->department});
        // Keeps a record of what was returned on this table, with positive quantity and amount.
        // cancelTable deletes these rows with the rest.
        m_db.exec(QStringLiteral("INSERT INTO Q_master_detay_MA (hall_name, Masa, ReceteKodu, ReceteAdi, adet, total) "
                                 "VALUES (?, ?, ?, ?, ?, ?)"),
                  {hall, table, l->ReceteKodu, l->ReceteAdi, q, amount});
        // The earlier subtotal comes first, so cutting the text to AuditDetailWidth shortens the
        // note and not the figure.
        const QString detail =
            (QStringLiteral("Önceki Tutar: ") + FloatToStr(before.subtotal) + QStringLiteral("  ") + request.note)
                .left(AuditDetailWidth);
        m_db.exec(QStringLiteral("INSERT INTO Q_bugs (GUN, ZAMAN, garson, sebep, URUN_ADI, ADET, hall_name, masa, "
                                 "username, total, adisyon, item_trans, bill_trans, deta) "
                                 "VALUES (?, ?, ?, 'Iade', ?, ?, ?, ?, ?, ?, ?, '', '', ?)"),
                  {request.day, Clock::timeText(), request.auditWaiter, l->ReceteAdi, q, hall, table, request.cashier,
                   amount, before.Adsno, detail});
        // A full return leaves 0 or a tiny remainder: 0.3 less 0.1 less 0.2 ends just below zero,
        // which is why ABS is used. It must follow the update that lowers adet. Returning 1 of 3
        // leaves 2, and the line stays.
        m_db.exec(QStringLiteral("DELETE FROM Q_master_detay WHERE QD_ID = ? AND ABS(adet) < ?"),
                  {l->QD_ID, QuantityTolerance});
        // The daily stock, where the product keeps one (an add counts down only a stock that is set).
        m_db.exec(QStringLiteral("UPDATE Q_ITEMS SET BGNSAT = BGNSAT + ? WHERE KODU = ? AND BGNSAT <> 0"),
                  {q, l->ReceteKodu});
        // The amount due follows the table's percentages before the return commits.
        Totals(m_db).followLines(hall, table);
        // The header is read again after followLines, so the outcome carries the new totals that
        // nothingLeft() tests. The result is set last, once the writes are done.
        out.header = readHeader(m_db, m_table);
        out.result = Outcome::Result::Returned;
    });
    return out;
}

// Clears the table's header and deletes its rows, or changes nothing when the table is not empty.
// The caller gets the audit values back in the outcome.
Returns::Cancel Returns::cancelTable(const QString &operatorName, const AuditLogValues &log) {
    Cancel out;
    m_db.transaction([&] {
        lockHeader();
        const TableHeader header = readHeader(m_db, m_table);
        // An order may have been added after the question was asked. A total of 15, for example,
        // ends here with nothing written and cancelled not set.
        if (!header.exists || cents(header.total) != 0 || cents(header.Adsno) != 0)
            return;
        const QString &hall = m_table.hall;
        const QString &table = m_table.table;
        // The header row itself stays and only its values are blanked, so the table can be used
        // again.
        m_db.exec(QStringLiteral("UPDATE Q_master_table SET waiter = '', waipwd = '', HESADI = '', gelissaat = '', "
                                 "harici_kuv_tut = 0, kuv_tut = 0, manser = 0, manindyuz = 0, servpercent = 0, "
                                 "servtotal = 0, on_odeme = 0, ma_baslik = 0, adisyaz = 0, pax = 0, Adsno = 0, "
                                 "indpercent = 0, subtotal = 0, indtotal = 0, total = 0 "
                                 "WHERE hall_name = ? AND Masa = ?"),
                  {hall, table});
        // A total of 0 does not mean there are no lines: zero-priced ones, such as menu
        // components, can still be there and would otherwise pass to the next guests.
        m_db.exec(QStringLiteral("DELETE FROM Q_master_detay WHERE hall_name = ? AND Masa = ?"), {hall, table});
        m_db.exec(QStringLiteral("DELETE FROM Q_master_detay_MA WHERE hall_name = ? AND Masa = ?"), {hall, table});
        // Nothing of these guests is left for the next: the discount giver, the held items, the payment
        // lines, and order rows of lines that are gone. Queued returns stay for their tickets.
        m_db.exec(QStringLiteral("DELETE FROM Q_disc_kdr WHERE hall_name = ? AND masa = ?"), {hall, table});
        m_db.exec(QStringLiteral("DELETE FROM Q_mars WHERE hall_name = ? AND Masa = ?"), {hall, table});
        m_db.exec(QStringLiteral("DELETE FROM Q_sanal WHERE hall_name = ? AND Masa = ?"), {hall, table});
        m_db.exec(QStringLiteral("DELETE FROM Q_master_delete WHERE hall_name = ? AND masa = ? AND iade = 0"),
                  {hall, table});

        // This is the header as read before the update, since the stored row is blank by now. The
        // audit text and total below use the same copy.
        out.header = header;
        // The audit values start from the caller's, and only the reason, item, quantity and detail
        // are replaced here.
        out.log = log;
        out.log.LogReason = QStringLiteral("Masa Iptal--Iade");
        out.log.LogItem.clear();
        out.log.LogQuantity = 0;
        // For hall "Salon" and table "5" with Adsno 0 the detail reads "Ads: 0  Pos Salon Masa:
        // 5".
        out.log.LogDetail = QStringLiteral("Ads: ") + FloatToStr(header.Adsno) + QStringLiteral("  Pos ") +
                            header.hall_name + QStringLiteral(" Masa: ") + header.Masa;
        // The audit row is written inside the transaction, together with the clearing it
        // describes. The day it returns goes back to the caller beside the log values.
        out.logDay = gunluk(m_db, {m_table, header.Adsno, operatorName}, out.log, header.total);
        out.cancelled = true;
    });
    return out;
}

} // namespace molvet
