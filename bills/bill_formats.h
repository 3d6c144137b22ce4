#pragma once

#include "app/printer.h"
#include "bills/bill_data.h"
#include "bills/sheet_paging.h"
#include "platform/task_text.h"

#include <QString>

namespace molvet::bills {

// What the frame needs to know of a bill format besides its lines.
struct BillFormatInfo {
    int number = 0;
    QString spool;           // the spool file in the current directory
    bool paged = false;      // written with the sheet write loop (formats 2 and 4)
    TaskText sheetError;     // the write loop's error notice of a paged format
    bool pauses = false;     // format 7: a pause before the spool file is saved and one before the close
    bool english = false;    // format 9: the English refusal
    bool currencies = false; // prints the foreign-currency lines (and gives today back to the caller)
};

// The format of a number 1 to 9; nullptr for any other.
const BillFormatInfo *billFormat(int number);

// The lines of the bill in format number (1 to 9). transfer: the payment window asked for the transfer
// block (formats 1 and 9).
LineBuffer composeBill(int number, const BillData &bill, bool transfer);

// The closing receipt (the bill once more with the payment text) and the closing footer.
LineBuffer composeClosingReceipt(const BillData &bill);
LineBuffer composeClosingFooter(const BillData &bill);

} // namespace molvet::bills
