/*
 * Shows the program's message boxes, yes/no question, text prompt and passing notice, with Turkish
 * captions on the answer buttons. Each call first records what it shows in DialogAnswers' log. The
 * modal ones then try to take a scripted answer and build a real dialog only when there is none,
 * so tests run through the same functions without blocking. The message and question functions go
 * through runBox and differ in icon, caption and button list.
 */
#include "messages.h"

#include "dialog_answers.h"
#include "style.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

namespace molvet {

namespace {

constexpr int AnswerButtonWidth = 96;

ShownDialog record(const QString &kind, const QString &title, const QString &text, const QStringList &buttons) {
    ShownDialog shown;
    shown.kind = kind;
    shown.title = title;
    shown.text = text;
    shown.buttons = buttons;
    DialogAnswers::record(shown);
    return shown;
}

// The caption of a standard answer: the interface is Turkish, whatever translation Qt has loaded.
QString answerCaption(int id) {
    switch (id) {
    case AnswerYes:
        return QStringLiteral("Evet");
    case AnswerNo:
        return QStringLiteral("Hayır");
    case AnswerCancel:
        return QStringLiteral("İptal");
    default:
        return QStringLiteral("Tamam");
    }
}

// Answer buttons are touch targets like every other key of the till.
void makeAnswerButton(QPushButton *button, int id) {
    button->setObjectName(QStringLiteral("answer_%1").arg(id));
    button->setText(answerCaption(id));
    button->setMinimumSize(AnswerButtonWidth, TouchTargetHeight);
}

// Runs a message box with the given buttons (each given the object name "answer_<id>") and returns the id.
int runBox(QWidget *parent, const QString &kind, QMessageBox::Icon icon, const QString &caption, const QString &text,
           const QList<QPair<int, QMessageBox::StandardButton>> &buttons) {
    // The order of buttons matters: the first is the default button and the answer when a script
    // gives no id, the last is the answer when the box closes without a known button. The list
    // must not be empty.
    QStringList captions;
    for (const auto &b : buttons)
        captions.append(answerCaption(b.first));
    record(kind, caption, text, captions);
    DialogAnswers::Answer scripted;
    if (DialogAnswers::take(&scripted))
        return scripted.hasId ? scripted.id : buttons.first().first;

    QMessageBox box(icon, caption, text, QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("messageBox"));
    box.setTextFormat(Qt::PlainText);
    QHash<QAbstractButton *, int> ids;
    for (const auto &[id, standard] : buttons) {
        QPushButton *b = box.addButton(standard);
        // Runs after addButton, since that call gives the button Qt's own caption; the standard
        // button's role stays and still decides what Escape does.
        makeAnswerButton(b, id);
        ids.insert(b, id);
    }
    box.setDefaultButton(static_cast<QPushButton *>(ids.key(buttons.first().first)));
    box.exec();
    return ids.value(box.clickedButton(), buttons.last().first);
}

} // namespace

void showMessage(QWidget *parent, const QString &text) {
    runBox(parent, QStringLiteral("message"), QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), text,
           {{AnswerOk, QMessageBox::Ok}});
}

void showWarning(QWidget *parent, const QString &caption, const QString &text) {
    runBox(parent, QStringLiteral("warning"), QMessageBox::Warning, caption, text, {{AnswerOk, QMessageBox::Ok}});
}

void showInformation(QWidget *parent, const QString &caption, const QString &text) {
    runBox(parent, QStringLiteral("information"), QMessageBox::Information, caption, text,
           {{AnswerOk, QMessageBox::Ok}});
}

bool askYesNo(QWidget *parent, const QString &caption, const QString &text) {
    // Anything but AnswerYes counts as no, including a scripted AnswerCancel or a box closed
    // without a click.
    return runBox(parent, QStringLiteral("question"), QMessageBox::Question, caption, text,
                  {{AnswerYes, QMessageBox::Yes}, {AnswerNo, QMessageBox::No}}) == AnswerYes;
}

// The log gets the prompt, not the text entered, so a masked entry stays out of it. ok is what
// tells an empty confirmed text from a cancelled dialog, as both return an empty string.
QString inputText(QWidget *parent, const QString &title, const QString &prompt, bool masked, bool *ok) {
    record(QStringLiteral("input"), title, prompt, {answerCaption(AnswerOk), answerCaption(AnswerCancel)});
    bool accepted = false;
    QString text;
    DialogAnswers::Answer scripted;
    if (DialogAnswers::take(&scripted)) {
        // A text queued without an id confirms the dialog; a queued id confirms only when it is
        // AnswerOk.
        accepted = scripted.hasId ? scripted.id == AnswerOk : true;
        text = scripted.text;
    } else {
        QDialog box(parent);
        box.setObjectName(QStringLiteral("inputBox"));
        box.setWindowTitle(title);
        auto *label = new QLabel(prompt, &box);
        label->setObjectName(QStringLiteral("prompt"));
        auto *edit = new QLineEdit(&box);
        edit->setObjectName(QStringLiteral("input"));
        edit->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &box);
        makeAnswerButton(buttons->button(QDialogButtonBox::Ok), AnswerOk);
        makeAnswerButton(buttons->button(QDialogButtonBox::Cancel), AnswerCancel);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
        auto *layout = new QVBoxLayout(&box);
        layout->addWidget(label);
        layout->addWidget(edit);
        layout->addWidget(buttons);
        edit->setFocus();
        accepted = box.exec() == QDialog::Accepted;
        text = edit->text();
    }
    if (ok)
        *ok = accepted;
    return accepted ? text : QString();
}

void showNotice(QWidget *parent, const QString &text, int ms) {
    // A notice does not block and takes no scripted answer, so queued answers stay for the next
    // modal dialog.
    record(QStringLiteral("notice"), QString(), text, {});
    auto *notice = new QLabel(
        text, parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    notice->setObjectName(QStringLiteral("notice"));
    notice->setAttribute(Qt::WA_DeleteOnClose);
    notice->setAttribute(Qt::WA_ShowWithoutActivating);
    notice->setTextFormat(Qt::PlainText);
    notice->setAlignment(Qt::AlignCenter);
    notice->setMargin(16);
    notice->setFrameStyle(QFrame::Box | QFrame::Plain);
    notice->adjustSize();
    QRect area = parent && parent->window()->isVisible() ? parent->window()->frameGeometry() : QRect();
    if (area.isEmpty()) {
        QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
        area = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    }
    // rect() starts at 0,0, so its centre is the offset from top left to middle: for an 800 by 600
    // area at 0,0 and a 200 by 60 notice, 399,299 minus 99,29 gives 300,270.
    notice->move(area.center() - notice->rect().center());
    notice->show();
    // With the notice as context the timer does nothing if the parent has already destroyed it;
    // otherwise close() also deletes it through WA_DeleteOnClose. A zero or negative ms means
    // 1500.
    QTimer::singleShot(ms > 0 ? ms : 1500, notice, &QWidget::close);
}

} // namespace molvet
