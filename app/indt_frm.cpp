/*
 * Shows a keypad dialog whose keys edit the text of one label, the only store of the entry. The
 * character keys share btnBirClick, which asks sender() for the pressed button; the back, clear,
 * OK and close keys have handlers of their own. Each show resets the label and takes the title
 * from the tag, so the tag must be set beforehand. OK accepts only an entry that parses and is not
 * refused by the check.
 */
#include "indt_frm.h"

#include "app/context.h"
#include "app/inilang2.h"
#include "app/keypad.h"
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

    auto *pad = new QGridLayout;
    // The order matters: the name at index i belongs to the digit i + 1.
    const char *digitNames[] = {"btnBir",  "btnIki",  "btnUc",    "btnDort", "btnBes",
                                "btnAlti", "btnYedi", "btnSekiz", "btnDokuz"};
    // Puts 7 8 9 on top, as on a numeric keyboard: i = 0 places "1" at row 2, column 0, and i = 8
    // places "9" at row 0, column 2.
    for (int i = 0; i < 9; ++i)
        pad->addWidget(key(digitNames[i], QString::number(i + 1)), 2 - i / 3, i % 3);
    pad->addWidget(key("btnSifir", QStringLiteral("0")), 3, 0);
    pad->addWidget(key("btnSifir1", QStringLiteral("00")), 3, 1);
    pad->addWidget(key("btnNokta", QStringLiteral(".")), 3, 2);
    QPushButton *geriAl = key("btnGeriAl", QStringLiteral("⌫"));
    QPushButton *sil = key("btnSil", QStringLiteral("Sil"));
    QPushButton *giris = key("btnGiris", QStringLiteral("OK"));
    QPushButton *iptal = key("btnIptal", QStringLiteral("Close"));
    pad->addWidget(geriAl, 0, 3);
    pad->addWidget(sil, 1, 3);
    pad->addWidget(giris, 2, 3);
    pad->addWidget(iptal, 3, 3);
    // key() has connected these four to btnBirClick as well. Left connected, a press of "Sil"
    // would also hand its caption to the entry as typed text.
    for (QPushButton *b : {geriAl, sil, giris, iptal})
        disconnect(b, &QPushButton::clicked, this, &Tindt_frm::btnBirClick);
    connect(geriAl, &QPushButton::clicked, this, &Tindt_frm::btnGeriAlClick);
    connect(sil, &QPushButton::clicked, this, &Tindt_frm::btnSilClick);
    connect(giris, &QPushButton::clicked, this, &Tindt_frm::btnGirisClick);
    connect(iptal, &QPushButton::clicked, this, &Tindt_frm::btnIptalClick);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pnlSonuc);
    layout->addLayout(pad);

    // Refusals tell the user briefly and close by themselves.
    TaskDialog1 = new TaskDialog(this);
    // One dialog object is created here and reused for every refusal.
    TaskDialog1->setObjectName(QStringLiteral("TaskDialog1"));
    TaskDialog1->setTimeoutMs(100);

    TranslateWindow(this);
}

// Creates a button already wired as a character key. Its caption is also the text it types, so
// "00" enters two zeros in one press.
QPushButton *Tindt_frm::key(const char *name, const QString &caption) {
    auto *button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    button->setMinimumSize(72, 56);
    // Without focus, clicking a key does not take the keyboard focus away from where it was.
    button->setFocusPolicy(Qt::NoFocus);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then click
    // one of the keys.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, &Tindt_frm::btnBirClick);
    return button;
}

QString Tindt_frm::result() const {
    return pnlSonuc->text();
}

void Tindt_frm::setResult(const QString &text) {
    pnlSonuc->setText(text);
}

double Tindt_frm::resultNumber() const {
    // An entry that does not parse gives 0, the same as a typed zero.
    return parseEntry(pnlSonuc->text()).value_or(0);
}

void Tindt_frm::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Runs on every show and not just the first, since the same pad can be shown again with
    // another tag.
    FormShow();
}

void Tindt_frm::FormShow() {
    const QString caption = padModeCaption(m_tag);
    // With no caption for the tag, the title of the previous show remains.
    if (!caption.isEmpty())
        setWindowTitle(caption);
    // Also discards a text that setResult() stored before the pad was shown.
    pnlSonuc->setText(QStringLiteral("0"));
}

void Tindt_frm::btnBirClick() {
    // sender() is null when the slot is called directly and not by a signal; there is then no key
    // to read.
    auto *button = qobject_cast<QPushButton *>(sender());
    if (!button)
        return;
    // What a key does to the text, within the length limit passed here, is decided by
    // keypad::press(); this slot only stores its answer.
    pnlSonuc->setText(keypad::press(pnlSonuc->text(), button->text(), keypad::NumericPadLimit));
}

void Tindt_frm::btnSilClick() {
    pnlSonuc->setText(keypad::clear());
}

void Tindt_frm::btnGeriAlClick() {
    pnlSonuc->setText(keypad::back(pnlSonuc->text()));
}

void Tindt_frm::btnIptalClick() {
    // Set before done(), because the caller reads result() once exec() has returned.
    pnlSonuc->setText(QStringLiteral("0"));
    done(QDialog::Rejected);
}

void Tindt_frm::btnGirisClick() {
    const QString entry = pnlSonuc->text();
    const std::optional<double> value = parseEntry(entry);
    if (!value) {
        showWarning(this, QStringLiteral("Hata"), QStringLiteral("'%1' geçerli bir sayı değil").arg(entry));
        // Returning without done() keeps the pad open, with the rejected text still in the label.
        return;
    }
    // A subtotal that cannot be converted to a number counts as 0.
    const double subtotal = m_context.masahar.value(QStringLiteral("subtotal")).toDouble();
    // The quantity is fetched at the moment of checking, so it is the current one; with no source
    // set it is 0.
    const double lineQuantity = m_lineQuantity ? m_lineQuantity() : 0;
    if (const std::optional<PadRefusal> refusal = checkPadValue(m_tag, *value, subtotal, lineQuantity)) {
        // reset() comes before the texts and the button are set anew, since the dialog may still
        // hold those of an earlier refusal.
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
    // Reached only with a parsed and accepted value; the label keeps the text for the caller to
    // read.
    done(QDialog::Accepted);
}

} // namespace molvet
