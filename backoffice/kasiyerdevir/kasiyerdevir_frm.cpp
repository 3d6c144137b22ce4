/*
 * Window for entering a transfer between two cash boxes, or for showing a stored one and deleting
 * it. The opener calls setMode() before the window is shown; FormShow() then refills the lists
 * and, for "m" and "t", copies the remembered row into the fields. Saving hands the typed text to
 * cashtransfer::save() and turns its stop reason into a notice, while deleting goes by the link
 * number shown in K_ID. Closing runs through done(), which tells the opener.
 */
#include "kasiyerdevir_frm.h"

#include "app/db/db.h"
#include "app/numbers.h"
#include "backoffice/kasagiris/cash_entry.h"
#include "backoffice/kasaislem/cash_desk.h"
#include "backoffice/kasiyerdevir/cash_transfer.h"
#include "platform/messages.h"
#include "platform/style.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace molvet {

namespace {

using cashtransfer::DayFormat;
const QString NoTime = QStringLiteral("00:00:00");

} // namespace

// One of the translated windows.
Tkasiyerdevir_frm::Tkasiyerdevir_frm(Db &db, QWidget *parent)
    : MolvetWindow(QStringLiteral("kasiyerdevir_frm"), QStringLiteral("Kasa Devir"),
                   {.translated = true, .escapeCloses = false, .taskDialog = false}, parent),
      m_db(db) {
    buildContentsOrDefer();
}

// The window's components, built at its first show.
void Tkasiyerdevir_frm::buildContents() {
    resize(405, 268);
    const QList<QLineEdit *> edits = makeComponents<QLineEdit>(
        this,
        {{&K_ID, "K_ID", {}}, {&tar, "tar", {}}, {&saat, "saat", {}}, {&borc, "borc", {}}, {&detay, "detay", {}}});
    QList<QComboBox *> boxes;
    // The pairs hold the addresses of the members, so the loop fills acari, kasa and odetip
    // themselves.
    for (auto [member, name] : {std::pair{&acari, "acari"}, {&kasa, "kasa"}, {&odetip, "odetip"}}) {
        *member = new QComboBox(this);
        (*member)->setObjectName(QString::fromLatin1(name));
        boxes << *member;
    }
    // The order here is also the order in the button row: Sil, Kaydet, Kapat.
    const QList<QPushButton *> buttons = makeComponents<QPushButton>(this, {{&btn3, "btn3", QStringLiteral("Sil")},
                                                                            {&btn1, "btn1", QStringLiteral("&Kaydet")},
                                                                            {&btn2, "btn2", QStringLiteral("Kapat")}});
    lbl12 = new QLabel(this);
    lbl12->setObjectName(QStringLiteral("lbl12"));
    // This hidden label is where the mode is kept: setMode() writes its text and mode() reads it
    // back.
    lbl12->hide();
    K_ID->setReadOnly(true);
    tar->setPlaceholderText(cashtransfer::DayPlaceholder);
    detay->setMaxLength(50);
    for (QComboBox *box : boxes)
        box->setEditable(false);
    for (QWidget *w : edits)
        w->setMinimumHeight(TouchTargetHeight);
    for (QWidget *w : boxes)
        w->setMinimumHeight(TouchTargetHeight);
    for (QPushButton *b : buttons)
        b->setMinimumHeight(TouchTargetHeight);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Sıra No"), K_ID);
    form->addRow(QStringLiteral("Kasa dan"), acari);
    form->addRow(QStringLiteral("Kasa ya"), kasa);
    form->addRow(QStringLiteral("Ödeme Tipi"), odetip);
    form->addRow(QStringLiteral("İşlem Tarihi"), tar);
    form->addRow(QStringLiteral("Saat"), saat);
    form->addRow(QStringLiteral("Tutar"), borc);
    form->addRow(QStringLiteral("Açıklama"), detay);
    auto *row = new QHBoxLayout;
    for (QPushButton *b : buttons)
        row->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(row);

    connect(btn1, &QPushButton::clicked, this, &Tkasiyerdevir_frm::btn1Click);
    connect(btn2, &QPushButton::clicked, this, &Tkasiyerdevir_frm::btn2Click);
    connect(btn3, &QPushButton::clicked, this, &Tkasiyerdevir_frm::btn3Click);
    translationDone();
}

void Tkasiyerdevir_frm::setMode(const QString &mode) {
    // An empty row replaces the one left by an earlier "m" or "t" opening.
    setMode(mode, ShownRow());
}

void Tkasiyerdevir_frm::setMode(const QString &mode, const ShownRow &row) {
    // The components may not be built before the first show, and lbl12 must exist for the next
    // line.
    ensureContents();
    lbl12->setText(mode);
    m_row = row;
}

QString Tkasiyerdevir_frm::mode() const {
    return lbl12->text();
}

