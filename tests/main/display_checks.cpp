#include "display_checks.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QScrollBar>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace molvet::test {

namespace {
// hitButton() is where a button takes a click; the class that exposes it.
struct HitProbe : QAbstractButton {
    using QAbstractButton::hitButton;
};
} // namespace

// What on-display.sh started: "800x600" and "wm" or "bare".
QString displaySize() {
    return qEnvironmentVariable("MOLVET_DISPLAY_SIZE");
}
bool withWindowManager() {
    return qEnvironmentVariable("MOLVET_DISPLAY_MODE") == QLatin1String("wm");
}
QString displayName() {
    return displaySize() + QLatin1Char('-') + qEnvironmentVariable("MOLVET_DISPLAY_MODE");
}
bool onRealDisplay() {
    return QGuiApplication::platformName() == QLatin1String("xcb") && !displaySize().isEmpty();
}

xcb_connection_t *xcbConnection() {
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t *c, const char *name) {
    xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(r);
    return a;
}

// Whether the root window names a window manager's check window (what `xprop -root
// _NET_SUPPORTING_WM_CHECK` shows).
bool rootNamesWindowManager() {
    xcb_connection_t *c = xcbConnection();
    if (!c)
        return false;
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_get_property_reply_t *r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, atom(c, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 0, 1), nullptr);
    const bool named = r && xcb_get_property_value_length(r) == 4;
    free(r);
    return named;
}

// What the window manager's title-bar close does: WM_DELETE_WINDOW sent to the window.
void sendDeleteWindow(QWidget *w) {
    xcb_connection_t *c = xcbConnection();
    if (!c)
        return;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = xcb_window_t(w->windowHandle()->winId());
    event.type = atom(c, "WM_PROTOCOLS");
    event.data.data32[0] = atom(c, "WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, event.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event));
    xcb_flush(c);
}

QString where(const QWidget *w) {
    QString name = w->objectName();
    if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
        name = QString::fromLatin1(w->metaObject()->className());
    if (auto *b = qobject_cast<const QAbstractButton *>(w); b && !b->text().isEmpty())
        name += QStringLiteral(" \"%1\"").arg(b->text());
    if (auto *l = qobject_cast<const QLabel *>(w); l && !l->text().isEmpty())
        name += QStringLiteral(" \"%1\"").arg(l->text().left(40));
    return name;
}

QString rectText(const QRect &r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// A caption without its access-key marks, as a style that underlines the key shows it.
QString shownCaption(const QString &caption) {
    QString shown;
    for (int i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        shown += caption[i];
    }
    return shown;
}

// A child that a scroll area shows through its viewport (a grid's cell editors, a scrolled page) may
// lie outside it, and a view's own parts (a grid's corner, its scroll bars) are no touch targets.
bool insideScrolledArea(const QWidget *w, const QWidget *window) {
    for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (auto *area = qobject_cast<const QAbstractScrollArea *>(p); area && area->viewport()->isAncestorOf(w))
            return true;
    // A data grid's filter entries and footer totals follow its columns as they scroll sideways.
    const bool stripCell =
        w->objectName().startsWith(QLatin1String("filter_")) || w->objectName().startsWith(QLatin1String("footer_"));
    for (const QWidget *p = w->parentWidget(); stripCell && p && p != window; p = p->parentWidget())
        if (p->inherits("molvet::DataGrid"))
            return true;
    return false;
}
bool partOfView(const QWidget *w, const QWidget *window) {
    for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView *>(p) || qobject_cast<const QScrollBar *>(p) ||
            qobject_cast<const QAbstractSpinBox *>(p) || qobject_cast<const QComboBox *>(p))
            return true;
    return qobject_cast<const QScrollBar *>(w) != nullptr;
}

// The height of the area that takes a click (a check box's or radio button's indicator and caption, not
// the whole widget), its tallest column sampled every 2 px.
int clickableHeight(const QAbstractButton *b) {
    bool (QAbstractButton::*hit)(const QPoint &) const = &HitProbe::hitButton;
    int tallest = 0;
    for (int x = 0; x < b->width(); x += 2) {
        int run = 0;
        for (int y = 0; y < b->height(); ++y) {
            run = (b->*hit)(QPoint(x, y)) ? run + 1 : 0;
            tallest = std::max(tallest, run);
        }
    }
    return tallest;
}

// The windows of the display from the bottom of the stack to its top: each child of the root window
// (a window manager's frame, or the program's window itself on a bare display).
QList<xcb_window_t> stackingOrder(xcb_connection_t *c, xcb_window_t root) {
    QList<xcb_window_t> order;
    if (xcb_query_tree_reply_t *r = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr)) {
        const xcb_window_t *children = xcb_query_tree_children(r);
        for (int i = 0; i < xcb_query_tree_children_length(r); ++i)
            order << children[i];
        free(r);
    }
    return order;
}

// The child of the root window that holds w.
xcb_window_t rootChildOf(xcb_connection_t *c, xcb_window_t w) {
    for (;;) {
        xcb_query_tree_reply_t *r = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
        if (!r)
            return XCB_WINDOW_NONE;
        const xcb_window_t parent = r->parent, root = r->root;
        free(r);
        if (parent == root || parent == XCB_WINDOW_NONE)
            return w;
        w = parent;
    }
}

// The mapped windows of process pid (its _NET_WM_PID), searched three levels below the root.
QList<xcb_window_t> windowsOf(xcb_connection_t *c, xcb_window_t under, qint64 pid, int depth) {
    QList<xcb_window_t> found;
    const xcb_atom_t pidAtom = atom(c, "_NET_WM_PID");
    for (xcb_window_t w : stackingOrder(c, under)) {
        xcb_get_window_attributes_reply_t *a =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
        const bool viewable = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
        free(a);
        if (!viewable)
            continue;
        xcb_get_property_reply_t *r =
            xcb_get_property_reply(c, xcb_get_property(c, 0, w, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        if (r && xcb_get_property_value_length(r) == 4 &&
            *static_cast<const uint32_t *>(xcb_get_property_value(r)) == uint32_t(pid))
            found << w;
        free(r);
        if (depth > 1)
            found << windowsOf(c, w, pid, depth - 1);
    }
    return found;
}

} // namespace molvet::test
