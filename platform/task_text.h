#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The texts and answers of a task dialog, as the logic below the windows keeps them: plain values of
// Qt Core, part of molvet_platform. The dialog itself and runTask are in platform/task_dialog.h.

namespace molvet {

// The icon of a task dialog (TaskDialog::Icon).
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

} // namespace molvet
