#pragma once

// How a window that owns the main window's context hands the split bill its request and keeps what the
// split bill changed. The split bill itself never sees the context.

#include "app/context.h"
#include "app/context_audit.h"
#include "payment/hesapbol/split_bill.h"

namespace molvet {

// The context's current table and bill, its cashier and operator, its terminal, and the audit values as
// they stand.
inline SplitRequest splitRequest(const Context &context) {
    return {context.currentTable(), context.adi_ed,   context.cash_ed,
            logOperator(context),   context.lblpcadi, context.log};
}

// The header the opening checks read written into the context. Why the window does not open.
inline SplitOpenStop keepSplitOpening(Context &context, const SplitOpening &opening) {
    if (opening.header)
        context.masahar = *opening.header;
    return opening.stop;
}

// The posting's changes written into the context: the cached header, the audit values and today.
inline void keepSplitPost(Context &context, const SplitPostResult &result) {
    if (result.header)
        context.masahar = *result.header;
    keepAudit(context, result.log, result.logDay);
}

} // namespace molvet
