/*
 * Serves the choices that go with an ordered product: it reads the options and menu components on
 * offer, adds ticked options to a note and an extra price, and records the outcome. A chosen
 * component becomes an order line and a queue row at price 0, written in one transaction; a
 * complimentary item becomes an audit entry. The table, the fallback waiter and the audit values
 * come from m_request.
 */
#include "line_options.h"

#include "app/data/table_header.h"
#include "app/numbers.h"

#include "app/db/db.h"
#include "app/gunluk.h"
#include "platform/clock.h"

#include <QLocale>

namespace molvet {

namespace {
// writeMenuComponent puts this department on both rows of a component, whatever its group.
const QString BarDepartment = QStringLiteral("BAR");
}

// Note "az" with edttop 5 and a ticked option "soslu" at 2.5 gives "az soslu" and 7.5; with
// nothing ticked both come back unchanged.
TickedOptions addTickedOptions(const QString &note, double edttop, const QList<LineOption> &ticked) {
    TickedOptions result{note, edttop};
    for (const LineOption &option : ticked) {
        result.note += QLatin1Char(' ') + option.text;
        result.edttop += option.price;
    }
    return result;
}

// Group options come first, then the product's own sorted by text; an empty product code leaves
// just the group's.
QList<LineOption> LineOptions::offered(const QString &group, const QString &productCode) {
    QList<LineOption> options;
    // Group options in their order of entry.
    for (const QSqlRecord &row : m_db.rows(QStringLiteral("SELECT OZELLIK, FIYAT FROM Q_ITEMS_ORTAK WHERE ADI = ? "
                                                          "ORDER BY O_ID"),
                                           {group}))
        options.append({row.value(0).toString(), row.value(1).toDouble()});
    if (!productCode.isEmpty()) {
        for (const QSqlRecord &row :
             m_db.rows(QStringLiteral("SELECT DETAY, FIYAT FROM Q_ITEMS_DETAYX WHERE receno = ? "
                                      "ORDER BY DETAY, O_ID"),
                       {productCode}))
            options.append({row.value(0).toString(), row.value(1).toDouble()});
    }
    return options;
}

QList<MenuComponent> LineOptions::components(const QString &group) {
    QList<MenuComponent> result;
    for (const QSqlRecord &row : m_db.rows(QStringLiteral("SELECT KODU, ADI FROM Q_Items_D_Urun WHERE GRUP = ? "
                                                          "ORDER BY MD_ID, ADI"),
                                           {group}))
        result.append({row.value(0).toString(), row.value(1).toString()});
    return result;
}

QString LineOptions::tableWaiter() {
    const QString waiter = readHeader(m_db, m_request.table).waiter;
    return waiter.isEmpty() ? m_request.currentWaiter : waiter;
}

// Returns true once both rows are inserted, and false without writing when no component was chosen
// or the group has none of that name.
bool LineOptions::writeMenuComponent(const QString &group, const QString &componentName, const QString &productName,
                                     double quantity, const QString &waiter) {
    const TableRef &table = m_request.table;
    if (componentName.isEmpty() || componentName == NoMenuChoice)
        return false;
    // The lambda returns nothing, so this flag carries its outcome out; the early return for a
    // missing component leaves it false.
    bool written = false;
    m_db.transaction([&] {
        // A line of the table, written as every other under its header's lock: never onto a table that
        // another terminal is closing.
        lockHeader(m_db, table);
        // When a group lists the same name twice, the row with the lowest MD_ID supplies the code.
        const QList<QSqlRecord> found =
            m_db.rows(QStringLiteral("SELECT KODU, ADI FROM Q_Items_D_Urun WHERE GRUP = ? AND ADI = ? ORDER BY MD_ID"),
                      {group, componentName});
        if (found.isEmpty())
            return;
        const QString kodu = found.first().value(0).toString();
        const QString adi = found.first().value(1).toString();
        // The same number goes into sil of both rows, which ties the queue row to its order line.
        const double link = m_db.nextLineLink();
        // The zero amounts keep the component from adding to the bill, so the header totals need
        // no change here; ozellik names the product it was chosen for.
        m_db.exec(QStringLiteral("INSERT INTO Q_master_detay (sil, hall_name, Masa, ReceteKodu, ReceteAdi, department, "
                                 "mal, bfiyat, total, adet, yaz, sip_time, waiter, ozellik) "
                                 "VALUES (?, ?, ?, ?, ?, ?, 0, 0, 0, ?, 0, ?, ?, ?)"),
                  {link, table.hall, table.table, kodu, adi, BarDepartment, quantity, Clock::timeText(), waiter,
                   productName});
        m_db.exec(
            QStringLiteral("INSERT INTO Q_master_delete (sil, gndr, hall_name, masa, ReceteKodu, ReceteAdi, adet, "
                           "department, articel_id, total, ozellik) "
                           "VALUES (?, 'gonder', ?, ?, ?, ?, ?, ?, 1, 0, ?)"),
            {link, table.hall, table.table, kodu, adi, quantity, BarDepartment, productName});
        written = true;
    });
    return written;
}

LineOptionsResult LineOptions::logComplimentary(const QString &productName, double quantity) {
    LineOptionsResult result;
    // log refers to result.log, which has just received a copy of the request's values: the fields
    // set below reach the caller while m_request.log stays as it was.
    AuditLogValues &log = result.log = m_request.log;
    log.LogReason = QStringLiteral("Urun Ikram");
    log.LogItem = productName + QStringLiteral(" Adet: ") + generalNumberText(quantity);
    log.LogDetail = QStringLiteral("Özellik Ekle");
    log.LogQuantity = 0;
    // Runs after the fields are set, since it takes them from log; the quantity is in the LogItem
    // text, while LogQuantity stays 0.
    result.logDay = gunluk(m_db, {m_request.table, m_request.bill, m_request.operatorName}, log, m_request.headerTotal);
    return result;
}

QString generalNumberText(double value) {
    return FloatToStr(value);
}

} // namespace molvet
