#pragma once

// How a window that owns the main window's context hands the invoice its request. The invoice changes
// nothing the context keeps, and never sees it.

#include "app/context.h"
#include "payment/fatura/invoice.h"

namespace molvet {

// The context's current table, the panel's customer, discount and service, and the cover charge.
inline InvoiceRequest invoiceRequest(const Context &context) {
    return {context.currentTable(), context.panel.cari_ed, context.panel.ind_ed, context.panel.servis_ed,
            context.kuvtut_ed};
}

} // namespace molvet
