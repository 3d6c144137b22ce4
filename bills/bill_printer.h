#pragma once

#include "app/printer.h"
#include "bills/bill_data.h"
#include "bills/sheet_paging.h"
#include "platform/task_text.h"

#include <QString>

namespace molvet {
class Db;
struct Context;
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

// The bill print-outs of the current table: the nine bill formats, the closing receipt and the
// closing footer. Reads the table fresh for each print-out; spool files go to spoolDir (the current
// directory when empty). A SpoolFileError or DbError is thrown on (the standard error box).
class BillPrinter {
public:
    BillPrinter(Db &db, Context &context, BillPrompts &prompts, Pause &pause, const QString &spoolDir = {});

    // The hall's bill in format 1 to 9 on its bill printer. Refused (prompt, nothing printed, false)
    // while kitchen lines of the table wait to be sent. After the print-out the bill is marked printed
    // (adisyaz = 1) and true comes back; the caller refreshes the table panel. A printer that cannot be
    // written is not shown: one line on standard error names its path and the bill number, and the
    // bill counts as printed all the same. paymentTag: the payment window's Tag; formats 1 and 9
    // print the transfer block on 99 (when the terminal's ibmaktar is set) and set 99 back to 1.
    // Formats 1, 3, 6, 7, 8 and 9 set the context's tarih to today.
    bool print(int format, int &paymentTag);
    bool print(int format);

    // The closing receipt on the hall's bill printer (spool cghsk.txt), with the context's
    // edtodemetipi1 as its payment text; no refusal, nothing changed.
    PrintResult closingReceipt();
    // The closing footer on the hall's official-bill printer (spool ba.txt).
    PrintResult closingFooter();

    // The spool file of a format (empty for a number outside 1 to 9).
    static QString spoolName(int format);

private:
    Db &m_db;
    Context &m_context;
    BillPrompts &m_prompts;
    Pause &m_pause;
    QString m_spoolDir;
};

} // namespace molvet::bills
