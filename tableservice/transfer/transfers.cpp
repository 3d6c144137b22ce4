/*
 * Moves restaurant bills between tables in the database: a whole table's bill, or one order line
 * or part of it. Both moves run in one transaction that locks the two headers, checks again what
 * another terminal may have changed, reads the headers, moves lines and print-queue rows, writes
 * an audit row and recomputes totals. The order matters: copies are made before their source rows
 * are deleted or reduced, and the header values read at the start still serve the audit row after
 * the tables have changed. A refusal ends the work before the first write and is told through the
 * result's outcome.
 */
#include "transfers.h"

#include "app/data/hall_settings.h"
#include "app/data/table_header.h"
#include "app/db/db.h"
#include "app/db/dialect.h"
#include "app/db/record.h"
#include "app/gunluk.h"
#include "app/numbers.h"
#include "platform/clock.h"

#include <utility>

namespace molvet {

using record::firstRow;
using record::number;
using record::text;

namespace transfer_prompts {

namespace {

// The target is named before the source, because the Turkish sentence reads "to table X from table
// Y"; swapping the two arguments would ask about the opposite move.
TaskText confirmation(const QString &sourceTable, const QString &targetTable, const QString &content,
                      const QString &title) {
    return TaskText{targetTable + QStringLiteral("  Nolu Masaya  ") + sourceTable + QStringLiteral("   Nolu Masadan"),
                    content, QStringLiteral("Devam Etmek İçin Onaylayınız"), title, TaskIcon::Question};
}

} // namespace

TaskText tableConfirmation(const QString &sourceTable, const QString &targetTable) {
    return confirmation(sourceTable, targetTable, QStringLiteral("Hesap Transfer Etmek istiyormusunuz?"),
                        QStringLiteral("MASA TRANSFER"));
}

TaskText itemConfirmation(const QString &sourceTable, const QString &targetTable, const QString &name) {
    return confirmation(sourceTable, targetTable,
                        name + QStringLiteral("... İsimli Ürünü Transfer Etmek istiyormusunuz?"),
                        QStringLiteral("URUN TRANSFER"));
}

} // namespace transfer_prompts

namespace {

// The columns lineFrom reads by name. A field added there has to be added here too, or the record
// will not hold it.
const QString LineColumns = QStringLiteral("QD_ID, sil, ReceteKodu, ReceteAdi, adet, total, bfiyat, mal");

// QD_ID is read as a 64-bit integer and not through number like the amounts, since it is used as a
// key in later statements.
TransferLine lineFrom(const QSqlRecord &r) {
    TransferLine l;
    l.QD_ID = r.value(QStringLiteral("QD_ID")).toLongLong();
    l.sil = number(r, "sil");
    l.ReceteKodu = text(r, "ReceteKodu");
    l.ReceteAdi = text(r, "ReceteAdi");
    l.adet = number(r, "adet");
    l.total = number(r, "total");
    l.bfiyat = number(r, "bfiyat");
    l.mal = number(r, "mal");
    return l;
}

// Quantities are compared as amounts are: to two decimals.
bool sameQuantity(double a, double b) {
    return cents(a) == cents(b);
}

} // namespace

// The table is part of the condition, not just the id, so a line that no longer belongs to the
// source comes back as nullopt. moveItem calls this again under the locks and reports LineGone in
// that case.
std::optional<TransferLine> Transfers::sourceLine(const TableRef &source, qint64 qdId) {
    const QList<QSqlRecord> rows =
        m_db.rows(QStringLiteral("SELECT ") + LineColumns +
                      QStringLiteral(" FROM Q_master_detay WHERE QD_ID = ? AND Masa = ? AND hall_name = ?"),
                  {qdId, source.table, source.hall});
    if (rows.isEmpty())
        return std::nullopt;
    return lineFrom(rows.first());
}

// Reads the header on every call, so the answer fits the moment of the call only; moveItem
// therefore asks again once it holds the locks. Equal amounts pass: a line of 50.00 against a
// subtotal of 50.00 may move, a line of 50.01 may not.
bool Transfers::lineExceedsSubtotal(const TableRef &source, const TransferLine &line) {
    return cents(line.total) > cents(readHeader(m_db, source).subtotal);
}

// Has to run inside the transaction, before any line is read for a decision. Hall and table
// compare as text, so in one hall table "12" is locked before table "5" whichever of them is the
// source; the order need not be numeric, only the same for every transfer.
void Transfers::lockHeaders(const TableRef &a, const TableRef &b) {
    // Every transfer takes the two headers in the same order, so two of them never wait on each other.
    const bool aFirst = a.hall != b.hall ? a.hall < b.hall : a.table < b.table;
    const TableRef &first = aFirst ? a : b;
    const TableRef &second = aFirst ? b : a;
    lockHeader(m_db, first);
    if (!(first == second))
        lockHeader(m_db, second);
}

// The caller fills the Log fields of m_request.log first, as they go into the audit row as they
// stand. The values are copied to the result after the row is written, so the caller keeps them as
// gunluk left them.
void Transfers::log(const TableRef &target, const TableHeader &targetBefore, TransferResult &result) {
    // The row is filed under the target, with the target's header as it was before the transfer.
    result.today = gunluk(m_db, {target, m_request.bill, m_request.operatorName}, m_request.log, targetBefore.total);
    result.log = m_request.log;
}

// Lines and queue rows are copied and then deleted, while held items, official-bill rows and the
// discount giver are re-filed in place. Done is the default outcome, so only the refusals set it.
TransferResult Transfers::moveTable(const TableRef &source, const TableRef &target) {
    TransferResult result;
    if (source == target) {
        result.outcome = TransferResult::Outcome::SameTable;
        return result;
    }
    m_db.transaction([&] {
        // The locks come before the count: without them another terminal could empty the source
        // between the check and the copy.
        lockHeaders(source, target);
        // A bill another terminal has closed or moved meanwhile leaves nothing to take over.
        if (m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM Q_master_detay WHERE hall_name = ? AND Masa = ?"),
                        {source.hall, source.table})
                .toInt() == 0) {
            // The return leaves only the lambda; nothing has been written yet, and the outcome
            // reaches the caller through the captured result.
            result.outcome = TransferResult::Outcome::SourceEmpty;
            return;
        }
        // Both headers are read before the first update. The audit values below still need the
        // source's subtotal and bill number after its row is reset, and the target's total from
        // before the merge.
        const TableHeader s = readHeader(m_db, source);
        const TableHeader t = readHeader(m_db, target);
        // Hall first, then table, as in the conditions below. Joined as target then source, the
        // keys fill both the INSERT ... SELECT statements and the updates that re-file rows.
        const QVariantList sourceKey{source.hall, source.table};
        const QVariantList targetKey{target.hall, target.table};

        // Without a bill number (Adsno 0) the source has no journal rows to mark.
        if (s.Adsno > 0)
            m_db.exec(QStringLiteral("UPDATE Q_adisyon SET detay = ?, islem = 'Transfer' WHERE adisyon = ?"),
                      {target.table + QStringLiteral(" Transfer "), s.Adsno});

        // The bill data of the source, its amounts added to the target's; the bill is to be printed again.
        const double servicePercent = readHall(m_db, target.hall).add_service_percent;
        // The source's bill number goes before the target's: 41 and 17 give 41, while 0 and 17
        // keep 17. The service percent comes from the target's hall, since the bill is now served
        // there.
        const double billNumber = s.Adsno > 0 ? s.Adsno : t.Adsno;
        // Columns set to a plain value replace the target's, those with COALESCE are added to it,
        // with null counted as 0: a target total of 40 and a source total of 60 give 100. The
        // values are bound in the order of the placeholders, so the source key for the inner
        // SELECT sits in the middle of the list.
        m_db.exec(QStringLiteral("UPDATE Q_master_table SET gelissaat = ?, on_odeme = ?, harici_kuv_tut = ?, "
                                 "manindyuz = ?, manser = ?, waiter = ?, waipwd = ?, HESADI = ?, indpercent = ?, "
                                 "today = (SELECT today FROM Q_master_table WHERE hall_name = ? AND Masa = ?), "
                                 "kuv_tut = COALESCE(kuv_tut, 0) + ?, subtotal = COALESCE(subtotal, 0) + ?, "
                                 "indtotal = COALESCE(indtotal, 0) + ?, pax = COALESCE(pax, 0) + ?, "
                                 "total = COALESCE(total, 0) + ?, Adsno = ?, servpercent = ?, adisyaz = 0 "
                                 "WHERE hall_name = ? AND Masa = ?"),
                  {s.gelissaat, s.on_odeme,   s.harici_kuv_tut, s.manindyuz,    s.manser,    s.waiter,    s.waipwd,
                   s.HESADI,    s.indpercent, source.hall,      source.table,   s.kuv_tut,   s.subtotal,  s.indtotal,
                   s.pax,       s.total,      billNumber,       servicePercent, target.hall, target.table});

        // The lines and queue rows go in after the target's own, in their order of entry. The lines keep
        // their official-bill mark, the queue rows are marked to be printed.
        m_db.exec(QStringLiteral("INSERT INTO Q_master_detay (hall_name, Masa, sip_time, sil, ozellik, ReceteKodu, "
                                 "ReceteAdi, categori, department, mal, bfiyat, adet, total, yaz, ma_yaz, fatura, "
                                 "waiter) "
                                 "SELECT ?, ?, sip_time, sil, ozellik, ReceteKodu, ReceteAdi, categori, department, "
                                 "mal, bfiyat, adet, total, CASE WHEN yaz <> 0 THEN 1 ELSE 0 END, ma_yaz, fatura, "
                                 "waiter FROM Q_master_detay WHERE hall_name = ? AND Masa = ? ORDER BY QD_ID"),
                  targetKey + sourceKey);
        // Return rows are taken along as well, with iade brought to 0 or 1; a null counts as no
        // return. The queue is read by QT_ID so that the copies keep the order in which the rows
        // were queued.
        m_db.exec(QStringLiteral("INSERT INTO Q_master_delete (hall_name, masa, gndr, iade, sil, ozellik, ReceteKodu, "
                                 "ReceteAdi, adet, category, department, total, articel_id) "
                                 "SELECT ?, ?, 'gonder', CASE WHEN iade <> 0 THEN 1 ELSE 0 END, sil, ozellik, "
                                 "ReceteKodu, ReceteAdi, adet, category, department, total, articel_id "
                                 "FROM Q_master_delete WHERE hall_name = ? AND masa = ? ORDER BY QT_ID"),
                  targetKey + sourceKey);

        // The source becomes a free table; nothing of this bill stays filed under it.
        m_db.exec(QStringLiteral("UPDATE Q_master_table SET waiter = '', waipwd = '', HESADI = '', gelissaat = '0', "
                                 "on_odeme = 0, harici_kuv_tut = 0, servtotal = 0, ma_baslik = 0, kuv_tut = 0, "
                                 "manser = 0, manindyuz = 0, servpercent = 0, adisyaz = 0, pax = 0, Adsno = 0, "
                                 "indpercent = 0, subtotal = 0, indtotal = 0, total = 0 "
                                 "WHERE hall_name = ? AND Masa = ?"),
                  sourceKey);
        // The deletes have to follow the two copies above, which read these very rows.
        m_db.exec(QStringLiteral("DELETE FROM Q_master_detay WHERE hall_name = ? AND Masa = ?"), sourceKey);
        m_db.exec(QStringLiteral("DELETE FROM Q_master_delete WHERE hall_name = ? AND masa = ?"), sourceKey);
        // New key first, old key second: the updates below set the target and look for the source.
        // The rows stay the same rows, so their other columns need no copying.
        const QVariantList moved = targetKey + sourceKey;
        m_db.exec(QStringLiteral("UPDATE Q_mars SET hall_name = ?, Masa = ? WHERE hall_name = ? AND Masa = ?"), moved);
        m_db.exec(
            QStringLiteral("UPDATE Q_master_detay_MA SET hall_name = ?, Masa = ? WHERE hall_name = ? AND Masa = ?"),
            moved);
        m_db.exec(QStringLiteral("UPDATE Q_disc_kdr SET hall_name = ?, masa = ? WHERE hall_name = ? AND masa = ?"),
                  moved);

        // The item names the target and the detail the source with its amount and bill number,
        // taken from the header read at the start because the row itself is already zero.
        m_request.log.LogReason = QStringLiteral("H.Trans");
        m_request.log.LogItem = target.hall + QLatin1Char(' ') + target.table;
        m_request.log.LogDetail = source.hall + QLatin1Char(' ') + source.table + QStringLiteral(" Tutar ") +
                                  FloatToStr(s.subtotal) + QStringLiteral(" Ads:") + FloatToStr(s.Adsno);
        // For a table transfer this field carries the target's total before the merge, not a
        // quantity.
        m_request.log.LogQuantity = t.total;
        log(target, t, result);

        // Comes last, when the lines and added amounts are in place. The source needs no
        // recompute: its lines are gone and its amounts were set to zero.
        result.target = Totals(m_db).recompute(target.hall, target.table, TotalsKind::CurrentTable);
    });
    return result;
}

