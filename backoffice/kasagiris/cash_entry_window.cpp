/*
 * Builds and runs the form shared by the cash-entry windows, in a full and a simple variant.
 * FormShow() loads the lists and prepares a new entry; fill() instead shows a stored row, and
 * setReadOnly() decides whether it may be changed. K_ID carries the difference between the two:
 * "yeni" makes btn1Click() insert, a number makes it replace that row. Saving checks the fields in
 * a fixed order, builds a CashEntry, passes it to cash_entry::save() and then calls saved(). In
 * the simple variant, missing fields or a missing kind end the save without a notice.
 */
#include "cash_entry_window.h"

#include "app/context.h"
#include "app/db/db.h"
#include "app/numbers.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/style.h"
#include "platform/touch_entry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace molvet {

namespace {

// The day a date field shows as empty.
const QDate EmptyDay(2000, 1, 1);

const QString MissingText = QStringLiteral("Gerekli Alanları Boş Bırakmayınız !!!");
const QString MissingCaption = QStringLiteral("D I K K A T ...");
const QString NoKindText = QStringLiteral("Tahsilat yada Tediye Seçilmedi");

// Every field a touch target: the boxes' lists, the date's calendar and the kinds are opened by a finger.
template <class T> T *make(QWidget *parent, const char *name) {
    auto *w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setMinimumHeight(TouchTargetHeight);
    return w;
}

void fillCombo(QComboBox *box, const QStringList &names) {
    box->clear();
    box->addItems(names);
    // QComboBox selects the first item by itself when an empty box is filled. Without this reset a
    // new entry would start with a box or account nobody chose.
    box->setCurrentIndex(-1);
}

// Sets a combo box to text, adding it when the list lacks it (a row naming a box or type since removed).
void setComboText(QComboBox *box, const QString &text) {
    if (text.isEmpty()) {
        box->setCurrentIndex(-1);
        return;
    }
    int at = box->findText(text);
    if (at < 0) {
        box->addItem(text);
        // addItem() appends, so the new text has the last index: a box that had 4 items now has 5,
        // and the index is 4.
        at = box->count() - 1;
    }
    box->setCurrentIndex(at);
}

} // namespace

// Only stores its arguments. Building cannot start here, because a virtual call from a base
// constructor does not reach a derived class's buildContents().
CashEntryWindow::CashEntryWindow(Db &db, Context &context, Variant variant, const QString &objectName, QWidget *parent)
    : MolvetWindow(objectName, QStringLiteral("Kasa Işlem"),
                   {.translated = true, .escapeCloses = false, .taskDialog = false}, parent),
      m_db(db), m_context(context), m_variant(variant) {}

