/*
 * Charges a table's bill to a hotel room by adding a debit to the reservation and bringing its
 * running totals up to date. charge finds the folio through the header's HESADI, asks the cashier,
 * and then gives closeWithPostings a lambda that does the writes; both refusals come before that
 * call. Inside the lambda the folio is read again with the dialect's row lock, because the first
 * lookup took none and its totals may be out of date by then.
 */
#include "room_charge.h"

#include "app/data/table_header.h"
#include "app/db/db.h"
#include "app/db/dialect.h"
#include "app/db/record.h"
#include "app/numbers.h"
#include "platform/clock.h"

#include <QSqlRecord>

namespace molvet {

namespace room_charge {

const TaskText RoomNotFound{QStringLiteral("Tanımlı Oda Bulunamadı "), QString(), QString(),
                            QStringLiteral("D I K K A T"), TaskIcon::Information};
const TaskText ChargeQuestion{QStringLiteral("Odayı Krediye Atmak istiyor musunuz ?"), QString(), QString(),
                              QStringLiteral("D I K K A T"), TaskIcon::Question};

} // namespace room_charge

using namespace room_charge;
using record::number;
using record::text;

namespace {

GuestFolio folioOf(const QSqlRecord &r) {
    return {number(r, "auto_folex"), number(r, "rezno"), text(r, "odano"), text(r, "musteriadi"),
            number(r, "topalacak")};
}

} // namespace

// Both sides are trimmed, the stored room number in SQL and the argument here, and a blank room
// returns empty without a query. Descending auto_folex puts the highest number first, and that row
// is the one used.
std::optional<GuestFolio> RoomCharge::folio(const QString &room) {
    const QString key = room.trimmed();
    if (key.isEmpty())
        return std::nullopt;
    const QList<QSqlRecord> rows =
        m_db.rows(QStringLiteral("SELECT auto_folex, rezno, odano, musteriadi, topalacak FROM folioex "
                                 "WHERE TRIM(odano) = ? ORDER BY auto_folex DESC"),
                  {key});
    if (rows.isEmpty())
        return std::nullopt;
    return folioOf(rows.first());
}

// Reads the basis at the moment of the call, for a caller that holds none from an earlier opening.
CloseResult RoomCharge::charge(Closing &closing, const QDate &day) {
    return charge(closing, ClosingBasis::read(m_db, closing.request().table), day);
}

CloseResult RoomCharge::charge(Closing &closing, const ClosingBasis &basis, const QDate &day) {
    const CloseRequest &request = closing.request();
    // This header supplies only the room; the amounts posted below come from the h passed to the
    // lambda.
    const TableHeader header = readHeader(m_db, request.table);
    const std::optional<GuestFolio> found = folio(header.HESADI);
    if (!found) {
        m_prompts.tell(RoomNotFound);
        return {CloseStop::NotPayable};
    }
    if (!m_prompts.confirm(ChargeQuestion))
        return {CloseStop::NotPayable};

    const QString hall = request.table.hall;
    const QString table = request.table.table;
    const QString billNo = FloatToStr(request.bill);
    return closing.closeWithPostings(basis, day, [&](const TableHeader &h) {
        const QString lockRows = m_db.dialect().lockRows();
        const QString now = Clock::timeText();
        // The folio locked, then its reservation's charges: a charge of another terminal to the same
        // reservation waits for this one and reads its totals afterwards.
        const QSqlRecord f = record::firstRow(
            m_db.rows(QStringLiteral("SELECT auto_folex, rezno, odano, musteriadi, topalacak FROM folioex "
                                     "WHERE auto_folex = ?") +
                          lockRows,
                      {found->auto_folex}));
        // If the second read finds no row, the values of the first lookup are used.
        const GuestFolio folio = f.isEmpty() ? *found : folioOf(f);
        // The update further down writes the same topborc to all rows of the reservation, so the
        // first row is enough to read it. A reservation without charges starts from 0.
        const QList<QSqlRecord> charges = m_db.rows(
            QStringLiteral("SELECT auto_no, topborc FROM folioextra WHERE rezno = ? ORDER BY auto_no") + lockRows,
            {folio.rezno});
        // The reservation's running debit, the folio's running credit, the new debit and the remainder.
        const double B = charges.isEmpty() ? 0.0 : number(charges.first(), "topborc");
        const double A = folio.topalacak;
        // With an earlier debit of 300, a folio credit of 100 and a bill of 50, TB becomes 350 and
        // K 250; K is positive while debits exceed credits.
        const double TB = B + h.subtotal;
        const double K = TB - A;
        m_db.exec(
            QStringLiteral("INSERT INTO folioextra (detay, rezno, borc, alacak, kalan, odano, musteriadi, tar, "
                           "emp, ack, topborc, topalacak) VALUES (?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {billNo, folio.rezno, h.subtotal, K, folio.odano, folio.musteriadi, day, request.cashier, hall, TB, A});
        // This takes in the row just inserted as well as the older ones, which is what lets the
        // next charge read the running debit from the first row.
        m_db.exec(QStringLiteral("UPDATE folioextra SET topborc = ?, topalacak = ?, kalan = ? WHERE rezno = ?"),
                  {TB, A, K, folio.rezno});
        // The hall's own account.
        m_db.exec(QStringLiteral("INSERT INTO Q_Customer_details (Pax, Saat, Tarih, HESNO, HESADI, Grup, ads, Detay, "
                                 "Q_odemetipi, Borc, Alacak, Garson, Salon, indirim) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?)"),
                  {request.covers, now, day, hall.left(19), h.HESADI, closing::HallAccountGroup, request.bill,
                   CreditKind, CreditKind, h.subtotal, h.waiter, hall, h.indtotal});
        // The service charged within the amount (the header keeps none of its own): the lines' percentage,
        // or the amount typed by hand, as the full close journals it.
        double service = 0;
        // An amount typed by hand wins over the percentage. Otherwise lines totalling 400 at 10
        // percent give 400 / 100 * 10 = 40, and with neither set the service stays 0.
        if (h.manser > 0)
            service = h.manser;
        else if (h.servpercent > 0)
            service =
                m_db.scalar(QStringLiteral("SELECT SUM(total) FROM Q_master_detay WHERE hall_name = ? AND Masa = ?"),
                            {hall, table})
                    .toDouble() /
                100 * h.servpercent;
        // The bill's placeholder row becomes its journal row.
        m_db.exec(QStringLiteral("UPDATE Q_adisyon SET detay = '0', islem = ?, tarih = ?, saat = ?, kasiyer = ?, "
                                 "garson = ?, cari = ?, tutar = ?, ind = ?, servis = ?, hall_name = ?, masa = ? "
                                 "WHERE adisyon = ?"),
                  {CreditKind, day, now, request.cashier, h.waiter, h.HESADI, h.subtotal, h.indtotal, service, hall,
                   table, request.bill});
    });
}

} // namespace molvet
