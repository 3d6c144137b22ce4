/*
 * Gathers what the bill print-outs need into one BillData, so that the formats can lay out a bill
 * without touching the database. read copies the request's values and runs the table's queries,
 * with the hall's switches deciding whether VAT lines and currency rates are fetched. The kitchen
 * check and the printed mark stand apart from read, which changes no row itself.
 */
#include "bill_data.h"

#include "app/db/db.h"
#include "app/db/record.h"
#include "platform/clock.h"

namespace molvet::bills {

using record::number;
using record::text;

BillReader::BillReader(Db &db) : m_db(db) {}

BillData BillReader::read(const BillRequest &request) {
    BillData bill;
    bill.table = request.table;
    bill.masahar = readHeader(m_db, bill.table);
    // The hall row has to be read before its malifis and DVZ switches are tested below.
    bill.hall = readHall(m_db, bill.table.hall);
    bill.terminal = readTerminal(m_db, request.terminal);
    // Without an account name the customer keeps its default state and no query runs.
    if (!request.customer.isEmpty())
        bill.customer = readCustomer(m_db, request.customer);
    bill.items = items(bill.table);
    if (bill.hall.malifis)
        bill.vat = vatLines(bill.table);
    // One clock reading gives both the printed time and the day of the rates, so they agree even
    // around midnight.
    bill.now = Clock::now();
    if (bill.hall.DVZ)
        bill.rates = todaysRates(bill.now.date());
    bill.transferTable = m_db.scalar(QStringLiteral("SELECT masa FROM Q_IBM_ENT ORDER BY Q_I")).toString();
    bill.billNo = request.bill;
    bill.cashier = request.cashier;
    bill.paymentText = request.paymentText;
    bill.ind_ed = request.discount;
    bill.servis_ed = request.service;
    bill.kuvtut_ed = request.coverCharge;
    return bill;
}

// Lines of 1 and 2 pieces at 50 become one item with Miktar 3, while a piece at 45 stays an item
// of its own. Tutar sums the stored totals instead of multiplying price by quantity.
QList<BillItem> BillReader::items(const TableRef &table) {
    // In order of first entry: the first order line of each name and price.
    QList<BillItem> out;
    for (const QSqlRecord &r : m_db.rows(
             QStringLiteral("SELECT ReceteAdi, bfiyat, SUM(adet) AS Miktar, SUM(total) AS Tutar FROM Q_master_detay "
                            "WHERE hall_name = ? AND Masa = ? GROUP BY ReceteAdi, bfiyat ORDER BY MIN(QD_ID)"),
             {table.hall, table.table}))
        out << BillItem{text(r, "ReceteAdi"), number(r, "bfiyat"), number(r, "Miktar"), number(r, "Tutar")};
    return out;
}

QList<VatLine> BillReader::vatLines(const TableRef &table) {
    // In order of first entry: the first order line of each rate and invoice group.
    QList<VatLine> out;
    // The inner join leaves out order lines whose ReceteKodu has no row in Q_ITEMS, so the groups
    // can sum to less than the items.
    for (const QSqlRecord &r : m_db.rows(
             QStringLiteral("SELECT i.KDV AS KDV, d.fatura AS fatura, SUM(d.total) AS NETFIYAT "
                            "FROM Q_master_detay d JOIN Q_ITEMS i ON i.KODU = d.ReceteKodu "
                            "WHERE d.hall_name = ? AND d.Masa = ? GROUP BY i.KDV, d.fatura ORDER BY MIN(d.QD_ID)"),
             {table.hall, table.table}))
        out << VatLine{number(r, "KDV"), text(r, "fatura"), number(r, "NETFIYAT")};
    return out;
}

QList<CurrencyRate> BillReader::todaysRates(const QDate &today) {
    QList<CurrencyRate> out;
    for (const QString &code : {QStringLiteral("EUR"), QStringLiteral("USD"), QStringLiteral("GBP")}) {
        // The first row of today; a rate not above 0 prints no line (nothing is divided by it).
        const QVariant rate = m_db.scalar(
            QStringLiteral("SELECT tlsat FROM kur WHERE kurdate = ? AND kisa = ? ORDER BY auto_no"), {today, code});
        if (rate.isValid() && rate.toDouble() > 0)
            out << CurrencyRate{code, rate.toDouble()};
    }
    return out;
}

bool BillReader::waitingKitchenLines(const TableRef &table) {
    // The placeholders bind by position, and here the table comes before the hall, the reverse of
    // the other queries in this class.
    return m_db.scalar(
                   QStringLiteral("SELECT COUNT(*) FROM Q_master_delete q WHERE q.masa = ? AND q.hall_name = ? "
                                  "AND q.gndr = 'gonder' AND q.iade = 0 AND EXISTS (SELECT 1 FROM Q_Admin_Details p "
                                  "WHERE p.hall_name = q.hall_name AND p.DEPARTMENT = q.department)"),
                   {table.table, table.hall})
               .toLongLong() > 0;
}

void BillReader::markPrinted(const TableRef &table) {
    m_db.exec(QStringLiteral("UPDATE Q_master_table SET adisyaz = 1 WHERE hall_name = ? AND Masa = ?"),
              {table.hall, table.table});
}

} // namespace molvet::bills