// The components both cash entries share, built at the window's first show; each entry's own
// buildContents() builds these first.
void CashEntryWindow::buildContents() {
    const Variant variant = m_variant;
    kasa = make<QComboBox>(this, "kasa");
    acari = make<QComboBox>(this, "acari");
    odetip = make<QComboBox>(this, "odetip");
    tar = make<QDateEdit>(this, "tar");
    tar->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    tar->setCalendarPopup(true);
    // The two settings belong together: a date edit shows its special text when its value equals
    // the minimum. The day 01.01.2000 therefore appears blank. The text is a space because Qt
    // takes an empty one as no special text at all.
    tar->setMinimumDate(EmptyDay);
    tar->setSpecialValueText(QStringLiteral(" "));
    saat = make<QTimeEdit>(this, "saat");
    saat->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    // No length of its own: an amount longer than the amount rule allows is refused in words.
    borc = make<QLineEdit>(this, "borc");
    setTouchEntryDigits(borc);
    detay = make<QLineEdit>(this, "detay");
    // The cash book's Detay holds 50 characters.
    detay->setMaxLength(50);
    Tahsilat = make<QRadioButton>(this, "Tahsilat");
    Tahsilat->setText(QStringLiteral("Tahsilat"));
    Tediye = make<QRadioButton>(this, "Tediye");
    Tediye->setText(QStringLiteral("Tediye"));
    K_ID = make<QLineEdit>(this, "K_ID");
    K_ID->setReadOnly(true);
    dbedt1 = make<QLineEdit>(this, "dbedt1");
    dbedt1->setReadOnly(true);
    dbedt2 = make<QLineEdit>(this, "dbedt2");
    dbedt2->setReadOnly(true);
    tarih = make<QDateEdit>(this, "tarih");
    tarih->hide();
    dbedt1->hide();
    dbedt2->hide();

    const bool full = variant == Variant::Full;
    btn1 = new QPushButton(full ? QStringLiteral("&Kaydet") : QStringLiteral("Kaydet"), this);
    btn1->setObjectName(QStringLiteral("btn1"));
    // With autoDefault off, pressing Enter in a dialog's field does not trigger this button.
    btn1->setAutoDefault(false);
    btn1->setMinimumHeight(TouchTargetHeight);
    closeButton = new QPushButton(QStringLiteral("Kapat"), this);
    closeButton->setObjectName(full ? QStringLiteral("btn2") : QStringLiteral("AdvGlowButton1"));
    closeButton->setAutoDefault(false);
    closeButton->setMinimumHeight(TouchTargetHeight);
    connect(btn1, &QPushButton::clicked, this, &CashEntryWindow::btn1Click);

    auto *kinds = new QHBoxLayout;
    kinds->addWidget(Tahsilat);
    kinds->addWidget(Tediye);
    auto *form = new QFormLayout;
    form->addRow(QString(), kinds);
    form->addRow(QStringLiteral("Kasa"), kasa);
    form->addRow(QStringLiteral("CariHesap "), acari);
    form->addRow(QStringLiteral("Ödeme Tipi"), odetip);
    form->addRow(QStringLiteral("İşlem Tarihi"), tar);
    form->addRow(QStringLiteral("Saat"), saat);
    form->addRow(QStringLiteral("Tutar"), borc);
    form->addRow(QStringLiteral("Açıklama"), detay);
    form->addRow(QStringLiteral("Sıra No"), K_ID);
    // The rows are hidden, not left out: btn1Click() reads the box, date, time and number in both
    // variants, so these widgets must exist and hold values.
    if (!full) {
        // The box, date, time and number lie outside the simple window's visible area.
        for (QWidget *w : {static_cast<QWidget *>(kasa), static_cast<QWidget *>(tar), static_cast<QWidget *>(saat),
                           static_cast<QWidget *>(K_ID)})
            form->setRowVisible(w, false);
        kasa->setEnabled(false);
    }
    buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(btn1);
    buttonRow->addWidget(closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttonRow);
    attachTouchEntry(this);
}

// Refilling drops the current choice in the three boxes, so this has to run before fill() and not
// after it.
void CashEntryWindow::reopenLookups() {
    fillCombo(kasa, cash_entry::boxNames(m_db));
    fillCombo(acari, cash_entry::accountNames(m_db));
    fillCombo(odetip, cash_entry::paymentTypeNames(m_db));
}

// Leaves K_ID and the chosen kind as they are. The amount becomes "0" rather than empty, so it
// passes the test for empty fields and is judged by typedAmount().
void CashEntryWindow::clearFields() {
    kasa->setCurrentIndex(-1);
    acari->setCurrentIndex(-1);
    odetip->setCurrentIndex(-1);
    tar->setDate(EmptyDay);
    saat->setTime(QTime(0, 0, 0));
    borc->setText(QStringLiteral("0"));
    detay->clear();
}

void CashEntryWindow::FormShow() {
    reopenLookups();
    clearFields();
    K_ID->setText(QStringLiteral("yeni"));
    tarih->setDate(Clock::today());
    setReadOnly(false);
}

