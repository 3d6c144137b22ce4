#pragma once

// The whole bill of a hotel table charged to the guest's room: a charge on the reservation's folio
// (the hotel front-office program's tables, which share the database), the account movement on the
// hall's own account, the bill's journal row, then the table closed as a sale (stock movements and the
// clean-up). Nothing goes to the fiscal register; no receipt, cash-book or audit row. One transaction.

#include "payment/close/closing.h"
#include "platform/task_text.h"

#include <QDate>
#include <QString>

#include <optional>

namespace molvet {

class Db;

namespace room_charge {

extern const TaskText RoomNotFound;   // "Tanımlı Oda Bulunamadı "
extern const TaskText ChargeQuestion; // Yes/No: "Odayı Krediye Atmak istiyor musunuz ?"
inline const QString CreditKind = QStringLiteral("KREDI");

} // namespace room_charge

// A guest folio (folioex) of a room.
struct GuestFolio {
    double auto_folex = 0;
    double rezno = 0; // the reservation
    QString odano, musteriadi;
    double topalacak = 0; // the folio's running credit
};

class RoomCharge {
public:
    RoomCharge(Db &db, ClosePrompts &prompts) : m_db(db), m_prompts(prompts) {}

    // The folio of a room (compared trimmed); of several, the latest.
    std::optional<GuestFolio> folio(const QString &room);

    // "Oda Kredi" on the table of the close's request, whose header's HESADI names the room: the room
    // looked up ("Tanımlı Oda Bulunamadı " when it has no folio), the question, then the postings and the
    // close (its bill, cashier and covers those of the request).
    // Stops with NotPayable when there is no room or the answer is "No"; nothing is written then.
    // Posts only when the table still holds what basis (read when the payment window opened) holds.
    CloseResult charge(Closing &closing, const ClosingBasis &basis, const QDate &postingDay);
    CloseResult charge(Closing &closing, const QDate &postingDay);

private:
    Db &m_db;
    ClosePrompts &m_prompts;
};

} // namespace molvet
