/*
 * Serves the time either from the system clocks or, while pinned, from values held in this
 * namespace. Pinned values do not move by themselves: waitMs() moves them on through advance() by
 * the time waited, whether or not a waiter is set.
 */
#include "clock.h"

#include <QElapsedTimer>
#include <QThread>

namespace molvet {

namespace {
bool g_pinned = false;
QDateTime g_pinnedAt;
qint64 g_pinnedMonotonic = 0;
std::function<void(qint64)> g_waiter;

QElapsedTimer &monotonic() {
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer;
}
} // namespace

QDateTime Clock::now() {
    return g_pinned ? g_pinnedAt : QDateTime::currentDateTime();
}

qint64 Clock::monotonicMs() {
    return g_pinned ? g_pinnedMonotonic : monotonic().elapsed();
}

void Clock::waitMs(qint64 ms) {
    if (ms <= 0)
        return;
    if (g_waiter) {
        g_waiter(ms);
    } else if (!g_pinned) {
        // The rest is measured again after each sleep, because a sleep can end early: if 100 ms
        // end after 98, the loop sleeps 2 more.
        const qint64 until = monotonic().elapsed() + ms;
        for (qint64 left = ms; left > 0; left = until - monotonic().elapsed())
            QThread::msleep(static_cast<unsigned long>(left));
    }
    if (g_pinned)
        advance(ms);
}

void Clock::pin(const QDateTime &at) {
    g_pinned = true;
    g_pinnedAt = at;
}

void Clock::unpin() {
    g_pinned = false;
    g_waiter = nullptr;
}

void Clock::advance(qint64 ms) {
    g_pinnedAt = g_pinnedAt.addMSecs(ms);
    g_pinnedMonotonic += ms;
}

void Clock::setWaiter(std::function<void(qint64)> waiter) {
    g_waiter = std::move(waiter);
}

} // namespace molvet
