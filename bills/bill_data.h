#pragma once

#include "app/data/customer_card.h"
#include "app/data/hall_settings.h"
#include "app/data/table_header.h"
#include "app/data/table_ref.h"
#include "app/data/terminal_row.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace molvet {
class Db;
}

namespace molvet::bills {

// One item line of a bill: the table's order lines of one product name at one unit price.
struct BillItem {
    QString ReceteAdi;
    double bfiyat = 0; // unit price
    double Miktar = 0; // the lines' quantities summed
    double Tutar = 0;  // the lines' totals summed
};

// One VAT line: the table's lines of one VAT rate and one invoice group, summed.
struct VatLine {
    double KDV = 0;
    QString fatura;
    double NETFIYAT = 0;
};

// Today's selling rate of one currency, for the foreign-currency lines. Only rates above 0 are kept.
struct CurrencyRate {
    QString kisa; // "EUR", "USD", "GBP"
    double tlsat = 0;
};

// What a bill print-out takes besides the table's rows: the table and its bill number, who prints it on
// which terminal, the table panel's customer, the payment text, and the panel's adjustments that shorten a
// sheet. The window builds it from its context (billRequest, bills/bill_context.h).
struct BillRequest {
    TableRef table;
    double bill = 0;        // the table's bill number
    QString cashier;        // the logged-in cashier
    QString terminal;       // this terminal's key
    QString customer;       // the panel's customer account name (empty for none)
    QString paymentText;    // the payment text the closing receipt and footer carry
    double discount = 0;    // the panel's discount (ind_ed)
    double service = 0;     // the panel's service (servis_ed)
    double coverCharge = 0; // the cover charge (kuvtut_ed)
};

// Everything a bill, an official bill or a closing receipt prints, read fresh for the request's table.
struct BillData {
    TableRef table;
    TableHeader masahar;   // the table's header row
    HallSettings hall;     // the hall's settings row (which_port, which_portad, captions, switches)
    TerminalRow terminal;  // this terminal's settings row (ibmaktar, servisgoster)
    CustomerCard customer; // the account named by the request's customer; exists = false when none
    QList<BillItem> items; // in order of first entry (the first order line's QD_ID of each item)
    QList<VatLine> vat;    // in order of first entry
    QList<CurrencyRate>
        rates;             // today's EUR, USD and GBP rates above 0, in that order (read when the hall's DVZ is set)
    QString transferTable; // the external link's table number (Q_IBM_ENT.masa)

    // From the request.
    double billNo = 0;
    QString cashier;
    QString paymentText;
    QDateTime now; // the clock, read once
    // The adjustments of the table panel that shorten a sheet (ind_ed, servis_ed, kuvtut_ed).
    double ind_ed = 0, servis_ed = 0, kuvtut_ed = 0;
};

// The reads of the bill print-outs. Every statement has its values bound.
class BillReader {
public:
    explicit BillReader(Db &db);

    // The whole bill of the request's table.
    BillData read(const BillRequest &request);

    // The table's order lines grouped by product name and unit price, in order of first entry.
    QList<BillItem> items(const TableRef &table);
    // The table's lines joined with their products, grouped by VAT rate and invoice group, in order of
    // first entry.
    QList<VatLine> vatLines(const TableRef &table);
    // Today's EUR, USD and GBP selling rates, in that order; a currency without a row of today or with
    // a rate not above 0 is left out.
    QList<CurrencyRate> todaysRates(const QDate &today);

    // Whether kitchen lines of the table wait to be sent: a queue row still to send (not a return) in
    // any department of the table that has a printer in the hall.
    bool waitingKitchenLines(const TableRef &table);

    // Marks the table's bill printed (adisyaz = 1).
    void markPrinted(const TableRef &table);

private:
    Db &m_db;
};

} // namespace molvet::bills
