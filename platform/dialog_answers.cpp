#include "dialog_answers.h"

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

void DialogAnswers::pushText(const QString &text, int id) {
    Answer a;
    a.id = id;
    a.hasId = true;
    a.text = text;
    a.hasText = true;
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
    if (g_log.size() >= kKept)
        g_log.removeFirst();
    g_log.append(dialog);
}

bool DialogAnswers::take(Answer *answer) {
    if (g_queue.isEmpty())
        return false;
    *answer = g_queue.dequeue();
    return true;
}

} // namespace molvet
