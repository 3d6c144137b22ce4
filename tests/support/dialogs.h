#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace molvet::test {

// Runs fn once the next modal window is shown (from inside its event loop), so a test can click in a
// dialog that blocks the call that opened it. Gives up after timeoutMs.
inline void whenModalShown(std::function<void(QWidget *)> fn, int timeoutMs = 5000) {
    auto *timer = new QTimer;
    auto started = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, fn, started, timeoutMs] {
        *started += 20;
        if (QWidget *modal = QApplication::activeModalWidget(); modal && modal->isVisible()) {
            timer->stop();
            timer->deleteLater();
            fn(modal);
        } else if (*started > timeoutMs) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(20);
}

} // namespace molvet::test
