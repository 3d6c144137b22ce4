#pragma once

#include "app/data/table_header.h"
#include "app/data/table_ref.h"
#include "app/handoff_values.h"
#include "app/printer.h"
#include "platform/task_text.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace molvet {

class Db;

// Paying a table in parts: order lines, whole or in part quantities, are moved into a split list, a
// discount in money may be given on it, and "Hesap Al" posts that part as a bill of its own under a new
// bill number (journal, cash book, the hall's account, audit log, stock movements, the check handed to
// the outside back-office database for "GENIUS"), takes the moved quantities off the table and leaves
// the rest of it open.
//
// A part is posted in one transaction that first re-reads the table's lines under the header's row
// lock: a moved line that is gone, or now holds less than the quantity moved, refuses the whole part.
// Quantities, totals and costs are taken off relatively in the statements themselves, so a line that
// another terminal changed meanwhile keeps that change. The split receipt prints after the commit.
namespace splitbill {

extern const TaskText RegisterActive;    // "Yazar Kasa Aktifken Kullanılmaz"
extern const TaskText AlreadyAdded;      // "Ürün zaten eklenmiş"
extern const TaskText ChoosePaymentType; // "Lütfen ödeme Tipi Seçiniz"
extern const TaskText AmountZero;        // "Tutar Sıfır"
extern const TaskText OutsideLinkFailed; // "IBM Sunucu Baglantı Hatası"
extern const TaskText LinesChanged;      // a moved line is gone or short of the quantity moved: nothing posted

inline const QString LogReason = QStringLiteral("HESAP BÖLME");
inline const QString DiscountLogReason = QStringLiteral("Indirim Tut.");
// The window's Tag while a part handed to the outside database is printed: the receipt gets the
// transfer block.
constexpr int TransferTag = 99;

} // namespace splitbill

// One order line of the table, as the left grid shows it.
struct TableLine {
    double QD_ID = 0;
    QString ReceteAdi, ReceteKodu, department, waiter;
    double adet = 0, bfiyat = 0, mal = 0, total = 0;
};

// One row of the split list: what is moved off one order line.
struct SplitLine {
    double id = 0; // the order line's QD_ID
    QString urun;  // product name
    double adet = 0;
    double mal = 0; // cost of the moved quantity
    double fiyat = 0;
    double toplam = 0;
    QString kodu;
    QString department;
    QString waiter; // the order line's waiter: the sale rows' note
};

// The split list of one opening of the window, with its discount.
class SplitList {
public:
    enum class Move {
        Added,
        AlreadyAdded, // the line is in the list already: "Ürün zaten eklenmiş"
        Refused,      // the quantity is not above 0 or above the line's quantity: nothing happens
    };
    // Moves quantity q of line (a line of quantity 1 moves whole at its total, otherwise q × bfiyat).
    Move add(const TableLine &line, double q);
    void remove(int row);
    void clear();

    const QList<SplitLine> &lines() const { return m_lines; }
    // The footer sum of the list's amounts.
    double sum() const;

    // A discount given on the list (the mark set) and its amount.
    void setDiscount(double amount) {
        m_discounted = true;
        m_discount = amount;
    }
    void clearDiscount() {
        m_discounted = false;
        m_discount = 0;
    }
    bool discounted() const { return m_discounted; }
    double discount() const { return m_discounted ? m_discount : 0; }
    // The amount to pay: the sum, less the discount when one was given.
    double amountToPay() const { return sum() - discount(); }

private:
    QList<SplitLine> m_lines;
    bool m_discounted = false;
    double m_discount = 0;
};

// Why the window does not open; None when it does.
enum class SplitOpenStop {
    None,
    RegisterActive, // a fiscal register is configured (told)
    NegativeTotal,  // the header's subtotal is below 0 (silent)
    Wristband,      // the hall is served by the wristband system (silent)
    NoTable,        // no current table (silent)
    PriceMissing,   // a line's total is below 0 (told)
};

