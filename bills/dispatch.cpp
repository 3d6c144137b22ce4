#include "dispatch.h"

#include "app/data/hall_settings.h"
#include "app/data/table_header.h"
#include "app/db/db.h"
#include "app/gunluk.h"
#include "app/numbers.h"

namespace molvet::bills {

BillDispatch::Result BillDispatch::print(bool printingOff, const Steps &steps) {
    Result result;
    const TableRef table = m_request.table;
    if (table.table.isEmpty())
        return result;
    TableHeader header = readHeader(m_db, table);
    result.header = header;
    if (cents(header.subtotal) < 0)
        return result;
    const QVariant negative = m_db.scalar(QStringLiteral("SELECT QD_ID FROM Q_master_detay WHERE hall_name = ? AND "
                                                         "Masa = ? AND total < -0.005 ORDER BY QD_ID"),
                                          {table.hall, table.table});
    if (negative.isValid()) {
        result.outcome = Outcome::PriceMissing;
        return result;
    }

    if (steps.timedItemUpdate)
        result.header = header = steps.timedItemUpdate(header);

    // An empty setting is stored as 0 in the number column (or left NULL): no format chosen.
    const HallSettings hall = readHall(m_db, table.hall);
    if (hall.which_prnt.value_or(0) == 0) {
        result.outcome = Outcome::NoFormatChosen;
        return result;
    }

    // A reprint keeps the number the table has; a new bill reserves the next one (committed at once,
    // before the table's rows are touched: the allocator's locks come first and are held briefly).
    const bool numbered = m_request.bill != 0;
    const double bill = numbered ? m_request.bill : m_db.allocateBillNumber();
    result.bill = bill;
    m_db.transaction([&] {
        if (!numbered)
            m_db.exec(QStringLiteral("UPDATE Q_master_table SET Adsno = ? WHERE hall_name = ? AND Masa = ?"),
                      {bill, table.hall, table.table});
        // Every print numbers the lines again, so lines added since the last print carry the number too.
        m_db.exec(QStringLiteral("UPDATE Q_master_detay SET Adsno = ? WHERE hall_name = ? AND Masa = ?"),
                  {bill, table.hall, table.table});
        AuditLogValues log = m_request.log;
        log.LogReason = QStringLiteral("Adisyon Yaz");
        log.LogItem = QStringLiteral("Ads: ") + FloatToStr(bill);
        log.LogQuantity = header.total;
        log.LogDetail.clear();
        result.logDay = gunluk(m_db, {table, bill, m_request.operatorName}, log, header.total);
        result.log = log;
    });

    if (printingOff) {
        m_db.exec(QStringLiteral("UPDATE Q_master_table SET adisyaz = 1 WHERE hall_name = ? AND Masa = ?"),
                  {table.hall, table.table});
        result.outcome = Outcome::NumberedOnly;
        return result;
    }
    const int format = *hall.which_prnt;
    if (format < 1 || format > 9) {
        result.outcome = Outcome::UnknownFormat;
        return result;
    }
    result.outcome = steps.print && steps.print(format, bill) ? Outcome::Printed : Outcome::NotPrinted;
    return result;
}

} // namespace molvet::bills
