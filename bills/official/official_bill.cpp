#include "official_bill.h"

#include "app/data/table_header.h"
#include "app/db/db.h"
#include "app/numbers.h"
#include "platform/clock.h"
#include "printing/amounts.h"
#include "printing/blocks.h"
#include "printing/text.h"

namespace molvet {

using namespace printing;

namespace {

const QString S35 = QStringLiteral("------------------- ---- ----------");
const QString S42 = QStringLiteral("-------------------   ----          ------");

// The item space of the full bill's first sheet, and where the count stands on the second.
constexpr int FullBase = 6;
constexpr int FullBreakAt = 25;
constexpr int FullCountAfterBreak = 13;
constexpr int FullTotalsAt = 25;

// Name cut to 19 and padded to 19, a blank, the quantity in 4, the amount in 10.
const ItemLayout OfficialItem{{19, 19, u' '},
                              {{NumberFormat::General, 4, QStringLiteral(" ")}, {NumberFormat::Grouped2, 10, {}}}};
// A return: "IADE-" and its name cut to 14, padded so that its quantity stands five places further right.
const ItemLayout OfficialReturn{{14, 19, u' '},
                                {{NumberFormat::General, 4, QStringLiteral(" ")}, {NumberFormat::Grouped2, 10, {}}}};

QString general(double value) {
    return numberText(value, NumberFormat::General);
}

OfficialTotals totalsOf(const TableHeader &h) {
    return {h.total, h.subtotal, h.indpercent, h.indtotal, h.servpercent};
}

QList<OfficialLine> linesOf(const QList<QSqlRecord> &rows) {
    QList<OfficialLine> lines;
    for (const QSqlRecord &r : rows)
        lines.append({r.value(0).toDouble(), r.value(1).toString(), r.value(2).toDouble(), r.value(3).toDouble()});
    return lines;
}

} // namespace

LineBuffer composeFullOfficialBill(const FullOfficialBill &bill) {
    LineBuffer out;
    int count = FullBase - bill.adjustments;
    out << QString() << escpos::printMode(0x08);
    out << QStringLiteral("P.O.S. : ") + bill.hall + QLatin1Char(' ') + bill.table;
    out << QString();
    out << dateText(bill.at) + QStringLiteral("   ") + timeText(bill.at);
    out << QStringLiteral("Garson : ") + fold(bill.waiter) + QStringLiteral("Kuver: ") + general(bill.pax);
    if (bill.customer)
        out << QStringLiteral("Cari Hesap: ") + fold(*bill.customer);
    for (const OfficialLine &item : bill.items) {
        out << itemLine(OfficialItem, item.name, {item.quantity, item.amount});
        ++count;
    }
    if (count >= FullBreakAt) {
        out << PageBreakMarker;
        addLines(out, blankLines(2));
        out << dateText(bill.at) + QStringLiteral("  / ") + timeText(bill.at);
        out << QStringLiteral("Kasiyer :") + fold(bill.cashier);
        out << QStringLiteral("Garson :") + fold(bill.waiter) + QStringLiteral("P.O.S:") + bill.hall;
        out << QStringLiteral("Masa:") + bill.table + QStringLiteral("--") + bill.masaadi;
        out << QString() << S35;
        count = FullCountAfterBreak;
    }
    if (count <= FullTotalsAt - 1)
        addLines(out, blankLines(FullTotalsAt - count));
    const OfficialTotals &t = bill.totals;
    if (cents(t.total) != cents(t.subtotal))
        out << amountLine(QStringLiteral("Ara  Toplam:  "), t.total, NumberFormat::Grouped2, 14) << S35;
    if (cents(t.indtotal) > 0)
        out << QStringLiteral("Indirim %") + rightAligned(numberText(t.indpercent, NumberFormat::Fixed2), 5) +
                   amountLine(QStringLiteral(" :  "), t.indtotal, NumberFormat::Grouped2, 14)
            << S35;
    if (t.servpercent > 0)
        out << QStringLiteral("Servis % :  ") + rightAligned(general(t.servpercent), 14) << S42;
    out << escpos::printMode(0x0A);
    out << amountLine(QStringLiteral("   GENEL   TOPLAM  : "), t.subtotal, NumberFormat::Grouped2, 20);
    out << escpos::printMode(0x08) << escpos::Feed35 << escpos::Esc << QString();
    return out;
}

LineBuffer composeIncrementalOfficialBill(const IncrementalOfficialBill &bill) {
    LineBuffer out;
    const QString indent(10, u' ');
    addLines(out, blankLines(4));
    if (bill.headerOnForm) {
        addLines(out, blankLines(5));
    } else {
        addLines(out, blankLines(3));
        out << indent + dateText(bill.at) + QStringLiteral("   ") + bill.gelissaat;
        out << indent + bill.hall + QStringLiteral("   ") + bill.table;
        out << indent + fold(bill.waiter) + QStringLiteral(" Kvr  ") + general(bill.pax);
        out << indent + fold(bill.cashier);
        if (!bill.note.isEmpty())
            out << QStringLiteral("Cari Hesap:") + fold(bill.note);
    }
    addLines(out, blankLines(2));
    // The form is fed past what it carries already.
    addLines(out, blankLines(bill.linesOnForm + 1));
    for (const OfficialLine &line : bill.lines)
        out << itemLine(OfficialItem, line.name, {line.quantity, line.amount});
    addLines(out, blankLines(bill.returnsOnForm + 1));
    for (const OfficialLine &line : bill.returns)
        out << QStringLiteral("IADE-") + itemLine(OfficialReturn, line.name, {line.quantity, line.amount});
    if (bill.billPrinted) {
        const OfficialTotals &t = bill.totals;
        if (cents(t.total) != cents(t.subtotal))
            out << amountLine(QStringLiteral("  Ara Toplam  :  "), t.total, NumberFormat::Grouped2, 14) << S35;
        if (cents(t.indtotal) > 0)
            out << QStringLiteral("  Indirim %") + rightAligned(numberText(t.indpercent, NumberFormat::Fixed2), 5) +
                       amountLine(QStringLiteral(" :  "), t.indtotal, NumberFormat::Grouped2, 14)
                << S35;
        if (t.servpercent > 0)
            out << QStringLiteral("  Servis %    :  ") + rightAligned(general(t.servpercent), 14) << S35;
        out << escpos::printMode(0x11);
        out << amountLine(QStringLiteral("GENEL   TOPLAM : "), t.subtotal, NumberFormat::Grouped2, 20);
        out << escpos::printMode(0x0E) << escpos::printMode(0x08) << QStringLiteral("Kdv Dahildir.") << escpos::Feed35
            << escpos::Esc;
    }
    out << escpos::Feed35 << escpos::Esc;
    return out;
}

FullOfficialBill OfficialBills::readFull() {
    const TableRef table = m_ctx.currentTable();
    const TableHeader h = readHeader(m_db, table);
    FullOfficialBill bill;
    bill.hall = table.hall;
    bill.table = table.table;
    bill.waiter = h.waiter;
    bill.pax = h.pax;
    bill.masaadi = h.masaadi;
    bill.cashier = m_ctx.cash_ed;
    bill.totals = totalsOf(h);
    bill.at = Clock::now();
    for (double figure : {m_ctx.panel.ind_ed, m_ctx.panel.servis_ed, m_ctx.kuvtut_ed})
        if (figure != 0)
            ++bill.adjustments;
    const QVariant customer =
        m_db.scalar(QStringLiteral("SELECT HESADI FROM Q_Customer WHERE HESADI = ?"), {m_ctx.panel.cari_ed});
    if (customer.isValid())
        bill.customer = customer.toString();
    // One line per product and unit price, in the order the first of its lines was entered.
    bill.items = linesOf(m_db.rows(QStringLiteral("SELECT MIN(QD_ID), ReceteAdi, SUM(adet), SUM(total) "
                                                  "FROM Q_master_detay WHERE hall_name = ? AND Masa = ? "
                                                  "GROUP BY ReceteAdi, bfiyat ORDER BY MIN(QD_ID)"),
                                   {table.hall, table.table}));
    return bill;
}

IncrementalOfficialBill OfficialBills::readIncremental() {
    const TableRef table = m_ctx.currentTable();
    const TableHeader h = readHeader(m_db, table);
    IncrementalOfficialBill bill;
    bill.headerOnForm = h.ma_baslik;
    bill.hall = table.hall;
    bill.table = table.table;
    bill.waiter = h.waiter;
    bill.pax = h.pax;
    bill.gelissaat = h.gelissaat;
    bill.note = h.HESADI;
    bill.cashier = m_ctx.cash_ed;
    bill.billPrinted = h.adisyaz.value_or(0) == 1;
    bill.totals = totalsOf(h);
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

void OfficialBills::markOnForm(const IncrementalOfficialBill &bill) {
    const TableRef table = m_ctx.currentTable();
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

} // namespace molvet
