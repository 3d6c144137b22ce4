#pragma once

#include <QWidget>

class QLabel;
class QTimer;
class QToolButton;

namespace molvet {

// A small frameless window with a text at a corner of the screen that never blocks; it hides itself
// after hideAfterMs() (0 = stays), and its optional delete button hides it and emits dismissed().
class AlertWindow : public QWidget {
    Q_OBJECT
public:
    enum class Position { BottomRight, TopLeft };

    explicit AlertWindow(QWidget *parent = nullptr);

    // The text; formatted text (<b>...</b>) is shown formatted.
    void setText(const QString &text);
    QString text() const;
    void setOnTop(bool onTop);
    bool isOnTop() const { return m_onTop; }
    void setPosition(Position position) { m_position = position; }
    void setHideAfterMs(int ms) { m_hideAfterMs = ms < 0 ? 0 : ms; }
    int hideAfterMs() const { return m_hideAfterMs; }
    void setDeleteButtonVisible(bool visible);

    // Shows the alert at its corner without taking the focus, and starts its time to hide.
    void showAlert();
    void showAlert(const QString &text) {
        setText(text);
        showAlert();
    }
    bool isShown() const { return isVisible(); }
    void closeAlert();

Q_SIGNALS:
    // The delete button was pressed (not sent when the alert hides on its time).
    void dismissed();

private:
    void place();

    QLabel *m_label;
    QToolButton *m_deleteButton;
    QTimer *m_timer;
    Position m_position = Position::BottomRight;
    int m_hideAfterMs = 5000;
    bool m_onTop = false;
};

} // namespace molvet
