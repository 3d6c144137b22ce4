#pragma once

// How a window that owns the main window's context hands a close its request and keeps what the close
// changed. The closes themselves never see the context.

#include "app/context.h"
#include "payment/close/closing.h"

namespace molvet {

// The context's current table and bill, its cashier, operator and terminal, the panel's customer and
// covers with the cached card, the payment text and the audit values as they stand.
CloseRequest closeRequest(const Context &context);

// The close's changes written into the context: the cached header, the register's values, the amount due,
// the payment text, the audit values, today; the panel emptied where the close did; no current table once
// the table is free.
void keepClose(Context &context, const CloseResult &result);

} // namespace molvet
