// The main window's payment buttons: "Hesap" opens the payment window, the cash button closes the
// table at once in its caption's payment type, "Hızlı Hesap" opens the quick close, "Hesap Bölme" the
// split bill. The checks and
// the windows belong to the payment subsystem, which start-up hands over as the entry points.
#include "anamenu_frm.h"

#include "tableservice/anamenu/table_panel_view.h"

#include <QPushButton>

namespace molvet {

void Tanamenu_frm::connectPaymentButtons() {
    const struct {
        const char *name;
        void (Tanamenu_frm::*handler)();
    } buttons[] = {{"btnHesapKes", &Tanamenu_frm::btnHesapKesClick},
                   {"btn1", &Tanamenu_frm::btn1Click},
                   {"btncokhizli", &Tanamenu_frm::btncokhizliClick},
                   {"btnhesapbol", &Tanamenu_frm::btnhesapbolClick}};
    for (const auto &b : buttons)
        if (auto *button = mssdetya->findChild<QPushButton *>(QString::fromLatin1(b.name)))
            connect(button, &QPushButton::clicked, this, b.handler);
}

void Tanamenu_frm::setPaymentEnabled(bool enabled) {
    mssdetya->setPaymentEnabled(enabled);
}

void Tanamenu_frm::btnHesapKesClick() {
    if (m_payment.hesap)
        m_payment.hesap();
}

void Tanamenu_frm::btn1Click() {
    if (m_payment.cash)
        m_payment.cash();
}

void Tanamenu_frm::btncokhizliClick() {
    if (m_payment.quick)
        m_payment.quick();
}

void Tanamenu_frm::btnhesapbolClick() {
    if (m_payment.split)
        m_payment.split();
}

} // namespace molvet
