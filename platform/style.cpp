#include "style.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTimer>
#include <QTranslator>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <optional>

#ifdef MOLVET_HAVE_XCB
#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <xcb/xcb.h>
#endif

namespace molvet {

bool applyWindowStyle(QApplication &app, const QString &name, QString *error) {
    if (name != QLatin1String("Iceberg Classico")) {
        if (error)
            *error = QStringLiteral("Stil bulunamadı: %1").arg(name);
        return false;
    }
    QFile sheet(QStringLiteral(":/platform/iceberg-classico.qss"));
    if (!sheet.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Stil yüklenemedi: %1").arg(name);
        return false;
    }
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        app.setStyle(fusion);
    app.setStyleSheet(QString::fromUtf8(sheet.readAll()));
    return true;
}

bool useTurkishInterface(QApplication &app) {
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    auto *qt = new QTranslator(&app);
    if (!qt->load(QLocale(QLocale::Turkish, QLocale::Turkey), QStringLiteral("qtbase"), QStringLiteral("_"),
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete qt;
        return false;
    }
    QCoreApplication::installTranslator(qt);
    return true;
}

namespace {

#ifdef MOLVET_HAVE_XCB
// The window a window property names, or XCB_WINDOW_NONE (also when the window no longer exists).
xcb_window_t windowProperty(xcb_connection_t *c, xcb_window_t window, xcb_atom_t property) {
    xcb_generic_error_t *error = nullptr;
    xcb_get_property_reply_t *reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, XCB_ATOM_WINDOW, 0, 1), &error);
    free(error);
    xcb_window_t named = XCB_WINDOW_NONE;
    if (reply && reply->type == XCB_ATOM_WINDOW && reply->format == 32 &&
        xcb_get_property_value_length(reply) >= int(sizeof(xcb_window_t)))
        named = *static_cast<const xcb_window_t *>(xcb_get_property_value(reply));
    free(reply);
    return named;
}

// A window manager that follows the freedesktop hints names a window of its own on the root window, and
// that window names itself; a name left behind by a manager that has ended names no live window.
bool supportingWindowManager(xcb_connection_t *c) {
    static const char name[] = "_NET_SUPPORTING_WM_CHECK";
    xcb_intern_atom_reply_t *atomReply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof(name) - 1, name), nullptr);
    const xcb_atom_t check = atomReply ? atomReply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(atomReply);
    if (check == XCB_ATOM_NONE)
        return false;
    for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem; xcb_screen_next(&it)) {
        const xcb_window_t child = windowProperty(c, it.data->root, check);
        if (child != XCB_WINDOW_NONE && windowProperty(c, child, check) == child)
            return true;
    }
    return false;
}
#endif

// The frame the window manager gave the last window it framed: the guess for a window not mapped yet.
QMargins lastFrame;

// Refits a kept window when its window manager tells its frame (X11; elsewhere nothing to do).
void watchFrames();

// Keeps a window inside its screen and, where nothing else gives it one, shows its caption strip.
class ScreenKeeper : public QObject {
public:
    static constexpr const char *Name = "screenKeeper";

    explicit ScreenKeeper(QWidget *window) : QObject(window), m_window(window) {
        setObjectName(QLatin1String(Name));
        window->installEventFilter(this);
        watchFrames();
    }

    static ScreenKeeper *of(QWidget *window) {
        ScreenKeeper *keeper = find(window);
        return keeper ? keeper : new ScreenKeeper(window);
    }

    void setFit(ScreenFit fit) { m_fit = fit; }

    static ScreenKeeper *find(QWidget *window) {
        return dynamic_cast<ScreenKeeper *>(
            window->findChild<QObject *>(QLatin1String(Name), Qt::FindDirectChildrenOnly));
    }

    // The window manager told the window's frame (it may come after the window was placed).
    void frameChanged() { refitLater(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched != m_window)
            return false;
        switch (event->type()) {
        case QEvent::Show:
            if (!m_placing) {
                m_placing = true;
                m_lastTarget = QRect();
                updateStrip();
                place(true);
                m_placing = false;
            }
            break;
        case QEvent::WindowStateChange:
            updateStrip();
            refitLater();
            break;
        case QEvent::Resize:
            layoutStrip();
            refitLater();
            break;
        case QEvent::LayoutRequest:
        case QEvent::Move:
            refitLater();
            break;
        case QEvent::WindowTitleChange:
            if (m_caption)
                m_caption->setText(m_window->windowTitle());
            break;
        default:
            break;
        }
        return false;
    }

private:
    // Growth and moves come in bursts (a layout settles in several passes): the window is fitted once
    // they are over.
    void refitLater() {
        if (m_placing || m_pending || !m_window->isVisible())
            return;
        m_pending = true;
        QTimer::singleShot(0, this, [this] {
            m_pending = false;
            if (m_window->isVisible() && !m_placing) {
                m_placing = true;
                place(false);
                m_placing = false;
            }
        });
    }

