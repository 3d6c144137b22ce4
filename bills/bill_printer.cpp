#include "bill_printer.h"

#include "app/context.h"
#include "app/db/db.h"
#include "bills/bill_formats.h"
#include "bills/bill_texts.h"
#include "printing/amounts.h"

#include <cstdio>

namespace molvet::bills {

namespace {

// A bill that did not reach its printer is still marked printed; this line makes it traceable.
void reportLostBill(const QString &destination, const BillData &bill) {
    const QString line = QStringLiteral("molvet: bill %1 (%2 %3) could not be written to the printer \"%4\"\n")
                             .arg(printing::numberText(bill.billNo, printing::NumberFormat::General), bill.table.hall,
                                  bill.table.table, destination);
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

} // namespace

BillPrinter::BillPrinter(Db &db, Context &context, BillPrompts &prompts, Pause &pause, const QString &spoolDir)
    : m_db(db), m_context(context), m_prompts(prompts), m_pause(pause), m_spoolDir(spoolDir) {}

QString BillPrinter::spoolName(int format) {
    const BillFormatInfo *info = billFormat(format);
    return info ? info->spool : QString();
}

bool BillPrinter::print(int format) {
    int tag = 1;
    return print(format, tag);
}

bool BillPrinter::print(int format, int &paymentTag) {
    const BillFormatInfo *info = billFormat(format);
    if (!info)
        return false;
    BillReader reader(m_db);
    if (reader.waitingKitchenLines(m_context.currentTable())) {
        m_prompts.tell(info->english ? WaitingToSendEnglish : WaitingToSend);
        return false;
    }
    const BillData bill = reader.read(m_context);
    const bool transfer = paymentTag == TransferTag;
    const LineBuffer lines = composeBill(format, bill, transfer);
    if (format == 1 || format == 9) {
        if (paymentTag == TransferTag)
            paymentTag = 1;
    }
    if (info->currencies && bill.hall.DVZ)
        m_context.tarih = bill.now.date();

    const QString destination = bill.hall.which_port;
    PrintResult result = PrintResult::Printed;
    if (info->paged) {
        result = writeSheet(lines, info->spool, destination, m_prompts, m_pause, info->sheetError, m_spoolDir);
    } else if (info->pauses) {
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
    reader.markPrinted(bill.table);
    return true;
}

PrintResult BillPrinter::closingReceipt() {
    const BillData bill = BillReader(m_db).read(m_context);
    const PrintResult result =
        printBuffer(composeClosingReceipt(bill), spool::ClosingReceipt, bill.hall.which_port, {}, m_spoolDir);
    if (result == PrintResult::DestinationFailed)
        reportLostBill(bill.hall.which_port, bill);
    return result;
}

PrintResult BillPrinter::closingFooter() {
    const BillData bill = BillReader(m_db).read(m_context);
    return printBuffer(composeClosingFooter(bill), spool::OfficialBillFooter, bill.hall.which_portad, {}, m_spoolDir);
}

} // namespace molvet::bills
