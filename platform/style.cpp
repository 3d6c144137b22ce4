#include "style.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QScreen>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QWidget>

#include <algorithm>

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

namespace {

// Sets the window's geometry from its screen when it is shown, before the system maps it.
class ScreenFitter : public QObject {
public:
    ScreenFitter(QWidget *window, ScreenFit fit) : QObject(window), m_window(window), m_fit(fit) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == m_window && event->type() == QEvent::Show && !m_placing) {
            m_placing = true;
            place();
            m_placing = false;
        }
        return false;
    }

private:
    void place() {
        const QScreen *screen = m_window->screen();
        if (!screen)
            return;
        const QRect available = screen->availableGeometry();
        if (m_fit == ScreenFit::Maximised) {
            m_window->setGeometry(available);
            m_window->setWindowState(m_window->windowState() | Qt::WindowMaximized);
            return;
        }
        const QSize size = m_window->size().boundedTo(available.size()).expandedTo(m_window->minimumSizeHint());
        QRect frame(QPoint(), size.boundedTo(available.size()));
        frame.moveCenter(available.center());
        m_window->setGeometry(frame);
    }

    QWidget *m_window;
    ScreenFit m_fit;
    bool m_placing = false;
};

} // namespace

void fitToScreen(QWidget *window, ScreenFit fit) {
    new ScreenFitter(window, fit);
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
    for (const QString &w : text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
        word = std::max(word, fm.horizontalAdvance(w));
    return {std::max(word + frameSize().width() + 2, 24), sizeHint().height()};
}

void TouchButton::paintEvent(QPaintEvent *) {
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    p.drawControl(QStyle::CE_PushButton, option);
    p.drawItemText(captionRect(), CaptionFlags, palette(), isEnabled(), text(), QPalette::ButtonText);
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
