#pragma once

#include <QDate>
#include <QSqlRecord>
#include <QString>

namespace molvet {

// What a caller hands to the audit-log writer. The values keep their value between calls: a caller
// sets every value it needs before it calls the writer.
struct AuditLogValues {
    QString LogReason;       // the operation's name ("U.Trans" and "H.Trans" also fill the transfer texts)
    QString LogItem;         // product name or a short text about the operation
    double LogQuantity = 0;  // quantity or figure; callers that have none clear it
    QString LogDetail;       // free detail text
    double LogService = 0;   // the figure of the discount operations; never cleared
    double LogDiscount = 0;  // set by no operation
};

// What a close hands to the fiscal-register bridge, and the bridge's answer.
struct RegisterValues {
    QString result = QStringLiteral("11"); // "12" printed or no register configured; "11" not printed
    QString paymentCode;                   // the register's payment code of a single payment
    double amount = 0;                     // the amount of that payment
    QString bankIndex;                     // the register's bank index of that payment; may be empty
};

// The current context of the main window, handed by reference to the logic of every window.
struct Context {
    QString pos_ed;        // current hall
    QString masano;        // current table
    double adi_ed = 0;     // bill number of the current table
    QString cari_ed;       // customer account name
    double kuv_ed = 0;     // covers
    double toplam_ed = 0;  // amount due
    double ind_ed = 0;     // discount
    double servis_ed = 0;  // service
    QDate tarih;           // today
    QString cash_ed;       // the logged-in cashier
    QString islemyapan;    // operator of the last passed code check
    QString lblpcadi;      // terminal key
    QString edtodemetipi1; // payment-type text printed by the closing receipt and the official bill
    QString CurrentWaiter; // waiter taking the order

    // Cached rows, read by column name.
    QSqlRecord masahar; // the current table's header row (Q_master_table)
    QSqlRecord caribul; // the current customer's card (Q_Customer)

    AuditLogValues log;
    RegisterValues kasa;
};

} // namespace molvet
