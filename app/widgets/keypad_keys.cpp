/*
 * Creates the shared block of touch keys and lays it out in a grid of four rows and four columns.
 * The buttons belong to the owner widget, while the struct holds only pointers, so its copies
 * refer to the same keys. The order of characterKeys matters, because "0", "00" and "." are later
 * found by their index.
 */
#include "keypad_keys.h"

#include <QGridLayout>
#include <QPushButton>

namespace molvet {

KeypadKeys KeypadKeys::build(QWidget *owner, const QString &closeCaption) {
    const auto key = [owner](const char *name, const QString &caption) {
        auto *button = new QPushButton(caption, owner);
        button->setObjectName(QString::fromLatin1(name));
        button->setMinimumSize(72, 56);
        button->setFocusPolicy(Qt::NoFocus);
        // In a dialog an auto-default button can be pressed by Enter, which here is meant to
        // confirm the entry.
        button->setAutoDefault(false);
        return button;
    };
    KeypadKeys keys;
    // Made without a parent; the owner has to add it to a layout of its own.
    keys.layout = new QGridLayout;
    const char *digitNames[] = {"btnBir",  "btnIki",  "btnUc",    "btnDort", "btnBes",
                                "btnAlti", "btnYedi", "btnSekiz", "btnDokuz"};
    for (int i = 0; i < 9; ++i) {
        keys.characterKeys << key(digitNames[i], QString::number(i + 1));
        // Puts 7, 8, 9 in the top row: "1" (i = 0) lands in row 2, column 0, and "9" (i = 8) in
        // row 0, column 2.
        keys.layout->addWidget(keys.characterKeys.last(), 2 - i / 3, i % 3);
    }
    const QList<QPair<const char *, QString>> bottom = {
        {"btnSifir", QStringLiteral("0")}, {"btnSifir1", QStringLiteral("00")}, {"btnNokta", QStringLiteral(".")}};
    for (int i = 0; i < bottom.size(); ++i) {
        keys.characterKeys << key(bottom[i].first, bottom[i].second);
        keys.layout->addWidget(keys.characterKeys.last(), 3, i);
    }
    // Nine digits fill indexes 0 to 8, so "0" is 9, "00" is 10 and "." is 11.
    keys.btnSifir1 = keys.characterKeys[10];
    keys.btnNokta = keys.characterKeys[11];
    keys.btnGeriAl = key("btnGeriAl", QStringLiteral("⌫"));
    keys.btnSil = key("btnSil", QStringLiteral("Sil"));
    keys.btnGiris = key("btnGiris", QStringLiteral("OK"));
    keys.btnIptal = key("btnIptal", closeCaption);
    keys.layout->addWidget(keys.btnGeriAl, 0, 3);
    keys.layout->addWidget(keys.btnSil, 1, 3);
    keys.layout->addWidget(keys.btnGiris, 2, 3);
    keys.layout->addWidget(keys.btnIptal, 3, 3);
    return keys;
}

void KeypadKeys::showNumberKeys(bool shown) const {
    btnSifir1->setVisible(shown);
    btnNokta->setVisible(shown);
    // Without them, "0" takes their row.
    QPushButton *zero = characterKeys[9];
    // The column span is given when a widget is added, so "0" is taken out and put back with a
    // span of 1 or 3.
    layout->removeWidget(zero);
    layout->addWidget(zero, 3, 0, 1, shown ? 1 : 3);
}

} // namespace molvet
