#pragma once

#include "app/data/customer_card.h"
#include "app/data/table_header.h"
#include "app/data/table_ref.h"
#include "app/handoff_values.h"

#include <QString>

#include <functional>

namespace molvet {

class Db;

// The fiscal-register bridge. The register is driven by an agent outside the program that watches the
// database: the bridge writes the current table's receipt as Q_Yazarkasa_total rows (one per sold
// line, one per payment, one for the bill discount), commits them, waits a fixed 9000 ms and reads
// the agent's answer back from the bill's first row (onay set = printed, else hatakodu says why).
namespace fiscal {

// Register results (RegisterValues::result).
inline const QString Printed = QStringLiteral("12");    // printed, or no register configured
inline const QString NotPrinted = QStringLiteral("11"); // not printed, refused or given up

// The whole time the agent is given; the wait does not end early.
constexpr qint64 AgentWaitMs = 9000;

inline const QString WalkInCustomer = QStringLiteral("Günlük Müsteri");
// Payment code of the discount row.
inline const QString DiscountPayment = QStringLiteral("INDIRIM");

// Follows the receipt limit's text in the limit question's instruction.
inline const QString LimitExceeded = QStringLiteral("  TL Fiş Limiti Aşıldı");
inline const QString RegisterUnusable = QStringLiteral("Kasa Baglantı Hatası - KASA KULLANIM DIŞI");
inline const QString NoRegisterDepartment =
    QStringLiteral("Urun Kdv Departmanı Boş , Urun Tanımlarından Düzenleme Yapınız");
// Followed by the agent's error text (empty when it did not answer).
inline const QString PrintError = QStringLiteral("KASA YAZDIRMA HATASI ");

// A number as the program's general number text: at most 15 significant digits, no thousands
// separator, the Turkish decimal comma, no trailing zeros (100 gives "100", 12.5 gives "12,5").
QString floatToStr(double value);

} // namespace fiscal

// What the bridge asks and tells the cashier; the window layer shows the dialogs, tests answer them.
class FiscalPrompts {
public:
    virtual ~FiscalPrompts() = default;
    // The receipt-limit question; instruction is the limit's text followed by fiscal::LimitExceeded.
    // True goes on ("Devam Et Onaylıyorum"), false gives up ("İşlemi İptal Et Cari Sec").
    virtual bool confirmLimit(const QString &instruction) = 0;
    // A walk-in buyer's tax number, asked from an empty entry; an empty answer gives up.
    virtual QString askTaxNumber() = 0;
    virtual void notice(const QString &text) = 0;
};

// What the register is handed about a table.
struct ReceiptRequest {
    TableRef table;
    double bill = 0;      // the table's bill number
    double amountDue = 0; // the amount due the receipt is for
    QString customer;     // the customer's account name
    CustomerCard card;    // the customer's card as read for the table; used when it is this customer's
    // The header row (subtotal, indtotal), read when the receipt's lines are: after beforeRows, which may
    // refresh it.
    const TableHeader *header = nullptr;
};

// Hands the receipt of the request's table to the register and sets kasa.result on every path. A single
// payment is described by kasa (paymentCode, amount, bankIndex); a bill paid in several types by its
// Q_yazarkasa_C rows, written by the caller first. Looks the customer's card up when the request's is
// another's. Blocks for the agent's wait through Clock::waitMs. Must not be called inside an open
// transaction: the agent reads only committed rows. Database errors are not caught.
//
// beforeRows, when given, runs first in the transaction that writes the receipt (after the questions):
// it takes the table's locks, checks what the receipt is for and may write rows of its own, which are
// committed with the receipt. When it returns false nothing is written, nothing is told and the result is
// "11".
void sendReceiptToRegister(Db &db, const ReceiptRequest &request, RegisterValues &kasa, FiscalPrompts &prompts,
                           const std::function<bool()> &beforeRows = {});

} // namespace molvet
