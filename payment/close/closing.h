#pragma once

#include "app/data/customer_card.h"
#include "app/data/table_header.h"
#include "app/data/table_ref.h"
#include "app/handoff_values.h"
#include "payment/close/closing_basis.h"
#include "payment/yazarkasa/yazarkasa.h"
#include "platform/task_text.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace molvet {

class WriteGroup;

class Db;

// Closing a billed table: the checks, the hand-off to the fiscal register, the closing receipt, the
// postings (account movements, bill journal, audit log, cash book, the check handed to the outside
// back-office database, stock movements with recipes exploded) and the reset of the table.
//
// Every close asks and tells through ClosePrompts and prints through ClosingPrints; it never raises a
// dialog. The register's rows are committed before its wait; everything the close posts afterwards runs
// in one transaction (and, for a check handed to the outside database, in one transaction there as
// well), so a close either posts completely or leaves every table as it was. A refusal writes nothing.
namespace closing {

inline const QString WalkInCustomer = QStringLiteral("Günlük Müsteri");
inline const QString CreditType = QStringLiteral("KREDI");
inline const QString HotelCreditType = QStringLiteral("OTEL_KREDI");
inline const QString TransferType = QStringLiteral("GENIUS"); // the check goes to the outside database
inline const QString HallAccountGroup = QStringLiteral("Kasa");
// The stock-movement kind of a sale; the complimentary and unpaid closes book their own kind.
inline const QString SaleKind = QStringLiteral("Satış");
inline const QString ComplimentaryKind = QStringLiteral("IKRAM");
inline const QString UnpaidKind = QStringLiteral("ODENMEZ");
// The register's payment codes of the closes without payment lines.
inline const QString CashRegisterCode = QStringLiteral("PAYMENT_CASH_TL");
inline const QString ComplimentaryRegisterCode = QStringLiteral("PAYMENT_IKRAM");
inline const QString UnpaidRegisterCode = QStringLiteral("PAYMENT_ODEMESIZ");
// The account movements' Detay of the one-touch and quick closes.
inline const QString PosPaymentDetail = QStringLiteral("Pos Ödeme");
inline const QString PaymentLogReason = QStringLiteral("HESAP ODEME");

// The longest reason text the complimentary and unpaid closes can post: the account movement's Detay
// (110 characters) holds the kind ("ODENMEZ"), two blanks and the reason.
constexpr int ReasonMaxLength = 101;

// Refusals and questions of the closes.
extern const TaskText SumMismatch;         // "Toplamları Kontrol Ediniz"
extern const TaskText WalkInCredit;        // "Günlük Müşteri Borcu Krediye Kaldırılamaz"
extern const TaskText CreditQuestion;      // Yes/No: "Kredi Tutarı Cari Hesaba Borç Bakiyesi" CR LF "Olarak ..."
extern const TaskText CreditLimit;         // "Tanımlı Kredi Bakiyesi Yetersiz.. işlem Başarısız "
extern const TaskText ChooseCustomer;      // "Cari Seçiniz"
extern const TaskText FreeCloseCancelled;  // "Ödenmez Kapatma İsteği İptal Edildi"
extern const TaskText AllowanceExceeded;   // "Tanımlı Ödenmez-Ikram Kredi Bakiyesi Yetersiz.. işlem Başarısız"
extern const TaskText PriceMissing;        // "FIYAT GIRISI YAPINIZ"
extern const TaskText CustomerCardMissing; // a named customer without a card is closed as a walk-in
extern const TaskText HandOffFailed;       // the outside database refused the check; nothing was posted
extern const TaskText ClosedElsewhere; // "Masa Başka Bir Terminalde Kapatıldı": the bill is no longer on the table

// The outside table number of a check handed to the outside database: the number of a check the outside
// system has taken over, else one above the highest (1 when it has none). Throws DbError of the outside
// database.
qint64 outsideTableNumber(Db &outside);

} // namespace closing

// One payment line of the payment window (Q_sanal), in the order entered. An empty amount is 0; a line
// "has an amount" when its amount is not 0 to the cent.
struct PaymentLine {
    QString odeme; // payment type (Q_odemetipi.odemetipi)
    double tutar = 0;
};

