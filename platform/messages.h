#pragma once

#include <QString>

class QWidget;

namespace molvet {

// The plain message boxes of the program. Each takes a scripted answer from DialogAnswers when one is
// queued instead of blocking, and records what it shows there.

// A plain message with an OK button, captioned with the application's name ("File %s  BULUNAMADI").
void showMessage(QWidget *parent, const QString &text);
// A message box with a caption (e.g. "D İ K K A T . . ."), the warning icon and an OK button.
void showWarning(QWidget *parent, const QString &caption, const QString &text);
// The same with the information icon.
void showInformation(QWidget *parent, const QString &caption, const QString &text);
// A Yes/No question; true for Yes (a scripted answer: AnswerYes). Yes is the default button.
bool askYesNo(QWidget *parent, const QString &caption, const QString &text);
// An input box; masked shows the typed characters as dots (codes). *ok tells OK from Cancel; a
// cancelled box returns an empty text. Scripted: pushText(text) confirms, push(AnswerCancel) cancels.
QString inputText(QWidget *parent, const QString &title, const QString &prompt, bool masked = false,
                  bool *ok = nullptr);
// A short notice without title that closes itself after ms milliseconds; it never blocks.
void showNotice(QWidget *parent, const QString &text, int ms = 1500);

} // namespace molvet
