#include "task_text.h"

namespace molvet {

int runTask(TaskDialog &dialog, const TaskText &text, const QList<TaskAnswer> &answers, int defaultId) {
    dialog.reset();
    dialog.setTitle(text.title);
    dialog.setIcon(text.icon);
    dialog.setInstruction(text.instruction);
    dialog.setContent(text.content);
    dialog.setExpandedText(text.expanded);
    dialog.setExpandControlTexts(ExpandCollapsedText, ExpandExpandedText);
    for (const TaskAnswer &a : answers)
        dialog.addButton(a.first, a.second);
    if (defaultId >= 0)
        dialog.setDefaultAnswer(defaultId);
    return dialog.exec();
}

} // namespace molvet
