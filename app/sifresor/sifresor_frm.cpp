/*
 * Runs one code or number question from showing to result. The mode in m_tag picks the caption and
 * the masking, then OK, Enter or an entry of full length leads to btnGirisClick. There checkCode
 * only decides, applyCodeDecision stores what was decided, and the switch keeps the dialog open or
 * ends it. Tag has to be set before the dialog is shown. The entry's text is itself the result, so
 * refusing and cancelling put it back to "0" while an accepted entry is left standing.
 */
#include "sifresor_frm.h"

#include "app/context.h"
#include "app/db/db.h"
#include "app/indt/indt_frm.h"
#include "app/keypad.h"
#include "app/numbers.h"
#include "app/rights.h"
#include "app/widgets/keypad_entry.h"
#include "app/widgets/keypad_keys.h"
#include "platform/style.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace molvet {

Tsifresor_frm::Tsifresor_frm(Db &db, Context &context, QWidget *parent)
    : MolvetWindow(QStringLiteral("sifresor_frm"), QStringLiteral("Kod"),
                   {.translated = false, .escapeCloses = false, .taskDialog = false}, parent),
      m_db(db), m_context(context) {
    fitToScreen(this, ScreenFit::Centred);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);

    PnlSonuc = new QLineEdit(QStringLiteral("0"), this);
    PnlSonuc->setObjectName(QStringLiteral("PnlSonuc"));
    PnlSonuc->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PnlSonuc->setMaxLength(50); // the width of a user's code
    QFont font = PnlSonuc->font();
    font.setPointSize(24);
    font.setBold(true);
    PnlSonuc->setFont(font);
    // textChanged also fires for setText, so an entry filled by the touch keys confirms at full
    // length just as a typed one does.
    connect(PnlSonuc, &QLineEdit::textChanged, this, &Tsifresor_frm::PnlSonucPropertiesChange);

    m_keys = KeypadKeys::build(this, QStringLiteral("Close"));
    const KeypadKeys &keys = m_keys;
    m_keypad = new KeypadEntry(PnlSonuc, keypad::CodeDialogLimit, this);
    m_keypad->connectKeys(keys);
    // The mode is not known yet, so the entry starts masked; FormShow sets the display that fits
    // the mode.
    showPlain(false);
    connect(m_keypad, &KeypadEntry::confirmed, this, &Tsifresor_frm::btnGirisClick);
    connect(keys.btnIptal, &QPushButton::clicked, this, &Tsifresor_frm::btnIptalClick);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PnlSonuc);
    layout->addLayout(keys.layout);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString Tsifresor_frm::result() const {
    return PnlSonuc->text();
}

double Tsifresor_frm::resultNumber() const {
    return parseEntry(PnlSonuc->text()).value_or(0);
}

void Tsifresor_frm::FormShow() {
    // An entry left from an earlier showing must not be taken for an answer to this question.
    m_keypad->clear();
    const QString caption = codeModeCaption(m_tag);
    if (!caption.isEmpty())
        setWindowTitle(caption);
    showPlain(codeModeIsPlain(m_tag));
    PnlSonuc->setFocus();
}

void Tsifresor_frm::showPlain(bool plain) {
    // A number is shown as typed and may use "00" and "."; a code is masked and uses neither.
    m_keypad->setMasked(!plain);
    m_keys.showNumberKeys(plain);
}

// An entry that reaches the keypad's full length confirms itself.
void Tsifresor_frm::PnlSonucPropertiesChange() {
    if (PnlSonuc->text().size() == keypad::CodeDialogLimit)
        btnGirisClick();
}

void Tsifresor_frm::btnGirisClick() {
    using Action = CodeDecision::Action;
    const QString entry = PnlSonuc->text();
    DbCodeLookup lookup(m_db);
    const CodeDecision decision = checkCode(m_tag, entry, m_context, lookup);
    // A decision without a user keeps the earlier name, so the user who passed a first question is
    // still known after the second.
    if (decision.user)
        m_bulusername = decision.user->username;
    // Stored before the switch, so the pad or role window opens with the operator and waiter
    // already recorded. Cancelling a second question does not take this back.
    applyCodeDecision(m_db, m_context, decision);

    switch (decision.action) {
    case Action::Refuse:
        m_keypad->clear();
        PnlSonuc->setFocus();
        return;
    case Action::Stay:
        PnlSonuc->setFocus();
        return;
    case Action::ConversionError:
        // Only the number modes get here, whose entry is shown plainly.
        conversionError(entry);
        PnlSonuc->setFocus();
        return;
    case Action::Switch:
        // From here the next OK is checked by the second question's rule, and Tag() returns the
        // new mode to the caller.
        m_tag = decision.nextMode;
        setWindowTitle(decision.nextCaption);
        m_keypad->clear();
        showPlain(true);
        PnlSonuc->setFocus();
        return;
    case Action::ShowPad:
        // How the pad ends is not looked at here: the dialog closes as accepted either way.
        if (m_pad)
            m_pad->exec();
        break;
    case Action::OpenRoleWindow:
        // Kept even when no opener is set, so the caller can still read roleMark() afterwards.
        m_roleMark = decision.roleMark;
        if (m_roleWindowOpener)
            m_roleWindowOpener(m_tag, decision.roleMark);
        break;
    case Action::Close:
        break;
    }
    done(QDialog::Accepted);
}

void Tsifresor_frm::btnIptalClick() {
    // Cleared before closing, so result() gives "0" and not a half-typed code.
    m_keypad->clear();
    // A cancelled waiter code gives up the table that was about to be opened.
    if (m_tag == CodeMode::WaiterCode)
        m_context.masano.clear();
    done(QDialog::Rejected);
}

} // namespace molvet
