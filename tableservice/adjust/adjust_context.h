#pragma once

// How a window that owns the main window's context hands an adjustment its request and keeps what the
// adjustment changed. The adjustments themselves never see the context.

#include "app/context.h"
#include "app/context_audit.h"
#include "tableservice/adjust/bill_adjustments.h"

namespace molvet {

// The context's current table, bill and operator, and the audit values as they stand.
inline AdjustmentRequest adjustmentRequest(const Context &context) {
    return {context.currentTable(), context.adi_ed, logOperator(context), context.log};
}

// The audit values and the audit row's day written into the context. The cached header is left to the
// totals recomputation the caller hands the adjustment, which reads it as written. Whether the operation
// wrote.
inline bool keepAdjustment(Context &context, const AdjustmentResult &result) {
    keepAudit(context, result.log, result.logDay);
    return result.changed;
}

} // namespace molvet
