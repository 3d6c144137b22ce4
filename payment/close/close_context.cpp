#include "close_context.h"

#include "app/gunluk.h"

namespace molvet {

CloseRequest closeRequest(const Context &context) {
    CloseRequest r;
    r.table = context.currentTable();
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
    if (c.header)
        context.masahar = *c.header;
    if (c.registerValues)
        context.kasa = *c.registerValues;
    if (c.amountDue)
        context.panel.toplam_ed = *c.amountDue;
    if (c.paymentText)
        context.edtodemetipi1 = *c.paymentText;
    if (c.log)
        context.log = *c.log;
    if (c.today)
        context.tarih = *c.today;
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

} // namespace molvet
