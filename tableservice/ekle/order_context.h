#pragma once

// How a window that owns the main window's context hands order entry its request. Order entry itself
// never sees the context, and changes nothing in it: what an add wrote the window shows by asking the
// main window to read the table again.

#include "app/context.h"
#include "app/data/terminal_row.h"
#include "tableservice/ekle/order_entry.h"

namespace molvet {

// The context's bill number, and the daily-stock switch of the terminal's row as the window read it.
inline OrderRequest orderRequest(const Context &context, const TerminalRow &terminal) {
    return {context.adi_ed, terminal.kritik};
}

} // namespace molvet
