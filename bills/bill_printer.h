#pragma once

#include "app/printer.h"
#include "bills/bill_data.h"
#include "bills/sheet_paging.h"
#include "platform/task_text.h"

#include <QDate>
#include <QString>

#include <optional>

namespace molvet {
class Db;
} // namespace molvet

namespace molvet::bills {

// What the bill print-outs ask and tell; the main window implements it over its task dialog.
class BillPrompts {
public:
    virtual ~BillPrompts() = default;
    // A refusal or an error notice (message box with its OK).
    virtual void tell(const TaskText &text) = 0;
    // The new-sheet notice after a page break; true once the operator has confirmed it, false when the
    // notice failed (closed without its OK).
    virtual bool newSheet(const TaskText &text) = 0;
};

// The outside-transfer mark of the payment window's Tag: 99 asks formats 1 and 9 for the transfer
// block; they set it back to 1.
inline constexpr int TransferTag = 99;

// What a bill print-out changed of what its caller keeps.
struct BillPrintResult {
    bool printed = false;
    // The day the foreign-currency lines took their rates of (formats 1, 3, 6, 7, 8 and 9 in a hall with
    // DVZ set): the caller's day of work follows it.
    std::optional<QDate> today;
};

// The bill print-outs of the request's table: the nine bill formats, the closing receipt and the
// closing footer. Reads the table fresh for each print-out; spool files go to spoolDir (the current
// directory when empty). A SpoolFileError or DbError is thrown on (the standard error box).
class BillPrinter {
public:
    BillPrinter(Db &db, BillRequest request, BillPrompts &prompts, Pause &pause, const QString &spoolDir = {});

    const BillRequest &request() const { return m_request; }
    // The payment text of the print-outs that follow (a close sets its own before its receipt).
    void setPaymentText(const QString &text) { m_request.paymentText = text; }

    // The hall's bill in format 1 to 9 on its bill printer. Refused (prompt, nothing printed, false)
    // while kitchen lines of the table wait to be sent. After the print-out the bill is marked printed
    // (adisyaz = 1) and printed comes back; the caller refreshes the table panel. A printer that cannot
    // be written is not shown: one line on standard error names its path and the bill number, and the
    // bill counts as printed all the same. paymentTag: the payment window's Tag; formats 1 and 9
    // print the transfer block on 99 (when the terminal's ibmaktar is set) and set 99 back to 1.
    // Formats 1, 3, 6, 7, 8 and 9 give today back (today) when they print the currency lines.
    BillPrintResult print(int format, int &paymentTag);
    BillPrintResult print(int format);

    // The closing receipt on the hall's bill printer (spool cghsk.txt), with the request's payment
    // text; no refusal, nothing changed.
    PrintResult closingReceipt();
    // The closing footer on the hall's official-bill printer (spool ba.txt).
    PrintResult closingFooter();

    // The spool file of a format (empty for a number outside 1 to 9).
    static QString spoolName(int format);

private:
    Db &m_db;
    BillRequest m_request;
    BillPrompts &m_prompts;
    Pause &m_pause;
    QString m_spoolDir;
};

} // namespace molvet::bills
