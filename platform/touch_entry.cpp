/*
 * Opens a keyboard window for the line edits of a form and types into them. A filter on the
 * application sees the presses and releases: a press outside both the window and the form's
 * entries hides the window, and a left release on an entry makes it the target, chooses letters or
 * digits and places the window. Each key then travels back as a synthetic key event to the target
 * or the spin box around it. The window is built at the first tap and reused, and neither it nor
 * its buttons take the focus, so the entry keeps its cursor.
 */
#include "touch_entry.h"

#include "platform/style.h"
#include "platform/touch_keyboard.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace molvet {

namespace {

// The entry as the form shows it: the spin box or combo box around the line edit, or the edit itself.
QWidget *owner(QLineEdit *edit) {
    // The edit inside a spin box or combo box is a direct child of it, so looking one level up is
    // enough. place() uses the result to keep clear of the whole control, arrows included.
    QWidget *p = edit->parentWidget();
    if (qobject_cast<QAbstractSpinBox *>(p) || qobject_cast<QComboBox *>(p))
        return p;
    return edit;
}

// Asked at the tap and again at each key, because an entry can become read-only, disabled or
// hidden while the keyboard is open. The box around an edit has its own state, so both are
// checked.
bool takesTyping(QLineEdit *edit) {
    if (edit->isReadOnly() || !edit->isEnabled() || !edit->isVisible())
        return false;
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(edit->parentWidget()))
        return !spin->isReadOnly() && spin->isEnabled();
    if (auto *combo = qobject_cast<QComboBox *>(edit->parentWidget()))
        return combo->isEditable() && combo->isEnabled();
    return true;
}

// A mask of digit places only (9, 0, D, d, #) and separators.
bool digitsMask(const QString &inputMask) {
    // Qt writes the blank character after a semicolon: "00.00.0000;_" is judged by "00.00.0000"
    // alone, which holds digit places and separators and so counts as digits.
    const QString mask = inputMask.section(QLatin1Char(';'), 0, 0);
    bool digit = false;
    for (int i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        if (c == QLatin1Char('\\')) {
            // A backslash makes the next character a literal, so it is skipped: in "\A99" the A is
            // no letter place and the mask still counts as digits.
            ++i;
            continue;
        }
        if (QStringLiteral("90Dd#").contains(c))
            digit = true;
        else if (QStringLiteral("AaNnXxHhBb").contains(c))
            return false;
    }
    // A mask of separators alone has no digit place and does not count.
    return digit;
}

bool numeric(QLineEdit *edit) {
    // The property set by setTouchEntryDigits() comes first, so it wins whatever validator or mask
    // the entry has.
    if (edit->property("touchEntryDigits").toBool())
        return true;
    // Date and time edits derive from QAbstractSpinBox and are covered here too.
    if (qobject_cast<QAbstractSpinBox *>(edit->parentWidget()))
        return true;
    if (qobject_cast<const QDoubleValidator *>(edit->validator()) ||
        qobject_cast<const QIntValidator *>(edit->validator()))
        return true;
    return !edit->inputMask().isEmpty() && digitsMask(edit->inputMask());
}

QPushButton *padKey(const QString &caption, QWidget *parent) {
    auto *b = new QPushButton(caption, parent);
    // A click must leave the focus in the entry, and without autoDefault Enter in a dialog does
    // not press a key of the pad.
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    b->setMinimumSize(64, TouchTargetHeight);
    return b;
}

// The digits of a number or date entry, the separators and backspace.
class NumberPad : public QWidget {
public:
    NumberPad(std::function<void(const QString &)> type, std::function<void()> erase, QWidget *parent)
        : QWidget(parent) {
        auto *grid = new QGridLayout(this);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(3);
        const auto add = [&](const QString &text, int row, int column, int span) {
            QPushButton *b = padKey(text, this);
            // Each key holds its own copy of type, since the constructor's parameter is gone by
            // the time of a click.
            connect(b, &QPushButton::clicked, this, [type, text] { type(text); });
            grid->addWidget(b, row, column, 1, span);
        };
        static const char *const rows[] = {"789", "456", "123"};
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                add(QString(QLatin1Char(rows[row][column])), row, column, 1);
        add(QStringLiteral("0"), 3, 0, 2);
        add(QStringLiteral(","), 3, 2, 1);
        add(QStringLiteral("-"), 1, 3, 1);
        add(QStringLiteral("."), 2, 3, 1);
        QPushButton *back = padKey(QStringLiteral("←"), this);
        back->setToolTip(QStringLiteral("Sil"));
        connect(back, &QPushButton::clicked, this, [erase] { erase(); });
        grid->addWidget(back, 0, 3);
    }
};

