#pragma once

// How a window that owns the main window's context hands the bill print-outs and "Adisyon" their
// requests and keeps what they changed. The print-outs and the dispatch themselves never see the context.

#include "app/context.h"
#include "bills/bill_data.h"
#include "bills/bill_printer.h"
#include "bills/dispatch.h"

namespace molvet::bills {

// The context's current table and bill, its cashier and terminal, the panel's customer, the payment
// text, and the panel's discount, service and cover charge: what every bill print-out of the table reads
// (the nine formats, the closing receipt and footer, the official bills).
BillRequest billRequest(const Context &context);

// The day a print-out gave back written into the context (its tarih). Whether it printed.
bool keepBillPrint(Context &context, const BillPrintResult &result);

// The context's current table and bill, the operator the audit rows name, and the audit values.
DispatchRequest dispatchRequest(const Context &context);

// The dispatch's changes written into the context: the cached header, the bill number, the audit values
// and today. The outcome comes back for the window to act on.
BillDispatch::Outcome keepDispatch(Context &context, const BillDispatch::Result &result);

} // namespace molvet::bills