void Tkasiyerdevir_frm::clearFields() {
    // Index -1 leaves no box chosen, so a save without a choice stops as Missing and does not use
    // the first box of the list.
    acari->setCurrentIndex(-1);
    kasa->setCurrentIndex(-1);
    odetip->setCurrentIndex(-1);
    tar->clear();
    detay->clear();
    // cashtransfer reads this value as the time of saving, so an untouched field needs no input.
    saat->setText(NoTime);
    borc->setText(QStringLiteral("0"));
}

void Tkasiyerdevir_frm::FormShow() {
    // kasabak and odee.
    acari->clear();
    kasa->clear();
    odetip->clear();
    // Read again at each show, so the lists follow changes made to the boxes while the window was
    // closed.
    const QStringList boxes = cash_entry::boxNames(m_db);
    acari->addItems(boxes);
    kasa->addItems(boxes);
    odetip->addItems(cashdesk::paymentTypes(m_db));
    // Must come after the lists are filled: a combo box selects its first item when items are
    // added to an empty one.
    clearFields();
    K_ID->clear();
    btn1->setEnabled(true);
    const QString m = mode();
    if (m != QLatin1String("m") && m != QLatin1String("t"))
        return;
    // A collections row belongs to the receiving box, a payments row to the giving box.
    const bool receiving = m == QLatin1String("m");
    // In mode "m" with box A and other B, the money went from B to A, so acari shows B and kasa A;
    // in mode "t" the same row reads from A to B. A name that is no longer in the list leaves the
    // combo box empty, because clearFields() set it to -1.
    acari->setCurrentText(receiving ? m_row.other : m_row.box);
    kasa->setCurrentText(receiving ? m_row.box : m_row.other);
    odetip->setCurrentText(m_row.paymentType);
    tar->setText(m_row.day.toString(DayFormat));
    saat->setText(m_row.time);
    // One of the two amounts is 0 in each half of a transfer: the receiving row has its sum in
    // Alacak, the giving row in Borc.
    borc->setText(FloatToStr(cents(m_row.alacak) != 0 ? m_row.alacak : m_row.borc));
    detay->setText(m_row.detail);
    // btn3Click() takes the link to delete from this field, which is read-only so that it keeps
    // pointing at the shown transfer.
    K_ID->setText(QString::number(m_row.link));
    // A stored transfer can be deleted but not saved again, which would add a second pair of rows.
    btn1->setEnabled(false);
}

void Tkasiyerdevir_frm::btn1Click() {
    cashtransfer::Transfer t;
    t.to = kasa->currentText();
    t.from = acari->currentText();
    t.paymentType = odetip->currentText();
    t.amount = borc->text();
    t.detail = detay->text();
    t.time = saat->text();
    const QString day = tar->text().trimmed();
    // An empty day is left invalid, which save() takes as today. A mistyped one must be stopped
    // here, or it would be stored under today's date too.
    if (!day.isEmpty()) {
        t.day = QDate::fromString(day, DayFormat);
        if (!t.day.isValid()) {
            showWarning(this, cashtransfer::MissingCaption, cashtransfer::BadDayText);
            return;
        }
    }
    // The link number that save() returns is not needed; the stop reason tells whether the rows
    // were written.
    cashtransfer::TransferStop stop = cashtransfer::TransferStop::None;
    cashtransfer::save(m_db, t, &stop);
    // Each refusal returns with the fields as typed, so the user can correct them and save again.
    switch (stop) {
    case cashtransfer::TransferStop::Missing:
        showInformation(this, cashtransfer::MissingCaption, cashtransfer::MissingText);
        return;
    case cashtransfer::TransferStop::SameBox:
        showMessage(this, cashtransfer::SameBoxText);
        return;
    case cashtransfer::TransferStop::BadAmount:
        showWarning(this, cashtransfer::MissingCaption, cashtransfer::BadAmountText.arg(t.amount));
        return;
    case cashtransfer::TransferStop::OutOfRule:
        showWarning(this, cashtransfer::MissingCaption, cashtransfer::amountRefusal(t));
        return;
    case cashtransfer::TransferStop::BadTime:
        showWarning(this, cashtransfer::MissingCaption, cashtransfer::BadTimeText);
        return;
    case cashtransfer::TransferStop::None:
        break;
    }
    // Reached after a successful save: the window stays open, emptied for the next transfer.
    clearFields();
}

void Tkasiyerdevir_frm::btn2Click() {
    done(QDialog::Rejected);
}

void Tkasiyerdevir_frm::btn3Click() {
    const QString m = mode();
    if (m != QLatin1String("m") && m != QLatin1String("t"))
        return;
    if (!askYesNo(this, cashtransfer::DeleteCaption, cashtransfer::DeleteText))
        return;
    cashtransfer::remove(m_db, K_ID->text().toLongLong());
    done(QDialog::Rejected);
}

void Tkasiyerdevir_frm::done(int result) {
    // The base class does its part first, so the callback runs after the closing. Both "Kapat" and
    // a confirmed "Sil" come through here.
    MolvetWindow::done(result);
    notifyClosed();
}

void Tkasiyerdevir_frm::notifyClosed() {
    if (m_closed)
        m_closed();
}

} // namespace molvet
