#pragma once

#include "app/data/customer_card.h"
#include "app/data/table_header.h"
#include "app/data/table_ref.h"
#include "app/printer.h"
#include "bills/bill_printer.h"
#include "bills/sheet_paging.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace molvet {

class Db;

// One VAT group of the table's lines: a rate and, except in the per-rate sums, an invoice group. The
// amounts are after the header's discount amount D (`indtotal`: percentage, customer's percentage and
// amount together), taken off the lines it applies to in proportion: with c = t(1 - D/B) for a line the
// discount applies to (B the sum of those lines) and c = t for the others, net = sum of c/(1 + k/100)
// and VAT = sum of c - net, so that net plus VAT is what the table is charged for the group.
struct InvoiceGroup {
    double KDV = 0;
    QString fatura;      // empty in the per-rate sums
    double toplam = 0;   // sum of the lines' totals, before the discount
    double NETFIYAT = 0; // net of the discounted amount
    double kdvsi = 0;    // VAT of the discounted amount
    QString hall_name, masa;
    double indpercent = 0;
};

// An amount rounded to one decimal, halves away from zero.
double roundToTenth(double value);

// The VAT reads of a table: lines joined with their products (a line without a product row is left
// out) and the table's header row.
class InvoiceQueries {
public:
    InvoiceQueries(Db &db, const TableRef &table) : m_db(db), m_table(table) {}

    // By rate and invoice group, unrounded: the grid and the template's rows.
    QList<InvoiceGroup> fatbul();
    QList<InvoiceGroup> kdv_oranlari() { return fatbul(); }
    // By rate and invoice group, net and VAT rounded to one decimal: the text invoice's item lines.
    QList<InvoiceGroup> MSQuery2();
    // By rate alone, rounded as MSQuery2: the text invoice's VAT lines.
    QList<InvoiceGroup> MSQuery3();

private:
    QList<InvoiceGroup> groups(bool byGroup, bool rounded);

    Db &m_db;
    TableRef m_table;
};

// What the invoice takes besides the table's rows: the table, the panel's customer, and the panel's
// adjustments that shorten a sheet. The window builds it from its context (invoiceRequest,
// payment/fatura/invoice_context.h).
struct InvoiceRequest {
    TableRef table;
    QString customer;       // the panel's customer account name (empty for a walk-in)
    double discount = 0;    // the panel's discount (ind_ed)
    double service = 0;     // the panel's service (servis_ed)
    double coverCharge = 0; // the cover charge (kuvtut_ed)
};

// What the window shows when it opens on the request's table.
struct InvoiceOpening {
    QString caption;
    double serviceAndCover = 0; // lines' total / 100 x servpercent + manser + kuv_tut
    double subtotal = 0;
    CustomerCard customer; // the card named by the table's customer; absent for a walk-in
};
InvoiceOpening openInvoice(Db &db, const InvoiceRequest &request);

// The buyer as the text invoice prints it (folded to ASCII when composed).
struct InvoiceBuyer {
    QString name, address, address2, taxOffice, taxNumber;
};

// The text invoice's data, read fresh for one print.
struct TextInvoice {
    InvoiceBuyer buyer;
    bool paidByCard = false;
    TableHeader masahar;
    QList<InvoiceGroup> items; // MSQuery2
    QList<InvoiceGroup> rates; // MSQuery3
    double ind_ed = 0, servis_ed = 0, kuvtut_ed = 0;
    QDateTime now;
};
LineBuffer composeTextInvoice(const TextInvoice &invoice);

// "Yazdır": the text invoice of the request's table on the hall's official-bill printer (mayaz.txt),
// paged on the sheets. Writes nothing to the database and changes nothing the caller keeps.
class InvoicePrinter {
public:
    InvoicePrinter(Db &db, InvoiceRequest request, bills::BillPrompts &prompts, bills::Pause &pause,
                   const QString &spoolDir = {})
        : m_db(db), m_request(std::move(request)), m_prompts(prompts), m_pause(pause), m_spoolDir(spoolDir) {}

    // False when there is no table, or kitchen lines wait to be sent (the prompt, nothing printed), or
    // the printer could not be written.
    bool print(const InvoiceBuyer &buyer, bool paidByCard);

private:
    Db &m_db;
    InvoiceRequest m_request;
    bills::BillPrompts &m_prompts;
    bills::Pause &m_pause;
    QString m_spoolDir;
};

// A card number with every character but the last four replaced by '*'.
QString maskedCardNumber(const QString &number);

} // namespace molvet
