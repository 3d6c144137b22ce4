#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace molvet {

// What a dialog showed (or would have shown): kept so that tests can assert the program's messages.
struct ShownDialog {
    QString kind; // "task", "message", "warning", "information", "question", "input", "notice"
    QString title;
    QString instruction;
    QString content;
    QString expandedText;
    QString footer;
    QString text; // the text of a message box or notice, the prompt of an input box
    QStringList buttons;
};

// Test hook shared by every modal dialog of the platform: scripted answers taken instead of blocking.
class DialogAnswers {
public:
    // The next dialog answers with this answer id (a task dialog's command id, or an AnswerId below).
    static void push(int id);
    // The next input dialog confirms with this text (an input task dialog answers with its default id).
    static void pushText(const QString &text);
    // The next input dialog answers with this id and leaves this text in its field.
    static void pushText(const QString &text, int id);

    static bool hasPending();
    static int pendingCount();

    // The log of the dialogs shown since the last clear() (the latest 200), oldest first; lastShown() is the newest
    // (an empty record when none was shown).
    static QList<ShownDialog> shown();
    static ShownDialog lastShown();
    // Empties both the queue and the log.
    static void clear();

    // Used by the dialogs themselves.
    struct Answer {
        int id = 0;
        bool hasId = false;
        QString text;
        bool hasText = false;
    };
    static void record(const ShownDialog &dialog);
    static bool take(Answer *answer);
};

// Answer ids of the plain message boxes and of a task dialog without command buttons.
enum AnswerId { AnswerOk = 1, AnswerCancel = 2, AnswerYes = 6, AnswerNo = 7 };

} // namespace molvet
