#pragma once

#include "bills/bill_context.h"
#include "bills/bill_printer.h"
#include "bills/sheet_paging.h"
#include "payment/close/closing.h"
#include "payment/close/closing_prints.h"
#include "payment/yazarkasa/yazarkasa_window.h"

#include <QString>

class QWidget;

namespace molvet {

class Db;
class TaskDialog;
class Todenmez_detay_frm;
class Tsifresor_frm;
struct Context;

// The questions and notices of a close as the window that runs it shows them: notices and refusals in
// its task dialog, the credit question in a Yes/No box, the code dialog for the rights, the reason
// window for the reason of a close without payment, and the fiscal bridge's prompts.
class WindowClosePrompts : public ClosePrompts, public bills::BillPrompts {
public:
    // context, when given, is the one the code dialog records its operator in.
    WindowClosePrompts(QWidget *parent, TaskDialog *taskDialog, Tsifresor_frm *code, Todenmez_detay_frm *reasonWindow,
                       const Context *context = nullptr);

    void tell(const TaskText &text) override;
    bool confirm(const TaskText &text) override;
    bool askRight(int mode) override;
    QString operatorAfterRight(const QString &operatorName) override;
    QString askReason() override;
    FiscalPrompts &fiscal() override { return m_fiscal; }
    bool newSheet(const TaskText &text) override;

private:
    QWidget *m_parent;
    TaskDialog *m_taskDialog;
    Tsifresor_frm *m_code;
    Todenmez_detay_frm *m_reasonWindow;
    const Context *m_context;
    FiscalPromptsWindow m_fiscal;
};

// The print-outs of a close on the hall's printers, spooled in the current directory; request is the
// table's as the close starts (bills::billRequest of the window's context). What they printed the window
// keeps through closeAndKeep (close_context.h).
struct HallClosingPrints {
    HallClosingPrints(Db &db, const bills::BillRequest &request, bills::BillPrompts &prompts)
        : printer(db, request, prompts, pause), prints(printer) {}

    bills::BusyWaitPause pause;
    bills::BillPrinter printer;
    BillClosingPrints prints;
};

} // namespace molvet
