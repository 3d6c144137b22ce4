#pragma once

#include <QLineEdit>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QPushButton;

namespace molvet {

// The on-screen keyboard of a text entry on a touch terminal: Turkish letter rows, digits, space and
// backspace, with a shift key for small letters. It never takes the focus, so the entry keeps its
// cursor; type receives each key's text and erase the backspace.
class TouchKeyboard : public QWidget {
public:
    TouchKeyboard(std::function<void(const QString &)> type, std::function<void()> erase, QWidget *parent);

private:
    QPushButton *key(const QString &caption);
    // Turkish casing: I and ı, İ and i are pairs.
    void setSmall(bool small);

    std::function<void(const QString &)> m_type;
    std::function<void()> m_erase;
    QList<QPushButton *> m_letters;
};

// A touch keyboard that types into the line edit target() names at each key (none: the key does
// nothing), for a window whose keyboard serves whichever of its entries was touched last.
TouchKeyboard *lineEditKeyboard(std::function<QLineEdit *()> target, QWidget *parent);

} // namespace molvet
