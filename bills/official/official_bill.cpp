/*
 * Prints the official bill in two ways, both through writeSheet to the hall's which_portad and
 * both refused while kitchen lines wait. The full bill is composed from BillData in one go, with
 * SheetCount deciding on a page break. The incremental bill goes on filling a form already begun:
 * it reads the rows not yet on it, feeds past those that are, prints the new ones and then flags
 * them. Those flags in the database link one run to the next, so the order must stay read, write,
 * mark.
 */
#include "official_bill.h"

#include "app/data/table_header.h"
#include "app/db/db.h"
#include "app/numbers.h"
#include "bills/bill_texts.h"
#include "platform/clock.h"
#include "printing/amounts.h"
#include "printing/blocks.h"
#include "printing/text.h"

#include <cstdio>

namespace molvet::bills {

using namespace printing;

namespace {

// The dashes follow the widths of the item columns, 19 for the name, 4 for the quantity and 10 for
// the amount: 19 + 1 + 4 + 1 + 10 = 35.
const QString S35 = QStringLiteral("------------------- ---- ----------");
const QString S42 = QStringLiteral("-------------------   ----          ------");

// Name cut to 19 and padded to 19, a blank, the quantity in 4, the amount in 10.
const ItemLayout OfficialItem{{19, 19, u' '},
                              {{NumberFormat::General, 4, QStringLiteral(" ")}, {NumberFormat::Grouped2, 10, {}}}};
// A return: "IADE-" and its name cut to 14, padded so that its quantity stands five places further right.
const ItemLayout OfficialReturn{{14, 19, u' '},
                                {{NumberFormat::General, 4, QStringLiteral(" ")}, {NumberFormat::Grouped2, 10, {}}}};

QString general(double value) {
    return numberText(value, NumberFormat::General);
}

// The rate has two decimals in five places, so 12.5 percent fills them exactly and 5 percent gets
// one blank in front.
QString discountLine(const QString &label, const TableHeader &h) {
    return label + rightAligned(numberText(h.indpercent, NumberFormat::Fixed2), 5) +
           amountLine(QStringLiteral(" :  "), h.indtotal, NumberFormat::Grouped2, 14);
}

// Fields are taken by position, so a query must select the id, name, quantity and amount in this
// order. The id is what markOnForm later finds the row by. A NULL number becomes 0 and a NULL name
// an empty text.
QList<OfficialLine> linesOf(const QList<QSqlRecord> &rows) {
    QList<OfficialLine> lines;
    for (const QSqlRecord &r : rows)
        lines.append({r.value(0).toDouble(), r.value(1).toString(), r.value(2).toDouble(), r.value(3).toDouble()});
    return lines;
}

void reportLostPrint(const QString &what, const QString &destination, const TableRef &table) {
    const QString line = QStringLiteral("molvet: %1 (%2 %3) could not be written to the printer \"%4\"\n")
                             .arg(what, table.hall, table.table, destination);
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

} // namespace

LineBuffer composeFullOfficialBill(const BillData &bill) {
    const TableHeader &h = bill.masahar;
    LineBuffer out;
    // Every item line must be reported to the count with addItem, since both the page break and
    // the blanks before the totals are worked out from it.
    SheetCount count(OfficialBillPaging, bill.ind_ed, bill.servis_ed, bill.kuvtut_ed);
    out << QString() << escpos::printMode(0x08);
    out << QStringLiteral("P.O.S. : ") + bill.table.hall + QLatin1Char(' ') + bill.table.table;
    out << QString();
    out << dateText(bill.now) + QStringLiteral("   ") + timeText(bill.now);
    out << QStringLiteral("Garson : ") + fold(h.waiter) + QStringLiteral("Kuver: ") + general(h.pax);
    if (bill.customer.exists)
        out << QStringLiteral("Cari Hesap: ") + fold(bill.customer.HESADI);
    for (const BillItem &item : bill.items) {
        out << itemLine(OfficialItem, item.ReceteAdi, {item.Miktar, item.Tutar});
        count.addItem();
    }
    // Asked once, after the last item, so a break falls between the items and the totals and not
    // among the items. The short heading after the marker tells which table the totals on the new
    // sheet belong to.
    if (count.breaks()) {
        out << PageBreakMarker;
        addLines(out, blankLines(2));
        out << dateText(bill.now) + QStringLiteral("  / ") + timeText(bill.now);
        out << QStringLiteral("Kasiyer :") + fold(bill.cashier);
        out << QStringLiteral("Garson :") + fold(h.waiter) + QStringLiteral("P.O.S:") + bill.table.hall;
        out << QStringLiteral("Masa:") + bill.table.table + QStringLiteral("--") + h.masaadi;
        out << QString() << S35;
        // The count must know of the break before blanksBeforeTotals is asked, as the totals now
        // stand on another sheet.
        count.broken();
    }
    addLines(out, blankLines(count.blanksBeforeTotals()));
    // Compared in cents and not as doubles, so that a remainder far below a cent does not bring
    // out a subtotal that looks the same as the grand total.
    if (cents(h.total) != cents(h.subtotal))
        out << amountLine(QStringLiteral("Ara  Toplam:  "), h.total, NumberFormat::Grouped2, 14) << S35;
    if (cents(h.indtotal) > 0)
        out << discountLine(QStringLiteral("Indirim %"), h) << S35;
    if (h.servpercent > 0)
        out << QStringLiteral("Servis % :  ") + rightAligned(general(h.servpercent), 14) << S42;
    out << escpos::printMode(0x0A);
    out << amountLine(QStringLiteral("   GENEL   TOPLAM  : "), h.subtotal, NumberFormat::Grouped2, 20);
    out << escpos::printMode(0x08) << escpos::Feed35 << escpos::Esc << QString();
    return out;
}

// Composes only what this run adds to the form, with blank lines standing for what earlier runs
// printed. The totals depend on adisyaz as it was read: a table not marked printed, or one with
// NULL there, gets its lines and the final feed but no totals.
LineBuffer composeIncrementalOfficialBill(const IncrementalOfficialBill &bill) {
    const TableHeader &h = bill.masahar;
    LineBuffer out;
    const QString indent(10, u' ');
    addLines(out, blankLines(4));
    // The heading is printed on the first run only; markOnForm sets ma_baslik, which comes back
    // here as headerOnForm.
    if (bill.headerOnForm) {
        addLines(out, blankLines(5));
    } else {
        addLines(out, blankLines(3));
        out << indent + dateText(bill.at) + QStringLiteral("   ") + h.gelissaat;
        out << indent + bill.hall + QStringLiteral("   ") + bill.table;
        out << indent + fold(h.waiter) + QStringLiteral(" Kvr  ") + general(h.pax);
        out << indent + fold(bill.cashier);
        if (!h.HESADI.isEmpty())
            out << QStringLiteral("Cari Hesap:") + fold(h.HESADI);
    }
    addLines(out, blankLines(2));
    // The form is fed past what it carries already.
    addLines(out, blankLines(bill.linesOnForm + 1));
    // Counted from the two blanks above, a first run feeds one row and prints three items on rows
    // 2 to 4. The next run finds linesOnForm = 3, feeds four rows and starts on row 5, right below
    // them.
    for (const OfficialLine &line : bill.lines)
        out << itemLine(OfficialItem, line.name, {line.quantity, line.amount});
    // Returns are counted apart from the items, as they come from a table of their own: two on the
    // form give three blank rows.
    addLines(out, blankLines(bill.returnsOnForm + 1));
    for (const OfficialLine &line : bill.returns)
        out << QStringLiteral("IADE-") + itemLine(OfficialReturn, line.name, {line.quantity, line.amount});
    // The totals once the table's bill stands printed.
    if (h.adisyaz.value_or(0) == 1) {
        if (cents(h.total) != cents(h.subtotal))
            out << amountLine(QStringLiteral("  Ara Toplam  :  "), h.total, NumberFormat::Grouped2, 14) << S35;
        if (cents(h.indtotal) > 0)
            out << discountLine(QStringLiteral("  Indirim %"), h) << S35;
        if (h.servpercent > 0)
            out << QStringLiteral("  Servis %    :  ") + rightAligned(general(h.servpercent), 14) << S35;
        out << escpos::printMode(0x11);
        out << amountLine(QStringLiteral("GENEL   TOPLAM : "), h.subtotal, NumberFormat::Grouped2, 20);
        out << escpos::printMode(0x0E) << escpos::printMode(0x08) << QStringLiteral("Kdv Dahildir.") << escpos::Feed35
            << escpos::Esc;
    }
    // Runs with and without totals, so a form that got its totals is fed here a second time.
    out << escpos::Feed35 << escpos::Esc;
    return out;
}

// Splits the table's rows by ma_yaz: those with 1 are only counted, for the feed, and those with 0
// are listed, for printing. The column has to hold 0 or 1, because a NULL matches neither
// condition. Sorting by id keeps the lines of a run in a fixed order.
IncrementalOfficialBill IncrementalOfficialReader::read() {
    const TableRef &table = m_table;
    IncrementalOfficialBill bill;
    bill.masahar = readHeader(m_db, table);
    bill.headerOnForm = bill.masahar.ma_baslik;
    bill.hall = table.hall;
    bill.table = table.table;
    bill.cashier = m_cashier;
    bill.at = Clock::now();
    const QVariantList key{table.hall, table.table};
    bill.linesOnForm =
        m_db.scalar(
                QStringLiteral("SELECT COUNT(*) FROM Q_master_detay WHERE hall_name = ? AND Masa = ? AND ma_yaz = 1"),
                key)
            .toInt();
    bill.lines = linesOf(m_db.rows(QStringLiteral("SELECT QD_ID, ReceteAdi, adet, total FROM Q_master_detay "
                                                  "WHERE hall_name = ? AND Masa = ? AND ma_yaz = 0 ORDER BY QD_ID"),
                                   key));
    bill.returnsOnForm = m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM Q_master_detay_MA WHERE hall_name = ? AND "
                                                    "Masa = ? AND ma_yaz = 1"),
                                     key)
                             .toInt();
    bill.returns = linesOf(m_db.rows(QStringLiteral("SELECT MD_ID, ReceteAdi, adet, total FROM Q_master_detay_MA "
                                                    "WHERE hall_name = ? AND Masa = ? AND ma_yaz = 0 ORDER BY MD_ID"),
                                     key));
    return bill;
}

