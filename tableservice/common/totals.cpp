#include "totals.h"

#include "app/data/hall_settings.h"

#include "app/db/db.h"
#include "app/db/record.h"
#include "app/numbers.h"
#include "app/printer.h"

#include <QSqlQuery>
#include <QVariant>

#include <cmath>

namespace molvet {

namespace {

using record::number;

// The columns of the totals' one read, in its order.
enum Column {
    ServiceOn,
    ServiceThreshold,
    ServicePercent,
    CustomerDiscountOn,
    ProductDiscountOn,
    HeaderId,
    Account,
    Total,
    Subtotal,
    Cover,
    TableServicePercent,
    DiscountPercent,
    ManualDiscount,
    ManualService,
    LineCount,
    LineSum,
    CustomerDiscount,
    Discountable,
    Excluded
};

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

void Totals::followLines(const QString &hall, const QString &table) {
    if (readHall(m_db, hall).aqua)
        return;
    recompute(hall, table, TotalsKind::CurrentTable);
}

TotalsResult Totals::recompute(const QString &hall, const QString &table, TotalsKind kind) {
    TotalsResult result;
    // The write takes effect only while the header still holds the figures the computation read. Every
    // operation on a table's lines changes its header in the same transaction, so a move, add or
    // return that another terminal committed after the read (or commits while the write waits for its
    // row) leaves the write without a row, and the recomputation starts again from what is there now.
    // Inside a caller's transaction that holds the header's lock the first attempt always writes.
    constexpr int Attempts = 100;
    bool written = false;
    for (int attempt = 1; !written; ++attempt) {
        written = true;
        m_db.transaction([&] {
            // The hall's switches, the header's amounts, the line sum, the customer's discount and (for the
            // per-product discount only) the two halves of the lines, in one read. The hall row is the
            // first of its name, the header the one row of its table (a unique key); the customer the first
            // of the header's account name.
            const QSqlRecord r = record::firstRow(m_db.rows(
                QStringLiteral(
                    "SELECT a.servisac, a.serviskota, a.add_service_percent, a.auto_cust_ind, a.urunind, "
                    "h.Q_ID, h.HESADI, h.total, h.subtotal, h.kuv_tut, h.servpercent, h.indpercent, h.manindyuz, "
                    "h.manser, "
                    "l.lineCount, l.toplat, "
                    "(SELECT c.auto_ind FROM Q_Customer c WHERE c.HESADI = h.HESADI "
                    "ORDER BY c.CARIHESAP_ID LIMIT 1) AS auto_ind, "
                    "CASE WHEN a.urunind <> 0 THEN (SELECT w.total FROM Q_master_detay_w_n w "
                    "WHERE w.hall_name = ? AND w.masa = ? LIMIT 1) END AS discountable, "
                    "CASE WHEN a.urunind <> 0 THEN (SELECT SUM(y.total) FROM Q_master_detay_w_y y "
                    "WHERE y.hall_name = ? AND y.masa = ?) END AS excluded "
                    "FROM (SELECT COUNT(*) AS lineCount, SUM(total) AS toplat FROM Q_master_detay "
                    "WHERE hall_name = ? AND Masa = ?) l "
                    "LEFT JOIN Q_Admin a ON a.hall_id = (SELECT MIN(hall_id) FROM Q_Admin WHERE hall_name = ?) "
                    "LEFT JOIN Q_master_table h ON h.hall_name = ? AND h.Masa = ?"),
                {hall, table, hall, table, hall, table, hall, hall, table}));

            // The read's columns by their place in it, as a null or missing column reads by name.
            const auto numberAt = [&r](Column c) { return r.value(c).toDouble(); };
            const auto flagAt = [&r](Column c) { return r.value(c).toInt() != 0; };
            const auto textAt = [&r](Column c) { return r.value(c).toString(); };
            HallSettings settings;
            settings.servisac = flagAt(ServiceOn);
            settings.serviskota = numberAt(ServiceThreshold);
            settings.add_service_percent = numberAt(ServicePercent);
            settings.auto_cust_ind = flagAt(CustomerDiscountOn);
            settings.urunind = flagAt(ProductDiscountOn);
            TableHeader figures;
            figures.HESADI = textAt(Account);
            figures.total = numberAt(Total);
            figures.subtotal = numberAt(Subtotal);
            figures.kuv_tut = numberAt(Cover);
            figures.servpercent = numberAt(TableServicePercent);
            figures.indpercent = numberAt(DiscountPercent);
            figures.manindyuz = numberAt(ManualDiscount);
            figures.manser = numberAt(ManualService);

            const bool hasLines = numberAt(LineCount) > 0;
            const double lineSum = numberAt(LineSum);
            // The current table works from its line sum; the transfer source from the totals its caller has
            // just stored.
            if (kind == TotalsKind::CurrentTable && hasLines) {
                figures.total = lineSum;
                figures.subtotal = lineSum;
            }

            const double customerDiscount =
                settings.auto_cust_ind && !figures.HESADI.isEmpty() ? numberAt(CustomerDiscount) : 0;

            DiscountSplit split;
            if (settings.urunind) {
                split.discountable = numberAt(Discountable);
                split.excluded = numberAt(Excluded);
            }

            result = computeTotals(figures, settings, customerDiscount, split, kind);

            // The header's figures as read, for the write's condition.
            const QVariantList unchanged{textAt(Account),
                                         numberAt(Total),
                                         numberAt(Subtotal),
                                         numberAt(Cover),
                                         numberAt(TableServicePercent),
                                         numberAt(DiscountPercent),
                                         numberAt(ManualDiscount),
                                         numberAt(ManualService)};
            const QString asRead = QStringLiteral(
                " WHERE hall_name = ? AND Masa = ? AND COALESCE(HESADI, '') = ? AND COALESCE(total, 0) = ? "
                "AND COALESCE(subtotal, 0) = ? AND COALESCE(kuv_tut, 0) = ? AND COALESCE(servpercent, 0) = ? "
                "AND COALESCE(indpercent, 0) = ? AND COALESCE(manindyuz, 0) = ? AND COALESCE(manser, 0) = ?");
            QSqlQuery write;
            if (result.write && hasLines)
                write = m_db.exec(
                    QStringLiteral("UPDATE Q_master_table SET total = ?, servpercent = ?, subtotal = ?, indtotal = ?") +
                        asRead,
                    QVariantList{lineSum, result.servpercent, result.subtotal, result.indtotal, hall, table} +
                        unchanged);
            else if (result.write)
                write = m_db.exec(
                    QStringLiteral("UPDATE Q_master_table SET servpercent = ?, subtotal = ?, indtotal = ?") + asRead,
                    QVariantList{result.servpercent, result.subtotal, result.indtotal, hall, table} + unchanged);
            else if (hasLines)
                // The amount due is refused, but the line sum stands.
                write = m_db.exec(QStringLiteral("UPDATE Q_master_table SET total = ?, subtotal = ?") + asRead,
                                  QVariantList{lineSum, lineSum, hall, table} + unchanged);
            // A missing header row is left missing; after that many attempts the header keeps what the
            // other terminals wrote.
            if (write.isActive() && write.numRowsAffected() == 0 && !r.value(HeaderId).isNull() && attempt < Attempts)
                written = false;
        });
    }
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
