#include "bill_adjustments.h"

#include "app/context.h"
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

struct Line {
    QString ReceteAdi;
    double adet = 0;
    double bfiyat = 0;
    double total = 0;
};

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

void writeLog(Db &db, Context &ctx, const QString &reason, const QString &item, const QString &detail,
              double quantity) {
    ctx.log.LogReason = reason;
    ctx.log.LogItem = item.left(ItemWidth);
    ctx.log.LogDetail = detail.left(DetailWidth);
    ctx.log.LogQuantity = quantity;
    gunluk(db, ctx);
}

} // namespace

BillAdjustments::BillAdjustments(Db &db, Context &ctx, std::function<void()> recompute)
    : m_db(db), m_ctx(ctx), m_recompute(std::move(recompute)) {}

void BillAdjustments::lockHeader() {
    molvet::lockHeader(m_db, {m_ctx.pos_ed, m_ctx.masano});
}

void BillAdjustments::recompute() {
    if (m_recompute)
        m_recompute();
    else
        Totals(m_db).recompute(m_ctx.pos_ed, m_ctx.masano, TotalsKind::CurrentTable);
}

bool BillAdjustments::changePrice(qint64 lineId, double price) {
    bool changed = false;
    m_db.transaction([&] {
        lockHeader();
        const TableHeader h = readHeader(m_db, m_ctx.currentTable());
        const std::optional<Line> line = readLine(m_db, m_ctx.currentTable(), lineId);
        if (!h.exists || !line)
            return;
        if (cents(price) <= 0 || cents(price) == cents(line->total))
            return;
        const double newLine = line->adet * price;
        const double difference = newLine - line->total;
        if (cents(newLine) == cents(line->total) || cents(h.total + difference) <= 0 ||
            cents(h.subtotal + difference) <= 0)
            return;

        m_db.exec(QStringLiteral("UPDATE Q_master_detay SET bfiyat = ?, total = ? WHERE QD_ID = ?"),
                  {price, newLine, lineId});
        m_db.exec(QStringLiteral("UPDATE Q_master_table SET adisyaz = 0, total = total + ?, subtotal = subtotal + ? "
                                 "WHERE hall_name = ? AND Masa = ?"),
                  {difference, difference, m_ctx.pos_ed, m_ctx.masano});
        m_ctx.masahar = h;
        writeLog(m_db, m_ctx, adjust::PriceReason, line->ReceteAdi + QStringLiteral(" F: ") + FloatToStr(line->bfiyat),
                 QStringLiteral("Önceki:") + FloatToStr(h.subtotal) + QStringLiteral(" Fark:") +
                     FloatToStr(std::abs(difference)) + QStringLiteral(" Yeni:") + FloatToStr(h.subtotal + difference),
                 price);
        recompute();
        changed = true;
    });
    return changed;
}

void BillAdjustments::setService(AdjustmentKind kind, double value) {
    m_db.transaction([&] {
        lockHeader();
        const TableHeader h = readHeader(m_db, m_ctx.currentTable());
        if (!h.exists)
            return;
        m_db.exec(
            kind == AdjustmentKind::Amount
                ? QStringLiteral("UPDATE Q_master_table SET manser = ?, adisyaz = 0 WHERE hall_name = ? AND Masa = ?")
                : QStringLiteral(
                      "UPDATE Q_master_table SET servpercent = ?, adisyaz = 0 WHERE hall_name = ? AND Masa = ?"),
            {value, m_ctx.pos_ed, m_ctx.masano});
        m_ctx.masahar = h;
        writeLog(m_db, m_ctx, adjust::ServiceReason, QString(), tableDetail(h), value);
        recompute();
    });
}

