/*
 * Asks for a free-text reason, typed on a hardware keyboard or on the embedded touch keyboard,
 * which writes into the same edit. The widgets are made by buildContents, which may run later than
 * the constructor, so clearReason makes sure they exist first, while reason expects them to.
 * Accepting the dialog leaves the text in place for the caller to read, and the next show starts
 * empty.
 */
#include "odenmez_detay_frm.h"

#include "payment/hesap/payment_lines.h"
#include "platform/style.h"
#include "platform/touch_keyboard.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace molvet {

Todenmez_detay_frm::Todenmez_detay_frm(QWidget *parent)
    : MolvetWindow(QStringLiteral("odenmez_detay_frm"), QStringLiteral("Ödenmez + İkram Detay"),
                   {.translated = true, .escapeCloses = true, .taskDialog = false}, parent) {
    buildContentsOrDefer();
}

// The window's components, built at its first show.
void Todenmez_detay_frm::buildContents() {
    fitToScreen(this, ScreenFit::Centred);
    edt = new QLineEdit(this);
    edt->setObjectName(QStringLiteral("edt"));
    // The reason goes into the movements' texts after the kind; it is cut to what they hold.
    edt->setMaxLength(ReasonLimit);
    edt->setMinimumHeight(TouchTargetHeight);
    AdvTouchKeyboard1 =
        new TouchKeyboard([this](const QString &text) { edt->insert(text); }, [this] { edt->backspace(); }, this);
    AdvTouchKeyboard1->setObjectName(QStringLiteral("AdvTouchKeyboard1"));
    btnEnter = new TouchButton(QStringLiteral("Enter"), this);
    btnEnter->setObjectName(QStringLiteral("btnEnter"));
    btnEnter->setAutoDefault(false);
    // Without focus of its own, a tap on the button leaves the caret in the edit.
    btnEnter->setFocusPolicy(Qt::NoFocus);
    connect(btnEnter, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(edt);
    layout->addWidget(AdvTouchKeyboard1);
    layout->addWidget(btnEnter);
    translationDone();
}

QString Todenmez_detay_frm::reason() const {
    return edt->text();
}

void Todenmez_detay_frm::clearReason() {
    ensureContents();
    edt->clear();
}

void Todenmez_detay_frm::FormShow() {
    edt->clear();
    edt->setFocus();
}

void Todenmez_detay_frm::keyPressEvent(QKeyEvent *event) {
    FormKeyPress(event);
    if (!event->isAccepted())
        MolvetWindow::keyPressEvent(event);
}

void Todenmez_detay_frm::FormKeyPress(QKeyEvent *event) {
    // Key events arrive already accepted, so the flag is cleared first; keyPressEvent then hands
    // the base class whatever was not taken here, Escape for example.
    event->ignore();
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        accept();
    }
}

} // namespace molvet
