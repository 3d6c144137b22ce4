#include "keypad_entry.h"

#include "app/keypad.h"
#include "app/widgets/keypad_keys.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace molvet {

KeypadEntry::KeypadEntry(QLineEdit *entry, int limit, QObject *owner) : QObject(owner), m_edit(entry), m_limit(limit) {
    m_edit->installEventFilter(this);
}

KeypadEntry::KeypadEntry(QLabel *entry, int limit, QObject *owner) : QObject(owner), m_panel(entry), m_limit(limit) {}

void KeypadEntry::connectKeys(const KeypadKeys &keys) {
    for (QPushButton *key : keys.characterKeys)
        addCharacterKey(key);
    connect(keys.btnGeriAl, &QPushButton::clicked, this, &KeypadEntry::back);
    connect(keys.btnSil, &QPushButton::clicked, this, &KeypadEntry::clear);
    connect(keys.btnGiris, &QPushButton::clicked, this, &KeypadEntry::confirmed);
}

void KeypadEntry::addCharacterKey(QPushButton *key) {
    connect(key, &QPushButton::clicked, this, [this, key] { press(key->text()); });
}

QString KeypadEntry::text() const {
    return m_edit ? m_edit->text() : m_panel->text();
}

void KeypadEntry::setText(const QString &text) {
    if (m_edit)
        m_edit->setText(text);
    else
        m_panel->setText(text);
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

bool KeypadEntry::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Q_EMIT confirmed();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace molvet
