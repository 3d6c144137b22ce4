/*
 * Builds a keyboard of push buttons that reports to two callbacks, one receiving text and one
 * erasing. A character key sends the caption it has at the moment of the click, so the shift key
 * changes what is typed merely by rewriting captions. lineEditKeyboard connects the callbacks to a
 * line edit that is looked up anew at each key.
 */
#include "touch_keyboard.h"

#include "platform/style.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

namespace molvet {

TouchKeyboard::TouchKeyboard(std::function<void(const QString &)> type, std::function<void()> erase, QWidget *parent)
    : QWidget(parent), m_type(std::move(type)), m_erase(std::move(erase)) {
    static const char *const rows[] = {"1234567890", "QWERTYUIOPĞÜ", "ASDFGHJKLŞİ", "ZXCVBNMÖÇ.,"};
    auto *grid = new QGridLayout(this);
    grid->setSpacing(3);
    int row = 0;
    for (const char *keys : rows) {
        // Decoded before it is split, because letters such as Ğ take two bytes in UTF-8 and would
        // otherwise fall apart into two keys.
        const QString text = QString::fromUtf8(keys);
        for (int column = 0; column < text.size(); ++column) {
            QPushButton *b = key(text.mid(column, 1));
            m_letters.append(b);
            connect(b, &QPushButton::clicked, this, [this, b] { m_type(b->text()); });
            grid->addWidget(b, row, column);
        }
        ++row;
    }
    QPushButton *shift = key(QStringLiteral("Aa"));
    shift->setCheckable(true);
    connect(shift, &QPushButton::toggled, this, [this](bool small) { setSmall(small); });
    QPushButton *space = key(QStringLiteral("Boşluk"));
    connect(space, &QPushButton::clicked, this, [this] { m_type(QStringLiteral(" ")); });
    QPushButton *back = key(QStringLiteral("←"));
    back->setToolTip(QStringLiteral("Sil"));
    connect(back, &QPushButton::clicked, this, [this] { m_erase(); });
    // The loop leaves row at the line below the letters. The spans 2 + 8 + 2 fill 12 columns, the
    // length of the longest letter row.
    grid->addWidget(shift, row, 0, 1, 2);
    grid->addWidget(space, row, 2, 1, 8);
    grid->addWidget(back, row, 10, 1, 2);
}

QPushButton *TouchKeyboard::key(const QString &caption) {
    auto *b = new QPushButton(caption, this);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    b->setMinimumSize(40, TouchTargetHeight);
    return b;
}

void TouchKeyboard::setSmall(bool small) {
    for (QPushButton *b : m_letters) {
        const QString t = b->text();
        if (small)
            b->setText(t == QStringLiteral("I")   ? QStringLiteral("ı")
                       : t == QStringLiteral("İ") ? QStringLiteral("i")
                                                  : t.toLower());
        else
            b->setText(t == QStringLiteral("ı")   ? QStringLiteral("I")
                       : t == QStringLiteral("i") ? QStringLiteral("İ")
                                                  : t.toUpper());
    }
}

TouchKeyboard *lineEditKeyboard(std::function<QLineEdit *()> target, QWidget *parent) {
    return new TouchKeyboard(
        [target](const QString &text) {
            // insert() replaces a selection and backspace() deletes it, as the keys of a real
            // keyboard do.
            if (QLineEdit *edit = target())
                edit->insert(text);
        },
        [target] {
            if (QLineEdit *edit = target())
                edit->backspace();
        },
        parent);
}

} // namespace molvet