// Flags the rows by the ids that were read and not by table, so a line added while the form was
// printing is left alone. If 11 and 12 were read and 13 came in meanwhile, 13 keeps its 0 and is
// printed by the next run.
void IncrementalOfficialReader::markOnForm(const IncrementalOfficialBill &bill) {
    const TableRef &table = m_table;
    // One transaction for heading, items and returns: if an update fails, none of them counts as
    // being on the form, and the next run does not mix fed and printed parts.
    m_db.transaction([&] {
        if (!bill.headerOnForm)
            m_db.exec(QStringLiteral("UPDATE Q_master_table SET ma_baslik = 1 WHERE hall_name = ? AND Masa = ?"),
                      {table.hall, table.table});
        for (const OfficialLine &line : bill.lines)
            m_db.exec(QStringLiteral("UPDATE Q_master_detay SET ma_yaz = 1 WHERE QD_ID = ?"), {line.id});
        for (const OfficialLine &line : bill.returns)
            m_db.exec(QStringLiteral("UPDATE Q_master_detay_MA SET ma_yaz = 1 WHERE MD_ID = ?"), {line.id});
    });
}

// True means the operator has already been told why, so a caller just returns.
bool OfficialBillPrinter::refused() {
    if (!BillReader(m_db).waitingKitchenLines(m_request.table))
        return false;
    m_prompts.tell(WaitingToSend);
    return true;
}

