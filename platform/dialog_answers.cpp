/*
 * Lets choosers for files, colours and printing be answered from a queue instead of by a user, and
 * keeps a log of the dialogs recorded. A chooser first goes through scripted, which logs it and
 * takes the oldest queued answer; only when the queue is empty does the real Qt dialog open. Queue
 * and log are shared by the whole program, so answers must be pushed in the order the dialogs will
 * appear, and clear empties both.
 */
#include "dialog_answers.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QQueue>

namespace molvet {

namespace {
QQueue<DialogAnswers::Answer> g_queue;
QList<ShownDialog> g_log;
} // namespace

void DialogAnswers::push(int id) {
    Answer a;
    a.id = id;
    a.hasId = true;
    g_queue.enqueue(a);
}

void DialogAnswers::pushText(const QString &text) {
    Answer a;
    a.text = text;
    a.hasText = true;
    g_queue.enqueue(a);
}

// Gives text and id in one answer, so a single dialog uses up both; two separate pushes would
// answer two dialogs.
void DialogAnswers::pushText(const QString &text, int id) {
    Answer a;
    a.id = id;
    a.hasId = true;
    a.text = text;
    a.hasText = true;
    g_queue.enqueue(a);
}

void DialogAnswers::pushColour(const QColor &colour) {
    Answer a;
    a.colour = colour;
    a.hasColour = true;
    g_queue.enqueue(a);
}

bool DialogAnswers::hasPending() {
    return !g_queue.isEmpty();
}

int DialogAnswers::pendingCount() {
    return static_cast<int>(g_queue.size());
}

QList<ShownDialog> DialogAnswers::shown() {
    return g_log;
}

ShownDialog DialogAnswers::lastShown() {
    return g_log.isEmpty() ? ShownDialog{} : g_log.last();
}

void DialogAnswers::clear() {
    g_queue.clear();
    g_log.clear();
}

void DialogAnswers::record(const ShownDialog &dialog) {
    // Bounded, as the program records every dialog it shows for as long as it runs.
    constexpr qsizetype kKept = 200;
    // At 200 entries the oldest makes room for the new one, so the log's size cannot serve as a
    // count of all dialogs shown.
    if (g_log.size() >= kKept)
        g_log.removeFirst();
    g_log.append(dialog);
}

// On an empty queue the caller's answer is left untouched.
bool DialogAnswers::take(Answer *answer) {
    if (g_queue.isEmpty())
        return false;
    *answer = g_queue.dequeue();
    return true;
}

namespace {
// Records a chooser and takes its queued answer; false when none is queued.
bool scripted(const QString &kind, const QString &caption, const QString &text, DialogAnswers::Answer *answer) {
    ShownDialog shown;
    shown.kind = kind;
    shown.title = caption;
    shown.text = text;
    // The log entry is made before the queue is asked, so a chooser is recorded even when the real
    // dialog follows.
    DialogAnswers::record(shown);
    return DialogAnswers::take(answer);
}

// hasId is tested first, so that an answer pushed without an id is not taken for a cancel.
bool cancels(const DialogAnswers::Answer &answer) {
    return answer.hasId && answer.id == AnswerCancel;
}
} // namespace

QString FileChooser::openFile(QWidget *parent, const QString &caption, const QString &filter, const QString &folder) {
    DialogAnswers::Answer answer;
    // An answer is used up whatever its kind: one without text, such as a colour, gives the empty
    // string, just as a cancel does.
    if (scripted(QStringLiteral("file"), caption, filter, &answer))
        return cancels(answer) || !answer.hasText ? QString() : answer.text;
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QString FileChooser::saveFile(QWidget *parent, const QString &caption, const QString &filter, const QString &folder,
                              const QString &suffix) {
    DialogAnswers::Answer answer;
    if (scripted(QStringLiteral("file"), caption, filter, &answer)) {
        if (cancels(answer) || !answer.hasText || answer.text.isEmpty())
            return QString();
        // The suffix is added only to a name that has none, as setDefaultSuffix does for the
        // dialog below: with the suffix pdf, "out" becomes "out.pdf" and "out.txt" stays.
        if (suffix.isEmpty() || !QFileInfo(answer.text).suffix().isEmpty())
            return answer.text;
        return answer.text + QLatin1Char('.') + suffix;
    }
    // Qt's own dialog rather than the platform's, so that its texts follow the program's translation.
    QFileDialog chooser(parent, caption, folder, filter);
    chooser.setObjectName(QStringLiteral("saveFileDialog"));
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    chooser.setAcceptMode(QFileDialog::AcceptSave);
    chooser.setFileMode(QFileDialog::AnyFile);
    chooser.setDefaultSuffix(suffix);
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty())
        return QString();
    return chooser.selectedFiles().constFirst();
}

QColor ColourChooser::choose(QWidget *parent, const QString &caption, const QColor &initial) {
    DialogAnswers::Answer answer;
    // A cancel, or an answer without a colour, gives an invalid QColor, which is also what
    // QColorDialog returns on cancel; callers tell by isValid.
    if (scripted(QStringLiteral("colour"), caption, initial.name(), &answer))
        return cancels(answer) || !answer.hasColour ? QColor() : answer.colour;
    return QColorDialog::getColor(initial, parent, caption);
}

bool PrintChooser::choose(QWidget *parent, QPrinter &printer) {
    DialogAnswers::Answer answer;
    if (scripted(QStringLiteral("print"), QString(), printer.printerName(), &answer)) {
        if (cancels(answer))
            return false;
        // A text answer is the path of a PDF file, and the caller's printer is switched to write
        // there. Any other answer that is not a cancel accepts the printer as it stands.
        if (answer.hasText) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(answer.text);
        }
        return true;
    }
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace molvet
