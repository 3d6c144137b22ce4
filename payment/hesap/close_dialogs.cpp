/*
 * Answers the prompts of a close by showing dialogs for the window that runs it. Several of the
 * dialogs may be null, and each prompt has its own fallback: a local task dialog, a refused right
 * or an empty reason.
 */
#include "close_dialogs.h"

#include "app/context_audit.h"
#include "app/sifresor/sifresor_frm.h"
#include "payment/hesap/odenmez_detay_frm.h"
#include "platform/messages.h"
#include "platform/task_dialog.h"
#include "platform/window_base.h"

namespace molvet {

WindowClosePrompts::WindowClosePrompts(QWidget *parent, TaskDialog *taskDialog, Tsifresor_frm *code,
                                       Todenmez_detay_frm *reasonWindow, const Context *context)
    : m_parent(parent), m_taskDialog(taskDialog), m_code(code), m_reasonWindow(reasonWindow), m_context(context),
      m_fiscal(parent, taskDialog) {}

void WindowClosePrompts::tell(const TaskText &text) {
    if (m_taskDialog) {
        runTask(*m_taskDialog, text, {{AnswerTamam, QStringLiteral("Tamam")}});
        return;
    }
    TaskDialog own(m_parent);
    runTask(own, text, {{AnswerTamam, QStringLiteral("Tamam")}});
}

bool WindowClosePrompts::confirm(const TaskText &text) {
    QString question = text.instruction;
    if (!text.content.isEmpty())
        question += QStringLiteral("\r\n") + text.content;
    return askYesNo(m_parent, text.title, question);
}

// The mode has to be in the tag before the dialog runs. A result other than "0" grants the right.
bool WindowClosePrompts::askRight(int mode) {
    if (!m_code)
        return false;
    m_code->setTag(mode);
    m_code->exec();
    return m_code->result() != QLatin1String("0");
}

// Meant to follow askRight, since the context then holds the operator; without a context the given
// name stands.
QString WindowClosePrompts::operatorAfterRight(const QString &operatorName) {
    return m_context ? logOperator(*m_context) : operatorName;
}

QString WindowClosePrompts::askReason() {
    if (!m_reasonWindow)
        return {};
    m_reasonWindow->exec();
    return m_reasonWindow->reason();
}

// Only informs, so the answer is always to go on.
bool WindowClosePrompts::newSheet(const TaskText &text) {
    tell(text);
    return true;
}

} // namespace molvet
