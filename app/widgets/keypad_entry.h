#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QAbstractButton;
class QEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace molvet {

struct KeypadKeys;

// The entry of a touch keypad, owned by its window: it holds the entry (an edit, a display panel or
// a button that shows the entry) and the keypad's length limit, applies the keypad rule to the
// character keys, the back key and "Sil", and reports "OK" and, in an edit, the Enter key as
// confirmed(). The close key stays the window's own.
class KeypadEntry : public QObject {
    Q_OBJECT
public:
    // Enter typed in the edit is swallowed and confirms; a character typed into the empty entry "0" is
    // taken by the keypad rule; other keys reach the edit.
    KeypadEntry(QLineEdit *entry, int limit, QObject *owner);
    KeypadEntry(QLabel *entry, int limit, QObject *owner);
    KeypadEntry(QAbstractButton *entry, int limit, QObject *owner);

    // Connects the character keys, the back key, "Sil" and "OK" of a keypad.
    void connectKeys(const KeypadKeys &keys);
    // One more key whose caption is typed (a keypad of another layout).
    void addCharacterKey(QPushButton *key);

    QString text() const;
    void setText(const QString &text);

    // A character key: its caption is added by the keypad rule.
    void press(const QString &caption);
    // The back key: the last character goes; an entry that becomes empty is "0".
    void back();
    // "Sil": the entry becomes "0".
    void clear();
    // An edit that holds a code: its characters are masked, and the empty entry "0" shows as an empty
    // field (nothing to mistake for a typed character). Unmasked, the edit shows its text.
    void setMasked(bool masked);

Q_SIGNALS:
    void confirmed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_edit = nullptr;
    std::function<QString()> m_text;
    std::function<void(const QString &)> m_setText;
    int m_limit;
    bool m_masked = false;

    void showEcho();
};

} // namespace molvet
