#include "totals.h"

#include "app/data/customer_card.h"
#include "app/db/db.h"
#include "app/db/record.h"
#include "app/numbers.h"
#include "app/printer.h"

#include <QVariant>

#include <cmath>

namespace molvet {

namespace {

using record::number;

} // namespace

TotalsResult computeTotals(const TableHeader &header, const HallSettings &hall, double customerDiscount,
                           const DiscountSplit &split, TotalsKind kind) {
    const double total = header.total;
    const double cover = header.kuv_tut;
    double servicePercent = 0;
    double serviceAmount = 0;

    // The hall's service once the line sum is beyond the threshold, compared to the cent.
    if (hall.servisac && cents(header.subtotal) > cents(hall.serviskota)) {
        servicePercent = hall.add_service_percent;
        serviceAmount = total / 100 * servicePercent;
    }
    // The customer's own discount replaces the table's percentage (which stays stored as it is).
    const bool customerTaken = hall.auto_cust_ind && !header.HESADI.isEmpty() && customerDiscount > 0;
    const double discountPercent = customerTaken ? customerDiscount : header.indpercent;
    // A service percentage of the table's own (or the hall's, once stored) wins over the hall's.
    if (header.servpercent > 0) {
        servicePercent = header.servpercent;
        serviceAmount = total / 100 * servicePercent;
    }

    TotalsResult r;
    double discount = total / 100 * discountPercent + header.manindyuz;
    double due = total - discount + header.manser + cover + serviceAmount;

    if (hall.urunind && cents(discount) != 0) {
        // The percentage applies to the discountable lines only. The excluded lines are part of the
        // table's total already, so the current table's amount due starts from that total; the transfer
        // source starts from its lines as they are now, both halves added up.
        discount = split.discountable / 100 * discountPercent + header.manindyuz;
        r.nonDiscountTotal = split.excluded;
        if (kind == TotalsKind::CurrentTable)
            due = total - discount + header.manser + cover + serviceAmount;
        else
            due = split.discountable - discount + split.excluded + header.manser + cover + serviceAmount;
    }
    if (kind == TotalsKind::CurrentTable && hall.urunind && cents(due) < 0)
        r.write = false;

    r.servpercent = servicePercent;
    r.subtotal = due;
    r.indtotal = discount;
    return r;
}

double timedLinePrice(const TimedProduct &product, double minutes) {
    double price = product.fiyat;
    if (minutes > product.sure && product.herbirsure != 0)
        price = product.fiyat + (minutes - product.sure) / product.herbirsure * product.ekfiyat;
    // To the cent as the amount is shown, then to a whole number.
    const double shown = std::round(price * 100.0) / 100.0;
    return static_cast<double>(RoundHalfUp(shown));
}

TotalsResult Totals::recompute(const QString &hall, const QString &table, TotalsKind kind) {
    TotalsResult result;
    m_db.transaction([&] {
        const HallSettings settings = readHall(m_db, hall);
        TableHeader figures = readHeader(m_db, {hall, table});

        const QList<QSqlRecord> sums = m_db.rows(QStringLiteral("SELECT SUM(total) AS toplat FROM Q_master_detay "
                                                                "WHERE hall_name = ? AND Masa = ? "
                                                                "GROUP BY hall_name, Masa"),
                                                 {hall, table});
        const bool hasLines = !sums.isEmpty();
        const double lineSum = hasLines ? number(sums.first(), "toplat") : 0;
        // The current table works from its line sum; the transfer source from the totals its caller has
        // just stored.
        if (kind == TotalsKind::CurrentTable && hasLines) {
            figures.total = lineSum;
            figures.subtotal = lineSum;
        }

        double customerDiscount = 0;
        if (settings.auto_cust_ind && !figures.HESADI.isEmpty())
            customerDiscount = readCustomer(m_db, figures.HESADI).auto_ind;

        DiscountSplit split;
        if (settings.urunind) {
            const QList<QSqlRecord> base = m_db.rows(
                QStringLiteral("SELECT total FROM Q_master_detay_w_n WHERE hall_name = ? AND masa = ?"), {hall, table});
            if (!base.isEmpty())
                split.discountable = number(base.first(), "total");
            split.excluded = m_db.scalar(QStringLiteral("SELECT SUM(total) FROM Q_master_detay_w_y "
                                                        "WHERE hall_name = ? AND masa = ?"),
                                         {hall, table})
                                 .toDouble();
        }

        result = computeTotals(figures, settings, customerDiscount, split, kind);

        if (result.write && hasLines)
            m_db.exec(QStringLiteral("UPDATE Q_master_table SET total = ?, servpercent = ?, subtotal = ?, indtotal = ? "
                                     "WHERE hall_name = ? AND Masa = ?"),
                      {lineSum, result.servpercent, result.subtotal, result.indtotal, hall, table});
        else if (result.write)
            m_db.exec(QStringLiteral("UPDATE Q_master_table SET servpercent = ?, subtotal = ?, indtotal = ? "
                                     "WHERE hall_name = ? AND Masa = ?"),
                      {result.servpercent, result.subtotal, result.indtotal, hall, table});
        else if (hasLines)
            // The amount due is refused, but the line sum stands.
            m_db.exec(
                QStringLiteral("UPDATE Q_master_table SET total = ?, subtotal = ? WHERE hall_name = ? AND Masa = ?"),
                {lineSum, lineSum, hall, table});
    });
    return result;
}

QList<TimedProduct> Totals::timedProducts() {
    QList<TimedProduct> products;
    for (const QSqlRecord &row :
         m_db.rows(QStringLiteral("SELECT oyun, sure, fiyat, ekfiyat, herbirsure FROM Q_oyun"))) {
        TimedProduct p;
        p.oyun = row.value(QStringLiteral("oyun")).toString();
        p.sure = number(row, "sure");
        p.fiyat = number(row, "fiyat");
        p.ekfiyat = number(row, "ekfiyat");
        p.herbirsure = number(row, "herbirsure");
        products.append(p);
    }
    return products;
}

int Totals::repriceTimedLines(const QString &hall, const QString &table, double minutes, const QString &elapsedText) {
    int repriced = 0;
    m_db.transaction([&] {
        const QList<TimedProduct> products = timedProducts();
        if (products.isEmpty())
            return;
        const QList<QSqlRecord> lines = m_db.rows(QStringLiteral("SELECT QD_ID, ReceteAdi FROM Q_master_detay "
                                                                 "WHERE hall_name = ? AND Masa = ? ORDER BY QD_ID"),
                                                  {hall, table});
        for (const TimedProduct &product : products) {
            for (const QSqlRecord &line : lines) {
                if (line.value(QStringLiteral("ReceteAdi")).toString() != product.oyun)
                    continue;
                const double price = timedLinePrice(product, minutes);
                m_db.exec(QStringLiteral("UPDATE Q_master_detay SET ozellik = ?, mal = ?, total = ? WHERE QD_ID = ?"),
                          {elapsedText, price, price, line.value(QStringLiteral("QD_ID"))});
                ++repriced;
                break; // only the product's first line is timed
            }
        }
    });
    return repriced;
}

} // namespace molvet
