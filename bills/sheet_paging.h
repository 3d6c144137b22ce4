#pragma once

#include "app/printer.h"
#include "platform/task_text.h"

#include <QString>

namespace molvet::bills {

class BillPrompts;

// The wait after every line of a sheet print-out. The program waits with BusyWait on the monotonic
// clock; tests hand in their own.
class Pause {
public:
    virtual ~Pause() = default;
    virtual void wait(double days) = 0;
};

// BusyWait (Clock::monotonicMs; a pinned test clock is advanced by the wait instead).
class BusyWaitPause : public Pause {
public:
    void wait(double days) override { BusyWait(days); }
};

// The constants of one paged print-out.
struct PagingRule {
    int base = 6;        // the line count before the items
    int breakAt = 22;    // a page break when the count after the items is at least this
    int blanksUpTo = 24; // blank lines before the totals when the count is at most this ...
    int blanksTo = 25;   // ... as many as blanksTo - count
};

// Bill format 2, bill format 4, the full official bill and the invoice.
inline constexpr PagingRule Format2Paging{6, 22, 24, 25};
inline constexpr PagingRule Format4Paging{6, 19, 20, 21};
inline constexpr PagingRule OfficialBillPaging{6, 25, 24, 25};
inline constexpr PagingRule InvoicePaging{8, 25, 25, 26};

// The count after a page break.
inline constexpr int CountAfterBreak = 13;

// The line count of a paged print-out while it is composed: the base, one less for each of the
// panel's discount, service and cover charge that is not 0, one more per item line.
class SheetCount {
public:
    SheetCount(const PagingRule &rule, double ind_ed, double servis_ed, double kuvtut_ed);

    void addItem() { ++m_count; }
    int count() const { return m_count; }
    // Checked once, after the last item line.
    bool breaks() const { return m_count >= m_rule.breakAt; }
    // After the page-break block has been composed.
    void broken() { m_count = CountAfterBreak; }
    // The blank lines that bring the totals to their place.
    int blanksBeforeTotals() const { return m_count <= m_rule.blanksUpTo ? m_rule.blanksTo - m_count : 0; }

private:
    PagingRule m_rule;
    int m_count = 0;
};

// The write loop of the sheet printers, on the printer text channel: after every written line, the
// new-sheet notice when the line is the page-break marker, then the pause of SheetLinePauseDays.
// A new-sheet notice that is not confirmed counts as a failure; at the eighth failure errorNotice is
// shown and the failures count again from 0. Printing goes on with the next line in every case.
// Throws SpoolFileError and DestinationRefused as printBuffer does.
PrintResult writeSheet(const LineBuffer &lines, const QString &spoolName, const QString &destination,
                       BillPrompts &prompts, Pause &pause, const TaskText &errorNotice, const QString &spoolDir = {});

} // namespace molvet::bills
