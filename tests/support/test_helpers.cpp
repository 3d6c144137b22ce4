// The shared test helpers fail the case that uses them wrongly, and stop it cleanly: a missing child
// stops the case, a modal that never came fails it, and a failure inside a modal closes the modal.
#include "support/dialogs.h"
#include "support/find_child.h"

#include <QDialog>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace molvet;

namespace {

TEST(TestHelpers, ChildFindsItsWidgetOrStopsTheCase) {
    QWidget window;
    window.setObjectName(QStringLiteral("pencere"));
    auto *ok = new QPushButton(&window);
    ok->setObjectName(QStringLiteral("btnTamam"));
    EXPECT_EQ(test::child<QPushButton>(&window, QStringLiteral("btnTamam")), ok);
    // Not there, or there with another type.
    for (const char *name : {"btnYok", "btnTamam"}) {
        SCOPED_TRACE(name);
        try {
            if (QLatin1String(name) == QLatin1String("btnTamam"))
                test::child<QDialog>(&window, QString::fromLatin1(name));
            else
                test::child<QPushButton>(&window, QString::fromLatin1(name));
            ADD_FAILURE() << "no exception";
        } catch (const test::MissingChild &e) {
            EXPECT_EQ(std::string(e.what()), std::string("no ") + name + " in pencere");
        }
    }
}

TEST(TestHelpers, AModalThatNeverCameFailsTheCase) {
    EXPECT_NONFATAL_FAILURE(
        {
            const auto watch = test::whenModalShown([](QWidget *) {}, 60);
            QTest::qWait(150);
        },
        "never shown");
    // A cancelled watch is no failure.
    auto cancelled = test::whenModalShown([](QWidget *) {}, 60);
    cancelled.cancel();
}

// The modal's function reaching for a widget the modal lacks fails the case and closes the modal, so
// that the call that opened it returns.
TEST(TestHelpers, AFailureInsideAModalClosesIt) {
    EXPECT_NONFATAL_FAILURE(
        {
            QDialog dialog;
            dialog.setObjectName(QStringLiteral("soru"));
            const auto watch = test::whenModalShown(
                [](QWidget *modal) { test::child<QPushButton>(modal, QStringLiteral("btnYok"))->click(); });
            EXPECT_EQ(dialog.exec(), QDialog::Rejected);
            EXPECT_TRUE(watch.shown());
        },
        "no btnYok in soru");
}

} // namespace
