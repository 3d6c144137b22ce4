/*
 * Shows a short text in a corner of the screen without taking the focus from the window in use.
 * showAlert sizes and places the window, shows it and starts the single-shot timer; the timeout
 * and the delete button both end in closeAlert, but only the button emits dismissed.
 */
#include "alert_window.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace molvet {

namespace {
constexpr int kMargin = 8;

Qt::WindowFlags alertFlags(bool onTop) {
    Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus;
    if (onTop)
        flags |= Qt::WindowStaysOnTopHint;
    return flags;
}
} // namespace

AlertWindow::AlertWindow(QWidget *parent)
    : QWidget(parent, alertFlags(false)), m_label(new QLabel(this)), m_deleteButton(new QToolButton(this)),
      m_timer(new QTimer(this)) {
    setObjectName(QStringLiteral("alertWindow"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_label->setObjectName(QStringLiteral("alertText"));
    m_label->setTextFormat(Qt::AutoText);
    m_label->setWordWrap(true);
    m_label->setMinimumWidth(220);
    m_deleteButton->setObjectName(QStringLiteral("deleteButton"));
    m_deleteButton->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    m_deleteButton->setAutoRaise(true);
    m_deleteButton->hide();
    // Hidden before the signal goes out, so a slot that shows the alert again is not undone by
    // this close.
    connect(m_deleteButton, &QToolButton::clicked, this, [this] {
        closeAlert();
        Q_EMIT dismissed();
    });

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(m_label, 1);
    layout->addWidget(m_deleteButton, 0, Qt::AlignTop);

    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &AlertWindow::closeAlert);
}

void AlertWindow::setText(const QString &text) {
    m_label->setText(text);
}

QString AlertWindow::text() const {
    return m_label->text();
}

// Shown again with show(), not showAlert(), so a running hide time goes on instead of starting
// over.
void AlertWindow::setOnTop(bool onTop) {
    if (onTop == m_onTop)
        return;
    m_onTop = onTop;
    const bool wasShown = isVisible();
    setWindowFlags(alertFlags(onTop)); // hides the window
    if (wasShown)
        show();
}

void AlertWindow::setDeleteButtonVisible(bool visible) {
    m_deleteButton->setVisible(visible);
}

// QRect's right() is left + width - 1, hence the + 1: on an 800 wide area a 220 wide alert goes to
// x = 799 - 220 - 8 + 1 = 572 and ends 8 pixels before the edge.
void AlertWindow::place() {
    adjustSize();
    QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    const QSize size = frameGeometry().size();
    if (m_position == Position::TopLeft)
        move(area.topLeft() + QPoint(kMargin, kMargin));
    else
        move(area.right() - size.width() - kMargin + 1, area.bottom() - size.height() - kMargin + 1);
}

void AlertWindow::showAlert() {
    place();
    show();
    // Starting a running timer restarts it, so a repeated alert gets its full time.
    if (m_hideAfterMs > 0)
        m_timer->start(m_hideAfterMs);
    else
        m_timer->stop();
}

void AlertWindow::closeAlert() {
    m_timer->stop();
    hide();
}

} // namespace molvet
