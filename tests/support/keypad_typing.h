#pragma once

#include <QPushButton>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

namespace molvet::test {

// Types digits and "." on a window's touch keypad (keys btnSifir … btnDokuz, btnNokta).
inline void typeOnKeypad(QWidget *window, const QString &keys) {
    static const char *digits[] = {"btnSifir", "btnBir",  "btnIki",  "btnUc",    "btnDort",
                                   "btnBes",   "btnAlti", "btnYedi", "btnSekiz", "btnDokuz"};
    for (QChar c : keys) {
        const char *name = c == QLatin1Char('.') ? "btnNokta" : digits[c.digitValue()];
        auto *key = window->findChild<QPushButton *>(QString::fromLatin1(name));
        ASSERT_NE(key, nullptr) << name;
        key->click();
    }
}

} // namespace molvet::test
