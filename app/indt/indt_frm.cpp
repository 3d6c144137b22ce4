/*
 * Shows a keypad for one number and closes as accepted only when the entry parses and passes the
 * check chosen by the tag. The keys work through KeypadEntry on the label, whose text is the only
 * store of the entry and is what result() and resultNumber() read. The tag must be set before the
 * pad is shown, because both the title and the check depend on it.
 */
#include "indt_frm.h"

#include "app/context.h"
#include "app/keypad.h"
#include "app/numbers.h"
#include "app/rights.h"
#include "app/widgets/keypad_entry.h"
#include "app/widgets/keypad_keys.h"
#include "platform/style.h"
#include "platform/task_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace molvet {

TaskText Tindt_frm::refusalText(const PadRefusal &refusal) {
    TaskText text;
    text.instruction = refusal.instruction;
    text.content = refusal.content;
    text.expanded = refusal.expandedText;
    text.icon = TaskDialog::Icon::None;
    return text;
}

Tindt_frm::Tindt_frm(Context &context, QWidget *parent)
    : MolvetWindow(QStringLiteral("indt_frm"), QStringLiteral("İndirim Tutarı"),
                   {.translated = true, .escapeCloses = true, .taskDialog = true}, parent),
      m_context(context) {
    fitToScreen(this, ScreenFit::Centred);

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
    m_keypad = new KeypadEntry(pnlSonuc, keypad::NumericPadLimit, this);
    m_keypad->connectKeys(keys);
    connect(m_keypad, &KeypadEntry::confirmed, this, &Tindt_frm::btnGirisClick);
    connect(keys.btnIptal, &QPushButton::clicked, this, &Tindt_frm::btnIptalClick);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pnlSonuc);
    layout->addLayout(keys.layout);

    // Refusals tell the user briefly and close by themselves.
    TaskDialog1->setTimeoutMs(100);

    translationDone();
}

QString Tindt_frm::result() const {
    return pnlSonuc->text();
}

void Tindt_frm::setResult(const QString &text) {
    pnlSonuc->setText(text);
}

double Tindt_frm::resultNumber() const {
    // Text that is not a number reads as 0, so the caller cannot tell it from a typed zero.
    return parseEntry(pnlSonuc->text()).value_or(0);
}

void Tindt_frm::FormShow() {
    const QString caption = padModeCaption(m_tag);
    // A tag without a caption leaves the title as it was, possibly that of an earlier use.
    if (!caption.isEmpty())
        setWindowTitle(caption);
    // Drops the previous entry, including one put there by setResult().
    m_keypad->clear();
}

void Tindt_frm::btnIptalClick() {
    done(QDialog::Rejected);
}

void Tindt_frm::done(int result) {
    // Cleared here rather than in the button's handler because QDialog's reject() also ends in
    // done(). It happens before the base call, which ends exec() and lets the caller read
    // result().
    if (result == QDialog::Rejected)
        m_keypad->clear();
    MolvetWindow::done(result);
}

void Tindt_frm::btnGirisClick() {
    const QString entry = pnlSonuc->text();
    const std::optional<double> value = parseEntry(entry);
    if (!value) {
        // The pad stays open with the entry unchanged, so the user can correct it.
        conversionError(entry);
        return;
    }
    const double subtotal = m_context.masahar.subtotal;
    // Without a source the quantity passed to the check is 0.
    const double lineQuantity = m_lineQuantity ? m_lineQuantity() : 0;
    // An empty optional means the value is accepted; a refusal returns without done(), which keeps
    // the pad open.
    if (const std::optional<PadRefusal> refusal = checkPadValue(m_tag, *value, subtotal, lineQuantity)) {
        tell(refusalText(*refusal));
        return;
    }
    done(QDialog::Accepted);
}

} // namespace molvet
