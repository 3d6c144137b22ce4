#pragma once

#include "support/find_child.h"

#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

namespace molvet::test {

// Types digits and "." on a window's touch keypad (keys btnSifir … btnDokuz, btnNokta).
inline void typeOnKeypad(QWidget *window, const QString &keys) {
    static const char *digits[] = {"btnSifir", "btnBir",  "btnIki",  "btnUc",    "btnDort",
                                   "btnBes",   "btnAlti", "btnYedi", "btnSekiz", "btnDokuz"};
    for (QChar c : keys) {
        const char *name = c == QLatin1Char('.') ? "btnNokta" : digits[c.digitValue()];
        child<QPushButton>(window, QString::fromLatin1(name))->click();
    }
}

// One entry on the code dialog: clears it ("Sil"), types the code on the keys and presses "OK". The
// dialog may stay open (a refused code, a quantity asked next).
inline void enterCode(QWidget *dialog, const QString &code) {
    child<QPushButton>(dialog, QStringLiteral("btnSil"))->click();
    typeOnKeypad(dialog, code);
    child<QPushButton>(dialog, QStringLiteral("btnGiris"))->click();
}

// What answerCodeDialog did: how many codes it typed, and whether the dialog closed on them (false: it
// was still open after the last one, or none was given, and "Close" closed it).
struct CodeDialogAnswer {
    int typed = 0;
    bool taken = false;
};

// Answers the shown code dialog as a user would: enters the codes next() gives, one after the other, as
// long as the dialog stays open (a code, then a quantity the same showing asks for); a dialog still open
// when next() has none left is closed with "Close". A code is taken from next() just before it is typed,
// so a showing that its entry opens anew answers with the codes after it.
inline CodeDialogAnswer answerCodeDialog(QWidget *dialog, const std::function<std::optional<QString>()> &next) {
    CodeDialogAnswer answer;
    while (dialog->isVisible()) {
        const std::optional<QString> code = next();
        if (!code)
            break;
        ++answer.typed;
        enterCode(dialog, *code);
    }
    answer.taken = !dialog->isVisible();
    if (!answer.taken)
        child<QPushButton>(dialog, QStringLiteral("btnIptal"))->click();
    return answer;
}

inline CodeDialogAnswer answerCodeDialog(QWidget *dialog, const QStringList &codes) {
    int at = 0;
    return answerCodeDialog(dialog, [&]() -> std::optional<QString> {
        if (at == codes.size())
            return std::nullopt;
        return codes.at(at++);
    });
}

} // namespace molvet::test
