#pragma once

#include "app/context.h"
#include "bills/bill_texts.h"
#include "platform/task_text.h"

#include <QString>

#include <functional>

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

// "Adisyon" on the current table of the context: the refusals, the timed-item update, the bill number
// (kept on a reprint, else allocated once across terminals), the bill number on the header and every
// line, the audit row, and the hand-over to the hall's bill format. Logic only: it returns what the
// window must tell, and the window shows it and refreshes the table panel.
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
        // Brings the prices of the table's running timed items up to date (and the context's header).
        std::function<void()> timedItemUpdate;
        // Prints the bill in format 1 to 9 and returns whether it printed.
        std::function<bool(int format)> print;
    };

    BillDispatch(Db &db, Context &context) : m_db(db), m_ctx(context) {}

    // printingOff: the main window's "Yazdırma" box is ticked.
    Outcome print(bool printingOff, const Steps &steps);

private:
    Db &m_db;
    Context &m_ctx;
};

} // namespace molvet::bills