// What a close asks and tells; the window layer shows the dialogs, tests answer them.
class ClosePrompts {
public:
    virtual ~ClosePrompts() = default;
    // A notice or refusal (message box with its OK).
    virtual void tell(const TaskText &text) = 0;
    // A Yes/No question; true is "Yes".
    virtual bool confirm(const TaskText &text) = 0;
    // The code dialog in the given mode (CodeMode::PaymentRight, CodeMode::TransferRight); false when it
    // answered "0" (refused or given up).
    virtual bool askRight(int mode) = 0;
    // The operator the audit rows name once askRight granted a right (the code dialog may record the user
    // who gave it); operatorName as it stood. Unchanged unless the prompts know better.
    virtual QString operatorAfterRight(const QString &operatorName) { return operatorName; }
    // The reason window of the complimentary and unpaid closes; the text entered (possibly empty).
    virtual QString askReason() = 0;
    // The fiscal bridge's own questions and notices.
    virtual FiscalPrompts &fiscal() = 0;
};

// The print-outs a close makes. Each reads the table as it stands at that moment (before the reset);
// paymentText is the close's payment text at that moment (the request's until the close sets its own),
// which the closing receipt and footer print.
class ClosingPrints {
public:
    virtual ~ClosingPrints() = default;
    // The closing receipt on the hall's bill printer.
    virtual void closingReceipt(const QString &paymentText) = 0;
    // The closing footer on the hall's official-bill printer.
    virtual void closingFooter(const QString &paymentText) = 0;
    // Bill format 1 again with the transfer block (the payment window's Tag 99), after a check went to the
    // outside database.
    virtual void transferBill(const QString &paymentText) = 0;
};

// Why a close stopped; None when it closed the table.
enum class CloseStop {
    None,
    SumMismatch,    // the payment lines do not add up to the amount due, or the table's amount or lines changed
                    // since the payment was entered (told "Toplamları Kontrol Ediniz"; nothing written)
    WalkInCredit,   // a walk-in cannot pay on credit
    CreditDeclined, // "No" to the credit question
    CreditLimit,    // the customer's credit limit is exceeded
    Register,       // the fiscal register did not print (result "11")
    NoCustomer,     // complimentary / unpaid close of a table without a customer where one is required
    Approval,       // the code dialog refused the complimentary / unpaid close
    Allowance,      // the customer's complimentary / unpaid allowance is exceeded
    NegativeTotal,  // the bill's subtotal is below 0 (silent)
    PriceMissing,   // an order line's total is below 0
    NotPayable,     // no table, a hall with aqua set (silent), or the table no longer billed under this bill
    PaymentRefused, // the payment code dialog answered "0" (silent)
    HandOffFailed,  // the outside database refused the check: nothing was posted anywhere
};

// The table a close works on and what it is handed about it: the caller's current table and bill, the
// cashier and terminal, the customer and the covers as the table panel shows them.
struct CloseRequest {
    TableRef table;
    double bill = 0;      // the table's bill number
    QString cashier;      // the logged-in cashier
    QString operatorName; // the operator the audit rows name
    QString terminal;     // this terminal's key
    QString customer;     // the table's customer account name (empty or the walk-in for none)
    CustomerCard card;    // the customer's card as read for the table; the register's buyer when it is this customer's
    double covers = 0;    // the covers
    QString paymentText;  // the payment text the print-outs carry until the close sets its own
    AuditLogValues log;   // the audit hand-off values as they stand; they keep their value between operations
};

// What a close changed of what its caller keeps about the table, besides the tables themselves.
struct CloseChanges {
    std::optional<TableHeader> header;            // the header row as last read or locked
    std::optional<RegisterValues> registerValues; // the register's hand-off values of this close
    std::optional<double> amountDue;              // the amount due the register was handed
    std::optional<QString> paymentText;           // the payment text of the closing receipt and the official bill
    std::optional<AuditLogValues> log;            // the audit hand-off values after the close's audit rows
    std::optional<QDate> today;                   // the day the close took as today
    bool panelCleared = false; // the table panel's figures, customer, opening time and waiter emptied
};

