#pragma once

// How a window that owns the main window's context hands a transfer its request and keeps what the
// transfer changed. The transfers themselves never see the context.

#include "app/context.h"
#include "app/context_audit.h"
#include "tableservice/transfer/transfers.h"

namespace molvet {

// The context's bill number and operator, and the audit values as they stand.
inline TransferRequest transferRequest(const Context &context) {
    return {context.adi_ed, logOperator(context), context.log};
}

// The audit values and today written into the context.
inline void keepTransfer(Context &context, const TransferResult &result) {
    keepAudit(context, result.log, result.today);
}

} // namespace molvet
