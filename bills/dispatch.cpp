#include "dispatch.h"

#include "app/data/hall_settings.h"
#include "app/data/table_header.h"
#include "app/db/db.h"
#include "app/gunluk.h"
#include "app/numbers.h"

namespace molvet::bills {

BillDispatch::Outcome BillDispatch::print(bool printingOff, const Steps &steps) {
    if (m_ctx.masano.isEmpty())
        return Outcome::Nothing;
    const TableRef table = m_ctx.currentTable();
    m_ctx.masahar = readHeader(m_db, table);
    if (cents(m_ctx.masahar.subtotal) < 0)
        return Outcome::Nothing;
    const QVariant negative = m_db.scalar(QStringLiteral("SELECT QD_ID FROM Q_master_detay WHERE hall_name = ? AND "
                                                         "Masa = ? AND total < -0.005 ORDER BY QD_ID"),
                                          {table.hall, table.table});
    if (negative.isValid())
        return Outcome::PriceMissing;

    if (steps.timedItemUpdate)
        steps.timedItemUpdate();

    // An empty setting is stored as 0 in the number column (or left NULL): no format chosen.
    const HallSettings hall = readHall(m_db, table.hall);
    if (hall.which_prnt.value_or(0) == 0)
        return Outcome::NoFormatChosen;

    // A reprint keeps the number the table has; a new bill reserves the next one (committed at once,
    // before the table's rows are touched: the allocator's locks come first and are held briefly).
    const bool numbered = m_ctx.adi_ed != 0;
    if (!numbered)
        m_ctx.adi_ed = m_db.allocateBillNumber();
    m_db.transaction([&] {
        if (!numbered)
            m_db.exec(QStringLiteral("UPDATE Q_master_table SET Adsno = ? WHERE hall_name = ? AND Masa = ?"),
                      {m_ctx.adi_ed, table.hall, table.table});
        // Every print numbers the lines again, so lines added since the last print carry the number too.
        m_db.exec(QStringLiteral("UPDATE Q_master_detay SET Adsno = ? WHERE hall_name = ? AND Masa = ?"),
                  {m_ctx.adi_ed, table.hall, table.table});
        m_ctx.log.LogReason = QStringLiteral("Adisyon Yaz");
        m_ctx.log.LogItem = QStringLiteral("Ads: ") + FloatToStr(m_ctx.adi_ed);
        m_ctx.log.LogQuantity = m_ctx.masahar.total;
        m_ctx.log.LogDetail.clear();
        gunluk(m_db, m_ctx);
    });

    if (printingOff) {
        m_db.exec(QStringLiteral("UPDATE Q_master_table SET adisyaz = 1 WHERE hall_name = ? AND Masa = ?"),
                  {table.hall, table.table});
        return Outcome::NumberedOnly;
    }
    const int format = *hall.which_prnt;
    if (format < 1 || format > 9)
        return Outcome::UnknownFormat;
    return steps.print && steps.print(format) ? Outcome::Printed : Outcome::NotPrinted;
}

} // namespace molvet::bills