struct CloseResult {
    CloseStop stop = CloseStop::None;
    bool closed() const { return stop == CloseStop::None; }
    // The outside table number of a check handed to the outside database (0 when none was).
    qint64 transferTable = 0;
    // NotPayable because the table is no longer billed under this bill: another terminal closed it (told).
    bool closedElsewhere = false;
    // The table is free (or its header gone in a hall with masaac): the caller has no current table.
    bool tableFree = false;
    CloseChanges changes = {};
};

// The complimentary and unpaid closes of the payment window.
enum class FreeCloseKind { Complimentary, Unpaid };

// The closes of the request's table, bill and customer. Each close reads the header, the lines, the hall,
// the terminal and the card fresh under its row locks; on success the table is free (tableFree; its header
// reset, or gone in a hall with masaac) and the caller refreshes the table panel / map. What else a close
// changed comes back in its result's changes. Database errors roll back what the close posted and are
// thrown on (DbError) for the standard error box.
class Closing {
public:
    // outside: the external back-office database when this terminal hands checks to it (ibmaktar);
    // nullptr when it is not connected (a "GENIUS" line is then posted without a hand-off).
    Closing(Db &db, CloseRequest request, ClosePrompts &prompts, ClosingPrints &prints, Db *outside = nullptr);

    const CloseRequest &request() const { return m_request; }

    // Every close takes what it was decided against (a ClosingBasis read when the payment window opened
    // or when the close started) and posts only when the table holds exactly that under its row locks:
    // checked before the register's rows are written and again under the posting's locks, where also the
    // register's receipt must list the lines posted. Otherwise it stops with SumMismatch (told), writing
    // nothing; the overloads without a basis read it when they start.

    // "Hesap Al" of the payment window: the payment lines in their stored order, the posting day D (the
    // window's tarih). The lines must add up to the basis's subtotal, which the register is handed.
    CloseResult closeTable(const ClosingBasis &basis, const QList<PaymentLine> &lines, const QDate &postingDay);
    CloseResult closeTable(const QList<PaymentLine> &lines, const QDate &postingDay);

    // "Ikram" / "Ödenmez" of the payment window: the whole bill closed with no money taken.
    CloseResult closeFree(const ClosingBasis &basis, FreeCloseKind kind, const QDate &postingDay);
    CloseResult closeFree(FreeCloseKind kind, const QDate &postingDay);

    // The main window's one-touch button: the whole bill in paymentType (the terminal's odemebutonu),
    // with the opening checks of that button (negative subtotal, price missing, aqua, payment code).
    CloseResult closeOneTouch(const QString &paymentType);

    // A card of the quick-close window: the whole bill in paymentType. The opening checks are the
    // window's (quickCloseCheck).
    CloseResult closeQuick(const ClosingBasis &basis, const QString &paymentType);
    CloseResult closeQuick(const QString &paymentType);

    // A close whose postings the caller makes (the hotel room charge): under the close's row locks and in
    // its transaction, postings runs with the header as locked, then the stock movements of kind "Satış"
    // (on the walk-in's stock account) and the clean-up. Nothing goes to the register; no receipt, cash
    // book or audit row. NotPayable when the table is no longer billed under the request's bill.
    CloseResult closeWithPostings(const ClosingBasis &basis, const QDate &postingDay,
                                  const std::function<void(const TableHeader &)> &postings);

    // The opening checks of the payment window ("Hesap") and the quick-close window ("Hızlı Hesap"),
    // without writing anything: negative subtotal (silent), a line with a negative total (PriceMissing,
    // told), for the payment window also a hall with aqua set or no table (silent), then the payment code
    // when the terminal asks for it. header, when given, receives the header row as read.
    CloseStop openingCheck(bool paymentWindow, TableHeader *header = nullptr);

