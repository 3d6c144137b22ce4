#include "invoice.h"

#include "app/data/hall_settings.h"
#include "app/db/db.h"
#include "bills/bill_data.h"
#include "bills/bill_texts.h"
#include "platform/clock.h"
#include "printing/amounts.h"
#include "printing/blocks.h"
#include "printing/text.h"

#include <cmath>

namespace molvet {

using namespace printing;

namespace {

const QString S35 = QStringLiteral("------------------- ---- ----------");
const QString S42 = QStringLiteral("-------------------   ----          ------");

QString general(double value) {
    return numberText(value, NumberFormat::General);
}

// The first 19 characters of the folded text, then blanks up to 19 characters but never more than 15.
QString groupColumn(const QString &text) {
    const QString head = fold(text).left(19);
    return head + QString(std::min<qsizetype>(15, 19 - head.size()), u' ');
}

} // namespace

double roundToTenth(double value) {
    // The nudge keeps a half that the double holds a hair below .x5 a half.
    return std::round(value * 10.0 + std::copysign(1e-7, value)) / 10.0;
}

QList<InvoiceGroup> InvoiceQueries::groups(bool byGroup, bool rounded) {
    const QString group = byGroup ? QStringLiteral("TRIM(d.fatura)") : QStringLiteral("''");
    const QString keys = byGroup ? QStringLiteral("i.KDV, TRIM(d.fatura)") : QStringLiteral("i.KDV");
    const QString sql =
        QStringLiteral("SELECT i.KDV AS KDV, %1 AS fatura, SUM(d.total) AS toplam, "
                       "SUM(d.total * (1 - COALESCE(h.indpercent, 0) / 100.0)) AS discounted, "
                       "SUM(d.total * (1 - COALESCE(h.indpercent, 0) / 100.0) / (1 + i.KDV / 100.0)) AS NETFIYAT, "
                       "h.hall_name AS hall_name, h.Masa AS masa, COALESCE(h.indpercent, 0) AS indpercent "
                       "FROM Q_master_detay d JOIN Q_ITEMS i ON i.KODU = d.ReceteKodu "
                       "JOIN Q_master_table h ON h.hall_name = d.hall_name AND h.Masa = d.Masa "
                       "WHERE d.hall_name = ? AND d.Masa = ? "
                       "GROUP BY %2, h.hall_name, h.Masa, h.indpercent ORDER BY %2")
            .arg(group, keys);
    QList<InvoiceGroup> out;
    for (const QSqlRecord &r : m_db.rows(sql, {m_table.hall, m_table.table})) {
        InvoiceGroup g;
        g.KDV = r.value(0).toDouble();
        g.fatura = r.value(1).toString();
        g.toplam = r.value(2).toDouble();
        const double discounted = r.value(3).toDouble();
        g.NETFIYAT = r.value(4).toDouble();
        g.kdvsi = discounted - g.NETFIYAT;
        if (rounded) {
            g.NETFIYAT = roundToTenth(g.NETFIYAT);
            g.kdvsi = roundToTenth(g.kdvsi);
        }
        g.hall_name = r.value(5).toString();
        g.masa = r.value(6).toString();
        g.indpercent = r.value(7).toDouble();
        out << g;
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

InvoiceOpening openInvoice(Db &db, const Context &context) {
    const TableRef table = context.currentTable();
    const TableHeader h = readHeader(db, table);
    InvoiceOpening o;
    o.caption = QStringLiteral("Fatura Masa No:..") + h.Masa + QStringLiteral(" Masa Adı:..") + h.masaadi +
                QStringLiteral("  Garson:..") + h.waiter;
    const double lines =
        db.scalar(QStringLiteral("SELECT COALESCE(SUM(total), 0) FROM Q_master_detay WHERE hall_name = ? AND Masa = ?"),
                  {table.hall, table.table})
            .toDouble();
    o.serviceAndCover = lines / 100.0 * h.servpercent + h.manser + h.kuv_tut;
    o.subtotal = h.subtotal;
    if (!context.panel.cari_ed.isEmpty())
        o.customer = readCustomer(db, context.panel.cari_ed);
    return o;
}

LineBuffer composeTextInvoice(const TextInvoice &inv) {
    const TableHeader &h = inv.masahar;
    const QString date = dateText(inv.now);
    const QString time = timeText(inv.now);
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
    if (count.breaks()) {
        out << PageBreakMarker;
        addLines(out, blankLines(2));
        out << date + QStringLiteral("  / ") + time;
        out << QString() << S35;
        count.broken();
    }
    addLines(out, blankLines(count.blanksBeforeTotals()));
    if (h.indtotal > 0)
        out << QStringLiteral("Indirim %") + rightAligned(numberText(h.indpercent, NumberFormat::Fixed2), 5) +
                   amountLine(QStringLiteral(" :  "), h.indtotal, NumberFormat::Grouped2, 14)
            << S35;
    if (h.servpercent > 0)
        out << QStringLiteral("Servis % : ") + QLatin1Char(' ') + rightAligned(general(h.servpercent), 14) << S42;
    for (const InvoiceGroup &g : inv.rates)
        out << QStringLiteral("KDV ") + groupColumn(general(g.KDV)) + general(g.kdvsi);
    out << escpos::printMode(0x0A);
    out << amountLine(QStringLiteral("GENEL TOPLAM : "), h.subtotal, NumberFormat::Grouped2, 14);
    out << escpos::printMode(0x08);
    if (inv.paidByCard)
        out << QStringLiteral("Kredi Kartı ile tahsil edildi");
    out << escpos::Feed35 << escpos::Esc << QString();
    return out;
}

bool InvoicePrinter::print(const InvoiceBuyer &buyer, bool paidByCard) {
    if (m_ctx.masano.isEmpty())
        return false;
    const TableRef table = m_ctx.currentTable();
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
    inv.ind_ed = m_ctx.panel.ind_ed;
    inv.servis_ed = m_ctx.panel.servis_ed;
    inv.kuvtut_ed = m_ctx.kuvtut_ed;
    inv.now = Clock::now();
    const QString destination = readHall(m_db, m_ctx.pos_ed).which_portad;
    return bills::writeSheet(composeTextInvoice(inv), spool::OfficialBillFull, destination, m_prompts, m_pause,
                             bills::SheetPrintError, m_spoolDir) == PrintResult::Printed;
}

QString maskedCardNumber(const QString &number) {
    if (number.size() <= 4)
        return number;
    return QString(number.size() - 4, u'*') + number.right(4);
}

} // namespace molvet
