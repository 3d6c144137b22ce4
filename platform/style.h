#pragma once

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QString>

class QApplication;
class QWidget;

namespace molvet {

// The program's window style, applied by name at start-up. Returns false (and leaves the default
// look) when the name is unknown or its style sheet cannot be read; `error` then says why.
bool applyWindowStyle(QApplication &app, const QString &name, QString *error = nullptr);

// The interface speaks Turkish: Qt's own texts (standard buttons, calendars, file dialogs) from Qt's Turkish
// translation, and dates and numbers that Qt's widgets show in the Turkish way. The program's amounts keep
// their own format and parsing. Returns false when Qt's translation could not be loaded.
bool useTurkishInterface(QApplication &app);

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

// Places window on its screen by fit whenever it is shown, and again whenever it grows while shown (see
// keepOnScreen).
void fitToScreen(QWidget *window, ScreenFit fit);

// Keeps window inside the available screen, frame included: when it is shown and whenever it grows or
// moves while shown (a keyboard opened, a page changed). A window whose contents need more than the
// screen is held at the screen's size, so its layout shares out what there is (the largest parts give
// way first: a window that cannot fit keeps its buttons outside any part that may shrink, or scrolls a
// part of its own). Where no window manager draws a title bar (or the window has none), the window shows
// its caption and a touch close in a strip of its own at its top, objectName "captionStrip" with the
// button "captionClose"; the button closes the window as the title bar's close would, through a close
// event. A full-screen window has neither. Every program window gets this from the window base.
void keepOnScreen(QWidget *window);

// Whether a window manager runs on the display: on X11, the root window names a live one
// (_NET_SUPPORTING_WM_CHECK). The environment variable MOLVET_WINDOW_MANAGER ("0" or "1") overrides the
// answer; on other platforms (the headless one included) the platform's windows have a frame of their
// own and the answer is true.
bool windowManagerRunning();

// A touch button whose caption wraps between words onto a second line where the button is too narrow
// for one; it is never lower than TouchTargetHeight.
class TouchButton : public QPushButton {
public:
    explicit TouchButton(const QString &caption, QWidget *parent = nullptr) : QPushButton(caption, parent) {}

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The rectangle the caption is drawn in (inside the border and the padding).
    QRect captionRect() const;
    // The caption's "&" marks the access key, drawn underlined where the style underlines it ("&&" is a
    // plain "&").
    static constexpr int CaptionFlags = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
    // The caption as it reads on the button: without the access key's "&".
    QString captionText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // What the border and the padding take.
    QSize frameSize() const;
};

// A check box and a radio button that take a touch on their whole row, not only on the box and the
// text's own line: the row is a touch target.
class TouchCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
};
class TouchRadioButton : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
};

// A named touch button of a window that never answers Enter and takes no focus, so the window's keys stay
// with its entries; focusTouchButton takes focus like any button.
QPushButton *touchButton(QWidget *parent, const QString &name, const QString &caption);
QPushButton *focusTouchButton(QWidget *parent, const QString &name, const QString &caption);

} // namespace molvet
