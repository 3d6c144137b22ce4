#pragma once

#include "app/context.h"
#include "app/printer.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace molvet {

class Db;

// The official bills, printed on pre-printed forms by the hall's official-bill printer (which_portad):
// the full bill on one or two sheets, and the incremental bill, which prints on the same form sheet
// after sheet only what the form does not carry yet.
namespace official_bill {
// The notices of the write loop after eight failures.
inline const QString FullWriteError = QStringLiteral("YAZDIRMA HATASI ");
inline const QString IncrementalWriteError = QStringLiteral("HATA OLUSTU");
} // namespace official_bill

// One line of an official bill: an item (grouped, the full bill), an order line or a return (the
// incremental bill; id is its QD_ID or MD_ID).
struct OfficialLine {
    double id = 0;
    QString name;
    double quantity = 0;
    double amount = 0;
};

// The totals both bills print from the table's header row.
struct OfficialTotals {
    double total = 0;
    double subtotal = 0;
    double indpercent = 0;
    double indtotal = 0;
    double servpercent = 0;
};

struct FullOfficialBill {
    QString hall, table, waiter, cashier, masaadi;
    double pax = 0;
    std::optional<QString> customer; // the customer card's name, when the table's customer has a card
    QList<OfficialLine> items;       // one per product and unit price, in order of first entry
    OfficialTotals totals;
    // How many of the context's discount, service and cover-charge figures are not 0: each takes one
    // line off the sheet's item space.
    int adjustments = 0;
    QDateTime at;
};

struct IncrementalOfficialBill {
    bool headerOnForm = false; // ma_baslik: the form carries the header already
    QString hall, table, waiter, cashier, gelissaat, note;
    double pax = 0;
    int linesOnForm = 0, returnsOnForm = 0;
    QList<OfficialLine> lines, returns; // not on the form yet, in entry order
    bool billPrinted = false;           // adisyaz: the totals are printed
    OfficialTotals totals;
    QDateTime at;
};

// The print-outs, line by line.
LineBuffer composeFullOfficialBill(const FullOfficialBill &bill);
LineBuffer composeIncrementalOfficialBill(const IncrementalOfficialBill &bill);

// What the official bills read and mark for the context's current table.
class OfficialBills {
public:
    OfficialBills(Db &db, const Context &context) : m_db(db), m_ctx(context) {}

    FullOfficialBill readFull();
    IncrementalOfficialBill readIncremental();
    // After the print-out was written: the header, and exactly the lines and returns it carried, are on
    // the form now (a line added meanwhile by another terminal stays for the next print).
    void markOnForm(const IncrementalOfficialBill &bill);

private:
    Db &m_db;
    const Context &m_ctx;
};

} // namespace molvet
