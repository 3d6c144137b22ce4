#pragma once

// The real X display the display tests run on (tests/main/on-display.sh starts Xvfb, and openbox for
// the "wm" runs): what was started, the X connection beneath Qt, and what a finger and an eye see of a
// widget on it.
#include <QList>
#include <QRect>
#include <QString>

#include <xcb/xcb.h>

class QAbstractButton;
class QWidget;

namespace molvet::test {

// What on-display.sh started: "800x600" and "wm" or "bare".
QString displaySize();
bool withWindowManager();
QString displayName();
bool onRealDisplay();
xcb_connection_t *xcbConnection();
xcb_atom_t atom(xcb_connection_t *c, const char *name);

// Whether the root window names a window manager's check window (what `xprop -root
// _NET_SUPPORTING_WM_CHECK` shows).
bool rootNamesWindowManager();

// What the window manager's title-bar close does: WM_DELETE_WINDOW sent to the window.
void sendDeleteWindow(QWidget *w);
QString where(const QWidget *w);
QString rectText(const QRect &r);

// A caption without its access-key marks, as a style that underlines the key shows it.
QString shownCaption(const QString &caption);

// A child that a scroll area shows through its viewport (a grid's cell editors, a scrolled page) may
// lie outside it, and a view's own parts (a grid's corner, its scroll bars) are no touch targets.
bool insideScrolledArea(const QWidget *w, const QWidget *window);
bool partOfView(const QWidget *w, const QWidget *window);

// The height of the area that takes a click (a check box's or radio button's indicator and caption, not
// the whole widget), its tallest column sampled every 2 px.
int clickableHeight(const QAbstractButton *b);

// The windows of the display from the bottom of the stack to its top: each child of the root window
// (a window manager's frame, or the program's window itself on a bare display).
QList<xcb_window_t> stackingOrder(xcb_connection_t *c, xcb_window_t root);

// The child of the root window that holds w.
xcb_window_t rootChildOf(xcb_connection_t *c, xcb_window_t w);

// The mapped windows of process pid (its _NET_WM_PID), searched three levels below the root.
QList<xcb_window_t> windowsOf(xcb_connection_t *c, xcb_window_t under, qint64 pid, int depth = 3);

} // namespace molvet::test