bool OfficialBillPrinter::printIncremental() {
    // The empty table number is tested first, so without a table there is no query and no notice.
    if (m_request.table.table.isEmpty() || refused())
        return false;
    IncrementalOfficialReader reader(m_db, m_request.table, m_request.cashier);
    const IncrementalOfficialBill bill = reader.read();
    const QString destination = readHall(m_db, m_request.table.hall).which_portad;
    const PrintResult result = writeSheet(composeIncrementalOfficialBill(bill), spool::OfficialBillIncremental,
                                          destination, m_prompts, m_pause, SheetError, m_spoolDir);
    // On any result but Printed the flags stay as they were, so the next run prints the same lines
    // again.
    if (result != PrintResult::Printed) {
        reportLostPrint(QStringLiteral("official bill"), destination, m_request.table);
        return false;
    }
    // Must follow the successful write: flagged earlier, lines that never reached the paper would
    // be fed past as if they were on it.
    reader.markOnForm(bill);
    return true;
}

// The result tells whether the bill was refused, not whether it reached the paper: a failed write
// is reported on standard error and still gives true, on which the main window refreshes the
// table. No row is flagged here, so the incremental form goes on from where it stood.
bool OfficialBillPrinter::printFull() {
    if (m_request.table.table.isEmpty() || refused())
        return false;
    const BillData bill = BillReader(m_db).read(m_request);
    const PrintResult result = writeSheet(composeFullOfficialBill(bill), spool::OfficialBillFull,
                                          bill.hall.which_portad, m_prompts, m_pause, SheetPrintError, m_spoolDir);
    if (result != PrintResult::Printed)
        reportLostPrint(QStringLiteral("official bill"), bill.hall.which_portad, bill.table);
    return true;
}

} // namespace molvet::bills
