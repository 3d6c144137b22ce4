// The payment window's page "Döviz Bozdurma" (foreign cash exchanged for local cash at the day's
// selling rate) and its button "Oda Kredi" (the whole bill charged to the hotel room on the table).
#include "hesap_frm.h"

#include "app/context.h"
#include "app/numbers.h"
#include "payment/hesap/close_dialogs.h"
#include "payment/hesap/exchange.h"
#include "payment/hesap/room_charge.h"
#include "platform/style.h"
#include "platform/touch_entry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace molvet {

// Needs buildLayout to have run: the page is found by its object name, and btn7 must already exist
// to be connected here.
void Thesap_frm::buildExchangePage() {
    auto *page = AdvOfficePager1->findChild<QWidget *>(QStringLiteral("AdvOfficePage2"));
    dvz = new QComboBox(page);
    dvz->setObjectName(QStringLiteral("dvz"));
    dvz->setMinimumHeight(TouchTargetHeight);
    const auto field = [page](QLineEdit **member, const char *name) {
        auto *e = new QLineEdit(page);
        e->setObjectName(QString::fromLatin1(name));
        e->setAlignment(Qt::AlignRight);
        e->setMinimumHeight(TouchTargetHeight);
        e->setMaxLength(15);
        setTouchEntryDigits(e);
        *member = e;
    };
    field(&fiy, "fiy");
    field(&mik, "mik");
    field(&topla, "topla");
    attachTouchEntry(page);
    lbldz1 = new QLabel(exchange::LocalCode, page);
    lbldz1->setObjectName(QStringLiteral("lbldz1"));
    lbldz1->hide();
    AdvGlassButton1 = new TouchButton(QStringLiteral("Kaydet"), page);
    AdvGlassButton1->setObjectName(QStringLiteral("AdvGlassButton1"));
    AdvGlassButton1->setAutoDefault(false);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Döviz Tipi"), dvz);
    form->addRow(QStringLiteral("Günlük Kur"), fiy);
    form->addRow(QStringLiteral("Miktar"), mik);
    form->addRow(QStringLiteral("Tutar"), topla);
    auto *save = new QHBoxLayout;
    save->addStretch(1);
    save->addWidget(AdvGlassButton1);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addLayout(save);
    layout->addStretch(1);

    // On a touch screen the choice itself is leaving the field: the rate follows every choice.
    connect(dvz, &QComboBox::currentTextChanged, this, &Thesap_frm::dvzExit);
    connect(mik, &QLineEdit::textChanged, this, &Thesap_frm::mikPropertiesChange);
    connect(AdvGlassButton1, &QPushButton::clicked, this, &Thesap_frm::AdvGlassButton1Click);
    connect(btn7, &QPushButton::clicked, this, &Thesap_frm::btn7Click);
}

// The blocker keeps the refill from calling dvzExit, which would query a rate for a choice nobody
// made. Filling an empty combo box selects its first item, hence the index -1 afterwards: no
// currency is chosen until the cashier picks one.
void Thesap_frm::showExchangePage() {
    const QSignalBlocker block(dvz);
    dvz->clear();
    dvz->addItems(Exchange(m_db).currencies());
    dvz->setCurrentIndex(-1);
    fiy->clear();
    mik->clear();
    topla->clear();
}

void Thesap_frm::dvzExit() {
    const std::optional<double> rate = Exchange(m_db).dayRate(tarih->date(), dvz->currentText());
    // A code without a rate that day empties the field, so the rate of the currency chosen before
    // cannot stay behind and be booked.
    fiy->setText(rate ? FloatToStr(*rate) : QString());
}

// Runs at each change of the quantity: with a rate of 30, typing 12 shows 30 after the 1 and 360
// after the 2.
void Thesap_frm::mikPropertiesChange() {
    if (!mik->text().isEmpty())
        topla->setText(Exchange::value(fiy->text(), mik->text()));
}

void Thesap_frm::AdvGlassButton1Click() {
    const ExchangeEntry entry{dvz->currentText(), fiy->text(),   mik->text(),
                              topla->text(),      tarih->date(), m_context.cash_ed};
    const ExchangeStop stop = Exchange(m_db).book(entry);
    // A refusal leaves the fields as entered, so that the cashier can correct them and press
    // again.
    if (stop != ExchangeStop::None) {
        tell(exchangeStopText(stop));
        return;
    }
    dvz->setCurrentIndex(-1);
    // Unsetting the choice has just run dvzExit with an empty code; the rate is cleared after it,
    // so the field ends empty whatever that lookup gave.
    fiy->clear();
    mik->clear();
    topla->clear();
    dvz->setFocus();
}

void Thesap_frm::btn7Click() {
    WindowClosePrompts prompts(this, TaskDialog1, m_code, odenmez_detay_frm);
    RoomCharge room(m_db, prompts);
    const QDate day = tarih->date();
    // The lambda captures the locals by reference, which holds because runClose calls it before
    // returning. The result is handled there like that of the other closes.
    runClose([&](Closing &closing) { return room.charge(closing, m_basis, day); });
}

} // namespace molvet