    QMargins frameMargins() const {
        QMargins frame;
        if (const QWindow *handle = m_window->windowHandle())
            frame = handle->frameMargins();
        if (!frame.isNull())
            lastFrame = frame;
        else if (!(m_window->windowFlags() & Qt::FramelessWindowHint) && windowManagerRunning())
            frame = lastFrame;
        return frame;
    }

    // Contents that need more than the screen do not push the window past it: the window's minimum is
    // held at the screen, and given back to the layout once the contents fit again.
    void capMinimum(const QSize &room) {
        const QSize need = m_window->minimumSizeHint();
        if (!need.isValid())
            return;
        if (need.width() > room.width() || need.height() > room.height()) {
            const QSize cap = need.boundedTo(room);
            if (m_window->minimumSize() != cap)
                m_window->setMinimumSize(cap);
            m_capped = true;
        } else if (m_capped) {
            m_capped = false;
            m_window->setMinimumSize(0, 0);
            if (QLayout *layout = m_window->layout()) {
                layout->invalidate();
                layout->activate();
            }
        }
    }

    void place(bool shown) {
        const QScreen *screen = m_window->screen();
        if (!screen || !m_window->isWindow() ||
            (m_window->windowState() & (Qt::WindowFullScreen | Qt::WindowMinimized)))
            return;
        const QRect available = screen->availableGeometry();
        const QMargins frame = frameMargins();
        const QRect room = available.marginsRemoved(frame);
        capMinimum(room.size());
        if (shown && m_fit == ScreenFit::Maximised) {
            m_window->setGeometry(room);
            m_window->setWindowState(m_window->windowState() | Qt::WindowMaximized);
            return;
        }
        if (m_window->windowState() & Qt::WindowMaximized) {
            // A window manager keeps a maximised window at the screen's size, but not always after its
            // contents grew; on a bare display it is ours anyway.
            const QRect outer = m_window->frameGeometry();
            const bool off = !available.contains(outer.topLeft()) || !available.contains(outer.bottomRight());
            if ((off || !windowManagerRunning()) && m_window->geometry() != room)
                setGeometry(room);
            return;
        }
        const QSize size = m_window->size()
                               .expandedTo(m_window->minimumSizeHint())
                               .expandedTo(m_window->minimumSize())
                               .boundedTo(room.size());
        QRect outer(m_window->geometry().topLeft(), size);
        outer = outer.marginsAdded(frame);
        if (m_fit == ScreenFit::Centred && (shown || size != m_window->size()))
            outer.moveCenter(available.center());
        if (outer.right() > available.right())
            outer.moveRight(available.right());
        if (outer.bottom() > available.bottom())
            outer.moveBottom(available.bottom());
        if (outer.left() < available.left())
            outer.moveLeft(available.left());
        if (outer.top() < available.top())
            outer.moveTop(available.top());
        const QRect target = outer.marginsRemoved(frame);
        if (target != m_window->geometry())
            setGeometry(target);
    }

    // A window manager may refuse a geometry; the same one is not asked for again until another is due.
    void setGeometry(const QRect &target) {
        if (!m_window->isVisible() || target != m_lastTarget)
            m_window->setGeometry(target);
        m_lastTarget = target;
    }

    bool wantsStrip() const {
        if (!m_window->isWindow() || (m_window->windowState() & Qt::WindowFullScreen))
            return false;
        return (m_window->windowFlags() & Qt::FramelessWindowHint) || !windowManagerRunning();
    }

    void updateStrip() {
        const bool wanted = wantsStrip();
        if (wanted && !m_strip)
            buildStrip();
        if (!m_strip)
            return;
        m_strip->setVisible(wanted);
        layoutStrip();
    }

    void buildStrip() {
        m_strip = new QFrame(m_window);
        m_strip->setObjectName(QStringLiteral("captionStrip"));
        m_caption = new QLabel(m_window->windowTitle(), m_strip);
        m_caption->setObjectName(QStringLiteral("captionText"));
        m_caption->setWordWrap(true);
        m_caption->setTextFormat(Qt::PlainText);
        auto *close = new TouchButton(QStringLiteral("✕"), m_strip);
        close->setObjectName(QStringLiteral("captionClose"));
        close->setToolTip(QStringLiteral("Kapat"));
        close->setAccessibleName(QStringLiteral("Kapat"));
        close->setAutoDefault(false);
        close->setFocusPolicy(Qt::NoFocus);
        close->setFixedSize(TouchTargetHeight, TouchTargetHeight);
        auto *row = new QHBoxLayout(m_strip);
        row->setContentsMargins(8, 0, 0, 0);
        row->setSpacing(8);
        row->addWidget(m_caption, 1);
        row->addWidget(close);
        // A close event, as the title bar's close sends: a window that refuses or asks first still does.
        QObject::connect(close, &QPushButton::clicked, m_window, &QWidget::close);
    }

