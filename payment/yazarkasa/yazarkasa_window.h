#pragma once

#include "payment/yazarkasa/yazarkasa.h"
#include "platform/task_text.h"

class QWidget;

namespace molvet {

class Db;
class TaskDialog;
struct Context;

// The fiscal bridge's questions and notices as the main window shows them: the receipt-limit question
// in the main window's task dialog (which answers itself after the terminal's question time), the
// input task dialog "fatdetyaz" for a walk-in's tax number, and self-closing notices.
class FiscalPromptsWindow : public FiscalPrompts {
public:
    // The receipt-limit question; its instruction is the limit's text followed by fiscal::LimitExceeded.
    static const TaskText LimitQuestion;
    static constexpr int AnswerGoOn = 100;
    static constexpr int AnswerGiveUp = 101;
    // The walk-in's tax number.
    static const TaskText TaxNumberQuestion;

    // taskDialog: the main window's TaskDialog1; without one, the question gets a dialog of its own.
    explicit FiscalPromptsWindow(QWidget *parent, TaskDialog *taskDialog = nullptr)
        : m_parent(parent), m_taskDialog(taskDialog) {}

    bool confirmLimit(const QString &instruction) override;
    QString askTaxNumber() override;
    void notice(const QString &text) override;

private:
    QWidget *m_parent;
    TaskDialog *m_taskDialog;
};

// The main window's handler of its hidden register button: hands the current table's receipt to the
// fiscal register and leaves the result in ctx.kasa.result ("12" printed or no register, "11" not).
void yakasaClick(Db &db, Context &ctx, QWidget *parent, TaskDialog *TaskDialog1 = nullptr);

} // namespace molvet
