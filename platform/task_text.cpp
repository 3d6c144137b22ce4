/*
 * Turns a TaskText and its answers into a shown TaskDialog: both functions go through setUp(),
 * which resets the caller's dialog and fills it, and then return the answer's id or the text
 * entered.
 */
#include "task_text.h"

#include "platform/task_dialog.h"

namespace molvet {

namespace {
void setUp(TaskDialog &dialog, const TaskText &text, const QList<TaskAnswer> &answers, int defaultId) {
    dialog.reset();
    dialog.setTitle(text.title);
    dialog.setIcon(text.icon);
    dialog.setInstruction(text.instruction);
    dialog.setContent(text.content);
    dialog.setExpandedText(text.expanded);
    dialog.setExpandControlTexts(ExpandCollapsedText, ExpandExpandedText);
    for (const TaskAnswer &a : answers)
        dialog.addButton(a.first, a.second);
    // A negative id sets no default, so defaultAnswer() falls back to the first button.
    if (defaultId >= 0)
        dialog.setDefaultAnswer(defaultId);
}
} // namespace

int runTask(TaskDialog &dialog, const TaskText &text, const QList<TaskAnswer> &answers, int defaultId) {
    setUp(dialog, text, answers, defaultId);
    return dialog.exec();
}

QString runInputTask(TaskDialog &dialog, const TaskText &text, int maxLength, bool keyboard) {
    setUp(dialog, text, {}, -1);
    // Must follow setUp(), whose reset switches the entry off.
    dialog.setInputEnabled(true);
    dialog.setInputMaxLength(maxLength);
    dialog.setInputKeyboard(keyboard);
    dialog.exec();
    return dialog.inputText();
}

} // namespace molvet