    // The strip lies over the top of the window; the window's contents start below it.
    void layoutStrip() {
        int height = 0;
        if (m_strip && !m_strip->isHidden()) {
            QLayout *row = m_strip->layout();
            const int width = m_window->width();
            // The strip's own border comes on top of what its row needs, so the close keeps its full height.
            const QMargins frame = m_strip->contentsMargins();
            height = frame.top() + frame.bottom() +
                     std::max(TouchTargetHeight,
                              row->hasHeightForWidth() ? row->heightForWidth(width) : row->sizeHint().height());
            m_strip->setGeometry(0, 0, width, height);
            m_strip->raise();
        }
        if (m_window->contentsMargins() != QMargins(0, height, 0, 0))
            m_window->setContentsMargins(0, height, 0, 0);
    }

    QWidget *m_window;
    std::optional<ScreenFit> m_fit;
    QFrame *m_strip = nullptr;
    QLabel *m_caption = nullptr;
    QRect m_lastTarget;
    bool m_placing = false;
    bool m_pending = false;
    bool m_capped = false;
};

#ifdef MOLVET_HAVE_XCB
// Qt takes a window's frame from the window manager's _NET_FRAME_EXTENTS when it is asked for, and the
// property's change reaches no widget as an event. A window placed before its manager set the property
// (a busy manager sets it after the window was shown and moved) is fitted again once it is set.
class FrameWatch : public QObject, public QAbstractNativeEventFilter {
public:
    static constexpr const char *Name = "frameWatch";

    FrameWatch(xcb_connection_t *c, QCoreApplication *app) : QObject(app) {
        setObjectName(QLatin1String(Name));
        static const char name[] = "_NET_FRAME_EXTENTS";
        xcb_intern_atom_reply_t *reply =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof(name) - 1, name), nullptr);
        m_extents = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        app->installNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override {
        if (eventType != "xcb_generic_event_t" || m_extents == XCB_ATOM_NONE)
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto *notify = static_cast<const xcb_property_notify_event_t *>(message);
        if (notify->atom != m_extents)
            return false;
        if (QWidget *window = QWidget::find(WId(notify->window)))
            if (ScreenKeeper *keeper = ScreenKeeper::find(window))
                keeper->frameChanged();
        return false;
    }

private:
    xcb_atom_t m_extents = XCB_ATOM_NONE;
};
#endif

void watchFrames() {
#ifdef MOLVET_HAVE_XCB
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || app->findChild<QObject *>(QLatin1String(FrameWatch::Name), Qt::FindDirectChildrenOnly))
        return;
    if (const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        if (xcb_connection_t *c = x11->connection())
            new FrameWatch(c, app);
#endif
}

} // namespace

bool windowManagerRunning() {
    const QByteArray forced = qgetenv("MOLVET_WINDOW_MANAGER");
    if (forced == "0")
        return false;
    if (forced == "1")
        return true;
#ifdef MOLVET_HAVE_XCB
    if (const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        if (xcb_connection_t *c = x11->connection())
            return supportingWindowManager(c);
#endif
    return true;
}

void keepOnScreen(QWidget *window) {
    ScreenKeeper::of(window);
}

void fitToScreen(QWidget *window, ScreenFit fit) {
    ScreenKeeper::of(window)->setFit(fit);
}

QRect TouchButton::captionRect() const {
    QStyleOptionButton option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
}

QSize TouchButton::frameSize() const {
    QStyleOptionButton option;
    initStyleOption(&option);
    option.rect = QRect(0, 0, 200, 100);
    const QRect inner = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    return {200 - inner.width(), 100 - inner.height()};
}

QSize TouchButton::sizeHint() const {
    const QSize one = QPushButton::sizeHint();
    const QFontMetrics fm(font());
    // Room for a second line where the caption can break.
    const int lines = text().contains(QLatin1Char(' ')) ? 2 : 1;
    return {one.width(), std::max({one.height(), TouchTargetHeight, lines * fm.lineSpacing() + frameSize().height()})};
}

QSize TouchButton::minimumSizeHint() const {
    const QFontMetrics fm(font());
    int word = 0;
    for (const QString &w : captionText().split(QLatin1Char(' '), Qt::SkipEmptyParts))
        word = std::max(word, fm.horizontalAdvance(w));
    return {std::max(word + frameSize().width() + 2, 24), sizeHint().height()};
}

QString TouchButton::captionText() const {
    QString shown;
    const QString caption = text();
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        shown.append(caption.at(i));
    }
    return shown;
}

void TouchButton::paintEvent(QPaintEvent *) {
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    p.drawControl(QStyle::CE_PushButton, option);
    // As a plain button draws its label: the access key underlined only where the style shows them.
    int flags = CaptionFlags;
    if (!style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this))
        flags |= Qt::TextHideMnemonic;
    p.drawItemText(captionRect(), flags, palette(), isEnabled(), text(), QPalette::ButtonText);
}

QPushButton *focusTouchButton(QWidget *parent, const QString &name, const QString &caption) {
    auto *b = new TouchButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setMinimumHeight(TouchTargetHeight);
    return b;
}

QPushButton *touchButton(QWidget *parent, const QString &name, const QString &caption) {
    QPushButton *b = focusTouchButton(parent, name, caption);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace molvet
