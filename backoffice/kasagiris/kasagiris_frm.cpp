/*
 * Gives the two cash-entry windows what they do not share: the preselected box, what follows a
 * save, and how a stored entry is opened, protected and deleted. The full window is prepared
 * before it is shown: openNew or openEntry builds the widgets and sets the pending number, then
 * FormShow loads that entry and fills the fields. The owner found by the load decides whether the
 * entry may be changed. done() forgets the number, so a later show without preparation starts a
 * new entry.
 */
#include "kasagiris_frm.h"

#include "app/context.h"
#include "app/numbers.h"
#include "platform/messages.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimeEdit>

namespace molvet {

namespace {

// Finds a text in the box and appends it when it is absent, so a cashier's box that the lookup
// lacks can still be selected. An empty text that is not found gives -1, which leaves nothing
// selected.
int indexOf(QComboBox *box, const QString &text) {
    int at = box->findText(text);
    if (at < 0 && !text.isEmpty()) {
        box->addItem(text);
        at = box->count() - 1;
    }
    return at;
}

} // namespace

Tkasagiris_frm::Tkasagiris_frm(Db &db, Context &context, QWidget *parent)
    : CashEntryWindow(db, context, Variant::Simple, QStringLiteral("kasagiris_frm"), parent) {
    buildContentsOrDefer();
}

// The window's components, built at its first show.
void Tkasagiris_frm::buildContents() {
    CashEntryWindow::buildContents();
    connect(closeButton, &QPushButton::clicked, this, &Tkasagiris_frm::AdvGlowButton1Click);
    translationDone();
}

void Tkasagiris_frm::FormShow() {
    CashEntryWindow::FormShow();
    // Chosen after the base class's show step, so this selection is the one that stands.
    kasa->setCurrentIndex(indexOf(kasa, m_context.cash_ed));
}

void Tkasagiris_frm::AdvGlowButton1Click() {
    accept();
}

void Tkasagiris_frm::saved() {
    accept();
}

Tkasagiris1_frm::Tkasagiris1_frm(Db &db, Context &context, QWidget *parent)
    : CashEntryWindow(db, context, Variant::Full, QStringLiteral("kasagiris1_frm"), parent) {
    buildContentsOrDefer();
}

// The window's components, built at its first show.
void Tkasagiris1_frm::buildContents() {
    CashEntryWindow::buildContents();
    lbl12 = new QLabel(QStringLiteral("yeni"), this);
    lbl12->setObjectName(QStringLiteral("lbl12"));
    // Never seen by the user: the label's text is the storage behind mode().
    lbl12->hide();
    btn4 = new QPushButton(QStringLiteral("Sil"), this);
    btn4->setObjectName(QStringLiteral("btn4"));
    // Keeps Enter in a field from triggering the deletion, since a dialog otherwise treats its
    // buttons as candidates for the default.
    btn4->setAutoDefault(false);
    buttonRow->insertWidget(2, btn4);
    connect(closeButton, &QPushButton::clicked, this, &Tkasagiris1_frm::btn2Click);
    connect(btn4, &QPushButton::clicked, this, &Tkasagiris1_frm::btn4Click);
    translationDone();
}

QString Tkasagiris1_frm::mode() const {
    return lbl12->text();
}

void Tkasagiris1_frm::prepareNew() {
    m_pending.reset();
    lbl12->setText(QStringLiteral("yeni"));
}

void Tkasagiris1_frm::prepareEntry(qint64 kayitNo) {
    m_pending = kayitNo;
    const StoredCashEntry stored = cash_entry::load(m_db, kayitNo);
    lbl12->setText(stored.entry.kind == CashEntry::Kind::Payment ? QStringLiteral("Tediye")
                                                                 : QStringLiteral("Tahsilat"));
}

void Tkasagiris1_frm::openNew() {
    // Must precede prepareNew, which writes to lbl12, a null pointer until the contents are built.
    ensureContents();
    prepareNew();
    exec();
}

void Tkasagiris1_frm::openEntry(qint64 kayitNo) {
    ensureContents();
    prepareEntry(kayitNo);
    exec();
}

void Tkasagiris1_frm::FormShow() {
    CashEntryWindow::FormShow();
    m_shown = StoredCashEntry();
    btn4->setEnabled(true);
    if (!m_pending)
        return;
    // Read again at show, so an entry removed since prepareEntry is told as missing instead of
    // being shown from old data.
    m_shown = cash_entry::load(m_db, *m_pending);
    if (m_shown.owner == EntryOwner::Missing) {
        showMessage(this, cash_entry::readOnlyNotice(m_shown.owner));
        m_shown = StoredCashEntry();
        return;
    }
    fill(m_shown);
    if (m_shown.owner != EntryOwner::Desk) {
        // A correction would drop the bill link or split the pair: shown, never changed here.
        setReadOnly(true);
        btn4->setEnabled(false);
        showMessage(this, cash_entry::readOnlyNotice(m_shown.owner));
    }
}

void Tkasagiris1_frm::saved() {}

void Tkasagiris1_frm::btn2Click() {
    accept();
}

void Tkasagiris1_frm::btn4Click() {
    // An empty number or "yeni" means that no stored row stands behind the fields.
    if (m_readOnly || K_ID->text().isEmpty() || K_ID->text() == QLatin1String("yeni"))
        return;
    // The audit row keeps the amount in the field, read by the rule of every typed amount; an empty
    // field keeps the stored one. A refused amount deletes nothing.
    std::optional<double> typed;
    if (!borc->text().trimmed().isEmpty()) {
        typed = typedAmount();
        if (!typed)
            return;
    }
    if (!askYesNo(this, QStringLiteral("D I K K A T"), QStringLiteral("Seçili Kasa Hareketi Silinsinmi ?")))
        return;
    const qint64 id = K_ID->text().toLongLong();
    // The box and the account as the entry stands.
    const StoredCashEntry stored = cash_entry::load(m_db, id);
    // The owner is checked on this fresh read because the row may have changed while the question
    // was open.
    if (stored.owner != EntryOwner::Desk) {
        showMessage(this, cash_entry::readOnlyNotice(stored.owner));
        return;
    }
    const QString kind =
        stored.entry.kind == CashEntry::Kind::Payment ? QStringLiteral("Tediye") : QStringLiteral("Tahsilat");
    cash_entry::remove(m_db, id, m_context.cash_ed, stored.entry.box, stored.entry.account, tar->date(),
                       typed.value_or(stored.entry.amount), kind);
    clearFields();
    accept();
}

// Runs on each way of closing, after the base class has closed the window. The callback's
// exceptions stop here because they must not travel into Qt's event handling.
void Tkasagiris1_frm::done(int result) {
    CashEntryWindow::done(result);
    m_pending.reset();
    if (m_onClose) {
        try {
            m_onClose();
        } catch (...) {
            // The list is refreshed again when next shown.
        }
    }
}

} // namespace molvet
