/*
 * Applies changes to one table's bill as database transactions: the header row is locked, the
 * header and the line are read where the operation needs them, refusals are decided on those
 * values, and writing starts only afterwards. A refusal returns with changed still false.
 * Operations on one object share m_request, whose audit values carry over from one call to the
 * next. What an operation changed travels back in an AdjustmentResult, which the caller copies
 * into its own state. Where recompute runs, it comes after the bill's new values are stored,
 * because it works from the database.
 */
#include "bill_adjustments.h"

#include "app/data/hall_settings.h"
#include "app/data/table_header.h"
#include "app/db/db.h"
#include "app/db/dialect.h"
#include "app/db/record.h"
#include "app/gunluk.h"
#include "app/numbers.h"
#include "app/printer.h"
#include "platform/clock.h"
#include "tableservice/common/totals.h"

#include <cmath>
#include <optional>

namespace molvet {

namespace {

// The widths of the columns the texts below go into.
constexpr int NameWidth = 200;   // Q_master_detay.ReceteAdi
constexpr int ItemWidth = 200;   // Q_bugs.URUN_ADI
constexpr int DetailWidth = 250; // Q_bugs.deta

// A copy of the line as it stood before the change. The operations calculate and log from it after
// the row itself has been overwritten.
struct Line {
    QString ReceteAdi;
    double adet = 0;
    double bfiyat = 0;
    double total = 0;
};

// The hall and table are part of the condition, so an id that belongs to another table's bill
// gives nullopt, just like an id that doesn't exist. The updates later rely on this and select by
// QD_ID alone.
std::optional<Line> readLine(Db &db, const TableRef &table, qint64 id) {
    const QList<QSqlRecord> rows = db.rows(QStringLiteral("SELECT ReceteAdi, adet, bfiyat, total FROM Q_master_detay "
                                                          "WHERE QD_ID = ? AND hall_name = ? AND Masa = ?"),
                                           {id, table.hall, table.table});
    if (rows.isEmpty())
        return std::nullopt;
    const QSqlRecord &r = rows.first();
    return Line{record::text(r, "ReceteAdi"), record::number(r, "adet"), record::number(r, "bfiyat"),
                record::number(r, "total")};
}

// "Ads: <bill>  Pos <hall> Masa: <table>" of the header.
QString tableDetail(const TableHeader &h) {
    return (QStringLiteral("Ads: ") + FloatToStr(h.Adsno) + QStringLiteral("  Pos ") + h.hall_name +
            QStringLiteral(" Masa: ") + h.Masa)
        .left(DetailWidth);
}

} // namespace

// Only a reference to db is kept, so the connection must outlive this object. The request is the
// object's own copy, and its log values change as operations run.
BillAdjustments::BillAdjustments(Db &db, AdjustmentRequest request, std::function<void()> recompute)
    : m_db(db), m_request(std::move(request)), m_recompute(std::move(recompute)) {}

void BillAdjustments::lockHeader() {
    // The namespace qualification is needed: inside the class the plain name finds this member,
    // which takes no arguments, and not the free function.
    molvet::lockHeader(m_db, m_request.table);
}

void BillAdjustments::recompute() {
    if (m_recompute)
        m_recompute();
    else
        Totals(m_db).recompute(m_request.table.hall, m_request.table.table, TotalsKind::CurrentTable);
}

// Expects h as it was read before the change, since h.total goes into the audit call. The values
// are set in m_request.log itself, so the next operation starts from them; result gets a copy for
// the caller. Item and detail are cut to their column widths here, so callers may pass longer
// texts.
void BillAdjustments::writeLog(AdjustmentResult &result, const TableHeader &h, const QString &reason,
                               const QString &item, const QString &detail, double quantity) {
    AuditLogValues &log = m_request.log;
    log.LogReason = reason;
    log.LogItem = item.left(ItemWidth);
    log.LogDetail = detail.left(DetailWidth);
    log.LogQuantity = quantity;
    result.logDay = gunluk(m_db, {m_request.table, m_request.bill, m_request.operatorName}, log, h.total);
    result.log = log;
}

AdjustmentResult BillAdjustments::changePrice(qint64 lineId, double price) {
    AdjustmentResult result;
    m_db.transaction([&] {
        lockHeader();
        const TableHeader h = readHeader(m_db, m_request.table);
        const std::optional<Line> line = readLine(m_db, m_request.table, lineId);
        if (!h.exists || !line)
            return;
        // Amounts are compared through cents and not as raw doubles, so that floating-point noise
        // doesn't decide whether a price counts as changed.
        if (cents(price) <= 0 || cents(price) == cents(line->total))
            return;
        // Example: 2 pieces at 10 make a line total of 20. A new price of 12 gives 24 and a
        // difference of 4, so a header total of 50 becomes 54. A lower price gives a negative
        // difference, and the same additions then reduce the header.
        const double newLine = line->adet * price;
        const double difference = newLine - line->total;
        // The total and the amount due are tested separately because they can differ. With a total
        // of 20 and an amount due of 5, cutting a line from 20 to 4 leaves a total of 4 but an
        // amount due of -11, and is refused.
        if (cents(newLine) == cents(line->total) || cents(h.total + difference) <= 0 ||
            cents(h.subtotal + difference) <= 0)
            return;

        m_db.exec(QStringLiteral("UPDATE Q_master_detay SET bfiyat = ?, total = ? WHERE QD_ID = ?"),
                  {price, newLine, lineId});
        // Clearing adisyaz takes back the bill's printed state, which the cover operations leave
        // alone.
        m_db.exec(QStringLiteral("UPDATE Q_master_table SET adisyaz = 0, total = total + ?, subtotal = subtotal + ? "
                                 "WHERE hall_name = ? AND Masa = ?"),
                  {difference, difference, m_request.table.hall, m_request.table.table});
        result.header = h;
        // The difference is logged without its sign; its direction shows from the old and new
        // amounts. Going from 50 to 46 logs a difference of 4.
        writeLog(result, h, adjust::PriceReason, line->ReceteAdi + QStringLiteral(" F: ") + FloatToStr(line->bfiyat),
                 QStringLiteral("Önceki:") + FloatToStr(h.subtotal) + QStringLiteral(" Fark:") +
                     FloatToStr(std::abs(difference)) + QStringLiteral(" Yeni:") + FloatToStr(h.subtotal + difference),
                 price);
        recompute();
        result.changed = true;
    });
    return result;
}

AdjustmentResult BillAdjustments::setService(AdjustmentKind kind, double value) {
    AdjustmentResult result;
    m_db.transaction([&] {
        lockHeader();
        const TableHeader h = readHeader(m_db, m_request.table);
        if (!h.exists)
            return;
        // Only the chosen kind's column is written, and the other keeps its value. No amount is
        // calculated here; the effect on the totals is left to recompute.
        m_db.exec(
            kind == AdjustmentKind::Amount
                ? QStringLiteral("UPDATE Q_master_table SET manser = ?, adisyaz = 0 WHERE hall_name = ? AND Masa = ?")
                : QStringLiteral(
                      "UPDATE Q_master_table SET servpercent = ?, adisyaz = 0 WHERE hall_name = ? AND Masa = ?"),
            {value, m_request.table.hall, m_request.table.table});
        result.header = h;
        writeLog(result, h, adjust::ServiceReason, QString(), tableDetail(h), value);
        recompute();
        result.changed = true;
    });
    return result;
}

AdjustmentResult BillAdjustments::setDiscount(AdjustmentKind kind, double value, const QString &authoriser) {
    AdjustmentResult result;
    m_db.transaction([&] {
        lockHeader();
        const TableHeader h = readHeader(m_db, m_request.table);
        if (!h.exists)
            return;
        result.header = h;
        const QVariantList table{m_request.table.hall, m_request.table.table};
        // Shared by both paths: removing a discount deletes the giver, and setting one deletes the
        // old giver before inserting the new, so repeated discounts don't pile up rows.
        const QString deleteGiver = QStringLiteral("DELETE FROM Q_disc_kdr WHERE hall_name = ? AND masa = ?");

        // Zero means removal whichever kind was passed, so the columns of both kinds are cleared
        // together.
        if (cents(value) == 0) {
            m_db.exec(QStringLiteral("UPDATE Q_master_table SET manindyuz = 0, adisyaz = 0, indpercent = 0, "
                                     "indtotal = 0 WHERE hall_name = ? AND Masa = ?"),
                      table);
            writeLog(result, h, adjust::DiscountRemovedReason, QString(), tableDetail(h), 0);
            m_db.exec(deleteGiver, table);
            recompute();
            result.changed = true;
            return;
        }

        double amount = value;
        if (kind == AdjustmentKind::Percent) {
            // The percentage is taken from the header's total, not from the amount due: 10 percent
            // of a total of 250 stores 25 in indtotal, even if the amount due is lower.
            amount = double(RoundHalfUp(h.total / 100 * value));
            m_db.exec(QStringLiteral("UPDATE Q_master_table SET adisyaz = 0, indpercent = ?, indtotal = ? "
                                     "WHERE hall_name = ? AND Masa = ?"),
                      {value, amount, m_request.table.hall, m_request.table.table});
        } else {
            m_db.exec(QStringLiteral("UPDATE Q_master_table SET manindyuz = ?, adisyaz = 0 "
                                     "WHERE hall_name = ? AND Masa = ?"),
                      {value, m_request.table.hall, m_request.table.table});
        }
        // The discount's own audit row: the authoriser, the amount due before and with the discount.
        m_request.log.LogService = h.subtotal + amount;
        // This row is inserted directly and not through writeLog, so logDay stays empty and only
        // LogService changes among the audit values.
        result.log = m_request.log;
        // Both garson and username receive the authoriser, not the request's operator. ADET holds
        // the value as entered, a percentage or an amount, and the reason tells which.
        m_db.exec(QStringLiteral("INSERT INTO Q_bugs (GUN, ZAMAN, garson, sebep, servis, ADET, hall_name, masa, "
                                 "username, total, adisyon, item_trans, bill_trans, deta) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, '', '', ?)"),
                  {Clock::today(), Clock::timeText(), authoriser,
                   kind == AdjustmentKind::Percent ? adjust::DiscountPercentReason : adjust::DiscountAmountReason,
                   m_request.log.LogService, value, m_request.table.hall, m_request.table.table, authoriser, h.subtotal,
                   tableDetail(h)});
        m_db.exec(deleteGiver, table);
        m_db.exec(QStringLiteral("INSERT INTO Q_disc_kdr (waiter, hall_name, masa) VALUES (?, ?, ?)"),
                  {authoriser, m_request.table.hall, m_request.table.table});
        recompute();
        result.changed = true;
    });
    return result;
}

AdjustmentResult BillAdjustments::setCovers(double covers) {
    // Refused before a transaction is opened, so no lock is taken.
    if (covers <= 0)
        return {};
    AdjustmentResult result;
    m_db.transaction([&] {
        lockHeader();
        const TableHeader h = readHeader(m_db, m_request.table);
        if (!h.exists)
            return;
        const double hallPrice = readHall(m_db, m_request.table.hall).kuverfiyat;
        // The hall's price wins; the table's own price, which setCoverPrice stores, counts only
        // when the hall has none.
        const double price = cents(hallPrice) == 0 ? h.harici_kuv_tut : hallPrice;
        // Example: price 5 and 3 covers give 15. If the stored charge was 10 and the amount due
        // 110, the amount due becomes 115. In the update below, kuv_tut on the right-hand side is
        // still the old charge, as SQL evaluates these expressions on the row before the update.
        const double charge = price * covers;
        // The amount due trades the stored cover charge for the new one.
        m_db.exec(QStringLiteral("UPDATE Q_master_table SET subtotal = subtotal - kuv_tut + ?, kuv_tut = ?, pax = ? "
                                 "WHERE hall_name = ? AND Masa = ?"),
                  {charge, charge, covers, m_request.table.hall, m_request.table.table});
        result.changed = true;
    });
    return result;
}

// The header is locked but not read, so result.header stays empty. The covers only multiply the
// price, 4 × 2.5 storing 10, and pax isn't written. Unlike setCovers, this leaves the amount due
// to recompute.
AdjustmentResult BillAdjustments::setCoverPrice(double price, double covers) {
    AdjustmentResult result;
    m_db.transaction([&] {
        lockHeader();
        m_db.exec(QStringLiteral("UPDATE Q_master_table SET kuv_tut = ?, harici_kuv_tut = ? "
                                 "WHERE hall_name = ? AND Masa = ?"),
                  {covers * price, price, m_request.table.hall, m_request.table.table});
        recompute();
        result.changed = true;
    });
    return result;
}

AdjustmentResult BillAdjustments::putOnTheHouse(qint64 lineId) {
    AdjustmentResult result;
    m_db.transaction([&] {
        lockHeader();
        const TableHeader h = readHeader(m_db, m_request.table);
        const std::optional<Line> line = readLine(m_db, m_request.table, lineId);
        // The name prefix is the only mark of a line on the house. Testing it keeps a second call
        // from adding the prefix again.
        if (!h.exists || !line || line->ReceteAdi.startsWith(adjust::OnTheHouse))
            return;
        const double amount = line->total;
        // Equality passes, so the amount due may drop to exactly 0, which changePrice doesn't
        // allow: a line of 30 on an amount due of 30 is accepted, one of 35 is refused.
        if (cents(amount) > cents(h.subtotal))
            return;

        // The prefix goes in front before the cut to the column width, so a long name loses its
        // end and never the mark. The quantity stays as it is.
        m_db.exec(QStringLiteral("UPDATE Q_master_detay SET ReceteAdi = ?, bfiyat = 0, total = 0 WHERE QD_ID = ?"),
                  {(adjust::OnTheHouse + QLatin1Char(' ') + line->ReceteAdi).left(NameWidth), lineId});
        result.header = h;
        // Logs the name from the copy read earlier, without the prefix. The new total is worked
        // out from h, so it doesn't depend on the header update that follows.
        writeLog(result, h, adjust::OnTheHouseReason,
                 line->ReceteAdi + QStringLiteral(" Adet: ") + FloatToStr(line->adet),
                 QStringLiteral("Yeni Toplam:") + FloatToStr(h.subtotal - amount), 0);
        m_db.exec(QStringLiteral("UPDATE Q_master_table SET adisyaz = 0, total = total - ?, subtotal = subtotal - ? "
                                 "WHERE hall_name = ? AND Masa = ?"),
                  {amount, amount, m_request.table.hall, m_request.table.table});
        recompute();
        result.changed = true;
    });
    return result;
}

} // namespace molvet
