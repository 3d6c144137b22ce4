#pragma once

#include <QDate>
#include <QString>

namespace molvet {

// The current context of the main window, handed by reference to the logic of every window.
struct Context {
    QString pos_ed;        // current hall
    QString masano;        // current table
    double adi_ed = 0;     // bill number of the current table
    QString cari_ed;       // customer account name
    double kuv_ed = 0;     // covers
    double toplam_ed = 0;  // amount due
    double ind_ed = 0;     // discount
    double servis_ed = 0;  // service
    QDate tarih;           // today
    QString cash_ed;       // the logged-in cashier
    QString islemyapan;    // operator of the last passed code check
    QString lblpcadi;      // terminal key
    QString edtodemetipi1; // payment-type text printed by the closing receipt and the official bill
    QString CurrentWaiter; // waiter taking the order
};

} // namespace molvet
