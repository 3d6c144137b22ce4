// A window manager that tells a window's frame only after the window was placed (a busy manager sets
// _NET_FRAME_EXTENTS late): the window is fitted again with that frame (run with the layout test by
// tests/main/on-display.sh, with a window manager).
#include "display_checks.h"

#include "platform/style.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

using namespace molvet;
using namespace molvet::test;

namespace {

TEST(FrameTest, AFrameToldLateRefitsTheWindow) {
    if (!onRealDisplay() || !withWindowManager())
        GTEST_SKIP() << "runs on an X display of its own with a window manager: ctest -R layout_.*_wm";
    QWidget window;
    window.setWindowTitle(QStringLiteral("Çerçeve"));
    keepOnScreen(&window);
    const QRect available = window.screen()->availableGeometry();
    window.resize(available.size());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The manager's own frame is known and the window fits with it.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !window.windowHandle()->frameMargins().isNull() && available.contains(window.frameGeometry()); },
        5000))
        << rectText(window.frameGeometry()).toStdString();
    const QMargins first = window.windowHandle()->frameMargins();

    // Then it tells a frame twice as deep below: the window is not moved or resized by anybody else.
    const QMargins later(first.left(), first.top(), first.right(), first.bottom() + 40);
    xcb_connection_t *c = xcbConnection();
    const quint32 extents[4] = {quint32(later.left()), quint32(later.right()), quint32(later.top()),
                                quint32(later.bottom())};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window.winId()), atom(c, "_NET_FRAME_EXTENTS"),
                        XCB_ATOM_CARDINAL, 32, 4, extents);
    xcb_flush(c);

    // The window gives up the room the deeper frame takes (the manager may tell its own frame again
    // once the window was resized; a window that fits is not made taller again).
    const int room = available.height() - later.top() - later.bottom();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.geometry().height() <= room; }, 5000))
        << "window " << rectText(window.geometry()).toStdString() << ", room below the frame told " << room;
}

} // namespace
