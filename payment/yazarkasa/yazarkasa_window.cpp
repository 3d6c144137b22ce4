/*
 * Puts the fiscal bridge's questions to the cashier as dialogs. yakasaClick builds the prompts and
 * the request from the context; sendReceiptToRegister calls back into them while it runs and
 * leaves its result in ctx.kasa.
 */
#include "yazarkasa_window.h"

#include "payment/yazarkasa/receipt_context.h"
#include "platform/messages.h"
#include "platform/task_dialog.h"

namespace molvet {

namespace {
// As wide as the receipt's tax-number column.
constexpr int TaxNumberWidth = 20;
} // namespace

const TaskText FiscalPromptsWindow::LimitQuestion{QString(), QStringLiteral(" Vergi No Yaz ve Devam Et"),
                                                  QStringLiteral("Devam Etmek İçin Onaylayınız"),
                                                  QStringLiteral("D I K K A T"), TaskDialog::Icon::Information};
const TaskText FiscalPromptsWindow::TaxNumberQuestion{QString(), QStringLiteral("Vergi Numarası Yazınız"), QString(),
                                                      QStringLiteral("DIKKAT"), TaskDialog::Icon::None};

bool FiscalPromptsWindow::confirmLimit(const QString &instruction) {
    TaskDialog own(m_parent);
    // Copied because LimitQuestion is shared, while the instruction changes with the limit.
    TaskText text = LimitQuestion;
    text.instruction = instruction;
    const int answer = runTask(m_taskDialog ? *m_taskDialog : own, text,
                               {{AnswerGoOn, QStringLiteral("Devam Et Onaylıyorum")},
                                {AnswerGiveUp, QStringLiteral("İşlemi İptal Et Cari Sec")}},
                               AnswerGoOn);
    // Only the give-up code stops the receipt; any other value returned counts as consent.
    return answer != AnswerGiveUp;
}

QString FiscalPromptsWindow::askTaxNumber() {
    TaskDialog fatdetyaz(m_parent);
    fatdetyaz.setObjectName(QStringLiteral("fatdetyaz"));
    return runInputTask(fatdetyaz, TaxNumberQuestion, TaxNumberWidth);
}

void FiscalPromptsWindow::notice(const QString &text) {
    showNotice(m_parent, text);
}

// Passes no beforeRows, so the bridge deletes the bill's earlier rows before it asks anything:
// giving up at a question does not bring them back.
void yakasaClick(Db &db, Context &ctx, QWidget *parent, TaskDialog *TaskDialog1) {
    FiscalPromptsWindow prompts(parent, TaskDialog1);
    sendReceiptToRegister(db, receiptRequest(ctx), ctx.kasa, prompts);
}

} // namespace molvet