void BillAdjustments::setDiscount(AdjustmentKind kind, double value, const QString &authoriser) {
    m_db.transaction([&] {
        lockHeader();
        const TableHeader h = readHeader(m_db, m_ctx.currentTable());
        if (!h.exists)
            return;
        m_ctx.masahar = h;
        const QVariantList table{m_ctx.pos_ed, m_ctx.masano};
        const QString deleteGiver = QStringLiteral("DELETE FROM Q_disc_kdr WHERE hall_name = ? AND masa = ?");

        if (cents(value) == 0) {
            m_db.exec(QStringLiteral("UPDATE Q_master_table SET manindyuz = 0, adisyaz = 0, indpercent = 0, "
                                     "indtotal = 0 WHERE hall_name = ? AND Masa = ?"),
                      table);
            writeLog(m_db, m_ctx, adjust::DiscountRemovedReason, QString(), tableDetail(h), 0);
            m_db.exec(deleteGiver, table);
            recompute();
            return;
        }

        double amount = value;
        if (kind == AdjustmentKind::Percent) {
            amount = double(RoundHalfUp(h.total / 100 * value));
            m_db.exec(QStringLiteral("UPDATE Q_master_table SET adisyaz = 0, indpercent = ?, indtotal = ? "
                                     "WHERE hall_name = ? AND Masa = ?"),
                      {value, amount, m_ctx.pos_ed, m_ctx.masano});
        } else {
            m_db.exec(QStringLiteral("UPDATE Q_master_table SET manindyuz = ?, adisyaz = 0 "
                                     "WHERE hall_name = ? AND Masa = ?"),
                      {value, m_ctx.pos_ed, m_ctx.masano});
        }
        // The discount's own audit row: the authoriser, the amount due before and with the discount.
        m_ctx.log.LogService = h.subtotal + amount;
        m_db.exec(QStringLiteral("INSERT INTO Q_bugs (GUN, ZAMAN, garson, sebep, servis, ADET, hall_name, masa, "
                                 "username, total, adisyon, item_trans, bill_trans, deta) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, '', '', ?)"),
                  {Clock::today(), Clock::timeText(), authoriser,
                   kind == AdjustmentKind::Percent ? adjust::DiscountPercentReason : adjust::DiscountAmountReason,
                   m_ctx.log.LogService, value, m_ctx.pos_ed, m_ctx.masano, authoriser, h.subtotal, tableDetail(h)});
        m_db.exec(deleteGiver, table);
        m_db.exec(QStringLiteral("INSERT INTO Q_disc_kdr (waiter, hall_name, masa) VALUES (?, ?, ?)"),
                  {authoriser, m_ctx.pos_ed, m_ctx.masano});
        recompute();
    });
}

bool BillAdjustments::setCovers(double covers) {
    if (covers <= 0)
        return false;
    bool changed = false;
    m_db.transaction([&] {
        lockHeader();
        const TableHeader h = readHeader(m_db, m_ctx.currentTable());
        if (!h.exists)
            return;
        const double hallPrice = readHall(m_db, m_ctx.pos_ed).kuverfiyat;
        const double price = cents(hallPrice) == 0 ? h.harici_kuv_tut : hallPrice;
        const double charge = price * covers;
        // The amount due trades the stored cover charge for the new one.
        m_db.exec(QStringLiteral("UPDATE Q_master_table SET subtotal = subtotal - kuv_tut + ?, kuv_tut = ?, pax = ? "
                                 "WHERE hall_name = ? AND Masa = ?"),
                  {charge, charge, covers, m_ctx.pos_ed, m_ctx.masano});
        changed = true;
    });
    return changed;
}

void BillAdjustments::setCoverPrice(double price, double covers) {
    m_db.transaction([&] {
        lockHeader();
        m_db.exec(QStringLiteral("UPDATE Q_master_table SET kuv_tut = ?, harici_kuv_tut = ? "
                                 "WHERE hall_name = ? AND Masa = ?"),
                  {covers * price, price, m_ctx.pos_ed, m_ctx.masano});
        recompute();
    });
}

bool BillAdjustments::putOnTheHouse(qint64 lineId) {
    bool changed = false;
    m_db.transaction([&] {
        lockHeader();
        const TableHeader h = readHeader(m_db, m_ctx.currentTable());
        const std::optional<Line> line = readLine(m_db, m_ctx.currentTable(), lineId);
        if (!h.exists || !line || line->ReceteAdi.startsWith(adjust::OnTheHouse))
            return;
        const double amount = line->total;
        if (cents(amount) > cents(h.subtotal))
            return;

        m_db.exec(QStringLiteral("UPDATE Q_master_detay SET ReceteAdi = ?, bfiyat = 0, total = 0 WHERE QD_ID = ?"),
                  {(adjust::OnTheHouse + QLatin1Char(' ') + line->ReceteAdi).left(NameWidth), lineId});
        m_ctx.masahar = h;
        writeLog(m_db, m_ctx, adjust::OnTheHouseReason,
                 line->ReceteAdi + QStringLiteral(" Adet: ") + FloatToStr(line->adet),
                 QStringLiteral("Yeni Toplam:") + FloatToStr(h.subtotal - amount), 0);
        m_db.exec(QStringLiteral("UPDATE Q_master_table SET adisyaz = 0, total = total - ?, subtotal = subtotal - ? "
                                 "WHERE hall_name = ? AND Masa = ?"),
                  {amount, amount, m_ctx.pos_ed, m_ctx.masano});
        recompute();
        changed = true;
    });
    return changed;
}

} // namespace molvet
