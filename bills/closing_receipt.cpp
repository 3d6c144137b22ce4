/*
 * Builds the two print-outs of a table's closing as line buffers; writing them is left to the
 * caller. The receipt runs from the hall caption and table data through the item lines to the
 * totals, the payment text and the cut. Each optional total brings its own rule behind it, so one
 * that is left out leaves no doubled rule. The footer holds just the payment text and the closing
 * time.
 */
#include "bill_formats.h"

#include "bills/bill_blocks.h"
#include "printing/amounts.h"
#include "printing/blocks.h"
#include "printing/text.h"

namespace molvet::bills {

namespace {
using escpos::printMode;
using printing::NumberFormat;
using printing::numberText;
using printing::rightAligned;

QString amount22(double value) {
    return rightAligned(numberText(value, NumberFormat::Grouped2), 22);
}
} // namespace

LineBuffer composeClosingReceipt(const BillData &bill) {
    const TableHeader &h = bill.masahar;
    LineBuffer lines;
    hallCaption(lines, bill, printMode(0x18), {printMode(0x0E)});
    lines << QStringLiteral("Tarih   : ") + dateText(bill) + QStringLiteral("   ") + timeText(bill)
          << QStringLiteral("P.O.S   : ") + bill.table.hall + QStringLiteral(" Masa: ") + bill.table.table +
                 QStringLiteral("  ") + h.masaadi + QStringLiteral(" Kuver: ") +
                 numberText(h.pax, NumberFormat::General)
          << QStringLiteral("Garson  : ") + printing::fold(h.waiter);
    if (bill.hall.adisyonyaz)
        lines << QStringLiteral("Adisyon Nosu :  ") + billNoText(bill);
    customerBlock(lines, bill);
    lines << printing::columnHeader(QStringLiteral("URUN ADI              ADET"), 31, QStringLiteral("TUTAR"), 8)
          << rules::S42;
    // Columns and values pair up by position: Quantity goes into the 3 wide column, Amount into
    // the 16 wide one. A new column needs its entry at the same place in both lists. With the name
    // cut to 20 and padded to 21, a line takes 21 + 3 + 16 = 40 columns.
    itemLines(lines, bill, {{20, 21}, {{NumberFormat::General, 3, {}}, {NumberFormat::Grouped2, 16, {}}}},
              {ItemValue::Quantity, ItemValue::Amount});
    lines << rules::S42;
    // total is the sum before discounts and charges, subtotal the amount due that the grand total
    // prints below. When they agree, this line would only repeat it.
    if (differs(h.total, h.subtotal))
        lines << QStringLiteral("  Ara Toplam     :  ") + amount22(h.total) << rules::S42;
    if (h.indpercent > 0)
        lines << percentLine(QStringLiteral("  Indirim %"), h.indpercent, h.indtotal, 22) << rules::S42;
    if (positive(h.manindyuz))
        lines << percentLine(QStringLiteral("  Indirim "), h.manindyuz, h.manindyuz, 22) << rules::S42;
    if (h.servpercent > 0)
        lines << generalLine(QStringLiteral("  Servis %       : "), h.servpercent, 22) << rules::S42;
    if (positive(h.manser))
        lines << QStringLiteral("  Servis     : ") + QLatin1Char(' ') + amount22(h.manser) << rules::S42;
    if (positive(h.kuv_tut))
        lines << QStringLiteral("  Kuver  :") + rightAligned(numberText(h.pax, NumberFormat::FixedUpTo2), 5) +
                     QStringLiteral(" :  ") + amount22(h.kuv_tut)
              << rules::S42;
    // The total has a print mode of its own, and the mode is switched again before the payment
    // text so that the text does not inherit it.
    lines << printMode(0x14)
          << QStringLiteral("   GENEL   TOPLAM  : ") + rightAligned(numberText(h.subtotal, NumberFormat::Grouped2), 18)
          << printMode(0x0E) << QString() << QStringLiteral("Odeme Tipi:...") + bill.paymentText << QString()
          << QString() << escpos::PrintModeBare << escpos::Esc << escpos::Cut << QString() << QString();
    return lines;
}

// Ends in a feed without the receipt's cut.
LineBuffer composeClosingFooter(const BillData &bill) {
    LineBuffer lines;
    printing::addLines(lines, printing::blankLines(3));
    lines << QStringLiteral("Odeme:...") + bill.paymentText << QStringLiteral("Kapanis Saati: ") + timeText(bill)
          << escpos::Feed35 << escpos::Esc;
    return lines;
}

} // namespace molvet::bills
