/*
 * Turns a BillData into the printer lines of one of nine bill formats. composeBill checks the
 * number, takes the matching layout and has its blocks append to one LineBuffer, so the order of
 * the blocks is the order on paper. A BillLayout holds texts, widths and control codes, while the
 * blocks hold the conditions. Formats 3, 5, 6, 7 and 8 share one block list and differ in data; 1
 * and 9 mix shared blocks with their own. Formats 2 and 4 run a single body each, because their
 * page break depends on the item count.
 */
#include "bill_formats.h"

#include "bills/bill_blocks.h"
#include "bills/bill_texts.h"
#include "printing/blocks.h"
#include "printing/text.h"

namespace molvet::bills {

namespace {

using escpos::printMode;
using printing::blankLines;
using printing::columnHeader;
using printing::fold;
using printing::NumberFormat;
using printing::numberText;
using printing::rightAligned;

// number, spool file, paged, sheet error notice, pauses, English, currencies.
const BillFormatInfo Formats[] = {
    {1, spool::BillFormat1, false, {}, false, false, true},
    {2, spool::BillFormat2, true, SheetPrintError, false, false, false},
    {3, spool::BillOther, false, {}, false, false, true},
    {4, spool::BillFormat4, true, SheetError, false, false, false},
    {5, spool::BillOther, false, {}, false, false, false},
    {6, spool::BillOther, false, {}, false, false, true},
    {7, spool::BillOther, false, {}, true, false, true},
    {8, spool::BillOther, false, {}, false, false, true},
    {9, spool::BillFormat9, false, {}, false, true, true},
};

// What a block reads: the bill and whether the transfer block was asked for.
struct BillInput {
    // Refers to the caller's bill without copying it, so the bill must outlive the composing.
    const BillData &bill;
    bool transfer = false;
};

// One amount line of the totals: label + the amount right-aligned, then the rule after it (none when
// empty). percent lines put the percentage between label and amount.
struct TotalLine {
    QString label;
    // Width of the amount alone. The label stands unpadded in front of it, so a longer label moves
    // the amount to the right.
    int width = 0;
    QString ruleAfter;
};

// The data of a bill layout. Each format fills what its blocks read.
struct BillLayout {
    // Hall caption block.
    QString captionOpen;
    QStringList captionClose;
    int blanksAfterCaption = 0;
    // Bill header of the 40-column family: date and time together (format 3) or three blanks apart;
    // covers after the waiter.
    bool dateTimeApart = false;
    bool coversAfterWaiter = false;
    // Column header: text padded to width, a blank, heading right-aligned in headingWidth.
    QString columnText;
    int columnWidth = 0;
    QString columnHeading;
    int columnHeadingWidth = 0;
    QString ruleAfterHeader;
    // Item lines: the name and the numbers, and the rule after them.
    printing::ItemLayout items;
    // Runs in parallel with the number columns of items: one value for each column, in the same
    // order.
    QList<ItemValue> values;
    QString ruleAfterItems;
    // Totals.
    TotalLine subtotal;      // "Ara Toplam" when total differs from the amount due
    TotalLine discount;      // percentage discount
    TotalLine service;       // service percentage
    TotalLine cover;         // cover charge (label empty: none)
    QStringList totalOpen;   // control lines before the grand total
    TotalLine total;         // grand total
    QStringList totalClose;  // control lines after it
    // Half of the condition: currencyBlock also wants the hall's DVZ switch.
    bool currencies = false; // foreign-currency lines
    QStringList ending;      // the lines after the currency lines
    bool caption3AfterEnding = false;
    // Sheet printers (formats 2 and 4).
    PagingRule paging;
};

using Block = printing::Block<BillLayout, BillInput>;
using Layout = printing::Layout<BillLayout, BillInput>;

void add(LineBuffer &lines, const QStringList &more) {
    printing::addLines(lines, more);
}

void amountWithRule(LineBuffer &lines, const TotalLine &line, double amount) {
    lines << line.label + rightAligned(numberText(amount, NumberFormat::Grouped2), line.width);
    // An empty rule has to be skipped, because an empty string added to the buffer is a blank line
    // on paper.
    if (!line.ruleAfter.isEmpty())
        lines << line.ruleAfter;
}

void percentWithRule(LineBuffer &lines, const TotalLine &line, double percent, double amount) {
    lines << percentLine(line.label, percent, amount, line.width);
    if (!line.ruleAfter.isEmpty())
        lines << line.ruleAfter;
}

// Differs from amountWithRule in the blank after the label and in the chosen number format, since
// it prints percentages as well as money. With width 20 the value ends 21 columns after the label.
void generalWithRule(LineBuffer &lines, const TotalLine &line, double value, NumberFormat format) {
    lines << line.label + QLatin1Char(' ') + rightAligned(numberText(value, format), line.width);
    if (!line.ruleAfter.isEmpty())
        lines << line.ruleAfter;
}

// The callers test the hall's caption3 for emptiness first; without that test a line would be
// added for a missing caption too.
QString caption3(const BillData &bill) {
    return fold(bill.hall.caption3);
}

// ---------------------------------------------------------------------------------------------
// Blocks shared by the layouts.

void captionBlock(LineBuffer &lines, const BillLayout &f, const BillInput &in) {
    hallCaption(lines, in.bill, f.captionOpen, f.captionClose);
    add(lines, blankLines(f.blanksAfterCaption));
}

void columnHeaderBlock(LineBuffer &lines, const BillLayout &f, const BillInput &) {
    lines << columnHeader(f.columnText, f.columnWidth, f.columnHeading, f.columnHeadingWidth);
    if (!f.ruleAfterHeader.isEmpty())
        lines << f.ruleAfterHeader;
}

void itemsBlock(LineBuffer &lines, const BillLayout &f, const BillInput &in) {
    itemLines(lines, in.bill, f.items, f.values);
    if (!f.ruleAfterItems.isEmpty())
        lines << f.ruleAfterItems;
}

void currencyBlock(LineBuffer &lines, const BillLayout &f, const BillInput &in) {
    // The rates are read from the database only when DVZ is set, so the layout's flag alone would
    // find none to print.
    if (f.currencies && in.bill.hall.DVZ)
        currencyLines(lines, in.bill);
}

// The amount due is in subtotal, despite its name; total is the other figure, which
// familyAdjustments and sheetBody print above it. The control lines before and after enclose just
// this one line, so that the print mode chosen for it does not carry on into the lines below.
void grandTotalBlock(LineBuffer &lines, const BillLayout &f, const BillInput &in) {
    add(lines, f.totalOpen);
    lines << f.total.label + rightAligned(numberText(in.bill.masahar.subtotal, NumberFormat::Grouped2), f.total.width);
    add(lines, f.totalClose);
}

void endingBlock(LineBuffer &lines, const BillLayout &f, const BillInput &in) {
    add(lines, f.ending);
    // Format 8 is the one layout that sets this flag; for the rest of the family this block prints
    // no caption3.
    if (f.caption3AfterEnding && !in.bill.hall.caption3.isEmpty())
        lines << caption3(in.bill);
}

// ---------------------------------------------------------------------------------------------
// Format 1.

void format1Caption(LineBuffer &lines, const BillLayout &, const BillInput &in) {
    // Print mode and rule are joined into one string so that they share a line. Format 1 passes
    // its codes here and leaves the caption fields of its layout empty.
    hallCaption(lines, in.bill, printMode(0x1A) + rules::S32, {});
}

void format1Header(LineBuffer &lines, const BillLayout &, const BillInput &in) {
    const BillData &b = in.bill;
    // Switches off the whole header, with date, table and waiter. In the other formats that test
    // adisyonyaz, only the bill number line depends on it.
    if (!b.hall.adisyonyaz)
        return;
    // Control codes stand inside these strings, so their length says nothing about the printed
    // width.
    lines << rules::S32
          << QStringLiteral("Ads: ") + billNoText(b) + QStringLiteral(" / ") + QStringLiteral("Masa: ") + b.table.hall +
                 QLatin1Char('-') + b.table.table
          << printMode(0x1A) + b.masahar.gelissaat + QLatin1Char('-') + escpos::FsPrintMode1A + dateText(b) +
                 printMode(0x1A) + QLatin1Char('-') + timeText(b) + QStringLiteral(" / ") + fold(b.masahar.waiter)
          << rules::S47 << QStringLiteral("--------------- A D i S Y O N -----------------");
}

// Prints either the customer's account or the table's note. An empty note still takes a line, and
// the closing rule follows in both cases.
void format1Customer(LineBuffer &lines, const BillLayout &, const BillInput &in) {
    if (in.bill.customer.exists) {
        lines << rules::S47;
        customerBlock(lines, in.bill);
    } else {
        lines << in.bill.masahar.HESADI; // the table's own note, as it stands
    }
    lines << rules::S47;
}

void format1Adjustments(LineBuffer &lines, const BillLayout &, const BillInput &in) {
    const TableHeader &h = in.bill.masahar;
    // The text before the colon is 18 columns wide in each of the three lines (12 + 6, 12 + 6 and
    // 13 + 5), so the 22-column amounts end under one another. This holds while the middle number
    // fits its 5 or 6 columns.
    const auto amount22 = [](double v) { return rightAligned(numberText(v, NumberFormat::Grouped2), 22); };
    if (positive(h.indtotal))
        lines << rules::S47
              << QStringLiteral("Indirim (%) ") +
                     rightAligned(QLatin1Char('%') + numberText(h.indpercent, NumberFormat::GroupedWhole), 6) +
                     QStringLiteral(" :  ") + amount22(h.indtotal);
    if (positive(h.manindyuz))
        lines << rules::S47
              << QStringLiteral("Indirim (TL)") + rightAligned(numberText(h.manindyuz, NumberFormat::Grouped2), 6) +
                     QStringLiteral(" :  ") + amount22(h.manindyuz);
    if (positive(h.kuv_tut))
        lines << QStringLiteral("Kuver (Kisi) ") + rightAligned(numberText(h.pax, NumberFormat::GroupedWhole), 5) +
                     QStringLiteral(" :  ") + amount22(h.kuv_tut);
    // Printed without any adjustment as well, since it is also what closes the item list: format1
    // leaves ruleAfterItems empty.
    lines << rules::S47;
}

void format1Total(LineBuffer &lines, const BillLayout &, const BillInput &in) {
    lines << printMode(0x1A) + QStringLiteral("G E N E L  T O P L A M :") +
                 rightAligned(numberText(in.bill.masahar.subtotal, NumberFormat::Grouped2), 18)
          << printMode(0x1A) + rules::S47 << escpos::FeedBare << escpos::PrintModeBare;
}

void format1Tail(LineBuffer &lines, const BillLayout &, const BillInput &in) {
    vatLines(lines, in.bill);
    if (!in.bill.hall.caption3.isEmpty())
        lines << caption3(in.bill);
    // Must stay ahead of the cut below, or the transfer text would come out at the head of the
    // next print-out.
    transferBlock(lines, in.bill, in.transfer);
    lines << escpos::EscSub << escpos::Esc << escpos::Cut << escpos::PageLength030203 << escpos::DrawerPulse;
}

// ---------------------------------------------------------------------------------------------
// Format 9 (English).

void format9Header(LineBuffer &lines, const BillLayout &, const BillInput &in) {
    const BillData &b = in.bill;
    lines << b.table.hall + QStringLiteral("   ") + b.table.table << QString() << printMode(0x0E);
    // Here the switch hides the number line alone; date, waiter and table are printed regardless.
    if (b.hall.adisyonyaz)
        lines << QStringLiteral("Invoice No: ") + billNoText(b);
    lines << QStringLiteral("Date  : ") + b.masahar.gelissaat + QLatin1Char(' ') + dateText(b) + QStringLiteral("   ") +
                 timeText(b)
          << QStringLiteral("Waiter : ") + fold(b.masahar.waiter) << QStringLiteral("Table : ") + fold(b.masahar.Masa);
    customerBlock(lines, b, EnglishCustomer);
}

// The discount lines bring their label, width and rule with them, because format9 fills only the
// service line of the layout. Changing f.discount in format9 would therefore have no effect.
void format9Adjustments(LineBuffer &lines, const BillLayout &f, const BillInput &in) {
    const TableHeader &h = in.bill.masahar;
    if (positive(h.indtotal))
        percentWithRule(lines, {QStringLiteral("  Discount %"), 22, rules::S42}, h.indpercent, h.indtotal);
    if (positive(h.manindyuz))
        percentWithRule(lines, {QStringLiteral("  Discount "), 22, rules::S42}, h.manindyuz, h.manindyuz);
    // The terminal has a say as well: without servisgoster the line is left out even when a
    // percentage is set. The 40-column family looks at the percentage alone.
    if (in.bill.terminal.servisgoster && h.servpercent > 0)
        generalWithRule(lines, f.service, h.servpercent, NumberFormat::General);
}

void format9Tail(LineBuffer &lines, const BillLayout &, const BillInput &in) {
    if (!in.bill.hall.caption3.isEmpty())
        lines << caption3(in.bill);
    vatLines(lines, in.bill);
    lines << QStringLiteral("             THANK YOU");
    transferBlock(lines, in.bill, in.transfer);
    lines << QString() << QString() << escpos::PrintModeBare << escpos::Esc << escpos::Cut << QString() << QString();
}

// ---------------------------------------------------------------------------------------------
// The 40-column family (formats 3, 5, 6, 7, 8).

void familyHeader(LineBuffer &lines, const BillLayout &f, const BillInput &in) {
    const BillData &b = in.bill;
    lines << QStringLiteral("P.O.S. : ") + b.table.hall + QStringLiteral(" Masa: ") + b.table.table << QString();
    if (b.hall.adisyonyaz)
        lines << QStringLiteral("Adisyon: ") + billNoText(b);
    lines << QStringLiteral("Tarih  : ") +
                 (f.dateTimeApart ? dateText(b) + QStringLiteral("   ") + timeText(b) : dateTimeText(b));
    QString waiter = QStringLiteral("Garson : ") + fold(b.masahar.waiter);
    if (f.coversAfterWaiter)
        waiter += QStringLiteral(" Kuver: ") + numberText(b.masahar.pax, NumberFormat::General);
    lines << waiter;
    customerBlock(lines, b);
}

void familyAdjustments(LineBuffer &lines, const BillLayout &f, const BillInput &in) {
    const TableHeader &h = in.bill.masahar;
    // Shown only when something lies between the two figures, as it would otherwise repeat the
    // grand total. With total 100, a discount of 10 and subtotal 90, the bill reads 100, then the
    // discount line, then 90.
    if (differs(h.total, h.subtotal))
        amountWithRule(lines, f.subtotal, h.total);
    if (positive(h.indtotal))
        percentWithRule(lines, f.discount, h.indpercent, h.indtotal);
    if (h.servpercent > 0)
        generalWithRule(lines, f.service, h.servpercent, NumberFormat::General);
    // The label doubles as the switch. Formats 3, 7 and 8 leave it empty and so print no cover
    // line, even when kuv_tut is positive.
    if (!f.cover.label.isEmpty() && positive(h.kuv_tut))
        generalWithRule(lines, f.cover, h.kuv_tut, NumberFormat::GroupedUpTo2);
}

// ---------------------------------------------------------------------------------------------
// The sheet printers (formats 2 and 4): the line count decides once, after the items, on the
// page break; blank lines bring the totals to their place.

void sheetBody(LineBuffer &lines, const BillLayout &f, const BillInput &in, bool format4) {
    const BillData &b = in.bill;
    add(lines, blankLines(4));
    if (!format4)
        lines << printMode(0x0A);
    lines << QStringLiteral("P.O.S. : ") + b.table.hall + QStringLiteral(" Masa: ") + b.table.table << QString();
    if (format4 && b.hall.adisyonyaz)
        lines << QStringLiteral("Adisyon: ") + billNoText(b);
    lines << QStringLiteral("Tarih  : ") + dateText(b) + QStringLiteral("   ") + timeText(b)
          << QStringLiteral("Garson : ") + fold(b.masahar.waiter) + QStringLiteral(" Kuver: ") +
                 numberText(b.masahar.pax, NumberFormat::General);
    if (b.customer.exists)
        lines << QStringLiteral("Cari Hesap: ") + fold(b.customer.HESADI);
    // Kept in a variable because the same heading is printed again on the second sheet.
    const QString header = columnHeader(f.columnText, f.columnWidth, f.columnHeading, f.columnHeadingWidth);
    lines << header;
    if (format4)
        lines << rules::S35;
    else
        add(lines, blankLines(5));

    // The adjustments come from the table panel by way of the request, not from the header row
    // that the total lines below print.
    SheetCount count(f.paging, b.ind_ed, b.servis_ed, b.kuvtut_ed);
    // Every item has to be counted before breaks() is asked, as the answer depends on the whole
    // list.
    for (qsizetype i = 0; i < b.items.size(); ++i)
        count.addItem();
    itemLines(lines, b, f.items, f.values);
    // All items are already in the buffer at this point, so the break never splits the list: the
    // second sheet holds a new heading and the totals.
    if (count.breaks()) {
        // Sums the bill's items instead of taking the header's total, so it matches the lines
        // printed above it.
        const QString pageTotal = rightAligned(numberText(itemsTotal(b), NumberFormat::Grouped2), 12);
        if (format4) {
            // The page total goes before the marker to stay on the first sheet. The date and
            // cashier after it identify the second one.
            lines << rules::S35 << QStringLiteral("   Ara Toplam  : ") + pageTotal << PageBreakMarker;
            add(lines, blankLines(6));
            lines << QStringLiteral("Tarih/Saat   : ") + dateText(b) + QLatin1Char('/') + timeText(b)
                  << QStringLiteral("Kasiyer Ismi : ") + fold(b.cashier) << QString();
        } else {
            lines << rules::S35 << QStringLiteral("   Sayfa Toplam  : ") + pageTotal << PageBreakMarker;
            add(lines, blankLines(4));
            lines << QStringLiteral("Tarih/Saat   : ") + dateText(b) + QStringLiteral("  / ") + timeText(b)
                  << QStringLiteral("Kasiyer : ") + fold(b.cashier)
                  << QStringLiteral("Garson  : ") + fold(b.masahar.waiter) + QStringLiteral("P.O.S:") + b.table.hall
                  << QStringLiteral("Masa:") + b.table.table + QStringLiteral("--") + b.masahar.masaadi << QString();
        }
        lines << header << rules::S35;
        // Has to come before blanksBeforeTotals(), so that the blank lines are worked out for the
        // new sheet and not for the full one.
        count.broken();
    }
    add(lines, blankLines(count.blanksBeforeTotals()));

    const TableHeader &h = b.masahar;
    // Format 2 prints total on every bill, even when it equals the amount due. Format 4 goes
    // straight to the discount.
    if (!format4)
        lines << QStringLiteral("  Toplam        :  ") + rightAligned(numberText(h.total, NumberFormat::Grouped2), 14)
              << rules::S35;
    if (positive(h.indtotal))
        percentWithRule(lines, f.discount, h.indpercent, h.indtotal);
    if (h.servpercent > 0)
        generalWithRule(lines, f.service, h.servpercent, NumberFormat::General);
    grandTotalBlock(lines, f, in);
    // Added directly instead of through endingBlock, so a sheet layout that set
    // caption3AfterEnding would see no effect.
    add(lines, f.ending);
}

// A block receives just the buffer, the layout and the input, so the two wrappers exist to fix the
// format4 argument.
void format2Body(LineBuffer &lines, const BillLayout &f, const BillInput &in) {
    sheetBody(lines, f, in, false);
}

void format4Body(LineBuffer &lines, const BillLayout &f, const BillInput &in) {
    sheetBody(lines, f, in, true);
}

// ---------------------------------------------------------------------------------------------
// The nine layouts.

using printing::NameColumn;
using printing::NumberColumn;

// Matches the two number columns that items() builds. A layout with other columns, such as
// format1, needs its own list.
const QList<ItemValue> QuantityAmount = {ItemValue::Quantity, ItemValue::Amount};

// The gap goes before the quantity only. The widths add up to the line: format3 has 21 + 3 + 16 =
// 40 and format7 has 21 + 3 + 18 = 42, so a change to one column has to be made up in another.
printing::ItemLayout items(int cut, int width, int quantityWidth, int amountWidth, QString gap = {}) {
    return {NameColumn{cut, width},
            {NumberColumn{NumberFormat::General, quantityWidth, gap},
             NumberColumn{NumberFormat::Grouped2, amountWidth, {}}}};
}

const QStringList TotalOpen14 = {printMode(0x14)};
const QString ThanksLine = QStringLiteral("             Tesekkur Ederiz");

// The base of formats 5, 6 and 7, and through 7 of format 8. A value changed here reaches each of
// them that does not set it again. The ending is replaced whole in all four, so a change to it
// stays in format 3.
BillLayout format3() {
    BillLayout f;
    f.captionOpen = printMode(0x18);
    f.captionClose = {printMode(0x0A)};
    f.columnText = QStringLiteral("URUN ADI              ADET");
    f.columnWidth = 31;
    f.columnHeading = QStringLiteral("TUTAR");
    f.columnHeadingWidth = 8;
    f.ruleAfterHeader = rules::S40;
    f.items = items(20, 21, 3, 16);
    f.values = QuantityAmount;
    f.ruleAfterItems = rules::S40;
    f.subtotal = {QStringLiteral("  Ara Toplam     :  "), 20, rules::S40};
    f.discount = {QStringLiteral("  Indirim %"), 20, rules::S40};
    f.service = {QStringLiteral("  Servis %       : "), 20, rules::S42};
    f.totalOpen = TotalOpen14;
    f.total = {QStringLiteral(" GENEL   TOPLAM  : "), 10, {}};
    f.totalClose = {printMode(0x0A)};
    f.currencies = true;
    f.ending =
        QStringList{ThanksLine} + blankLines(4) +
        QStringList{escpos::FeedBare, escpos::PrintModeBare, escpos::Esc, escpos::Cut, escpos::FeedLines33, QString()};
    return f;
}

// Used by formats 5 and 6; assigning it is what turns their cover line on.
const TotalLine CoverLine = {QStringLiteral("  Kuver        : "), 20, rules::S42};

BillLayout format5() {
    BillLayout f = format3();
    f.captionClose = {printMode(0x0A), printMode(0x0C)};
    f.dateTimeApart = true;
    f.coversAfterWaiter = true;
    f.cover = CoverLine;
    // Set apart from the currency flag in Formats, which is false for format 5 too. The two have
    // to be changed together.
    f.currencies = false;
    f.ending = QStringList{ThanksLine} + blankLines(4) +
               QStringList{escpos::FeedBare, escpos::PrintModeBare, escpos::Esc, escpos::Cut, QString()};
    return f;
}

BillLayout format6() {
    BillLayout f = format3();
    f.captionOpen = printMode(0x1A);
    f.captionClose = {printMode(0x0E)};
    f.dateTimeApart = true;
    f.columnText = QStringLiteral("URUN ADI                   ADET");
    // The heading brings its own leading blanks to reach the wider line, while the heading width
    // stays at the 8 taken from format3.
    f.columnHeading = QStringLiteral("           TUTAR");
    f.ruleAfterHeader = rules::S48;
    f.items = items(25, 26, 3, 18);
    f.ruleAfterItems = rules::S48;
    f.discount = {QStringLiteral("  Indirim %"), 24, rules::S48};
    f.cover = CoverLine;
    f.totalOpen = {printMode(0x18)};
    f.total = {QStringLiteral("   GENEL   TOPLAM  : "), 18, {}};
    f.totalClose = {printMode(0x0E)};
    f.ending = QStringList{ThanksLine,  QString(),   QString(), escpos::FeedBare, escpos::PrintModeBare,
                           escpos::Esc, escpos::Cut, QString(), QString()};
    return f;
}

BillLayout format7() {
    BillLayout f = format3();
    f.captionOpen = printMode(0x0B);
    // Comes on top of the captionClose taken from format3, which is kept here.
    f.blanksAfterCaption = 2;
    f.dateTimeApart = true;
    f.coversAfterWaiter = true;
    f.ruleAfterHeader = rules::S42;
    f.items = items(20, 21, 3, 18);
    f.ruleAfterItems = rules::S42;
    f.subtotal = {QStringLiteral("  Ara Toplam     :  "), 18, rules::S42};
    f.discount = {QStringLiteral("Indirim %"), 18, rules::S42};
    f.service = {QStringLiteral("Servis %       : "), 18, rules::S42};
    f.total = {QStringLiteral("GENEL TOPLAM  : "), 6, {}};
    f.ending = QStringList{QStringLiteral(" "), QStringLiteral(" "),   QStringLiteral(" "), QStringLiteral(" "),
                           QStringLiteral(" "), escpos::PrintModeBare, escpos::Esc,         escpos::Cut};
    return f;
}

// Stands two steps from format3, so a change in either format3 or format7 can show up here.
BillLayout format8() {
    BillLayout f = format7();
    f.captionOpen = printMode(0x14);
    f.captionClose = {printMode(0x0E)};
    // Undoes the two blank lines that format7 sets.
    f.blanksAfterCaption = 0;
    f.items = items(19, 20, 3, 18);
    f.ending = {QStringLiteral("            Tesekkur Ederiz")};
    f.caption3AfterEnding = true;
    return f;
}

// Starts from an empty layout instead of format3, so changes to the Turkish family do not reach
// it. Subtotal, discount and cover stay empty because format9Adjustments does not read them.
BillLayout format9() {
    BillLayout f;
    f.captionOpen = printMode(0x1A);
    f.captionClose = {printMode(0x14)};
    f.columnText = QStringLiteral("ITEM              PIECE");
    f.columnWidth = 31;
    f.columnHeading = QStringLiteral("AMOUNT");
    f.columnHeadingWidth = 8;
    f.ruleAfterHeader = rules::S42;
    f.items = items(20, 21, 3, 18);
    f.values = QuantityAmount;
    f.ruleAfterItems = rules::S42;
    f.service = {QStringLiteral("TAX %        : "), 22, rules::S42};
    f.totalOpen = TotalOpen14;
    f.total = {QStringLiteral("   TOTAL  : "), 18, {}};
    f.totalClose = {printMode(0x0E)};
    f.currencies = true;
    return f;
}

// Fills only what the shared blocks read: column header, items and currency switch. Caption,
// totals and ending are written out in the format1 blocks, so setting those fields here would
// change nothing.
BillLayout format1() {
    BillLayout f;
    f.columnText = QStringLiteral("URUN ADI              ADET  B.FIYAT");
    f.columnWidth = 35;
    f.columnHeading = QStringLiteral("TUTAR");
    f.columnHeadingWidth = 10;
    f.ruleAfterHeader = rules::S47;
    // Three columns for three values: quantity, unit price and amount, in the order of the column
    // text.
    f.items = {NameColumn{22, 22},
               {NumberColumn{NumberFormat::Grouped2, 0, {}},
                NumberColumn{NumberFormat::Grouped2, 6, QStringLiteral(" ")},
                NumberColumn{NumberFormat::Grouped2, 10, {}}}};
    f.values = {ItemValue::Quantity, ItemValue::UnitPrice, ItemValue::Amount};
    f.currencies = true;
    return f;
}

// Serves formats 2 and 4, which differ here in their paging rule and ending; their other
// differences are decided in sheetBody.
BillLayout sheet(const PagingRule &paging, bool format4) {
    BillLayout f;
    f.columnText = QStringLiteral("URUN ADI          ADET");
    f.columnWidth = 35;
    f.columnHeading = QStringLiteral("TUTAR");
    f.columnHeadingWidth = 4;
    f.items = items(19, 19, 4, 10, QStringLiteral(" "));
    f.values = QuantityAmount;
    f.discount = {QStringLiteral("  Indirim %"), 14, rules::S35};
    f.service = {QStringLiteral("  Servis %       : "), 14, rules::S42};
    f.totalOpen = {printMode(0x11)};
    f.total = {QStringLiteral("   GENEL   TOPLAM  : "), 20, {}};
    f.totalClose = {printMode(0x0E)};
    f.ending = format4 ? QStringList{escpos::Feed35, escpos::Esc}
                       : QStringList{ThanksLine, escpos::Feed35, escpos::Esc, QString()};
    f.paging = paging;
    return f;
}

// The adjustments come before the grand total because they lead from the total to the amount due,
// and the currency lines come after it.
const QList<Block> FamilyBlocks = {captionBlock,      familyHeader,    columnHeaderBlock, itemsBlock,
                                   familyAdjustments, grandTotalBlock, currencyBlock,     endingBlock};

// The table is built on the first call and then shared by every later bill. An entry's position is
// its format number less one, so the order must not change. The number is not checked here: the
// caller has to keep it within 1 to 9, as composeBill does.
const Layout &layout(int number) {
    static const Layout layouts[] = {
        {format1(),
         {format1Caption, format1Header, format1Customer, columnHeaderBlock, itemsBlock, format1Adjustments,
          format1Total, currencyBlock, format1Tail}},
        {sheet(Format2Paging, false), {format2Body}},
        {format3(), FamilyBlocks},
        {sheet(Format4Paging, true), {format4Body}},
        {format5(), FamilyBlocks},
        {format6(), FamilyBlocks},
        {format7(), FamilyBlocks},
        {format8(), FamilyBlocks},
        {format9(),
         {captionBlock, format9Header, columnHeaderBlock, itemsBlock, format9Adjustments, grandTotalBlock,
          currencyBlock, format9Tail}},
    };
    return layouts[number - 1];
}

} // namespace

const BillFormatInfo *billFormat(int number) {
    // Formats is indexed by number less one, so 0 or 10 would reach outside it. The pointer
    // returned otherwise belongs to the static table and must not be freed.
    if (number < 1 || number > 9)
        return nullptr;
    return &Formats[number - 1];
}

LineBuffer composeBill(int number, const BillData &bill, bool transfer) {
    // An unknown number gives an empty buffer and no other sign. This test is also what keeps the
    // index in layout() within range.
    if (!billFormat(number))
        return {};
    return printing::compose(layout(number), BillInput{bill, transfer});
}

} // namespace molvet::bills
