#include "sifresor_frm.h"

#include "app/numbers.h"
#include "app/context.h"
#include "app/db/db.h"
#include "app/indt/indt_frm.h"
#include "app/keypad.h"
#include "app/widgets/keypad_keys.h"
#include "app/rights.h"
#include "platform/messages.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace molvet {

Tsifresor_frm::Tsifresor_frm(Db &db, Context &context, QWidget *parent)
    : QDialog(parent), m_db(db), m_context(context) {
    setObjectName(QStringLiteral("sifresor_frm"));
    setWindowTitle(QStringLiteral("Kod"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);

    PnlSonuc = new QLineEdit(QStringLiteral("0"), this);
    PnlSonuc->setObjectName(QStringLiteral("PnlSonuc"));
    PnlSonuc->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PnlSonuc->setEchoMode(QLineEdit::Password);
    PnlSonuc->setMaxLength(50); // the width of a user's code
    QFont font = PnlSonuc->font();
    font.setPointSize(24);
    font.setBold(true);
    PnlSonuc->setFont(font);
    PnlSonuc->installEventFilter(this);
    connect(PnlSonuc, &QLineEdit::textChanged, this, &Tsifresor_frm::PnlSonucPropertiesChange);

    const KeypadKeys keys = KeypadKeys::build(this, QStringLiteral("Close"));
    for (QPushButton *key : keys.characterKeys)
        connect(key, &QPushButton::clicked, this, &Tsifresor_frm::btnBirClick);
    connect(keys.btnGeriAl, &QPushButton::clicked, this, &Tsifresor_frm::btnGeriAlClick);
    connect(keys.btnSil, &QPushButton::clicked, this, &Tsifresor_frm::btnSilClick);
    connect(keys.btnGiris, &QPushButton::clicked, this, &Tsifresor_frm::btnGirisClick);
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

void Tsifresor_frm::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    FormShow();
}

void Tsifresor_frm::FormShow() {
    PnlSonuc->setText(QStringLiteral("0"));
    const QString caption = codeModeCaption(m_tag);
    if (!caption.isEmpty())
        setWindowTitle(caption);
    showPlain(codeModeIsPlain(m_tag));
    PnlSonuc->setFocus();
}

void Tsifresor_frm::showPlain(bool plain) {
    PnlSonuc->setEchoMode(plain ? QLineEdit::Normal : QLineEdit::Password);
}

void Tsifresor_frm::btnBirClick() {
    auto *button = qobject_cast<QPushButton *>(sender());
    if (!button)
        return;
    PnlSonuc->setText(keypad::press(PnlSonuc->text(), button->text(), keypad::CodeDialogLimit));
}

void Tsifresor_frm::btnSilClick() {
    PnlSonuc->setText(keypad::clear());
}

void Tsifresor_frm::btnGeriAlClick() {
    PnlSonuc->setText(keypad::back(PnlSonuc->text()));
}

// An entry that reaches the keypad's full length confirms itself.
void Tsifresor_frm::PnlSonucPropertiesChange() {
    if (PnlSonuc->text().size() == keypad::CodeDialogLimit)
        btnGirisClick();
}

bool Tsifresor_frm::eventFilter(QObject *watched, QEvent *event) {
    if (watched == PnlSonuc && event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            btnGirisClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tsifresor_frm::btnGirisClick() {
    using Action = CodeDecision::Action;
    const QString entry = PnlSonuc->text();
    DbCodeLookup lookup(m_db);
    const CodeDecision decision = checkCode(m_tag, entry, m_context, lookup);
    if (decision.user)
        m_bulusername = decision.user->username;
    applyCodeDecision(m_db, m_context, decision);

    switch (decision.action) {
    case Action::Refuse:
        PnlSonuc->setText(QStringLiteral("0"));
        PnlSonuc->setFocus();
        return;
    case Action::Stay:
        PnlSonuc->setFocus();
        return;
    case Action::ConversionError:
        // Only the number modes get here, whose entry is shown plainly.
        showWarning(this, QStringLiteral("Hata"), QStringLiteral("'%1' geçerli bir sayı değil").arg(entry));
        PnlSonuc->setFocus();
        return;
    case Action::Switch:
        m_tag = decision.nextMode;
        setWindowTitle(decision.nextCaption);
        PnlSonuc->setText(QStringLiteral("0"));
        showPlain(true);
        PnlSonuc->setFocus();
        return;
    case Action::ShowPad:
        if (m_pad)
            m_pad->exec();
        break;
    case Action::OpenRoleWindow:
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
    PnlSonuc->setText(QStringLiteral("0"));
    // A cancelled waiter code gives up the table that was about to be opened.
    if (m_tag == CodeMode::WaiterCode)
        m_context.masano.clear();
    done(QDialog::Rejected);
}

} // namespace molvet
