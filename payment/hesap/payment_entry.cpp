#include "payment_entry.h"

#include "app/context.h"
#include "app/data/customer_card.h"
#include "app/data/table_header.h"
#include "app/data/terminal_row.h"
#include "payment/close/close_context.h"
#include "payment/close/closing.h"
#include "payment/hesap/close_dialogs.h"
#include "payment/hesap/hesap_frm.h"
#include "payment/hizlihesap/hizlihesap_frm.h"
#include "tableservice/anamenu/main_window_ops.h"

namespace molvet {

namespace {

// A close or check of the main window, asking and printing there.
struct MainWindowClose {
    MainWindowClose(Db &db, MainWindowOps &main, Tsifresor_frm *code)
        : prompts(main.promptParent(), main.promptDialog(), code, nullptr, &main.context()),
          prints(db, bills::billRequest(main.context()), prompts),
          closing(db, closeRequest(main.context()), prompts, prints.prints) {}

    WindowClosePrompts prompts;
    HallClosingPrints prints;
    Closing closing;
};

} // namespace

void openPayment(Db &db, MainWindowOps &main, Tsifresor_frm *code, Thesap_frm *hesap) {
    if (!hesap)
        return;
    Context &ctx = main.context();
    MainWindowClose close(db, main, code);
    if (close.closing.openingCheck(true, &ctx.masahar) != CloseStop::None)
        return;
    ctx.masahar = readHeader(db, ctx.currentTable());
    ctx.caribul = readCustomer(db, ctx.panel.cari_ed);
    hesap->setAmountDue(ctx.masahar.subtotal);
    main.setPaymentEnabled(false);
    hesap->exec();
}

void closeAtOnce(Db &db, MainWindowOps &main, Tsifresor_frm *code) {
    MainWindowClose close(db, main, code);
    // The button's caption: the terminal's cash payment type.
    const QString type = readTerminal(db, main.context().lblpcadi).odemebutonu;
    const CloseResult result =
        closeAndKeep(main.context(), close.prints.prints, [&] { return close.closing.closeOneTouch(type); });
    if (result.closedElsewhere || result.stop == CloseStop::SumMismatch)
        main.masa_yenile(); // told; the panel shows the table as it stands now
    if (!result.closed())
        return;
    // The table is free: the panel empties, and the payment buttons wait for the next table.
    main.context().panel = {};
    main.masa_yenile();
    main.setPaymentEnabled(false);
}

void openQuickClose(Db &db, MainWindowOps &main, Tsifresor_frm *code, Thizlihesap_frm *quick) {
    if (!quick)
        return;
    MainWindowClose close(db, main, code);
    if (close.closing.openingCheck(false, &main.context().masahar) != CloseStop::None)
        return;
    main.setPaymentEnabled(false);
    quick->exec();
}

} // namespace molvet