// One form's keyboard window and the watch over its entries.
class TouchEntry : public QObject {
public:
    // Watches the whole application: entries made later (a grid's cell editor) count too, and a tap
    // anywhere else closes the window.
    explicit TouchEntry(QWidget *form) : QObject(form), m_form(form) { qApp->installEventFilter(this); }

protected:
    // Closing is decided at the press and opening at the release. A tap from one entry to another
    // therefore keeps the window up at the press and only changes its target at the release. The
    // result is false throughout, so the tapped widgets still get their events.
    bool eventFilter(QObject *watched, QEvent *event) override {
        switch (event->type()) {
        case QEvent::Hide:
            // The keyboard belongs to the form's top-level window, which can stay open when the
            // form alone is hidden, so the form's own Hide event has to close it.
            if (watched == m_form)
                hideWindow();
            break;
        case QEvent::MouseButtonPress:
        case QEvent::TouchBegin:
            // An application filter also sees events of QWindow objects, which are not widgets;
            // isWidgetType() makes the cast valid.
            if (m_window && m_window->isVisible() && watched->isWidgetType())
                pressed(static_cast<QWidget *>(watched));
            break;
        case QEvent::MouseButtonRelease:
            if (auto *edit = qobject_cast<QLineEdit *>(watched);
                edit && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
                tapped(edit);
            break;
        default:
            break;
        }
        return false;
    }

private:
    // isAncestorOf() is true only within one window, so entries of a dialog opened from the form
    // do not count.
    bool ours(QLineEdit *edit) const { return m_form->isVisible() && m_form->isAncestorOf(edit); }

    // The entry under a tap, when it is one of this form's.
    QLineEdit *entryAt(QWidget *w) const {
        // Climbs from the tapped widget, so a tap on the arrows of a spin box or combo box counts
        // as one on its edit. The first entry or box met decides; the search ends at the window.
        for (; w && !w->isWindow(); w = w->parentWidget()) {
            if (auto *edit = qobject_cast<QLineEdit *>(w))
                return ours(edit) ? edit : nullptr;
            QLineEdit *inner = nullptr;
            // QAbstractSpinBox::lineEdit() is protected, so the edit is looked up among the
            // children.
            if (qobject_cast<QAbstractSpinBox *>(w))
                inner = w->findChild<QLineEdit *>();
            else if (auto *combo = qobject_cast<QComboBox *>(w))
                inner = combo->lineEdit();
            else
                continue;
            return inner && ours(inner) ? inner : nullptr;
        }
        return nullptr;
    }

    void pressed(QWidget *w) {
        if (w == m_window || m_window->isAncestorOf(w))
            return;
        if (QLineEdit *edit = entryAt(w); edit && takesTyping(edit))
            return;
        hideWindow();
    }

    void tapped(QLineEdit *edit) {
        if (!ours(edit) || !takesTyping(edit))
            return;
        m_target = edit;
        ensureWindow();
        const bool digits = numeric(edit);
        // Only one of the two is shown, and the layout gives the hidden one no room. The order
        // matters: visibility first, then the size, then place(), which reads that size.
        m_keys->setVisible(!digits);
        m_pad->setVisible(digits);
        m_window->adjustSize();
        m_window->resize(m_window->sizeHint());
        place(edit);
        m_window->show();
        m_window->raise();
    }

    void ensureWindow() {
        // m_window turns null when the window is destroyed along with its parent, and the next tap
        // builds a new one.
        if (m_window)
            return;
        // These flags and WA_ShowWithoutActivating keep the form's window active while the
        // keyboard is shown and tapped.
        m_window = new QWidget(m_form->window(), Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
        m_window->setObjectName(QStringLiteral("touchEntryWindow"));
        m_window->setAttribute(Qt::WA_ShowWithoutActivating);
        m_window->setFocusPolicy(Qt::NoFocus);
        m_window->setAutoFillBackground(true);
        auto *row = new QHBoxLayout(m_window);
        row->setContentsMargins(4, 4, 4, 4);
        row->setSpacing(4);
        const auto type = [this](const QString &text) { send(text); };
        const auto erase = [this] { send({}); };
        m_keys = new TouchKeyboard(type, erase, m_window);
        m_keys->setObjectName(QStringLiteral("touchEntryKeys"));
        m_keys->layout()->setContentsMargins(0, 0, 0, 0);
        m_pad = new NumberPad(type, erase, m_window);
        m_pad->setObjectName(QStringLiteral("touchEntryPad"));
        row->addWidget(m_keys);
        row->addWidget(m_pad);
        auto *side = new QVBoxLayout;
        auto *done = new QPushButton(QStringLiteral("Tamam"), m_window);
        done->setObjectName(QStringLiteral("touchEntryDone"));
        done->setFocusPolicy(Qt::NoFocus);
        done->setAutoDefault(false);
        done->setMinimumSize(80, TouchTargetHeight);
        connect(done, &QPushButton::clicked, this, [this] { hideWindow(); });
        side->addStretch();
        side->addWidget(done);
        row->addLayout(side);
    }

    // Along the bottom of the screen for an entry in the upper half, along the top otherwise; the
    // other edge when the first would cover the entry.
    void place(QLineEdit *edit) {
        QScreen *screen = edit->screen() ? edit->screen() : QGuiApplication::primaryScreen();
        const QRect area = screen->availableGeometry();
        const QRect entry(owner(edit)->mapToGlobal(QPoint(0, 0)), owner(edit)->size());
        // Bounded to the screen, so that the lower limit given to qBound below does not exceed the
        // upper one.
        QSize size = m_window->size().boundedTo(area.size());
        m_window->resize(size);
        // bottom() is the last row inside the area: on rows 0 to 1079 a window 300 high starts at
        // 1079 + 1 - 300 = 780.
        const int bottom = area.bottom() + 1 - size.height();
        const int top = area.top();
        const bool upper = entry.center().y() < area.center().y();
        int y = upper ? bottom : top;
        const auto covers = [&](int at) { return QRect(QPoint(area.left(), at), size).intersects(entry); };
        // Changes edges only when the other one is clear; if both would cover the entry, the first
        // choice stays.
        if (covers(y) && !covers(upper ? top : bottom))
            y = upper ? top : bottom;
        // Centred on the entry, then held inside the screen: with columns 0 to 1919 and a width of
        // 600, an entry centred at 100 gives -200, which becomes 0, and one centred at 1800 gives
        // 1500, which becomes 1320.
        const int x = qBound(area.left(), entry.center().x() - size.width() / 2, area.right() + 1 - size.width());
        m_window->move(x, y);
    }

    // A key press on the entry's owner, so that its validator and length limit decide; an empty text
    // is the backspace.
    void send(const QString &text) {
        // m_target is null once the entry is destroyed, as a grid's cell editor is when editing
        // ends; the key then does nothing.
        if (!m_target || !takesTyping(m_target))
            return;
        // A spin box or date edit reads the key itself (its sections, its steps); a combo box's edit
        // holds the combo's text.
        auto *spin = qobject_cast<QAbstractSpinBox *>(m_target->parentWidget());
        QWidget *to = spin ? static_cast<QWidget *>(spin) : m_target.data();
        int key = Qt::Key_Backspace;
        if (!text.isEmpty()) {
            // Qt's key codes for letters are those of the capitals: "a" goes out as Qt::Key_A,
            // while the event's text keeps the small letter that is to be inserted.
            const QChar c = text.at(0).toUpper();
            key = c == QLatin1Char(' ') ? Qt::Key_Space : int(c.unicode());
        }
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(to, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(to, &release);
    }

    void hideWindow() {
        if (m_window)
            m_window->hide();
    }

    QWidget *m_form;
    QPointer<QWidget> m_window;
    // Both are children of m_window and are used only after ensureWindow().
    QWidget *m_keys = nullptr;
    QWidget *m_pad = nullptr;
    QPointer<QLineEdit> m_target;
};

} // namespace

void attachTouchEntry(QWidget *form) {
    // The property marks a form that is already served; a second TouchEntry would add a second
    // filter and a second window.
    if (!form || form->property("touchEntry").toBool())
        return;
    form->setProperty("touchEntry", true);
    new TouchEntry(form);
}

} // namespace molvet

namespace molvet {

void setTouchEntryDigits(QLineEdit *entry) {
    // numeric() reads the property at each tap, so this works before or after attachTouchEntry().
    entry->setProperty("touchEntryDigits", true);
}

} // namespace molvet