// Does not change what is enabled; a caller showing a row that belongs to another window has to
// call setReadOnly() as well.
void CashEntryWindow::fill(const StoredCashEntry &stored) {
    const CashEntry &e = stored.entry;
    setComboText(kasa, e.box);
    setComboText(acari, e.account);
    setComboText(odetip, e.paymentType);
    // A row without a valid date shows a blank one. If it is then saved unchanged, btn1Click()
    // stores today's date.
    tar->setDate(e.date.isValid() ? e.date : EmptyDay);
    saat->setTime(QTime::fromString(e.time, QStringLiteral("HH:mm:ss")));
    // The field works with a dot as decimal separator, so an amount formatted as "12,5" is shown
    // as "12.5".
    borc->setText(FloatToStr(e.amount).replace(QLatin1Char(','), QLatin1Char('.')));
    detay->setText(e.detail);
    const bool collection = e.kind == CashEntry::Kind::Collection;
    Tahsilat->setChecked(collection);
    Tediye->setChecked(!collection);
    K_ID->setText(QString::number(stored.id));
}

void CashEntryWindow::setReadOnly(bool readOnly) {
    m_readOnly = readOnly;
    for (QWidget *w : std::initializer_list<QWidget *>{acari, odetip, tar, saat, borc, detay, Tahsilat, Tediye, btn1})
        w->setEnabled(!readOnly);
    // The box is left out of the loop because it stays disabled in the simple variant even when
    // the rest is editable.
    kasa->setEnabled(!readOnly && m_variant == Variant::Full);
}

// An empty result means the user has already been told why, so the caller just stops. Text that is
// no number and a number outside the amount rule get different notices.
std::optional<double> CashEntryWindow::typedAmount() {
    const AmountEntry amount = readAmount(borc->text());
    if (amount.fault == AmountFault::NotANumber) {
        conversionError(borc->text());
        return std::nullopt;
    }
    if (!amount.ok()) {
        showWarning(this, QStringLiteral("Hata"), amountRefusal(QStringLiteral("Tutar"), amount.fault));
        return std::nullopt;
    }
    return amount.value;
}

void CashEntryWindow::btn1Click() {
    // Disabling the button stops clicks only; this test also stops a direct call of the slot.
    if (m_readOnly)
        return;
    const bool full = m_variant == Variant::Full;
    const QString box = kasa->currentText();
    const QString accountName = acari->currentText();
    // The account is looked up before the checks, so the hidden group and number fields follow the
    // chosen name even when the save is then refused.
    const std::optional<CashAccount> account = cash_entry::account(m_db, accountName);
    dbedt1->setText(account ? account->group : QString());
    dbedt2->setText(account ? account->number : QString());

    if (box.isEmpty() || accountName.isEmpty() || borc->text().isEmpty()) {
        if (full)
            showInformation(this, MissingCaption, MissingText);
        return;
    }
    if (!Tahsilat->isChecked() && !Tediye->isChecked()) {
        if (full)
            showMessage(this, NoKindText);
        return;
    }
    const std::optional<double> amount = typedAmount();
    if (!amount)
        return;
    // The name was not empty but matches no account now, for example because the account was
    // removed after the list was filled. It is reported like a missing field, and only after the
    // amount has been accepted.
    if (!account) {
        if (full)
            showInformation(this, MissingCaption, MissingText);
        return;
    }

    CashEntry entry;
    entry.kind = Tahsilat->isChecked() ? CashEntry::Kind::Collection : CashEntry::Kind::Payment;
    entry.box = box;
    entry.account = accountName;
    entry.paymentType = odetip->currentText();
    // The blank date and the time 00:00:00 both count as not entered and are replaced by the
    // current day and time. An entry left at 01.01.2000 and 00:00:00 is thus stored with the
    // moment of saving.
    entry.date = tar->date() == EmptyDay ? Clock::today() : tar->date();
    entry.time = saat->time() == QTime(0, 0, 0) ? Clock::timeText() : saat->time().toString(QStringLiteral("HH:mm:ss"));
    entry.amount = *amount;
    entry.detail = detay->text();

    std::optional<qint64> replaces;
    bool isNumber = false;
    // "yeni" fails to convert and leaves replaces empty, so a new entry is stored; "57" converts,
    // and row 57 is deleted and written anew.
    const qint64 old = K_ID->text().toLongLong(&isNumber);
    if (isNumber)
        replaces = old;
    // A failure rolls the unit back and reaches the standard error box.
    cash_entry::save(m_db, entry, *account, replaces);

    // Reached only when save() did not throw, so after a failure the typed values are still there
    // for another try.
    clearFields();
    saved();
}

} // namespace molvet
