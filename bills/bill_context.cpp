/*
 * Moves values between the window's context and the bill work in pairs: one function fills the
 * request, its partner stores the result. An optional result field overwrites the context only
 * when it is set.
 */
#include "bill_context.h"

#include "app/context_audit.h"

namespace molvet::bills {

BillRequest billRequest(const Context &context) {
    BillRequest r;
    r.table = context.currentTable();
    r.bill = context.adi_ed;
    r.cashier = context.cash_ed;
    r.terminal = context.lblpcadi;
    r.customer = context.panel.cari_ed;
    r.paymentText = context.edtodemetipi1;
    r.discount = context.panel.ind_ed;
    r.service = context.panel.servis_ed;
    r.coverCharge = context.kuvtut_ed;
    return r;
}

bool keepBillPrint(Context &context, const BillPrintResult &result) {
    // A day given back is kept even when nothing printed.
    if (result.today)
        context.tarih = *result.today;
    return result.printed;
}

DispatchRequest dispatchRequest(const Context &context) {
    return {context.currentTable(), context.adi_ed, logOperator(context), context.log};
}

BillDispatch::Outcome keepDispatch(Context &context, const BillDispatch::Result &result) {
    if (result.header)
        context.masahar = *result.header;
    if (result.bill)
        context.adi_ed = *result.bill;
    // Runs whatever the outcome, also when neither header nor bill number came back.
    keepAudit(context, result.log, result.logDay);
    return result.outcome;
}

} // namespace molvet::bills
