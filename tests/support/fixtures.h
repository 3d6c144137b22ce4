#pragma once
// The fixture chain of the tests, each level adding one resource:
//   SampleDbTest  a fresh database with the sample restaurant, a pinned clock and no queued answers;
//   FloorTest     and the program's windows, built by the same factory as the program's start-up.
#include "sample/sample_restaurant.h"
#include "support/find_child.h"
#include "support/test_database.h"

#include "main/window_factory.h"
#include "platform/clock.h"
#include "platform/dialog_answers.h"
#include "tableservice/anamenu/anamenu_frm.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace molvet::test {

// The moment the clock is pinned to: a weekday lunchtime.
inline QDateTime pinnedNow() {
    return QDateTime(QDate(2026, 12, 16), QTime(12, 30, 0));
}

// Pins the clock for its lifetime.
struct PinnedClock {
    explicit PinnedClock(const QDateTime &at = pinnedNow()) { Clock::pin(at); }
    ~PinnedClock() { Clock::unpin(); }
    PinnedClock(const PinnedClock &) = delete;
    PinnedClock &operator=(const PinnedClock &) = delete;
};

class SampleDbTest : public ::testing::Test {
protected:
    static inline const QString Terminal = QStringLiteral("TERM-1");

    void SetUp() override {
        clock = std::make_unique<PinnedClock>();
        SampleRestaurant::load(database.db(), database.dir(), Terminal);
        DialogAnswers::clear();
    }
    void TearDown() override {
        DialogAnswers::clear();
        clock.reset();
    }

    Db &db() { return database.db(); }
    // The printer file of a hall's bill printer or of a department.
    QString printer(const QString &name) const { return SampleRestaurant::printerPath(database.dir(), name); }

    TestDatabase database;
    std::unique_ptr<PinnedClock> clock;
};

// The program's windows over db: the main window without its lock and splash screen, the others built by
// the program's factory. A fixture that keeps a database of its own builds its windows with this.
// launched, when given, collects the companion programs the windows start (none is really started).
inline void buildFloor(Db &db, const QString &terminal, std::unique_ptr<Tanamenu_frm> &main, WindowSet &windows,
                       QStringList *launched = nullptr) {
    Tanamenu_frm::Options quiet;
    quiet.singleInstance = false;
    quiet.splash = false;
    main = std::make_unique<Tanamenu_frm>(quiet);
    windows = createWindows(db, main->context(), main.get(), {terminal, [launched](const QString &program) {
                                                                  if (launched)
                                                                      *launched << program;
                                                                  return false;
                                                              }});
}

class FloorTest : public SampleDbTest {
protected:
    void SetUp() override {
        SampleDbTest::SetUp();
        buildFloor(db(), Terminal, main, windows, &launched);
    }
    void TearDown() override {
        windows = WindowSet();
        main.reset();
        SampleDbTest::TearDown();
    }

    Context &context() { return main->context(); }

    std::unique_ptr<Tanamenu_frm> main;
    WindowSet windows;
    // The companion programs the windows started (none is really started).
    QStringList launched;
};

} // namespace molvet::test
