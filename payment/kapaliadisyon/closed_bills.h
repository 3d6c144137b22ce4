#pragma once

#include "app/printer.h"
#include "platform/grid_column.h"
#include "platform/task_text.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace molvet {

class Db;

// One bill-journal row as the closed-bills list shows it (view Q_Ads).
struct ClosedBillRow {
    double ADS_NO = 0;
    double adisyon = 0;
    QString islem;
    QDate tarih;
    QString saat;
    QString kasiyer;
    QString garson;
    QString cari;
    double tutar = 0;
    double ind = 0;
    double servis = 0;
    QString detay;
    QString hall_name;
    QString masa;
};

// One stock movement of a bill (view Q_ITEMS_MOVE_PRODUCT): sale, recipe and waste rows alike.
struct BillMovement {
    QString StokAdi;
    QString Grup;
    QString department;
    double Adet = 0;
    double Maliyet = 0;
    double Fiyat = 0;
    double Tutar = 0;
    // On a sale row, the order line's name as the bill showed it; empty on the other rows.
    QString ReceteAdi;
};

// The closed-bills window's grids: the day's journal rows and a bill's movements, their columns and the
// rows as those columns hold them. The journal's ADS_NO, its row's key, ends the list (several rows of
// one bill share its number); the window keeps it without showing it.
const QList<GridColumn> &journalColumns();
const QList<GridColumn> &movementColumns();
QList<QVariantList> journalRows(const QList<ClosedBillRow> &rows);
QList<QVariantList> movementRows(const QList<BillMovement> &rows);

// Who and when for the rows the closed-bills operations write into the audit log.
struct ClosedBillOperator {
    QDate day;       // the main window's date
    QString cashier; // the logged-in cashier (Garson)
    QString user;    // the user of the code that opened the window (username)
};

// The cancellation number as typed: an empty answer or "0" ends the cancellation, a text that is not a
// whole number is refused with a message.
struct CancelNumber {
    enum class Kind { Ends, NotANumber, Number } kind = Kind::Ends;
    double number = 0;
};

// The closed bills of a day: the list, the stock movements of a bill, the change of a row's payment type,
// the reprint and the cancellation of a whole bill with its postings.
class ClosedBills {
public:
    static inline const QString CreditType = QStringLiteral("KREDI");
    static inline const QString CancelReason = QStringLiteral("Adisyon Iptal");
    static inline const QString TypeChangeReason = QStringLiteral("Odeme Tipi Degisimi");

    // The question of the cancellation's number (the footer is its own: CancelFooter).
    static const TaskText AskNumber;
    static inline const QString CancelFooter = QStringLiteral("Adisyona ait tüm bilgiler silinecek");
    static const TaskText NotAWholeNumber;
    // A bill number an open table still holds cannot be cancelled: its close would find nothing to post to.
    static const TaskText BillStillOpen;
    // What cancel returns when it refused the bill, an open table holding its number.
    static constexpr int CancelRefused = -1;
    // The confirmation of the cancellation of bill (number, its first journal row).
    static TaskText confirmCancel(const QString &number, const ClosedBillRow &bill);

    explicit ClosedBills(Db &db);

    // The journal rows of a day without "KREDI" rows and placeholders, by bill number descending.
    QList<ClosedBillRow> day(const QDate &day);
    // The stock movements of a bill, by name (then in the order they were written).
    QList<BillMovement> movements(double bill);
    // The payment types the list offers: those of the POS but "KREDI".
    QStringList paymentTypes();

    // Gives the journal row ADS_NO the payment type newType and the bill's cash-book row of the old type
    // (else its first) the same, with an audit row, in one transaction. An empty type, the type the row
    // already has or a row that is gone change nothing; returns whether the row changed.
    bool changePaymentType(double adsNo, const QString &newType, const ClosedBillOperator &by);

    // The reprint of a journal row with the bill's movements.
    static LineBuffer reprint(const ClosedBillRow &row, const QList<BillMovement> &movements);
    // Prints the reprint on printer (the current hall's bill printer).
    PrintResult printReprint(const ClosedBillRow &row, const QString &printer, const QString &spoolDir = {});

    static CancelNumber readNumber(const QString &typed);
    // The first journal row of a bill number, on any day.
    std::optional<ClosedBillRow> bill(double number);
    // Whether an open table holds the bill number (its header's Adsno).
    bool stillOpen(double number);
    static LineBuffer cancellationTicket(const ClosedBillRow &bill, const QList<BillMovement> &movements);
    // Cancels bill number (its first journal row bill): the audit row, the used credit of the bill's
    // customer given back by its "KREDI" amount, and the deletion of its journal, stock, cash-book and
    // account rows, in one transaction; then the ticket, composed before, on every department printer
    // (a printer that cannot be reached is passed over). Returns the number of printers reached, or
    // CancelRefused with nothing written when an open table holds the number (checked under its lock).
    int cancel(double number, const ClosedBillRow &bill, const ClosedBillOperator &by, const QString &spoolDir = {});

private:
    Db &m_db;
};

} // namespace molvet
