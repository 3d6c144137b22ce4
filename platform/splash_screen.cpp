/*
 * Shows a frameless window that stays on top and closes itself through a one-shot timer. The
 * constructor ties the timer to close(); showSplash() starts it, so closing needs a running event
 * loop. Name and progress can change at any time.
 */
#include "splash_screen.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace molvet {

SplashScreen::SplashScreen(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_name(new QLabel(QStringLiteral("Molvet"), this)), m_progress(new QProgressBar(this)),
      m_timer(new QTimer(this)) {
    setObjectName(QStringLiteral("splashScreen"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_name->setObjectName(QStringLiteral("programName"));
    m_name->setAlignment(Qt::AlignCenter);
    QFont big = m_name->font();
    big.setPointSizeF(big.pointSizeF() * 3);
    big.setBold(true);
    m_name->setFont(big);
    m_progress->setObjectName(QStringLiteral("progress"));
    m_progress->setRange(0, 100);
    m_progress->setValue(100);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 32, 40, 32);
    layout->addWidget(m_name);
    layout->addWidget(m_progress);
    setMinimumWidth(360);

    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &QWidget::close);
}

void SplashScreen::setProgramName(const QString &name) {
    m_name->setText(name);
}

void SplashScreen::setProgress(int percent) {
    m_progress->setValue(percent);
}

void SplashScreen::showSplash() {
    adjustSize();
    QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    // Needs the size settled by adjustSize(): a 360 by 100 window on a 1920 by 1080 area at 0,0
    // moves to (959 - 179, 539 - 49) = (780, 490).
    if (screen)
        move(screen->availableGeometry().center() - rect().center());
    show();
    // A negative time counts as 0 and closes at the next event loop pass; another call restarts
    // the countdown.
    m_timer->start(m_displayTimeMs > 0 ? m_displayTimeMs : 0);
}

} // namespace molvet
