#pragma once

// How a window that owns the main window's context hands the fiscal register its receipt request. The
// bridge itself never sees the context.

#include "app/context.h"
#include "payment/yazarkasa/yazarkasa.h"

namespace molvet {

// The context's current table and bill, the panel's customer with the cached card, the panel's amount
// due and the cached header row (the request points into the context: it lives as long as the context).
// The register's result goes into the context's kasa: sendReceiptToRegister(db, receiptRequest(ctx),
// ctx.kasa, prompts).
inline ReceiptRequest receiptRequest(const Context &context) {
    return {context.currentTable(), context.adi_ed,  context.panel.toplam_ed,
            context.panel.cari_ed,  context.caribul, &context.masahar};
}

} // namespace molvet