enum class SplitPostStop {
    None,
    NoPaymentType, // "Lütfen ödeme Tipi Seçiniz"
    AmountZero,    // "Tutar Sıfır"
    LinesChanged,  // a moved line is gone or short of its quantity: nothing posted
    HandOffFailed, // the outside database refused the check: nothing posted
};

// What the split receipt prints.
struct SplitReceipt {
    QString caption1, caption2;
    QString hall, table, waiter;
    QDateTime at;
    QList<SplitLine> lines;
    double amount = 0;
    QString paymentType;
    bool transfer = false; // Tag 99 on a terminal that hands checks to the outside database
    QString transferTable; // Q_IBM_ENT.masa
};

// What a posting changed of what its caller keeps about the table, and the receipt it owes.
struct SplitPostResult {
    SplitPostStop stop = SplitPostStop::None;
    bool posted() const { return stop == SplitPostStop::None; }
    double billNumber = 0;    // the part's new bill number
    qint64 transferTable = 0; // the outside table number of a part handed to the outside database
    // The header as locked (a part refused under its lock), or as it stands after the part was posted.
    std::optional<TableHeader> header = {};
    std::optional<AuditLogValues> log = {}; // the audit values of the part's audit row
    std::optional<QDate> logDay = {};       // the day of that row
    // The split receipt of a posted part, and the hall's bill printer it goes to (printReceipt).
    std::optional<SplitReceipt> receipt = {};
    QString receiptPrinter = {};
};

// What the split bill takes: the table, its bill number and the audit values as they stand, who posts
// (the cashier, and the operator the audit rows name) on which terminal. The window builds it from its
// context (splitRequest, payment/hesapbol/split_context.h).
struct SplitRequest {
    TableRef table;
    double bill = 0;
    QString cashier;
    QString operatorName;
    QString terminal;
    AuditLogValues log;
};

// What the opening checks found: why the window does not open, and the header as read (absent when the
// register check stopped before it).
struct SplitOpening {
    SplitOpenStop stop = SplitOpenStop::None;
    std::optional<TableHeader> header = {};
};

// The split receipt's lines, as the printer channel writes them.
LineBuffer composeSplitReceipt(const SplitReceipt &receipt);

// The split bill on the request's table, by its cashier on its terminal.
class SplitBill {
public:
    // outside: the external back-office database when this terminal hands checks to it (ibmaktar);
    // nullptr when it is not connected. spoolDir: where the receipt's spool file goes (the current
    // directory when empty).
    SplitBill(Db &db, SplitRequest request, Db *outside = nullptr, QString spoolDir = {});

    // The opening checks in their order, without the payment code: register, negative subtotal,
    // wristband hall, no table, a line with a negative total; with the header read.
    SplitOpening openingCheck();
    // Whether this terminal asks the payment code (mode 4048) before the window opens.
    bool asksPaymentCode();
    // The table's order lines by QD_ID (the left grid).
    QList<TableLine> tableLines();
    // The payment types offered: POS set, not "KREDI" or "OTEL_KREDI", by SIRA.
    static QStringList paymentTypes(Db &db);

    // The audit row of a discount on a list of sum T, with the amount to pay after it (written also when
    // the discount was refused or cancelled).
    void discountAudit(double sum, double amountToPay);

    // "Hesap Al": posts the list in paymentType for amountToPay, with the discount given (0 for none),
    // on the posting day. Database errors of the point-of-sale database roll the part back and are thrown
    // on (DbError). The receipt of a posted part is printed by printReceipt, once the caller kept the
    // result.
    SplitPostResult post(const QList<SplitLine> &lines, const QString &paymentType, double amountToPay, double discount,
                         const QDate &postingDay);
    // The split receipt of a posted part on the hall's bill printer (nothing for a part not posted). A
    // spool file that cannot be written is thrown on (SpoolFileError); the part stays posted.
    void printReceipt(const SplitPostResult &posted);

private:
    Db &m_db;
    SplitRequest m_request;
    Db *m_outside;
    QString m_spoolDir;
};

} // namespace molvet
