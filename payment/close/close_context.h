#pragma once

// How a window that owns the main window's context hands a close its request and keeps what the close
// changed. The closes themselves never see the context.

#include "app/context.h"
#include "app/context_audit.h"
#include "payment/close/closing.h"
#include "payment/close/closing_prints.h"

#include <functional>

namespace molvet {

// The context's current table and bill, its cashier, operator and terminal, the panel's customer and
// covers with the cached card, the payment text and the audit values as they stand.
CloseRequest closeRequest(const Context &context);

// The close's changes written into the context: the cached header, the register's values, the amount due,
// the payment text, the audit values, today; the panel emptied where the close did; no current table once
// the table is free.
void keepClose(Context &context, const CloseResult &result);

// What a close's print-outs printed written into the context: the payment text the last one carried
// (edtodemetipi1) and the day the transfer bill gave back (tarih).
void keepClosingPrints(Context &context, const BillClosingPrints::Printed &printed);

// Runs a close that prints through prints and keeps in the context what it printed, then what it
// changed (keepClose). What was printed is kept also when the close throws; the exception goes on to the caller.
CloseResult closeAndKeep(Context &context, BillClosingPrints &prints, const std::function<CloseResult()> &close);

} // namespace molvet
