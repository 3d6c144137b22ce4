#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <functional>

namespace molvet {

// The one clock of the program. Tests pin the wall time and take over the waits, so nothing in a
// test depends on the real time of day or sleeps for real.
class Clock {
public:
    static QDateTime now();
    static QDate today() { return now().date(); }
    static QTime timeOfDay() { return now().time(); }
    // The time of day as stored beside a day column: "HH:mm:ss".
    static QString timeText() { return now().toString(QStringLiteral("HH:mm:ss")); }

    // Milliseconds on a monotonic clock (never goes back with the wall clock).
    static qint64 monotonicMs();
    // Blocks the calling (user-interface) thread for ms milliseconds, measured monotonically.
    static void waitMs(qint64 ms);

    // Test hooks.
    static void pin(const QDateTime &at);
    static void unpin();
    static void advance(qint64 ms);
    // Replaces the blocking wait (nullptr restores it); the pinned clock is advanced by the waits either way.
    static void setWaiter(std::function<void(qint64)> waiter);
};

} // namespace molvet
