/*
 * Starts the line count a paged print-out is composed with, and sends the composed lines to
 * printBuffer with a callback that handles sheet changes and pacing.
 */
#include "sheet_paging.h"

#include "bills/bill_printer.h"
#include "bills/bill_texts.h"

namespace molvet::bills {

namespace {
// The eighth failed notice shows the error notice.
constexpr int FailuresBeforeNotice = 7;
} // namespace

SheetCount::SheetCount(const PagingRule &rule, double ind_ed, double servis_ed, double kuvtut_ed)
    : m_rule(rule), m_count(rule.base) {
    // With base 6, a discount of 5, no service and a cover charge of 2, the count starts at 4.
    for (const double adjustment : {ind_ed, servis_ed, kuvtut_ed})
        if (adjustment != 0)
            --m_count;
}

PrintResult writeSheet(const LineBuffer &lines, const QString &spoolName, const QString &destination,
                       BillPrompts &prompts, Pause &pause, const TaskText &errorNotice, const QString &spoolDir) {
    int failures = 0;
    return printBuffer(
        lines, spoolName, destination,
        [&](int, const QString &line) {
            // The order of the tests matters: the operator is asked only at a marker, and only a
            // refusal raises the counter.
            if (line == PageBreakMarker && !prompts.newSheet(NewSheet) && ++failures > FailuresBeforeNotice) {
                prompts.tell(errorNotice);
                failures = 0;
            }
            pause.wait(SheetLinePauseDays);
        },
        spoolDir);
}

} // namespace molvet::bills
