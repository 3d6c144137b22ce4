/*
 * Reads closed bills from the journal view, shapes them into grid rows, changes a row's payment
 * type, and reprints or cancels a whole bill. ADS_NO identifies a single journal row, while
 * adisyon is the bill number that several rows may share; movements, cash-book rows and
 * cancellation go by the bill number. The type change and the cancellation each write their audit
 * row inside the same transaction as the data they alter. Cancelling expects bill() and
 * stillOpen() to have been asked first, yet repeats the open-table check under a lock. Texts for
 * printing are composed by static functions from rows already read, so they need no database.
 */
#include "closed_bills.h"

#include "app/data/table_header.h"
#include "app/db/db.h"
#include "app/db/dialect.h"
#include "app/db/record.h"
#include "app/numbers.h"
#include "platform/clock.h"
#include "printing/amounts.h"
#include "printing/blocks.h"
#include "printing/text.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cmath>

namespace molvet {

using record::number;
using record::text;

namespace {

// The order here is a contract with journalRowAt, which reads by index: a column added or moved in
// one place must be added or moved in the other. Both Q_Ads and Q_adisyon are queried with this
// list, so a name must exist in both.
const QString JournalColumns = QStringLiteral(
    "ADS_NO, adisyon, islem, tarih, saat, kasiyer, garson, cari, tutar, ind, servis, detay, hall_name, masa");

// A journal row read in JournalColumns' order, by position: the day list reads hundreds of them.
template <typename Value> ClosedBillRow journalRowAt(const Value &value) {
    // Value is anything callable with a column index, which lets the same mapping serve a running
    // QSqlQuery and a stored QSqlRecord. A NULL number becomes 0 and a NULL text an empty string
    // through the QVariant conversions.
    ClosedBillRow row;
    row.ADS_NO = value(0).toDouble();
    row.adisyon = value(1).toDouble();
    row.islem = value(2).toString();
    row.tarih = record::dayValue(value(3)).toDate();
    row.saat = value(4).toString();
    row.kasiyer = value(5).toString();
    row.garson = value(6).toString();
    row.cari = value(7).toString();
    row.tutar = value(8).toDouble();
    row.ind = value(9).toDouble();
    row.servis = value(10).toDouble();
    row.detay = value(11).toString();
    row.hall_name = value(12).toString();
    row.masa = value(13).toString();
    return row;
}

// For rows already fetched as records; the record must come from a SELECT of JournalColumns, since
// the names are not looked at.
ClosedBillRow journalRow(const QSqlRecord &r) {
    return journalRowAt([&r](int i) { return r.value(i); });
}

// An invalid date gives an empty text, so a row without a day prints only the label.
QString dateText(const QDate &day) {
    return day.toString(QStringLiteral("dd.MM.yyyy"));
}

// "   GENEL   TOPLAM  : " and the amount right-aligned in 18.
QString totalLine(double amount) {
    return printing::amountLine(QStringLiteral("   GENEL   TOPLAM  : "), amount, printing::NumberFormat::Grouped2, 18);
}

// The end both print-outs share: print mode 14, the total, print mode 0E, two empty lines, ESC !, ESC,
// cut and two empty lines.
void addTotalAndEnd(LineBuffer &lines, double amount) {
    lines << escpos::printMode(0x14) << totalLine(amount) << escpos::printMode(0x0E) << QString() << QString()
          << escpos::PrintModeBare << escpos::Esc << escpos::Cut << QString() << QString();
}

// Writes one audit row through the caller's connection; both callers are inside a transaction, so
// the audit row stands or falls with the change it describes. The day comes from the operator, the
// time from the clock. ADET is fixed at 0 and the two trans columns are empty, which leaves eleven
// placeholders for the eleven values, in column order.
void auditRow(Db &db, const ClosedBillOperator &by, const QString &reason, const QString &item,
              const ClosedBillRow &bill, double number, const QString &detail) {
    // The bill number is passed apart from the row: the type change gives the row's own adisyon,
    // the cancellation the number it was asked to cancel.
    db.exec(QStringLiteral("INSERT INTO Q_bugs (GUN, ZAMAN, garson, username, sebep, URUN_ADI, ADET, hall_name, "
                           "masa, total, adisyon, item_trans, bill_trans, deta) "
                           "VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, '', '', ?)"),
            {by.day, Clock::timeText(), by.cashier, by.user, reason, item, bill.hall_name, bill.masa, bill.tutar,
             number, detail});
}

} // namespace

const QList<GridColumn> &journalColumns() {
    using Format = GridColumn::Format;
    using Footer = GridColumn::Footer;
    // Built at the first call and shared afterwards by reference; a caller that wants other flags,
    // as an editable or hidden column, has to change a copy.
    static const QList<GridColumn> columns = {
        gridColumn(QStringLiteral("tarih"), QStringLiteral("Tarih"), Format::Date),
        gridColumn(QStringLiteral("saat"), QStringLiteral("Saat")),
        gridColumn(QStringLiteral("hall_name"), QStringLiteral("P.O.S")),
        gridColumn(QStringLiteral("masa"), QStringLiteral("Masa")),
        gridColumn(QStringLiteral("islem"), QStringLiteral("islem")),
        gridColumn(QStringLiteral("kasiyer"), QStringLiteral("Kasiyer")),
        gridColumn(QStringLiteral("tutar"), QStringLiteral("Tutar"), Format::Money, Footer::Sum),
        gridColumn(QStringLiteral("garson"), QStringLiteral("Garson")),
        gridColumn(QStringLiteral("cari"), QStringLiteral("Cari Hesap")),
        gridColumn(QStringLiteral("detay"), QStringLiteral("Detay")),
        gridColumn(QStringLiteral("ind"), QStringLiteral("indirim"), Format::Money, Footer::Sum),
        gridColumn(QStringLiteral("servis"), QStringLiteral("Servis"), Format::Money, Footer::Sum),
        gridColumn(QStringLiteral("adisyon"), QStringLiteral("ID"), Format::Integer, Footer::Count),
        gridColumn(QStringLiteral("ADS_NO"), QStringLiteral("ADS_NO"), Format::Integer),
    };
    return columns;
}

// The field names must match those movementRows uses. ReceteAdi has no column here: it is read
// only for the reprint.
const QList<GridColumn> &movementColumns() {
    using Format = GridColumn::Format;
    static const QList<GridColumn> columns = {
        gridColumn(QStringLiteral("StokAdi")),
        gridColumn(QStringLiteral("Grup")),
        gridColumn(QStringLiteral("department"), QStringLiteral("Department")),
        gridColumn(QStringLiteral("Adet"), {}, Format::Number),
        gridColumn(QStringLiteral("Maliyet"), {}, Format::Money),
        gridColumn(QStringLiteral("Fiyat"), {}, Format::Money),
        gridColumn(QStringLiteral("Tutar"), {}, Format::Money),
    };
    return columns;
}

// Each value is paired with its field name and handed over with the column list, so the order of
// the pairs in this function is free but a renamed field must be renamed in journalColumns too.
// Row order is kept as given.
QList<QVariantList> journalRows(const QList<ClosedBillRow> &rows) {
    QList<QVariantList> out;
    for (const ClosedBillRow &r : rows)
        out << gridRow({{QStringLiteral("tarih"), r.tarih},
                        {QStringLiteral("saat"), r.saat},
                        {QStringLiteral("hall_name"), r.hall_name},
                        {QStringLiteral("masa"), r.masa},
                        {QStringLiteral("islem"), r.islem},
                        {QStringLiteral("kasiyer"), r.kasiyer},
                        {QStringLiteral("tutar"), r.tutar},
                        {QStringLiteral("garson"), r.garson},
                        {QStringLiteral("cari"), r.cari},
                        {QStringLiteral("detay"), r.detay},
                        {QStringLiteral("ind"), r.ind},
                        {QStringLiteral("servis"), r.servis},
                        {QStringLiteral("adisyon"), r.adisyon},
                        {QStringLiteral("ADS_NO"), r.ADS_NO}},
                       journalColumns());
    return out;
}

// Works as journalRows does, against movementColumns.
QList<QVariantList> movementRows(const QList<BillMovement> &rows) {
    QList<QVariantList> out;
    for (const BillMovement &m : rows)
        out << gridRow({{QStringLiteral("StokAdi"), m.StokAdi},
                        {QStringLiteral("Grup"), m.Grup},
                        {QStringLiteral("department"), m.department},
                        {QStringLiteral("Adet"), m.Adet},
                        {QStringLiteral("Maliyet"), m.Maliyet},
                        {QStringLiteral("Fiyat"), m.Fiyat},
                        {QStringLiteral("Tutar"), m.Tutar}},
                       movementColumns());
    return out;
}

const TaskText ClosedBills::AskNumber{.instruction = {},
                                      .content = QStringLiteral("Adisyon Numarasını Giriniz"),
                                      .expanded = {},
                                      .title = QStringLiteral("Dikkat"),
                                      .icon = TaskIcon::Question};

const TaskText ClosedBills::NotAWholeNumber{.instruction = QStringLiteral("Geçersiz adisyon numarası"),
                                            .content = QStringLiteral("Adisyon numarası bir tam sayı olmalıdır."),
                                            .expanded = {},
                                            .title = QStringLiteral("D I K K A T"),
                                            .icon = TaskIcon::Warning};

const TaskText ClosedBills::BillStillOpen{.instruction = QStringLiteral("Adisyon Açık Bir Masada, İptal Edilemez"),
                                          .content = QStringLiteral("Masa Kapatıldıktan Sonra İptal Ediniz"),
                                          .expanded = {},
                                          .title = QStringLiteral("D I K K A T"),
                                          .icon = TaskIcon::Warning};

// The number is taken as the text the user typed, so the title repeats exactly what was entered,
// while customer, amount and hall come from the journal row found for it.
TaskText ClosedBills::confirmCancel(const QString &number, const ClosedBillRow &bill) {
    return {.instruction = QStringLiteral("Seçilen Adisyon iptal edilsin mi ?"),
            .content = QStringLiteral("Cari:. ") + bill.cari + QStringLiteral("Tutar:. ") + FloatToStr(bill.tutar) +
                       QStringLiteral("Pos:. ") + bill.hall_name,
            .expanded = {},
            .title = QStringLiteral("D I K K A T  ") + number + QStringLiteral(" Nolu adisyon"),
            .icon = TaskIcon::Question};
}

ClosedBills::ClosedBills(Db &db) : m_db(db) {}

// The day's rows are streamed straight into the list without building a record for each. The
// comparison islem <> ? already drops NULL types, because SQL treats a comparison with NULL as not
// true; the second test drops the empty ones. The ADS_NO order keeps the several rows of one bill
// in a fixed sequence.
QList<ClosedBillRow> ClosedBills::day(const QDate &day) {
    QList<ClosedBillRow> list;
    // Placeholders of open bills have no payment type (NULL, or empty once reset) and do not count.
    m_db.forEachRow(QStringLiteral("SELECT ") + JournalColumns +
                        QStringLiteral(" FROM Q_Ads WHERE tarih = ? AND islem <> ? AND islem <> '' "
                                       "ORDER BY adisyon DESC, ADS_NO"),
                    {day, CreditType},
                    [&list](const QSqlQuery &q) { list << journalRowAt([&q](int i) { return q.value(i); }); });
    return list;
}

// The query orders by S_ID and the sort afterwards is stable, so both are needed: the first fixes
// the order among equal names, the second arranges the names. With rows 1 Tea, 2 Cake, 3 Tea the
// result is 2, 1, 3.
QList<BillMovement> ClosedBills::movements(double bill) {
    QList<BillMovement> list;
    for (const QSqlRecord &r :
         m_db.rows(QStringLiteral("SELECT StokAdi, Grup, department, Adet, Maliyet, Fiyat, "
                                  "Tutar, ReceteAdi FROM Q_ITEMS_MOVE_PRODUCT WHERE adsno = ? ORDER BY S_ID"),
                   {bill}))
        list << BillMovement{text(r, "StokAdi"),   text(r, "Grup"),    text(r, "department"), number(r, "Adet"),
                             number(r, "Maliyet"), number(r, "Fiyat"), number(r, "Tutar"),    text(r, "ReceteAdi")};
    // By name, compared as text on both databases; rows of one name keep the order they were written in.
    std::stable_sort(list.begin(), list.end(),
                     [](const BillMovement &a, const BillMovement &b) { return a.StokAdi < b.StokAdi; });
    return list;
}

// Leaves out credit because the list built by day() has no credit rows, and a row given that type
// here would vanish from it.
QStringList ClosedBills::paymentTypes() {
    QStringList types;
    for (const QSqlRecord &r :
         m_db.rows(QStringLiteral(
                       "SELECT odemetipi FROM Q_odemetipi WHERE POS = 1 AND odemetipi <> ? ORDER BY SIRA, auto_no"),
                   {CreditType}))
        types << text(r, "odemetipi");
    return types;
}

// Runs read, updates and audit in one transaction, with the row locked by the dialect's suffix
// where it has one. Two tills changing the same row therefore cannot both start from the same old
// type. A blank type is turned away before the database is touched.
bool ClosedBills::changePaymentType(double adsNo, const QString &newType, const ClosedBillOperator &by) {
    if (newType.trimmed().isEmpty())
        return false;
    bool changed = false;
    m_db.transaction([&] {
        const QSqlRecord r = record::firstRow(m_db.rows(QStringLiteral("SELECT ") + JournalColumns +
                                                            QStringLiteral(" FROM Q_adisyon WHERE ADS_NO = ?") +
                                                            m_db.dialect().lockRows(),
                                                        {adsNo}));
        // Leaving the lambda early ends the transaction's work with nothing written, and changed
        // stays false for the caller.
        if (r.isEmpty())
            return;
        const ClosedBillRow row = journalRow(r);
        // Without this test, picking the type already shown would leave an audit row for a change
        // that did not happen.
        if (row.islem == newType)
            return;
        // Only this journal row changes; other rows of the same bill keep their types, which is
        // why the key is ADS_NO and not the bill number.
        m_db.exec(QStringLiteral("UPDATE Q_adisyon SET islem = ? WHERE ADS_NO = ?"), {newType, adsNo});
        // The bill's cash-book row of the old type follows; without one, its first row.
        const QList<QSqlRecord> cash = m_db.rows(
            QStringLiteral("SELECT KAYIT_NO, Q_odemetipi FROM Q_Kasa_Detay WHERE ADEGIS = ? ORDER BY KAYIT_NO"),
            {row.adisyon});
        // A bill without cash-book rows still has its journal row changed and audited.
        if (!cash.isEmpty()) {
            // The cash book is tied to the bill, not to the journal row, so the row to change is
            // found by the old type. If the bill has cash rows A and B and the journal row goes
            // from B to C, the second becomes C. If no row holds B, the first one is changed. Of
            // two rows with the old type, the one with the lower KAYIT_NO is taken.
            const auto same = std::find_if(cash.begin(), cash.end(),
                                           [&](const QSqlRecord &c) { return text(c, "Q_odemetipi") == row.islem; });
            const QSqlRecord &target = same != cash.end() ? *same : cash.first();
            m_db.exec(QStringLiteral("UPDATE Q_Kasa_Detay SET Q_odemetipi = ? WHERE KAYIT_NO = ?"),
                      {newType, number(target, "KAYIT_NO")});
        }
        const QString bill = FloatToStr(row.adisyon);
        // The row was read before the update, so row.islem is still the old type and the detail
        // reads "Ads: 125 A -> C" for bill 125.
        auditRow(m_db, by, TypeChangeReason, QStringLiteral("Ads: ") + bill, row, row.adisyon,
                 QStringLiteral("Ads: ") + bill + QStringLiteral(" ") + row.islem + QStringLiteral(" -> ") + newType);
        // Set after the last write, so true stands for the whole set of changes and not for part
        // of it.
        changed = true;
    });
    return changed;
}

// Needs no database: the caller supplies the movements, and they are printed in the order given.
// Names and the waiter go through fold before or while the line is built as shown, whereas hall
// and table are written as they are.
LineBuffer ClosedBills::reprint(const ClosedBillRow &row, const QList<BillMovement> &movements) {
    using namespace printing;
    // Two number columns, filled in this order by the quantity and amount passed to itemLine
    // below; changing one list means changing the other.
    static const ItemLayout Items{{20, 20, u' '}, {{NumberFormat::General, 3, {}}, {NumberFormat::Grouped2, 18, {}}}};
    LineBuffer lines;
    lines << row.hall_name + QStringLiteral("   ") + row.masa << QString() << escpos::printMode(0x0E)
          << QStringLiteral("Tarih  : ") + dateText(row.tarih) << QStringLiteral("Garson : ") + fold(row.garson);
    // A sale row names the line as the bill showed it (with its portion); rows written before that name
    // was kept, and the other rows, name the product.
    for (const BillMovement &m : movements)
        lines << itemLine(Items, m.ReceteAdi.isEmpty() ? m.StokAdi : m.ReceteAdi, {m.Adet, m.Tutar});
    // The total is the journal row's own amount, not a sum of the lines. For a bill split into
    // rows of 60 and 40, a reprint of the second lists the bill's movements and ends with 40.
    addTotalAndEnd(lines, row.tutar);
    return lines;
}

// Movements are fetched by the bill number, so two journal rows of one bill reprint the same
// items.
PrintResult ClosedBills::printReprint(const ClosedBillRow &row, const QString &printer, const QString &spoolDir) {
    return printBuffer(reprint(row, movements(row.adisyon)), spool::ClosedBill, printer, {}, spoolDir);
}

// Blank text and a plain "0" end the dialogue quietly; other text must parse as a positive whole
// number. " 125 " gives 125, while "12,5", "-3" and "00" give NotANumber, the last because only
// the exact text "0" is taken as an ending.
CancelNumber ClosedBills::readNumber(const QString &typed) {
    const QString t = typed.trimmed();
    if (t.isEmpty() || t == QLatin1String("0"))
        return {};
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    if (!ok || n <= 0)
        return {CancelNumber::Kind::NotANumber, 0};
    // The number columns are handled as double throughout; whole numbers are exact there up to
    // 2^53.
    return {CancelNumber::Kind::Number, double(n)};
}

// Unlike day(), this filters neither date nor payment type, so a bill paid on credit is found as
// well. With several rows the lowest ADS_NO speaks for the bill.
std::optional<ClosedBillRow> ClosedBills::bill(double number) {
    const QList<QSqlRecord> rows = m_db.rows(QStringLiteral("SELECT ") + JournalColumns +
                                                 QStringLiteral(" FROM Q_Ads WHERE adisyon = ? ORDER BY ADS_NO"),
                                             {number});
    if (rows.isEmpty())
        return std::nullopt;
    return journalRow(rows.first());
}

// Reads without a lock, so the answer may be outdated by the time it is used; cancel() asks again
// under one.
bool ClosedBills::stillOpen(double number) {
    return readHeaderOfBill(m_db, number).exists;
}

// Lists names and quantities without prices, the bill's amount appearing only in the total. It
// reads just StokAdi and Adet of each movement.
LineBuffer ClosedBills::cancellationTicket(const ClosedBillRow &bill, const QList<BillMovement> &movements) {
    using namespace printing;
    LineBuffer lines;
    lines << escpos::printMode(0x1A) << QStringLiteral("ADISYON IPTAL") << escpos::printMode(0x14)
          << bill.hall_name + QStringLiteral("   ") + bill.masa << QString() << escpos::printMode(0x0E)
          << QStringLiteral("Tarih  : ") + dateText(bill.tarih);
    for (const BillMovement &m : movements) {
        // The name cut to 35 and filled towards 35, with 32 blanks at most.
        const QString name = fold(m.StokAdi).left(35);
        // The cut comes after folding, so the fill count cannot fall below zero. A name of 10
        // characters gets 25 blanks, one of 35 gets none, and in both cases the quantity starts in
        // column 37. A name of 2 would need 33 but gets 32, so its quantity starts one column
        // earlier.
        lines << name + QString(std::min<qsizetype>(35 - name.size(), 32), u' ') + QStringLiteral(" ") +
                     FloatToStr(m.Adet);
    }
    addTotalAndEnd(lines, bill.tutar);
    return lines;
}

// Works in three steps: compose the ticket, change the database in one transaction, then print.
// Bill must be the journal row of this number, because hall, table, customer and amount for the
// audit and the ticket are taken from it and not read again.
int ClosedBills::cancel(double number, const ClosedBillRow &bill, const ClosedBillOperator &by,
                        const QString &spoolDir) {
    // Composed before the deletions, from the rows as they were.
    QList<BillMovement> items;
    for (const QSqlRecord &r :
         m_db.rows(QStringLiteral("SELECT StokAdi, Adet FROM Q_ITEMS_MOVE_PRODUCT WHERE adsno = ? ORDER BY S_ID"),
                   {number})) {
        // Only the two fields the ticket prints are filled; the items keep the order they were
        // written in instead of being sorted by name.
        BillMovement m;
        m.StokAdi = text(r, "StokAdi");
        m.Adet = record::number(r, "Adet");
        items << m;
    }
    const LineBuffer ticket = cancellationTicket(bill, items);
    const QString n = FloatToStr(number);

    // The lambda's return leaves only the lambda, so the refusal is carried out to the function
    // through this flag.
    bool refused = false;
    m_db.transaction([&] {
        // The table's header first, as every close takes it: a close of this bill either finished before,
        // or finds the journal as it was.
        if (readHeaderOfBill(m_db, number, RowLock::ForUpdate).exists) {
            // Nothing has been written at this point, so leaving here changes no row.
            refused = true;
            return;
        }
        // Written while the bill's rows still exist; afterwards this row is what remains to tell
        // of the bill in these tables.
        auditRow(m_db, by, CancelReason, QStringLiteral("Ads: ") + n, bill, number,
                 QStringLiteral("Ads: ") + n + QStringLiteral("Cari: ") + bill.cari);
        // The credit the bill used, given back to its customer's card.
        const QList<QSqlRecord> credit = m_db.rows(
            QStringLiteral("SELECT carikod, tutar FROM Q_adisyon WHERE adisyon = ? AND islem = ? ORDER BY ADS_NO"),
            {number, CreditType});
        QString card;
        double amount = 0;
        // Credit rows are added up and charged to one card, the first non-empty code among them.
        // Rows of 30 and 20 give back 50 in a single update.
        for (const QSqlRecord &r : credit) {
            amount += record::number(r, "tutar");
            if (card.isEmpty())
                card = text(r, "carikod");
        }
        // Compared in hundredths, so a remainder of floating-point addition such as 0.0000001 does
        // not cause an update. Without a card there is no customer to give anything back to.
        if (!card.isEmpty() && std::llround(amount * 100) != 0)
            m_db.exec(QStringLiteral("UPDATE Q_Customer SET usedkredi = usedkredi - ? WHERE HESNO = ?"),
                      {amount, card});
        // The credit above is read from this table, so the deletion has to come after it. The four
        // tables name the bill number differently: adisyon, adsno, ADEGIS and ads all receive the
        // same value.
        m_db.exec(QStringLiteral("DELETE FROM Q_adisyon WHERE adisyon = ?"), {number});
        m_db.exec(QStringLiteral("DELETE FROM Q_Items_mov WHERE adsno = ?"), {number});
        m_db.exec(QStringLiteral("DELETE FROM Q_Kasa_Detay WHERE ADEGIS = ?"), {number});
        m_db.exec(QStringLiteral("DELETE FROM Q_Customer_details WHERE ads = ?"), {number});
    });
    if (refused)
        return CancelRefused;

    // Printing waits until the transaction is over: no lock is held while a printer is slow, and
    // no ticket goes out for a refused bill.
    int reached = 0;
    // One ticket for each row with a path, so two rows naming the same printer print twice and
    // count twice.
    for (const QSqlRecord &r : m_db.rows(QStringLiteral("SELECT PRNT_PATH FROM Q_Admin_Details ORDER BY ADMIN_ID"))) {
        const QString printer = text(r, "PRNT_PATH").trimmed();
        if (printer.isEmpty())
            continue;
        if (printBuffer(ticket, spool::ClosedBill, printer, {}, spoolDir) == PrintResult::Printed)
            ++reached;
    }
    // Zero means the bill is cancelled but no ticket was printed, which is distinct from the
    // negative CancelRefused.
    return reached;
}

} // namespace molvet
