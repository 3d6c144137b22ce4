#pragma once

#include "platform/style.h"

#include <QPushButton>
#include <QString>
#include <QWidget>

namespace molvet {

// A touch button of the main window: it takes no focus and never answers Enter, which the window
// counts (the key gesture). Its caption wraps onto two lines where the button is narrow.
inline QPushButton *makeTouchButton(QWidget *parent, const char *name, const QString &caption) {
    auto *b = new TouchButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

inline QWidget *makePanel(QWidget *parent, const char *name) {
    auto *w = new QWidget(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace molvet
