/*
 * Copies values out of the shared context into a self-contained request, and copies a close's
 * outcome back once it ends. Callers go through closeAndKeep, which stores print-out values first
 * and the close's own changes second, so the latter win where both set the payment text.
 */
#include "close_context.h"

#include "app/context_audit.h"
#include "bills/bill_context.h"

namespace molvet {

CloseRequest closeRequest(const Context &context) {
    CloseRequest r;
    r.table = context.currentTable();
    // The close compares this number, rounded, with the table's and stops as NotPayable when they
    // differ.
    r.bill = context.adi_ed;
    r.cashier = context.cash_ed;
    r.operatorName = logOperator(context);
    r.terminal = context.lblpcadi;
    r.customer = context.panel.cari_ed;
    r.card = context.caribul;
    r.covers = context.panel.kuv_ed;
    r.paymentText = context.edtodemetipi1;
    r.log = context.log;
    return r;
}

void keepClose(Context &context, const CloseResult &result) {
    const CloseChanges &c = result.changes;
    // An empty optional means the close left that value alone; a refused close can still bring a
    // header or register values.
    if (c.header)
        context.masahar = *c.header;
    if (c.registerValues)
        context.kasa = *c.registerValues;
    if (c.amountDue)
        context.panel.toplam_ed = *c.amountDue;
    if (c.paymentText)
        context.edtodemetipi1 = *c.paymentText;
    keepAudit(context, c.log, c.today);
    // Must follow the amountDue step, or the emptied panel would show the old total again.
    if (c.panelCleared) {
        context.panel.kuv_ed = context.panel.indoran_ed = context.panel.ind_ed = 0;
        context.panel.servis_ed = context.panel.toplam_ed = context.panel.servis_yuz = 0;
        context.panel.cari_ed.clear();
        context.panel.saat.clear();
        context.garson.clear();
    }
    if (result.tableFree)
        context.masano.clear();
}

void keepClosingPrints(Context &context, const BillClosingPrints::Printed &printed) {
    if (printed.paymentText)
        context.edtodemetipi1 = *printed.paymentText;
    if (printed.transferBill)
        bills::keepBillPrint(context, *printed.transferBill);
}

CloseResult closeAndKeep(Context &context, BillClosingPrints &prints, const std::function<CloseResult()> &close) {
    CloseResult result;
    try {
        result = close();
    } catch (...) {
        // No result exists here, so keepClose is skipped and only the printed values are stored.
        keepClosingPrints(context, prints.takePrinted());
        throw;
    }
    keepClosingPrints(context, prints.takePrinted());
    keepClose(context, result);
    return result;
}

} // namespace molvet
