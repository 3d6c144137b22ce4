// The main window's payment buttons: "Hesap" opens the payment window, the cash button closes the
// table at once in its caption's payment type, "Hızlı Hesap" opens the quick close, "Hesap Bölme" the
// split bill. The checks and
// the windows belong to the payment subsystem, which start-up hands over as the entry points.
#include "anamenu_frm.h"

#include "tableservice/anamenu/table_panel_view.h"

namespace molvet {

void Tanamenu_frm::connectPaymentButtons() {
    connect(mssdetya, &TablePanelView::btnHesapKesClicked, this, &Tanamenu_frm::btnHesapKesClick);
    connect(mssdetya, &TablePanelView::btn1Clicked, this, &Tanamenu_frm::btn1Click);
    connect(mssdetya, &TablePanelView::btncokhizliClicked, this, &Tanamenu_frm::btncokhizliClick);
    connect(mssdetya, &TablePanelView::btnhesapbolClicked, this, &Tanamenu_frm::btnhesapbolClick);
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
