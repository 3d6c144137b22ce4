#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace molvet {

class TaskDialog;

// The icon of a task dialog (TaskDialog::Icon). Kept here, so that logic below the windows can hold its
// texts without the widgets.
enum class TaskIcon { None, Question, Warning, Information, Error };

// The texts of one task dialog, kept as a named constant beside the logic that decides to show it, so
// that the window and its tests use the same words.
struct TaskText {
    QString instruction;
    QString content;
    QString expanded;
    QString title = QStringLiteral("D I K K A T");
    TaskIcon icon = TaskIcon::Warning;
};

// A command button of a task dialog: the answer id and its caption.
using TaskAnswer = QPair<int, QString>;

// The expander captions every task dialog of the program uses.
inline const QString ExpandCollapsedText = QStringLiteral("Click to see more");
inline const QString ExpandExpandedText = QStringLiteral("Click to hide");

// Sets dialog up with text and answers (none: its single "OK") and shows it; returns the answer's id.
// defaultId < 0 keeps the first button as the default. The dialog's time-out is left as it is.
int runTask(TaskDialog &dialog, const TaskText &text, const QList<TaskAnswer> &answers = {}, int defaultId = -1);
// As runTask with one text entry under the content, empty at first and at most maxLength characters
// (0: no limit), and its single "OK"; returns the text entered. keyboard shows the on-screen keyboard
// under the entry.
QString runInputTask(TaskDialog &dialog, const TaskText &text, int maxLength = 0, bool keyboard = false);

} // namespace molvet
