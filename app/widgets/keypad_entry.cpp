/*
 * Turns key presses into changes of one entry, whether that is an edit, a label or a button. Touch
 * keys go through the functions in keypad, which work out the new text, and the result is written
 * back whole through m_setText. An edit also gets an event filter, which brings Enter and the
 * first typed character onto the same path, and a text watch that keeps the masking right.
 * Confirming only emits a signal; what the entry means is left to the window.
 */
#include "keypad_entry.h"

#include "app/keypad.h"
#include "app/widgets/keypad_keys.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace molvet {

namespace {
// Reads and writes the text of any entry that has text() and setText().
template <class Entry> std::function<QString()> textOf(Entry *entry) {
    // The function holds the bare pointer, so the widget must live as long as the KeypadEntry is
    // used.
    return [entry] { return entry->text(); };
}
template <class Entry> std::function<void(const QString &)> setTextOf(Entry *entry) {
    return [entry](const QString &text) { entry->setText(text); };
}
} // namespace

KeypadEntry::KeypadEntry(QLineEdit *entry, int limit, QObject *owner)
    : QObject(owner), m_edit(entry), m_text(textOf(entry)), m_setText(setTextOf(entry)), m_limit(limit) {
    m_edit->installEventFilter(this);
    // The echo mode depends on the text as well as on m_masked, so it is chosen again at every
    // change.
    connect(m_edit, &QLineEdit::textChanged, this, &KeypadEntry::showEcho);
}

// m_edit stays null for a label or a button, so setMasked has no visible effect on them and no
// keyboard input is filtered.
KeypadEntry::KeypadEntry(QLabel *entry, int limit, QObject *owner)
    : QObject(owner), m_text(textOf(entry)), m_setText(setTextOf(entry)), m_limit(limit) {}

KeypadEntry::KeypadEntry(QAbstractButton *entry, int limit, QObject *owner)
    : QObject(owner), m_text(textOf(entry)), m_setText(setTextOf(entry)), m_limit(limit) {}

void KeypadEntry::connectKeys(const KeypadKeys &keys) {
    for (QPushButton *key : keys.characterKeys)
        addCharacterKey(key);
    connect(keys.btnGeriAl, &QPushButton::clicked, this, &KeypadEntry::back);
    connect(keys.btnSil, &QPushButton::clicked, this, &KeypadEntry::clear);
    connect(keys.btnGiris, &QPushButton::clicked, this, &KeypadEntry::confirmed);
}

void KeypadEntry::addCharacterKey(QPushButton *key) {
    // The caption is read at the click, so a key that is relabelled later types its new caption.
    connect(key, &QPushButton::clicked, this, [this, key] { press(key->text()); });
}

QString KeypadEntry::text() const {
    return m_text();
}

void KeypadEntry::setText(const QString &text) {
    m_setText(text);
}

void KeypadEntry::press(const QString &caption) {
    setText(keypad::press(text(), caption, m_limit));
}

void KeypadEntry::back() {
    setText(keypad::back(text()));
}

void KeypadEntry::clear() {
    setText(keypad::clear());
}

void KeypadEntry::setMasked(bool masked) {
    m_masked = masked;
    showEcho();
}

void KeypadEntry::showEcho() {
    if (!m_edit)
        return;
    if (!m_masked) {
        m_edit->setEchoMode(QLineEdit::Normal);
        return;
    }
    // With masking on, "0" shows nothing; once "7" replaces it one mask character appears, and
    // clearing to "0" empties the field again.
    m_edit->setEchoMode(m_edit->text() == keypad::clear() ? QLineEdit::NoEcho : QLineEdit::Password);
    m_edit->deselect();
}

bool KeypadEntry::eventFilter(QObject *watched, QEvent *event) {
    // A code's edit that takes the focus selects nothing (the window's activation would select all).
    if (watched == m_edit && m_masked && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, m_edit, [edit = m_edit] { edit->deselect(); });
    // The filter sees the key before the edit does. Returning true ends its handling, so Enter
    // does not go on to the dialog and press a default button there.
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Q_EMIT confirmed();
            return true;
        }
        // A character typed on a keyboard into the empty entry "0" follows the keypad rule, so the
        // "0" goes as it does for a key; other typing is the edit's own.
        const QString typed = static_cast<QKeyEvent *>(event)->text();
        // With "0" in the edit, a typed "5" goes through press. Backspace carries no printable
        // text, so it falls through to the edit.
        if (m_edit->text() == keypad::clear() && typed.size() == 1 && typed.at(0).isPrint()) {
            press(typed);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace molvet
