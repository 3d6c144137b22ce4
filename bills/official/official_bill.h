#pragma once

#include "app/data/table_ref.h"
#include "app/printer.h"
#include "bills/bill_data.h"
#include "bills/bill_printer.h"
#include "bills/sheet_paging.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace molvet {
class Db;
} // namespace molvet

namespace molvet::bills {

// The official bills, printed on pre-printed forms by the hall's official-bill printer (which_portad):
// the full bill on one or two sheets, and the incremental bill, which prints on the same form sheet
// after sheet only what the form does not carry yet.

// One order line or return of the incremental bill; id is its QD_ID or MD_ID.
struct OfficialLine {
    double id = 0;
    QString name;
    double quantity = 0;
    double amount = 0;
};

// What the incremental bill prints: the form's state and what it does not carry yet.
struct IncrementalOfficialBill {
    bool headerOnForm = false; // ma_baslik: the form carries the header already
    TableHeader masahar;
    QString hall, table, cashier;
    int linesOnForm = 0, returnsOnForm = 0;
    QList<OfficialLine> lines, returns; // not on the form yet, in entry order
    QDateTime at;
};

// The print-outs, line by line. The full bill takes its items, header and customer from the bill's
// data; its sheet count starts from the panel's adjustments there.
LineBuffer composeFullOfficialBill(const BillData &bill);
LineBuffer composeIncrementalOfficialBill(const IncrementalOfficialBill &bill);

// The incremental bill's reads and marks for a table, printed by the cashier named.
class IncrementalOfficialReader {
public:
    IncrementalOfficialReader(Db &db, TableRef table, QString cashier)
        : m_db(db), m_table(std::move(table)), m_cashier(std::move(cashier)) {}

    IncrementalOfficialBill read();
    // After the print-out was written: the header, and exactly the lines and returns it carried, are on
    // the form now (a line added meanwhile by another terminal stays for the next print).
    void markOnForm(const IncrementalOfficialBill &bill);

private:
    Db &m_db;
    TableRef m_table;
    QString m_cashier;
};

// "Mali Adisyon" and "Resmi Adisyon" on the request's table (nothing when its table number is empty).
// Both refuse (the prompt, nothing printed) while kitchen lines of the table wait to be sent, and return
// whether they printed; neither changes what the caller keeps about the table.
class OfficialBillPrinter {
public:
    OfficialBillPrinter(Db &db, BillRequest request, BillPrompts &prompts, Pause &pause, const QString &spoolDir = {})
        : m_db(db), m_request(std::move(request)), m_prompts(prompts), m_pause(pause), m_spoolDir(spoolDir) {}

    // The incremental bill (ma.txt). The lines are marked only once the print-out reached the printer,
    // so a print that failed prints the same lines next time. Changes neither adisyaz nor the panel.
    bool printIncremental();
    // The full bill (mayaz.txt), paged; nothing is marked. The caller refreshes the table panel.
    bool printFull();

private:
    bool refused();

    Db &m_db;
    BillRequest m_request;
    BillPrompts &m_prompts;
    Pause &m_pause;
    QString m_spoolDir;
};

} // namespace molvet::bills
