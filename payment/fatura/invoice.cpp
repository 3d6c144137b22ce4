/*
 * Turns a table's stored lines and header into VAT groups, and those groups into a text invoice
 * for the printer. One grouped query serves the three named reads, which differ in whether the
 * invoice group splits a rate and whether net and VAT are rounded. Printing gathers buyer, header,
 * groups and time into one TextInvoice, and composing works from that value without touching the
 * database. Composing depends on order: the sheet counter has to see the item lines before it is
 * asked about a page break or the blanks above the totals.
 */
#include "invoice.h"

#include "app/data/hall_settings.h"
#include "app/db/db.h"
#include "app/numbers.h"
#include "bills/bill_data.h"
#include "bills/bill_texts.h"
#include "platform/clock.h"
#include "printing/amounts.h"
#include "printing/blocks.h"
#include "printing/text.h"

#include <QSqlRecord>

#include <cmath>

namespace molvet {

using namespace printing;

namespace {

// Separator rules, 35 and 42 characters wide.
const QString S35 = QStringLiteral("------------------- ---- ----------");
const QString S42 = QStringLiteral("-------------------   ----          ------");

QString general(double value) {
    return numberText(value, NumberFormat::General);
}

// The first 19 characters of the folded text, then blanks up to 19 characters but never more than 15.
QString groupColumn(const QString &text) {
    // A 6-character text gets 13 blanks and ends at column 19, while a 2-character one gets the
    // full 15 and ends at 17.
    const QString head = fold(text).left(19);
    return head + QString(std::min<qsizetype>(15, 19 - head.size()), u' ');
}

} // namespace

// The nudge takes the sign of the value, so both signs move away from zero: 2.6499999999 scales to
// 26.499999999, is lifted past 26.5 and gives 2.7, and its negative gives -2.7.
double roundToTenth(double value) {
    // The nudge keeps a half that the double holds a hair below .x5 a half.
    return std::round(value * 10.0 + std::copysign(1e-7, value)) / 10.0;
}

// Example: lines of 110 and 220 at rate 10 with a discount of 33 give a factor of 1 - 33/330 =
// 0.9. The discounted sum is 297, the net 300 x 0.9 = 270 and the VAT the remaining 27.
QList<InvoiceGroup> InvoiceQueries::groups(bool byGroup, bool rounded) {
    const TableHeader h = readHeader(m_db, m_table);
    if (!h.exists)
        return {};

    // The discount is the header's discount amount: the percentage (or the customer's own percentage)
    // and the amount typed by hand together, as the totals recomputation stored it. It comes off the
    // lines it was taken from (in a hall with the per-product discount, the lines that may be
    // discounted; otherwise all of them) in proportion to their amounts, so that the net and the VAT
    // are computed on what is charged.
    const QSqlRecord sums = m_db.rows(QStringLiteral("SELECT COALESCE(SUM(d.total), 0) AS lineSum, "
                                                     "(SELECT w.total FROM Q_master_detay_w_n w "
                                                     "WHERE w.hall_name = ? AND w.masa = ? LIMIT 1) AS discountable "
                                                     "FROM Q_master_detay d WHERE d.hall_name = ? AND d.Masa = ?"),
                                      {m_table.hall, m_table.table, m_table.hall, m_table.table})
                                .value(0);
    // A null from the subquery, when the view has no row for the table, reads as 0 and so counts
    // as an empty per-product base.
    const double lines = sums.value(0).toDouble();
    const bool perProduct = readHall(m_db, m_table.hall).urunind;
    const double discountable = perProduct ? sums.value(1).toDouble() : lines;
    // With nothing to take it from (the per-product base empty), the discount is spread over every line.
    const bool overAll = !perProduct || cents(discountable) == 0;
    const double base = overAll ? lines : discountable;
    // A base of zero cents cannot be divided by, so the factor stays 1.
    const double charged = cents(base) == 0 ? 1.0 : 1.0 - h.indtotal / base;

    // Without groups the column is a constant empty text that is left out of the keys, so the
    // result keeps the same column positions for the loop below.
    const QString group = byGroup ? QStringLiteral("TRIM(x.fatura)") : QStringLiteral("''");
    const QString keys = byGroup ? QStringLiteral("x.KDV, TRIM(x.fatura)") : QStringLiteral("x.KDV");
    // One row per rate (and group) and per side of the discount; the lines in the order of the rate
    // and the group text.
    const QString sql =
        QStringLiteral("SELECT x.KDV AS KDV, %1 AS fatura, x.discountable AS discountable, SUM(x.total) AS toplam, "
                       "SUM(x.total / (1 + x.KDV / 100.0)) AS net "
                       "FROM (SELECT i.KDV AS KDV, d.fatura AS fatura, d.total AS total, "
                       "CASE WHEN EXISTS (SELECT 1 FROM Q_ITEMS_IND e WHERE e.ADI = d.ReceteAdi OR e.ADI = i.ADI) "
                       "THEN 0 ELSE 1 END AS discountable "
                       "FROM Q_master_detay d JOIN Q_ITEMS i ON i.KODU = d.ReceteKodu "
                       "WHERE d.hall_name = ? AND d.Masa = ?) x "
                       "GROUP BY %2, x.discountable ORDER BY %2, x.discountable")
            .arg(group, keys);
    QList<InvoiceGroup> out;
    // Runs parallel to out, index by index, because toplam has to stay the sum before the discount
    // while the VAT needs the sum after it.
    QList<double> discounted;
    for (const QSqlRecord &r : m_db.rows(sql, {m_table.hall, m_table.table})) {
        const double KDV = r.value(0).toDouble();
        const QString fatura = r.value(1).toString();
        // With a per-product discount of 10 on lines of 100 that allow it and 50 that do not, the
        // first row gets the factor 0.9 and the second 1.
        const double factor = overAll || r.value(2).toInt() != 0 ? charged : 1.0;
        // Comparing with the last group alone is enough because the query sorts by the same keys,
        // which puts the two discount sides of a group next to each other.
        if (out.isEmpty() || out.last().KDV != KDV || out.last().fatura != fatura) {
            InvoiceGroup g;
            g.KDV = KDV;
            g.fatura = fatura;
            g.hall_name = h.hall_name;
            g.masa = h.Masa;
            g.indpercent = h.indpercent;
            out << g;
            discounted << 0.0;
        }
        out.last().toplam += r.value(3).toDouble();
        discounted.last() += r.value(3).toDouble() * factor;
        out.last().NETFIYAT += r.value(4).toDouble() * factor;
    }
    for (qsizetype i = 0; i < out.size(); ++i) {
        InvoiceGroup &g = out[i];
        // The VAT is the remainder of the unrounded net, so it must be taken before the rounding.
        // Net and VAT are then rounded separately: 10.25 at rate 10 becomes 9.3 and 0.9.
        g.kdvsi = discounted[i] - g.NETFIYAT;
        if (rounded) {
            g.NETFIYAT = roundToTenth(g.NETFIYAT);
            g.kdvsi = roundToTenth(g.kdvsi);
        }
    }
    return out;
}

QList<InvoiceGroup> InvoiceQueries::fatbul() {
    return groups(true, false);
}

QList<InvoiceGroup> InvoiceQueries::MSQuery2() {
    return groups(true, true);
}

QList<InvoiceGroup> InvoiceQueries::MSQuery3() {
    return groups(false, true);
}

InvoiceOpening openInvoice(Db &db, const InvoiceRequest &request) {
    const TableRef &table = request.table;
    const TableHeader h = readHeader(db, table);
    InvoiceOpening o;
    o.caption = QStringLiteral("Fatura Masa No:..") + h.Masa + QStringLiteral(" Masa Adı:..") + h.masaadi +
                QStringLiteral("  Garson:..") + h.waiter;
    const double lines =
        db.scalar(QStringLiteral("SELECT COALESCE(SUM(total), 0) FROM Q_master_detay WHERE hall_name = ? AND Masa = ?"),
                  {table.hall, table.table})
            .toDouble();
    // The percentage applies to the plain sum of the lines, before any discount: lines of 200 at
    // 10 percent with manser 5 and kuv_tut 3 give 28.
    o.serviceAndCover = lines / 100.0 * h.servpercent + h.manser + h.kuv_tut;
    o.subtotal = h.subtotal;
    if (!request.customer.isEmpty())
        o.customer = readCustomer(db, request.customer);
    return o;
}

LineBuffer composeTextInvoice(const TextInvoice &inv) {
    const TableHeader &h = inv.masahar;
    const QString date = dateText(inv.now);
    const QString time = timeText(inv.now);
    // Folded before it is cut, so the 35-character pieces are counted on the text that is printed.
    // An address of 50 characters splits into 35 and 15; a shorter one leaves the second piece
    // empty, but its line still carries the date.
    const QString address = fold(inv.buyer.address);
    LineBuffer out;
    bills::SheetCount count(bills::InvoicePaging, inv.ind_ed, inv.servis_ed, inv.kuvtut_ed);
    addLines(out, blankLines(3));
    out << escpos::printMode(0x08);
    out << fold(inv.buyer.name) + QString(20, u' ') + date;
    out << address.mid(0, 35) + QString(19, u' ') + time;
    out << address.mid(35, 35) + QString(20, u' ') + date;
    out << fold(inv.buyer.address2).left(35);
    out << QString(20, u' ') + fold(inv.buyer.taxOffice);
    out << QString(20, u' ') + fold(inv.buyer.taxNumber);
    addLines(out, blankLines(8));
    for (const InvoiceGroup &g : inv.items) {
        out << groupColumn(g.fatura) + general(g.NETFIYAT);
        count.addItem();
    }
    // Decided once, after the whole item list, so a break falls between the items and the totals.
    // The counter must hear of it through broken() before it works out the blanks for the totals.
    if (count.breaks()) {
        out << PageBreakMarker;
        addLines(out, blankLines(2));
        out << date + QStringLiteral("  / ") + time;
        out << QString() << S35;
        count.broken();
    }
    addLines(out, blankLines(count.blanksBeforeTotals()));
    // Tests the amount, not the percentage, so a discount typed by hand is printed even when the
    // percentage is 0.
    if (h.indtotal > 0)
        out << QStringLiteral("Indirim %") + rightAligned(numberText(h.indpercent, NumberFormat::Fixed2), 5) +
                   amountLine(QStringLiteral(" :  "), h.indtotal, NumberFormat::Grouped2, 14)
            << S35;
    // The figure printed is the percentage itself, not the money it comes to.
    if (h.servpercent > 0)
        out << QStringLiteral("Servis % : ") + QLatin1Char(' ') + rightAligned(general(h.servpercent), 14) << S42;
    for (const InvoiceGroup &g : inv.rates)
        out << QStringLiteral("KDV ") + groupColumn(general(g.KDV)) + general(g.kdvsi);
    // This mode covers the grand total line alone; the earlier one is set again right after it.
    out << escpos::printMode(0x0A);
    out << amountLine(QStringLiteral("GENEL TOPLAM : "), h.subtotal, NumberFormat::Grouped2, 14);
    out << escpos::printMode(0x08);
    if (inv.paidByCard)
        out << QStringLiteral("Kredi Kartı ile tahsil edildi");
    out << escpos::Feed35 << escpos::Esc << QString();
    return out;
}

bool InvoicePrinter::print(const InvoiceBuyer &buyer, bool paidByCard) {
    const TableRef &table = m_request.table;
    if (table.table.isEmpty())
        return false;
    // Checked before anything is read for the invoice, so a refusal leaves no spool output.
    if (bills::BillReader(m_db).waitingKitchenLines(table)) {
        m_prompts.tell(bills::WaitingToSend);
        return false;
    }
    TextInvoice inv;
    inv.buyer = buyer;
    inv.paidByCard = paidByCard;
    inv.masahar = readHeader(m_db, table);
    InvoiceQueries queries(m_db, table);
    inv.items = queries.MSQuery2();
    inv.rates = queries.MSQuery3();
    // These three values reach only the sheet counter; the discount and service lines on the paper
    // come from the header.
    inv.ind_ed = m_request.discount;
    inv.servis_ed = m_request.service;
    inv.kuvtut_ed = m_request.coverCharge;
    inv.now = Clock::now();
    const QString destination = readHall(m_db, table.hall).which_portad;
    return bills::writeSheet(composeTextInvoice(inv), spool::OfficialBillFull, destination, m_prompts, m_pause,
                             bills::SheetPrintError, m_spoolDir) == PrintResult::Printed;
}

// A 16-character number gives 12 stars and its last four characters; spaces count as characters
// too.
QString maskedCardNumber(const QString &number) {
    if (number.size() <= 4)
        return number;
    return QString(number.size() - 4, u'*') + number.right(4);
}

} // namespace molvet
