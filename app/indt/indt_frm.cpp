#include "indt_frm.h"

#include "app/numbers.h"
#include "app/context.h"
#include "platform/inilang2.h"
#include "app/keypad.h"
#include "app/widgets/keypad_keys.h"
#include "app/rights.h"
#include "platform/dialog_answers.h"
#include "platform/messages.h"
#include "platform/task_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace molvet {

Tindt_frm::Tindt_frm(Context &context, QWidget *parent) : QDialog(parent), m_context(context) {
    setObjectName(QStringLiteral("indt_frm"));
    setWindowTitle(QStringLiteral("İndirim Tutarı"));

    pnlSonuc = new QLabel(QStringLiteral("0"), this);
    pnlSonuc->setObjectName(QStringLiteral("pnlSonuc"));
    pnlSonuc->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pnlSonuc->setFrameShape(QFrame::Panel);
    pnlSonuc->setFrameShadow(QFrame::Sunken);
    pnlSonuc->setMinimumHeight(56);
    QFont font = pnlSonuc->font();
    font.setPointSize(24);
    font.setBold(true);
    pnlSonuc->setFont(font);

    const KeypadKeys keys = KeypadKeys::build(this, QStringLiteral("Close"));
    for (QPushButton *key : keys.characterKeys)
        connect(key, &QPushButton::clicked, this, &Tindt_frm::btnBirClick);
    connect(keys.btnGeriAl, &QPushButton::clicked, this, &Tindt_frm::btnGeriAlClick);
    connect(keys.btnSil, &QPushButton::clicked, this, &Tindt_frm::btnSilClick);
    connect(keys.btnGiris, &QPushButton::clicked, this, &Tindt_frm::btnGirisClick);
    connect(keys.btnIptal, &QPushButton::clicked, this, &Tindt_frm::btnIptalClick);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pnlSonuc);
    layout->addLayout(keys.layout);

    // Refusals tell the user briefly and close by themselves.
    TaskDialog1 = new TaskDialog(this);
    TaskDialog1->setObjectName(QStringLiteral("TaskDialog1"));
    TaskDialog1->setTimeoutMs(100);

    TranslateWindow(this);
}

QString Tindt_frm::result() const {
    return pnlSonuc->text();
}

void Tindt_frm::setResult(const QString &text) {
    pnlSonuc->setText(text);
}

double Tindt_frm::resultNumber() const {
    return parseEntry(pnlSonuc->text()).value_or(0);
}

void Tindt_frm::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    FormShow();
}

void Tindt_frm::FormShow() {
    const QString caption = padModeCaption(m_tag);
    if (!caption.isEmpty())
        setWindowTitle(caption);
    pnlSonuc->setText(QStringLiteral("0"));
}

void Tindt_frm::btnBirClick() {
    auto *button = qobject_cast<QPushButton *>(sender());
    if (!button)
        return;
    pnlSonuc->setText(keypad::press(pnlSonuc->text(), button->text(), keypad::NumericPadLimit));
}

void Tindt_frm::btnSilClick() {
    pnlSonuc->setText(keypad::clear());
}

void Tindt_frm::btnGeriAlClick() {
    pnlSonuc->setText(keypad::back(pnlSonuc->text()));
}

void Tindt_frm::btnIptalClick() {
    pnlSonuc->setText(QStringLiteral("0"));
    done(QDialog::Rejected);
}

void Tindt_frm::btnGirisClick() {
    const QString entry = pnlSonuc->text();
    const std::optional<double> value = parseEntry(entry);
    if (!value) {
        showWarning(this, QStringLiteral("Hata"), QStringLiteral("'%1' geçerli bir sayı değil").arg(entry));
        return;
    }
    const double subtotal = m_context.masahar.subtotal;
    const double lineQuantity = m_lineQuantity ? m_lineQuantity() : 0;
    if (const std::optional<PadRefusal> refusal = checkPadValue(m_tag, *value, subtotal, lineQuantity)) {
        TaskDialog1->reset();
        TaskDialog1->setTitle(QStringLiteral("D I K K A T"));
        TaskDialog1->setInstruction(refusal->instruction);
        TaskDialog1->setContent(refusal->content);
        TaskDialog1->setExpandedText(refusal->expandedText);
        TaskDialog1->setExpandControlTexts(QStringLiteral("Click to see more"), QStringLiteral("Click to hide"));
        TaskDialog1->addButton(AnswerOk, QStringLiteral("Tamam"));
        TaskDialog1->setDefaultAnswer(AnswerOk);
        TaskDialog1->exec();
        return;
    }
    done(QDialog::Accepted);
}

} // namespace molvet
