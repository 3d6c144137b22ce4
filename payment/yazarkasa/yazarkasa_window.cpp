#include "yazarkasa_window.h"

#include "platform/messages.h"
#include "platform/task_dialog.h"

namespace molvet {

namespace {
constexpr int AnswerGoOn = 100;
constexpr int AnswerGiveUp = 101;
// As wide as the receipt's tax-number column.
constexpr int TaxNumberWidth = 20;
} // namespace

bool FiscalPromptsWindow::confirmLimit(const QString &instruction) {
    TaskDialog own(m_parent);
    TaskDialog &dialog = m_taskDialog ? *m_taskDialog : own;
    dialog.reset();
    dialog.setTitle(QStringLiteral("D I K K A T"));
    dialog.setIcon(TaskDialog::Icon::Information);
    dialog.setInstruction(instruction);
    dialog.setContent(QStringLiteral(" Vergi No Yaz ve Devam Et"));
    dialog.setExpandedText(QStringLiteral("Devam Etmek İçin Onaylayınız"));
    dialog.setExpandControlTexts(QStringLiteral("Click to see more"), QStringLiteral("Click to hide"));
    dialog.addButton(AnswerGoOn, QStringLiteral("Devam Et Onaylıyorum"));
    dialog.addButton(AnswerGiveUp, QStringLiteral("İşlemi İptal Et Cari Sec"));
    dialog.setDefaultAnswer(AnswerGoOn);
    return dialog.exec() != AnswerGiveUp;
}

QString FiscalPromptsWindow::askTaxNumber() {
    TaskDialog fatdetyaz(m_parent);
    fatdetyaz.setObjectName(QStringLiteral("fatdetyaz"));
    fatdetyaz.setTitle(QStringLiteral("DIKKAT"));
    fatdetyaz.setContent(QStringLiteral("Vergi Numarası Yazınız"));
    fatdetyaz.setInputEnabled(true);
    fatdetyaz.setInputMaxLength(TaxNumberWidth);
    fatdetyaz.setInputText(QString());
    fatdetyaz.exec();
    return fatdetyaz.inputText();
}

void FiscalPromptsWindow::notice(const QString &text) {
    showNotice(m_parent, text);
}

void yakasaClick(Db &db, Context &ctx, QWidget *parent, TaskDialog *TaskDialog1) {
    FiscalPromptsWindow prompts(parent, TaskDialog1);
    sendReceiptToRegister(db, ctx, prompts);
}

} // namespace molvet
