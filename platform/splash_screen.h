#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QTimer;

namespace molvet {

// The start-up splash: the program name over a full progress bar; closes itself after its display time.
class SplashScreen : public QWidget {
    Q_OBJECT
public:
    explicit SplashScreen(QWidget *parent = nullptr);

    void setProgramName(const QString &name);
    void setProgress(int percent);
    void setDisplayTimeMs(int ms) { m_displayTimeMs = ms; }
    int displayTimeMs() const { return m_displayTimeMs; }

    // Shows the splash centred on the screen and returns at once; it closes itself after the display time.
    void showSplash();
    bool isShown() const { return isVisible(); }

private:
    QLabel *m_name;
    QProgressBar *m_progress;
    QTimer *m_timer;
    int m_displayTimeMs = 1500;
};

} // namespace molvet
