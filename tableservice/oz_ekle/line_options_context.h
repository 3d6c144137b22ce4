#pragma once

// How a window that owns the main window's context hands the options window's logic its request and
// keeps what it changed. The logic itself never sees the context.

#include "app/context.h"
#include "app/context_audit.h"
#include "tableservice/oz_ekle/line_options.h"

namespace molvet {

// The context's current table, its waiter taking the order, bill and operator, the audit values as they
// stand and the total of the cached header.
inline LineOptionsRequest lineOptionsRequest(const Context &context) {
    return {context.currentTable(), context.CurrentWaiter, context.adi_ed,
            logOperator(context),   context.log,           context.masahar.total};
}

// The audit values and the audit row's day written into the context.
inline void keepLineOptions(Context &context, const LineOptionsResult &result) {
    keepAudit(context, result.log, result.logDay);
}

} // namespace molvet
