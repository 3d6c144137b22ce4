#pragma once

#include "app/data/customer_card.h"
#include "app/data/table_header.h"
#include "app/data/table_ref.h"
#include "app/handoff_values.h"

#include <QDate>
#include <QString>

namespace molvet {

// The current context of the main window, which owns it. The windows build the logic's requests from it
// and write the logic's results back through the context helpers beside each logic (`*_context.h`); the
// logic itself never sees it.
struct Context {
    QString pos_ed;                           // current hall
    QString masano;                           // current table
    double adi_ed = 0;                        // bill number of the current table
    QDate tarih;                              // today
    QString cash_ed;                          // the logged-in cashier
    QString islemyapan = QStringLiteral("1"); // operator of the last passed code check; "1" = the cashier
    QString lblpcadi;                         // terminal key
    QString edtodemetipi1;                    // payment-type text printed by the closing receipt and the official bill
    QString CurrentWaiter;                    // waiter taking the order

    // The current table's figures as the table panel shows them. Both the panel refresh and the table
    // selection start by clearing every one of them (panel = {}).
    struct PanelFigures {
        QString cari_ed;       // customer account name
        double kuv_ed = 0;     // covers
        double toplam_ed = 0;  // amount due
        double ind_ed = 0;     // discount
        double servis_ed = 0;  // service percent
        double servis_yuz = 0; // service amount
        double indoran_ed = 0; // discount percent
        QString saat;          // opening time of the table
    } panel;

    // More of the current table as the table panel shows it.
    QString garsoncuk;    // the table's waiter (set by the table click)
    QString garson;       // the table's waiter (set by the panel refresh and the table click)
    double ktp = 0;       // cover charge
    double kuvtut_ed = 0; // cover-charge figure of the invoice and the official bill; always 0
    QString zaman;        // elapsed time of the timed item
    double ser_man = 0;   // service entered by hand
    int edtkolon = 6;     // columns of the table map
    int oyunekle = 0;     // elapsed minutes of the timed item
    double onizlebl = 0;  // price preview of the timed item
    double tane = 0;      // quantity of the timed-item update
    // A pending table or item transfer.
    QString edtmasa, edtumasa, edturun, edtpos, edtsalon;

    // Timed-item times, the total of lines excluded from discount, and the Enter presses on the main screen.
    QString GameStartTime, GameNowTime, GameElapsed;
    double NonDiscountTotal = 0;
    int EnterPressCount = 0;

    // Cached rows.
    TableHeader masahar;  // the current table's header row
    CustomerCard caribul; // the current customer's card

    // The table the context is on: the current hall and table.
    TableRef currentTable() const { return {pos_ed, masano}; }

    AuditLogValues log;
    RegisterValues kasa;
};

} // namespace molvet
