#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

class QPrinter;
class QWidget;

namespace molvet {

// What a dialog showed (or would have shown): kept so that tests can assert the program's messages.
struct ShownDialog {
    QString kind; // "task", "message", "warning", "information", "question", "input", "notice", "file",
                  // "colour", "print"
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
    // The next colour chooser answers with this colour.
    static void pushColour(const QColor &colour);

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
        QColor colour;
        bool hasColour = false;
    };
    static void record(const ShownDialog &dialog);
    static bool take(Answer *answer);
};

// Answer ids of the plain message boxes and of a task dialog without command buttons.
enum AnswerId { AnswerOk = 1, AnswerCancel = 2, AnswerYes = 6, AnswerNo = 7 };

// The platform's file, colour and print dialogs, which windows call instead of Qt's. Each records what it
// shows in DialogAnswers' log (its caption as the title) and takes a queued answer from DialogAnswers
// instead of showing the dialog; push(AnswerCancel) cancels any of them.
class FileChooser {
public:
    // The file chosen to open (filter as QFileDialog takes it, "Resimler (*.png *.jpg)"); empty when
    // cancelled. A queued text is the path chosen.
    static QString openFile(QWidget *parent, const QString &caption, const QString &filter,
                            const QString &folder = QString());
    // The file chosen to save under, starting in folder; empty when cancelled. A name given without a suffix
    // gets suffix ("pdf", no dot). A queued text is the path chosen.
    static QString saveFile(QWidget *parent, const QString &caption, const QString &filter, const QString &folder,
                            const QString &suffix);
};

class ColourChooser {
public:
    // The colour chosen, starting from initial; an invalid colour when cancelled. Answered by pushColour.
    static QColor choose(QWidget *parent, const QString &caption, const QColor &initial);
};

class PrintChooser {
public:
    // The print dialog on printer: false when cancelled, else printer is set up as chosen. A queued
    // AnswerOk prints on printer as it is; a queued text prints into that PDF file.
    static bool choose(QWidget *parent, QPrinter &printer);
};

} // namespace molvet
