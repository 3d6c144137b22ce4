#pragma once

#include <QPushButton>
#include <QString>

class QApplication;
class QWidget;

namespace molvet {

// The program's window style, applied by name at start-up. Returns false (and leaves the default
// look) when the name is unknown or its style sheet cannot be read; `error` then says why.
bool applyWindowStyle(QApplication &app, const QString &name, QString *error = nullptr);

// The smallest height of a touch target (keys, tiles, the stage buttons).
inline constexpr int TouchTargetHeight = 48;

// How a till window takes its screen each time it is shown.
enum class ScreenFit {
    // The whole available screen, as its normal size too: with no window manager (a kiosk display) it
    // covers the screen, and restoring it from the caption bar does not shrink it.
    Maximised,
    // Its own size, cut to the available screen, centred on it.
    Centred,
};

// Places window on its screen by fit whenever it is shown.
void fitToScreen(QWidget *window, ScreenFit fit);

// A touch button whose caption wraps between words onto a second line where the button is too narrow
// for one; it is never lower than TouchTargetHeight.
class TouchButton : public QPushButton {
public:
    explicit TouchButton(const QString &caption, QWidget *parent = nullptr) : QPushButton(caption, parent) {}

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The rectangle the caption is drawn in (inside the border and the padding).
    QRect captionRect() const;
    static constexpr int CaptionFlags = Qt::AlignCenter | Qt::TextWordWrap;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // What the border and the padding take.
    QSize frameSize() const;
};

// A named touch button of a window that never answers Enter and takes no focus, so the window's keys stay
// with its entries; focusTouchButton takes focus like any button.
QPushButton *touchButton(QWidget *parent, const QString &name, const QString &caption);
QPushButton *focusTouchButton(QWidget *parent, const QString &name, const QString &caption);

} // namespace molvet
