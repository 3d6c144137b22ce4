#pragma once

#include <QList>
#include <QString>

class QGridLayout;
class QPushButton;
class QWidget;

namespace molvet {

// The touch keypad that the login, the code dialog and the numeric pad share: the character keys
// "1" … "9", "0", "00" and "." (named btnBir … btnDokuz, btnSifir, btnSifir1, btnNokta) in a 3 × 4
// block, and beside them the back key, "Sil", "OK" and the close key (btnGeriAl, btnSil, btnGiris,
// btnIptal). A keypad for a code shows neither "00" nor ".". Keys take no focus, so the entry keeps it. The owner
// connects them.
struct KeypadKeys {
    QGridLayout *layout = nullptr;
    QList<QPushButton *> characterKeys;
    QPushButton *btnGeriAl = nullptr;
    QPushButton *btnSil = nullptr;
    QPushButton *btnGiris = nullptr;
    QPushButton *btnIptal = nullptr;
    // "00" and ".", which only a number uses.
    QPushButton *btnSifir1 = nullptr;
    QPushButton *btnNokta = nullptr;

    static KeypadKeys build(QWidget *owner, const QString &closeCaption);
    // Shows or hides "00" and "."; a keypad for a code hides them.
    void showNumberKeys(bool shown) const;
};

} // namespace molvet