    // The payment types the quick-close window offers: POS set, not "KREDI", "OTEL_KREDI" or "GENIUS",
    // in their order.
    static QStringList quickCloseTypes(Db &db);

private:
    struct Run;
    struct Payment;
    bool registerConfigured();
    // The result handed back: the close's changes with it, the table free when it closed.
    CloseResult finish(CloseResult result);
    // The closes behind the public calls.
    CloseResult closePayment(const ClosingBasis &basis, const QList<PaymentLine> &lines, const QDate &postingDay);
    CloseResult closeNoPayment(const ClosingBasis &basis, FreeCloseKind kind, const QDate &postingDay);
    CloseResult closePostings(const ClosingBasis &basis, const QDate &postingDay,
                              const std::function<void(const TableHeader &)> &postings);
    // The payment close's steps: the checks before the register (sum, customer, credit), the register's
    // rows, and the postings under the locks.
    CloseStop checkPayment(Payment &payment, const ClosingBasis &basis, CloseResult &result);
    CloseStop handPaymentToRegister(const Payment &payment, const ClosingBasis &basis, CloseResult &result);
    void postPayment(Run &run, const Payment &payment, const ClosingBasis &basis, bool receiptSent,
                     CloseResult &result);
    // The account movements, journal, audit and cash-book rows of each payment line with an amount, and the
    // check handed to the outside database; the type of the last line posted (empty when none had an
    // amount). kind becomes the transfer's when a check was handed over.
    // Their rows go into writes, the journal's at journalTime.
    QString postPaymentLines(Run &run, const Payment &payment, QString &kind, CloseResult &result, WriteGroup &writes,
                             const QString &journalTime);
    // The journal rows completed with the customer, the placeholder row, service and discount; writes the
    // payment lines' rows (writes) with the first of them.
    void completeJournal(Run &run, const Payment &payment, QString lastType, WriteGroup &writes,
                         const QString &journalTime);
    // The check of the current table handed to the outside database; its outside table number.
    qint64 handOffCheck(Run &run);
    // The one-touch and quick closes: the whole bill in one payment type.
    CloseResult closeSingle(const ClosingBasis &basis, const QString &paymentType, bool quick);
    ClosingBasis basisNow();
    // askRight through the prompts; a granted right may change the operator the audit rows name.
    bool askRight(int mode);
    // The close's payment text from here on.
    void setPaymentText(const QString &text) { m_changes.paymentText = m_request.paymentText = text; }
    // The header as read, kept for the caller.
    void keepHeader(const TableHeader &header) { m_changes.header = header; }
    // The register's hand-off values, reset for this close alone.
    RegisterValues &freshRegisterValues() { return m_changes.registerValues.emplace(); }
    // The table as it stands (now) against the basis: NotPayable when it is no longer billed under
    // the request's bill (result's closedElsewhere set), SumMismatch when any figure or line differs.
    CloseStop compare(const ClosingBasis &basis, const ClosingBasis &now, CloseResult &result);
    // The same comparison under the header's lock, in the transaction that writes the register's receipt;
    // then the close's own rows for the register (writeRows) and this terminal's closing mark on the
    // header, committed with the receipt. The header as locked is the one the bridge reads.
    CloseStop checkBeforeRegister(const ClosingBasis &basis, CloseResult &result, TableHeader &header,
                                  const std::function<void()> &writeRows = {});
    // The register handed this close's receipt (the basis's amount as the amount due, the check above
    // run by the bridge; the stop it finds told); Register when it was not printed, the mark cleared.
    CloseStop handToRegister(const ClosingBasis &basis, CloseResult &result, const std::function<void()> &writeRows);
    // The comparison under the posting's locks, and the register's receipt against the lines locked.
    CloseStop checkLocked(Run &run, const ClosingBasis &basis, bool receiptSent, CloseResult &result);
    // The texts of the stops found under the locks (the others are told where they stop).
    void tellStop(const CloseResult &result);

    Db &m_db;
    CloseRequest m_request;
    CloseChanges m_changes;
    ClosePrompts &m_prompts;
    ClosingPrints &m_prints;
    Db *m_outside;
    // The table as closeTable() without a basis read it when it started, for the payment's first check to
    // take instead of reading it again; empty otherwise.
    std::optional<std::pair<ClosingBasis, TableHeader>> m_readAtStart;
};

} // namespace molvet
