/*
 * Takes a request through three steps: BillReader reads the table anew, a compose function turns
 * the data into lines, and a writer sends them to the hall's printer by way of a spool file. print
 * chooses the writer from the format's info: the sheet loop for a paged format, a buffer write
 * with pauses, or a plain one. Numbered formats are refused while kitchen lines wait and are
 * marked printed at the end; the closing receipt and footer do neither.
 */
#include "bill_printer.h"

#include "app/db/db.h"
#include "bills/bill_formats.h"
#include "bills/bill_texts.h"
#include "printing/amounts.h"

#include <cstdio>

namespace molvet::bills {

namespace {

// A bill that did not reach its printer is still marked printed; this line makes it traceable.
void reportLostBill(const QString &destination, const BillData &bill) {
    // One arg call fills all four places in a single pass, so a percent sign followed by a digit
    // in a hall or table name is not taken for a place of its own.
    const QString line = QStringLiteral("molvet: bill %1 (%2 %3) could not be written to the printer \"%4\"\n")
                             .arg(printing::numberText(bill.billNo, printing::NumberFormat::General), bill.table.hall,
                                  bill.table.table, destination);
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

} // namespace

BillPrinter::BillPrinter(Db &db, BillRequest request, BillPrompts &prompts, Pause &pause, const QString &spoolDir)
    : m_db(db), m_request(std::move(request)), m_prompts(prompts), m_pause(pause), m_spoolDir(spoolDir) {}

QString BillPrinter::spoolName(int format) {
    const BillFormatInfo *info = billFormat(format);
    return info ? info->spool : QString();
}

BillPrintResult BillPrinter::print(int format) {
    int tag = 1;
    return print(format, tag);
}

BillPrintResult BillPrinter::print(int format, int &paymentTag) {
    const BillFormatInfo *info = billFormat(format);
    if (!info)
        return {};
    BillReader reader(m_db);
    if (reader.waitingKitchenLines(m_request.table)) {
        m_prompts.tell(info->english ? WaitingToSendEnglish : WaitingToSend);
        return {};
    }
    BillPrintResult printed{true, std::nullopt};
    const BillData bill = reader.read(m_request);
    const bool transfer = paymentTag == TransferTag;
    const LineBuffer lines = composeBill(format, bill, transfer);
    // Reset only after transfer was taken from the tag, so the block is asked for once: 99 here is
    // 1 at the next call. In the other formats a 99 stays as it is.
    if (format == 1 || format == 9) {
        if (paymentTag == TransferTag)
            paymentTag = 1;
    }
    if (info->currencies && bill.hall.DVZ)
        printed.today = bill.now.date();

    const QString destination = bill.hall.which_port;
    PrintResult result = PrintResult::Printed;
    if (info->paged) {
        result = writeSheet(lines, info->spool, destination, m_prompts, m_pause, info->sheetError, m_spoolDir);
    } else if (info->pauses) {
        // The first pause comes before the spool file is written, the second from the callback at
        // the last line: with 40 lines that is index 39.
        m_pause.wait(SheetLinePauseDays);
        const int last = lines.count() - 1;
        result = printBuffer(
            lines, info->spool, destination,
            [&](int index, const QString &) {
                if (index == last)
                    m_pause.wait(SheetLinePauseDays);
            },
            m_spoolDir);
    } else {
        result = printBuffer(lines, info->spool, destination, {}, m_spoolDir);
    }
    if (result == PrintResult::DestinationFailed)
        reportLostBill(destination, bill);
    // Reached whatever result says, but not after an exception, which leaves the bill unmarked.
    reader.markPrinted(bill.table);
    return printed;
}

PrintResult BillPrinter::closingReceipt() {
    const BillData bill = BillReader(m_db).read(m_request);
    const PrintResult result =
        printBuffer(composeClosingReceipt(bill), spool::ClosingReceipt, bill.hall.which_port, {}, m_spoolDir);
    if (result == PrintResult::DestinationFailed)
        reportLostBill(bill.hall.which_port, bill);
    return result;
}

// A failed write shows only in the returned result; no line goes to standard error as it does for
// the receipt.
PrintResult BillPrinter::closingFooter() {
    const BillData bill = BillReader(m_db).read(m_request);
    return printBuffer(composeClosingFooter(bill), spool::OfficialBillFooter, bill.hall.which_portad, {}, m_spoolDir);
}

} // namespace molvet::bills