// The checks run from the line's existence to the quantity to the amount, and each refusal leaves
// both tables as they were. The steps after them share q, m and movedCost, so line, queue row and
// headers change by the same figures.
TransferResult Transfers::moveItem(const TableRef &source, qint64 qdId, const TableRef &target,
                                   std::optional<double> quantity, const std::optional<QString> &newWaiter) {
    TransferResult result;
    if (source == target) {
        result.outcome = TransferResult::Outcome::SameTable;
        return result;
    }
    m_db.transaction([&] {
        lockHeaders(source, target);
        // Read afresh under the locks, as another terminal may have changed or removed the line
        // since it was chosen.
        const std::optional<TransferLine> found = sourceLine(source, qdId);
        if (!found) {
            result.outcome = TransferResult::Outcome::LineGone;
            return;
        }
        const TransferLine &line = *found;
        // No quantity means the whole line as it is now: if it grew from 2 to 3 in the meantime, 3
        // are moved.
        const double q = quantity.value_or(line.adet);
        // Zero and negative quantities end here as TooMany too. Past this check the line's own
        // quantity is above zero, so the divisions by adet below cannot divide by zero.
        if (cents(q) > cents(line.adet) || cents(q) <= 0) {
            result.outcome = TransferResult::Outcome::TooMany;
            return;
        }
        // The whole line is measured even when only a part moves: 1 of 3 from a line of 90 is
        // refused when the source's subtotal is 60, although the part is worth just 30.
        if (lineExceedsSubtotal(source, line)) {
            result.outcome = TransferResult::Outcome::OverSubtotal;
            return;
        }
        const TableHeader t = readHeader(m_db, target);
        // Equality to two decimals counts as the whole line, so that no tiny remainder stays
        // behind on the source.
        const bool whole = sameQuantity(q, line.adet);
        // The moved part takes the line's own amount and cost per unit; the rest stays.
        const double m = whole ? line.total : line.total / line.adet * q;
        // Moving 1 of 3 from a line with total 90 and mal 30 gives m = 30 and movedCost = 10. A
        // whole line takes the stored figures without dividing, which keeps rounding out of them.
        const double movedCost = whole ? line.mal : line.mal / line.adet * q;

        // Only a target without a waiter is opened; an occupied one keeps its waiter, time and day
        // even when newWaiter is given.
        if (newWaiter && t.waiter.isEmpty()) {
            // One reading of the day serves the update; the log call below then replaces it in the
            // result with the day of the audit row.
            result.today = Clock::today();
            m_db.exec(QStringLiteral("UPDATE Q_master_table SET adisyaz = 0, waiter = ?, waipwd = ?, gelissaat = ?, "
                                     "today = ? WHERE hall_name = ? AND Masa = ?"),
                      {*newWaiter, *newWaiter, Clock::timeText(), *result.today, target.hall, target.table});
        }

        // Here the quantity field does hold the quantity moved, unlike in a table transfer.
        m_request.log.LogReason = QStringLiteral("U.Trans");
        m_request.log.LogItem = line.ReceteAdi;
        m_request.log.LogDetail = QStringLiteral("POS: ") + source.hall + QStringLiteral(":Masa ") + source.table;
        m_request.log.LogQuantity = q;
        log(target, t, result);

        // The remaining columns are read from the source line itself, so this has to run before
        // that line is deleted or reduced. The casts give the numeric placeholders a type, which a
        // bare placeholder in a select list does not have.
        m_db.exec(QStringLiteral("INSERT INTO Q_master_detay (hall_name, Masa, sip_time, sil, ozellik, ReceteKodu, "
                                 "ReceteAdi, categori, department, bfiyat, fatura, waiter, mal, adet, total, yaz, "
                                 "ma_yaz) "
                                 "SELECT ?, ?, sip_time, sil, ozellik, ReceteKodu, ReceteAdi, categori, department, "
                                 "bfiyat, fatura, waiter, CAST(? AS DOUBLE PRECISION), CAST(? AS DOUBLE PRECISION), "
                                 "CAST(? AS DOUBLE PRECISION), CASE WHEN yaz <> 0 THEN 1 ELSE 0 END, ma_yaz "
                                 "FROM Q_master_detay WHERE QD_ID = ?"),
                  {target.hall, target.table, movedCost, q, m, qdId});

        // The line's print-queue row (the first of its link and name that is not a return) follows it: moved
        // with the whole line, split with a part.
        const QVariant queued = m_db.scalar(QStringLiteral("SELECT MIN(QT_ID) FROM Q_master_delete WHERE hall_name = ? "
                                                           "AND masa = ? AND sil = ? AND ReceteAdi = ? AND iade = 0"),
                                            {source.hall, source.table, line.sil, line.ReceteAdi});
        // MIN over no rows still returns one row, holding null, so the null test is what tells
        // that nothing is queued.
        const bool hasQueueRow = queued.isValid() && !queued.isNull();

        if (whole) {
            // The target already has its copy under a new line, so the old one goes. The queue row
            // is only re-filed and keeps its QT_ID.
            m_db.exec(QStringLiteral("DELETE FROM Q_master_detay WHERE QD_ID = ?"), {qdId});
            if (hasQueueRow)
                m_db.exec(QStringLiteral("UPDATE Q_master_delete SET hall_name = ?, masa = ? WHERE QT_ID = ?"),
                          {target.hall, target.table, queued});
        } else {
            // Subtracts exactly what the insert gave the target: 3 pieces with total 90 and mal
            // 30, less 1, 30 and 10, leave 2, 60 and 20.
            m_db.exec(QStringLiteral("UPDATE Q_master_detay SET adet = adet - ?, total = total - ?, mal = mal - ? "
                                     "WHERE Masa = ? AND hall_name = ? AND QD_ID = ?"),
                      {q, m, movedCost, source.table, source.hall, qdId});
            if (hasQueueRow) {
                // Must come before the update below, as both work out the share from the row's
                // full total and quantity: 1 of 3 queued for 90 gives a new row of 1 for 30. A
                // queued quantity of 0 gives a share of 0 instead of a division by zero. The row
                // keeps its gndr state, whereas a table transfer sets it anew.
                m_db.exec(QStringLiteral("INSERT INTO Q_master_delete (hall_name, masa, gndr, iade, sil, ozellik, "
                                         "ReceteKodu, ReceteAdi, adet, category, department, total, articel_id, pda) "
                                         "SELECT ?, ?, gndr, iade, sil, ozellik, ReceteKodu, ReceteAdi, "
                                         "CAST(? AS DOUBLE PRECISION), category, department, "
                                         "CASE WHEN adet <> 0 THEN total / adet * ? ELSE 0 END, "
                                         "articel_id, pda FROM Q_master_delete WHERE QT_ID = ?"),
                          {target.hall, target.table, q, q, queued});
                // The share of total needs the quantity from before the subtraction. Standard SQL
                // reads the old row for both columns, and setting total first gives the same
                // result where assignments take effect from left to right.
                m_db.exec(QStringLiteral("UPDATE Q_master_delete SET "
                                         "total = total - CASE WHEN adet <> 0 THEN total / adet * ? ELSE 0 END, "
                                         "adet = adet - ? WHERE QT_ID = ?"),
                          {q, q, queued});
            }
        }

        // The amounts change relative to what is stored, and adisyaz goes back to 0 because the
        // bill as printed no longer matches the table.
        m_db.exec(QStringLiteral("UPDATE Q_master_table SET total = total - ?, subtotal = subtotal - ?, adisyaz = 0 "
                                 "WHERE hall_name = ? AND Masa = ?"),
                  {m, m, source.hall, source.table});
        // The source is recomputed after its line and header are reduced. Its result is not kept;
        // the caller gets the target's totals only.
        Totals totals(m_db);
        totals.recompute(source.hall, source.table, TotalsKind::TransferSource);
        // The same m that left the source is added here, so the two headers together hold what
        // they held before until the recompute.
        m_db.exec(QStringLiteral("UPDATE Q_master_table SET total = total + ?, subtotal = subtotal + ?, adisyaz = 0 "
                                 "WHERE hall_name = ? AND Masa = ?"),
                  {m, m, target.hall, target.table});
        result.target = totals.recompute(target.hall, target.table, TotalsKind::CurrentTable);
    });
    return result;
}

} // namespace molvet
