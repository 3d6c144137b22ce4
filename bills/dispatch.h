#pragma once

#include "app/data/table_header.h"
#include "app/data/table_ref.h"
#include "app/handoff_values.h"
#include "bills/bill_texts.h"
#include "platform/task_text.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

namespace molvet {
class Db;
} // namespace molvet

namespace molvet::bills {

// What "Adisyon" tells the operator when it stops.
namespace bill_dispatch {
// A line of the table still has no price (a plain notice).
inline const TaskText PriceMissing{QStringLiteral("FIYAT GIRISI YAPINIZ"), {}, {}, {}, TaskIcon::Information};
// The hall has no bill format.
inline const TaskText NoFormatChosen{
    QStringLiteral("Lütfen Yönetim Salon Tanımlarından Printer Seçimi Yapınız  !"), {}, {}, BillCaption};
// The hall's bill format is not one of the nine.
inline const TaskText UnknownFormat{
    QStringLiteral("Yönetim Salon Tanımlarından Printer Seçimi Yapınız  !"), {}, {}, BillCaption};
} // namespace bill_dispatch

// What "Adisyon" takes: the table (none when its table number is empty), the bill number it has (0 for
// none yet), the operator the audit row names, and the audit values as they stand.
struct DispatchRequest {
    TableRef table;
    double bill = 0;
    QString operatorName;
    AuditLogValues log;
};

// "Adisyon" on the request's table: the refusals, the timed-item update, the bill number (kept on a
// reprint, else allocated once across terminals), the bill number on the header and every line, the
// audit row, and the hand-over to the hall's bill format. Logic only: it returns what the window must
// tell and what it changed, and the window shows it, keeps the changes and refreshes the table panel.
class BillDispatch {
public:
    enum class Outcome {
        Nothing,        // no table, or an amount due below 0: nothing written, nothing said
        PriceMissing,   // a line below 0: the notice PriceMissing, nothing written
        NoFormatChosen, // the hall has no format: the warning NoFormatChosen, nothing written
        NumberedOnly,   // printing is switched off: numbered, logged and marked printed
        Printed,        // the format printed (it marked the bill printed itself)
        NotPrinted,     // the format refused (kitchen lines waiting) after it told why; number and log stay
        UnknownFormat,  // not a format 1 to 9: the warning UnknownFormat; number and log stay, not printed
    };

    // The steps of the print that other parts carry out.
    struct Steps {
        // Brings the prices of the table's running timed items up to date, handed the header as the
        // dispatch read it; returns the header as it stands afterwards.
        std::function<TableHeader(const TableHeader &read)> timedItemUpdate;
        // Prints the bill in format 1 to 9 under the bill number given and returns whether it printed.
        std::function<bool(int format, double bill)> print;
    };

    // What the dispatch changed of what its caller keeps about the table.
    struct Result {
        Outcome outcome = Outcome::Nothing;
        std::optional<TableHeader> header; // the header as read (after the timed-item update)
        std::optional<double> bill;        // the table's bill number once numbered (kept or allocated)
        std::optional<AuditLogValues> log; // the audit values of the audit row written
        std::optional<QDate> logDay;       // the day of that row
    };

    BillDispatch(Db &db, DispatchRequest request) : m_db(db), m_request(std::move(request)) {}

    // printingOff: the main window's "Yazdırma" box is ticked.
    Result print(bool printingOff, const Steps &steps);

private:
    Db &m_db;
    DispatchRequest m_request;
};

} // namespace molvet::bills
