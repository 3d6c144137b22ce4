/*
 * Moves chosen quantities off a table's open order lines and posts them as a bill of their own,
 * leaving the rest open. SplitList gathers the lines in memory, and openingCheck decides
 * beforehand whether a split may start. post does its writing in one transaction: it locks the
 * header and the lines, compares the list with them, takes a bill number, writes the journal,
 * cash, account, audit and stock rows and then reduces the table. The quantities read under lock
 * travel from lockMovedLines to takeOffTable. The receipt is composed from data gathered in that
 * transaction, but printed separately by printReceipt.
 */
#include "split_bill.h"

#include "app/data/hall_settings.h"
#include "app/data/table_header.h"
#include "app/data/terminal_row.h"
#include "app/db/db.h"
#include "app/db/dialect.h"
#include "app/db/record.h"
#include "app/gunluk.h"
#include "app/numbers.h"
#include "payment/close/closing.h"
#include "payment/close/outside_link.h"
#include "payment/close/row_batch.h"
#include "platform/clock.h"
#include "printing/amounts.h"
#include "printing/blocks.h"
#include "printing/text.h"
#include "tableservice/common/totals.h"

#include <QHash>
#include <QSqlRecord>

#include <cmath>
#include <stdexcept>
#include <utility>

namespace molvet {

namespace splitbill {

namespace {
// The literals hold Turkish letters, so they are decoded explicitly as UTF-8.
TaskText notice(const char *instruction, TaskIcon icon = TaskIcon::Information) {
    TaskText t;
    t.instruction = QString::fromUtf8(instruction);
    t.icon = icon;
    return t;
}
} // namespace

// A const at namespace scope is normally private to its source file; the extern declarations in
// split_bill.h are what make these texts visible to other files.
const TaskText RegisterActive = notice("Yazar Kasa Aktifken Kullanılmaz");
const TaskText AlreadyAdded = notice("Ürün zaten eklenmiş");
const TaskText ChoosePaymentType = notice("Lütfen ödeme Tipi Seçiniz");
const TaskText AmountZero = notice("Tutar Sıfır");
const TaskText OutsideLinkFailed = notice("IBM Sunucu Baglantı Hatası", TaskIcon::Error);
// Built by a lambda called on the spot, because notice() has no parameter for the content and the
// finished object is const.
const TaskText LinesChanged = [] {
    TaskText t = notice("Masanın Ürünleri Değişti, Hesap Bölünmedi", TaskIcon::Warning);
    t.content = QString::fromUtf8("Bölünen ürünlerden biri masada artık yok ya da miktarı azaldı. "
                                  "Hiçbir kayıt yapılmadı; listeyi yeniden hazırlayınız.");
    return t;
}();

} // namespace splitbill

namespace {

using record::number;
using record::text;

// Quantities compared in thousandths (a weighed line holds 0.25).
qint64 thousandths(double quantity) {
    // Rounding makes quantities comparable with ==: 0.1 + 0.2 and 0.3 differ as doubles, but both
    // give 300.
    return std::llround(quantity * 1000);
}

// Thrown inside the transaction when a moved line is gone or short: nothing of the part stays.
struct LinesChangedStop {};

// A line of the table as it stands under its row lock.
struct OnTable {
    double adet = 0;
    QString kodu;
    double bfiyat = 0, total = 0;
};

// The table's lines under row locks (the header is locked before): every moved line must still be there,
// the same product at the same price, with at least the quantity moved (a line of quantity 1, moved
// whole, at the same total), or nothing is posted.
QHash<qint64, OnTable> lockMovedLines(Db &db, const TableRef &table, const QList<SplitLine> &lines) {
    // QD_ID is carried as a double, so it is rounded to an integer to serve as a dependable hash
    // key. Lookups must round the same way.
    QHash<qint64, OnTable> onTable;
    // Takes in all lines of the table, not only the moved ones. The dialect supplies the lock
    // clause, so the quantities checked here still hold when takeOffTable changes the rows in the
    // same transaction.
    for (const QSqlRecord &r :
         db.rows(QStringLiteral("SELECT QD_ID, adet, ReceteKodu, bfiyat, total FROM Q_master_detay "
                                "WHERE hall_name = ? AND Masa = ?") +
                     db.dialect().lockRows(),
                 {table.hall, table.table}))
        onTable.insert(std::llround(number(r, "QD_ID")),
                       {number(r, "adet"), text(r, "ReceteKodu"), number(r, "bfiyat"), number(r, "total")});
    for (const SplitLine &l : lines) {
        const auto it = onTable.constFind(std::llround(l.id));
        // With 2 to be moved, a line that grew from 3 to 5 still passes, while one that fell to 1
        // stops the part (1000 < 2000). The total matters only for quantity 1, because
        // SplitList::add takes the line's total there and q × bfiyat otherwise.
        if (it == onTable.constEnd() || thousandths(it->adet) < thousandths(l.adet) || it->kodu != l.kodu ||
            cents(it->bfiyat) != cents(l.fiyat) ||
            (thousandths(it->adet) == 1000 && thousandths(l.adet) == 1000 && cents(it->total) != cents(l.toplam)))
            throw LinesChangedStop{};
    }
    return onTable;
}

// The part handed to the outside database as a check of bill number N; gives the outside table number.
qint64 handOffCheck(Db &db, Db &out, const QList<SplitLine> &lines, double N, double A) {
    // Turns a DbError of the outside database into OutsideHandOffError, which post answers with
    // HandOffFailed. Statements on the local database stay out of this wrapper, so their DbError
    // reaches the caller unchanged.
    const auto outside = [&](const auto &fn) {
        try {
            return fn();
        } catch (const DbError &) {
            throw OutsideHandOffError();
        }
    };
    // The terminals' counters live in the one Q_IBM_ENT row; locked, they are handed out once.
    const QSqlRecord ibm = record::firstRow(
        db.rows(QStringLiteral("SELECT Q_I, FK_POS, FK_USER FROM Q_IBM_ENT ORDER BY Q_I") + db.dialect().lockRows()));
    const QVariant ibmId = ibm.value(QStringLiteral("Q_I"));
    const qint64 tn = outside([&] { return closing::outsideTableNumber(out); });
    // Stored locally as well as returned: post puts the same number on the receipt's transfer
    // block.
    db.exec(QStringLiteral("UPDATE Q_IBM_ENT SET masa = ? WHERE Q_I = ?"), {QString::number(tn), ibmId});
    const QDate today = Clock::today();
    const double user = number(ibm, "FK_USER");
    outside([&] {
        // A header already stored under this table number has to go first, so that the number
        // refers to the new check alone.
        out.exec(QStringLiteral("DELETE FROM CHECK_HEADER WHERE TABLE_NUM = ?"), {tn});
        // The bill number N serves as the header's ID, and the lines below point to it through
        // FK_CHECK_HEADER.
        out.exec(QStringLiteral("INSERT INTO CHECK_HEADER (ID, TABLE_NUM, FK_POS, FK_USER, FK_OPENING_USER, "
                                "FK_CLOSING_USER, TRANS_DATE, GROSS_TOTAL, BILL_NUMBER, DISCOUNT_PERCENT) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, '0', 0)"),
                 {N, tn, number(ibm, "FK_POS"), user, user, user, today, A});
        return 0;
    });
    for (const SplitLine &l : lines) {
        const QSqlRecord product = record::firstRow(
            db.rows(QStringLiteral("SELECT BIRIM, KDV, KALITE, TANIMI, BARKOD FROM Q_ITEMS WHERE KODU = ?"), {l.kodu}));
        // Any BIRIM other than "1" is sent in thousandths with a matching divisor: 0.25 goes out
        // as AMOUNT 250 with MULDIV 1000, while 2 pieces go out as 2 with MULDIV 1.
        const bool byWeight = text(product, "BIRIM") != QLatin1String("1");
        // The counter is raised for every split line, a line without a price included.
        db.exec(QStringLiteral("UPDATE Q_IBM_ENT SET kasano = kasano + 1 WHERE Q_I = ?"), {ibmId});
        // Read back after the raise and under the same row lock, so the value belongs to this line
        // alone. It becomes both ID and LINE_NO.
        const qint64 id = db.scalar(QStringLiteral("SELECT kasano FROM Q_IBM_ENT WHERE Q_I = ?"), {ibmId}).toLongLong();
        // Skipping leaves a gap in the numbers: starting from kasano 40, three lines of which the
        // second has no price are sent as 41 and 43.
        if (cents(l.fiyat) == 0)
            continue;
        outside([&] {
            out.exec(QStringLiteral("INSERT INTO CHECK_LINE (ID, LINE_NO, FK_CHECK_HEADER, FK_CHECK_LINE, "
                                    "ITEM_TYPE, VAT_PERCENT, FK_DEPARTMENT_VAT, AMOUNT, FK_UNIT, "
                                    "FK_PAYMENT_TYPE, UNIT_PRICE, ORG_UNIT_PRICE, FK_STOCK_CARD, STOCK_CODE, "
                                    "DESCRIPTION, BARCODE, CREATE_DATE, MODIFY_DATE, FK_USER_CREATE, "
                                    "FK_USER_MODIFY, FK_STORE_LU, FK_STORE_LS, UPDATESEQ, "
                                    "CURRENCY_UNIT_PRICE, MULDIV, DISCOUNT_TOTAL) VALUES (?, ?, ?, 0, 0, ?, "
                                    "?, ?, 1, 0, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 1, 0, ?, 0)"),
                     {id, id, N, number(product, "KDV"), text(product, "KALITE"), byWeight ? l.adet * 1000 : l.adet,
                      l.fiyat, l.fiyat, text(product, "TANIMI"), l.kodu, l.urun, text(product, "BARKOD"), today, today,
                      byWeight ? 1000 : 1});
            return 0;
        });
    }
    return tn;
}

// Stock movements of the moved quantities, in list order: the sale row, then the recipe's rows, all in one
// insert. The products and recipes of the table's lines are read once.
void writeMovements(Db &db, const TableRef &table, const MovementRows::Common &common, const QList<SplitLine> &lines) {
    // The subquery reads the table's current lines, so this function has to run before
    // takeOffTable. Once a line moved whole is deleted, its product and recipe would no longer be
    // found.
    const QString ofTheLines =
        QStringLiteral("(SELECT ReceteKodu FROM Q_master_detay WHERE hall_name = ? AND Masa = ?)");
    QHash<QString, QSqlRecord> products;
    // Should a KODU occur more than once, the row with the lowest URUN_ID wins, as later ones are
    // not inserted.
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT KODU, ADI, GRUP, KDV FROM Q_ITEMS WHERE KODU IN ") +
                                           ofTheLines + QStringLiteral(" ORDER BY URUN_ID"),
                                       {table.hall, table.table}))
        if (!products.contains(text(r, "KODU")))
            products.insert(text(r, "KODU"), r);
    // Recipe rows grouped by product code, each group in the query's order. The LEFT JOIN keeps an
    // ingredient that has no Q_ITEMS row of its own.
    QHash<QString, QList<QSqlRecord>> recipes;
    for (const QSqlRecord &r :
         db.rows(QStringLiteral("SELECT d.ReceteKodu, d.StokKodu, d.StokAdi, d.Miktar, d.Tutar, d.AMBMIKTAR, "
                                "i.GRUP AS igrup, i.BIRIMAGR AS ibirimagr FROM Q_ITEMS_DETAY d LEFT JOIN "
                                "Q_ITEMS i ON i.KODU = d.StokKodu WHERE d.ReceteKodu IN ") +
                     ofTheLines + QStringLiteral(" ORDER BY d.ReceteKodu, d.StokAdi, d.U_ID"),
                 {table.hall, table.table}))
        recipes[text(r, "ReceteKodu")].append(r);
    MovementRows movements;
    for (const SplitLine &l : lines) {
        const QSqlRecord product = products.value(l.kodu);
        MovementRows::Row sale =
            MovementRows::sale(product, l.urun, l.department, l.adet, l.fiyat, l.toplam, l.mal, l.waiter);
        sale.subeonay = 0; // the sale rows of a split carry no branch mark
        movements.add(common, sale);
        // A code not found in Q_ITEMS has its sale row by now; only the ingredient rows are left
        // out.
        if (product.isEmpty())
            continue;
        for (const QSqlRecord &r : recipes.value(text(product, "KODU"))) {
            const MovementRows::Row ingredient = MovementRows::ingredient(r, l.department, l.adet);
            movements.add(common, ingredient);
        }
    }
    // Until this call the rows are only collected in memory.
    movements.write(db);
}

// The moved quantities off the table's lines, relatively (a line moved whole goes), and the amount A off
// its header; the rest of the table is billed again.
void takeOffTable(Db &db, const TableRef &table, const QList<SplitLine> &lines, const QHash<qint64, OnTable> &onTable,
                  double A) {
    for (const SplitLine &l : lines) {
        // The quantity under lock decides, not the one shown when the list was made.
        // lockMovedLines has refused missing lines already, so the default of 0 for an unknown id
        // does not come into play.
        const double left = onTable.value(std::llround(l.id)).adet;
        // With 3 on the table, moving 3 deletes the row and moving 1 leaves it with 2. The
        // comparison in thousandths keeps a rounding remainder from leaving a row of almost
        // nothing.
        if (thousandths(left) == thousandths(l.adet))
            db.exec(QStringLiteral("DELETE FROM Q_master_detay WHERE QD_ID = ? AND hall_name = ? AND Masa = ?"),
                    {l.id, table.hall, table.table});
        else
            db.exec(QStringLiteral("UPDATE Q_master_detay SET adet = adet - ?, total = total - ?, "
                                   "mal = mal - ? WHERE QD_ID = ? AND hall_name = ? AND Masa = ?"),
                    {l.adet, l.toplam, l.mal, l.id, table.hall, table.table});
    }
    // The table's totals follow its remaining lines.
    db.exec(QStringLiteral("UPDATE Q_master_table SET adisyaz = 0, subtotal = subtotal - ?, total = total - ? "
                           "WHERE hall_name = ? AND Masa = ?"),
            {A, A, table.hall, table.table});
    // Has to follow the line changes above. For a last line of 100 paid with a discount of 10, A
    // is 90, so the subtraction leaves 10 on the header; the statement after this call clears such
    // a remainder.
    Totals(db).recompute(table.hall, table.table, TotalsKind::CurrentTable);
    // The recomputation leaves a table without lines as it is: what the header still holds there is
    // only the part's own discount, which nobody owes. The table stays open with nothing to pay.
    db.exec(QStringLiteral("UPDATE Q_master_table SET total = 0, subtotal = 0, indtotal = 0 "
                           "WHERE hall_name = ? AND Masa = ? AND NOT EXISTS (SELECT 1 FROM Q_master_detay d "
                           "WHERE d.hall_name = ? AND d.Masa = ?)"),
            {table.hall, table.table, table.hall, table.table});
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The split list.

SplitList::Move SplitList::add(const TableLine &line, double q) {
    // Holds for a line of quantity 1, whose stored total is moved as it stands; other quantities
    // replace it below.
    double amount = line.total;
    if (thousandths(line.adet) == 1000) {
        // The requested quantity is ignored here, even 0, so such a line is not refused for its q.
        q = 1;
    } else {
        // Written as !(q > 0) rather than q <= 0 so that NaN is refused too.
        if (!(q > 0) || thousandths(q) > thousandths(line.adet))
            return Move::Refused;
        // For example, 2.5 of a line with bfiyat 12 gives 30.
        amount = q * line.bfiyat;
    }
    // An order line may stand in the list only once. lockMovedLines checks entries one by one, so
    // two entries of 2 against a line of 3 would each pass. Changing a quantity therefore means
    // removing the entry and adding it again.
    for (const SplitLine &s : m_lines)
        if (s.id == line.QD_ID)
            return Move::AlreadyAdded;
    // The cost of the moved part: the whole cost when the whole line moves.
    const double mal = thousandths(q) == thousandths(line.adet) ? line.mal : line.mal * q / line.adet;
    // The values are matched by position to SplitLine's fields. Several neighbours are doubles, so
    // a wrong order would still compile.
    m_lines.append(
        {line.QD_ID, line.ReceteAdi, q, mal, line.bfiyat, amount, line.ReceteKodu, line.department, line.waiter});
    return Move::Added;
}

// A row outside the list, such as -1, is ignored. A discount already set stays: 100 and 40 less 10
// makes 130 to pay, and 90 once the 40 is removed.
void SplitList::remove(int row) {
    if (row >= 0 && row < m_lines.size())
        m_lines.removeAt(row);
}

// The discount goes with the lines, so that it cannot reduce the next list.
void SplitList::clear() {
    m_lines.clear();
    clearDiscount();
}

// Adds the amounts without rounding; an empty list gives 0.
double SplitList::sum() const {
    double s = 0;
    for (const SplitLine &l : m_lines)
        s += l.toplam;
    return s;
}

// ---------------------------------------------------------------------------------------------
// The split receipt.

LineBuffer composeSplitReceipt(const SplitReceipt &r) {
    using namespace printing;
    const QString mode1A = escpos::printMode(0x1A);
    const QString shortRule = rule(23);
    LineBuffer b;
    // caption2 depends on caption1: without the first caption neither is printed.
    if (!r.caption1.isEmpty()) {
        b << mode1A + shortRule << fold(r.caption1);
        if (!r.caption2.isEmpty())
            b << fold(r.caption2);
    }
    b << shortRule;
    b << QStringLiteral("Masa: ") + r.hall + QStringLiteral("-") + r.table + QStringLiteral(" / ") + fold(r.waiter);
    b << dateText(r.at) + QStringLiteral(" - ") + timeText(r.at);
    b << mode1A + RuleLine;
    b << QStringLiteral("------------- H E S A P  BO L M E -------------");
    b << RuleLine;
    // Three columns per line: the name in 30 characters, the quantity with its "x" in 3 and the
    // amount in 13.
    for (const SplitLine &l : r.lines)
        b << cutPadded(fold(l.urun), 30, 30) + rightAligned(FloatToStr(l.adet) + QStringLiteral("x"), 3) +
                 rightAligned(numberText(l.toplam, NumberFormat::Grouped2), 13);
    b << mode1A + RuleLine;
    // post fills this with the amount to pay, so after a discount it is lower than the sum of the
    // rows above.
    b << mode1A + QStringLiteral("GENEL TOPLAM :") + rightAligned(numberText(r.amount, NumberFormat::Grouped2), 3);
    b << mode1A + RuleLine;
    b << QStringLiteral("Odeme Tipi: ") + r.paymentType;
    b << RuleLine;
    b << QString();
    if (r.transfer)
        addLines(b, {QString(), QStringLiteral("GENIUS MASA TRANSFER"), QString(),
                     QStringLiteral("MASA  :") + r.transferTable, QString()});
    // The feed precedes the cut so that the last printed lines are past the cutter; the drawer
    // pulse closes the job.
    addLines(b, {escpos::FeedBare, escpos::PrintModeBare, escpos::Esc, escpos::Cut, QString(), QString(),
                 escpos::DrawerPulse});
    return b;
}

// ---------------------------------------------------------------------------------------------
// The split bill.

SplitBill::SplitBill(Db &db, SplitRequest request, Db *outside, QString spoolDir)
    : m_db(db), m_request(std::move(request)), m_outside(outside), m_spoolDir(std::move(spoolDir)) {}

// Reads only, and the first condition met decides: a wristband hall with a negative subtotal
// reports NegativeTotal. Nothing is locked, so post reads the table again under locks before it
// writes.
SplitOpening SplitBill::openingCheck() {
    if (m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM Q_Yazarkasa")).toInt() > 0)
        return {SplitOpenStop::RegisterActive};
    const TableRef &table = m_request.table;
    SplitOpening o{SplitOpenStop::None, readHeader(m_db, table)};
    if (o.header->subtotal < 0)
        o.stop = SplitOpenStop::NegativeTotal;
    else if (readHall(m_db, table.hall).aqua)
        o.stop = SplitOpenStop::Wristband;
    else if (table.table.isEmpty())
        o.stop = SplitOpenStop::NoTable;
    else
        for (const TableLine &l : tableLines())
            if (l.total < 0) {
                // One such line is enough to stop the opening; a total of exactly 0 passes.
                o.stop = SplitOpenStop::PriceMissing;
                break;
            }
    return o;
}

bool SplitBill::asksPaymentCode() {
    return readTerminal(m_db, m_request.terminal).sifreliodeme;
}

// Read without row locks, so another terminal may change the lines while the list is being made.
// post detects that through lockMovedLines.
QList<TableLine> SplitBill::tableLines() {
    QList<TableLine> lines;
    const auto rows = m_db.rows(QStringLiteral("SELECT QD_ID, ReceteAdi, ReceteKodu, department, waiter, adet, bfiyat, "
                                               "mal, total FROM Q_master_detay WHERE hall_name = ? AND Masa = ? "
                                               "ORDER BY QD_ID"),
                                {m_request.table.hall, m_request.table.table});
    for (const QSqlRecord &r : rows)
        lines.append({number(r, "QD_ID"), text(r, "ReceteAdi"), text(r, "ReceteKodu"), text(r, "department"),
                      text(r, "waiter"), number(r, "adet"), number(r, "bfiyat"), number(r, "mal"), number(r, "total")});
    return lines;
}

// Types with the same SIRA are ordered by auto_no, which keeps their sequence stable.
QStringList SplitBill::paymentTypes(Db &db) {
    QStringList types;
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT odemetipi FROM Q_odemetipi WHERE POS = 1 AND "
                                                      "odemetipi NOT IN (?, ?) ORDER BY SIRA, auto_no"),
                                       {closing::CreditType, closing::HotelCreditType}))
        types << text(r, "odemetipi");
    return types;
}

// Not part of post, so the row does not depend on a bill following. For a list of 100 with 10 off,
// servis and ADET both receive 90 and total receives 100.
void SplitBill::discountAudit(double sum, double amountToPay) {
    const QString &who = m_request.operatorName;
    m_db.exec(QStringLiteral("INSERT INTO Q_bugs (GUN, ZAMAN, garson, username, sebep, deta, servis, ADET, hall_name, "
                             "masa, total, adisyon, item_trans, bill_trans) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, '', '')"),
              {Clock::today(), Clock::timeText(), who, who, splitbill::DiscountLogReason, splitbill::DiscountLogReason,
               amountToPay, amountToPay, m_request.table.hall, m_request.table.table, sum});
}

// P is the payment type, A the amount to pay with the discount already taken off, and D that
// discount, which goes only into the journal row. The refusals ahead of the transaction write
// nothing and return no header.
SplitPostResult SplitBill::post(const QList<SplitLine> &lines, const QString &P, double A, double D, const QDate &day) {
    using namespace closing;
    if (P.isEmpty())
        return {SplitPostStop::NoPaymentType};
    if (cents(A) == 0)
        return {SplitPostStop::AmountZero};

    const TableRef table = m_request.table;
    // Every type other than TransferType is posted under SaleKind in the stock movements; the
    // journal, cash and account rows keep P itself.
    const QString kind = P == TransferType ? TransferType : SaleKind;
    const TerminalRow terminal = readTerminal(m_db, m_request.terminal);
    const HallSettings hall = readHall(m_db, table.hall);
    // Both conditions are needed. A transfer on a terminal without ibmaktar is posted locally
    // only, and its receipt has no transfer block.
    const bool handOff = P == TransferType && terminal.ibmaktar;
    // Tested before the transaction, so a missing connection does not take a bill number.
    if (handOff && m_outside == nullptr)
        return {SplitPostStop::HandOffFailed};

    // Declared outside the lambda, which fills both by reference; receipt is copied into result
    // only after the transaction has succeeded.
    SplitPostResult result;
    SplitReceipt receipt;
    const auto body = [&] {
        // Taken once, so that the journal, cash, account and stock rows of the part carry the same
        // time.
        const QString now = Clock::timeText();
        // Row locks in the one order: the table header, then the lines.
        const TableHeader header = readHeader(m_db, table, RowLock::ForUpdate);
        // Kept before the lines are checked, because a LinesChanged refusal on the next statement
        // returns this header to the caller.
        result.header = header;
        const QHash<qint64, OnTable> onTable = lockMovedLines(m_db, table, lines);

        // Bill journal: a new number, its placeholder row becoming the part's journal row.
        const double N = m_db.allocateBillNumber();
        const QString billNo = FloatToStr(N);
        result.billNumber = N;
        m_db.exec(QStringLiteral("UPDATE Q_adisyon SET pax = 1, kuver = 1, detay = '0', islem = ?, tarih = ?, "
                                 "saat = ?, kasiyer = ?, garson = ?, tutar = ?, ind = ?, servis = 0, hall_name = ?, "
                                 "masa = ? WHERE adisyon = ?"),
                  {P, day, now, m_request.cashier, header.waiter, A, D, table.hall, table.table, N});

        // Comes after the number is allocated, since N identifies the check in the outside
        // database.
        if (handOff)
            result.transferTable = handOffCheck(m_db, *m_outside, lines, N, A);

        // Cash book and the hall's own account.
        m_db.exec(QStringLiteral("INSERT INTO Q_Kasa_Detay (HESADI, Saat, Tarih, Detay, Q_odemetipi, Alacak, AADI, "
                                 "ADEGIS) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                  {m_request.cashier, now, day, billNo + QStringLiteral(".Adisyon"), P, A, table.hall, N});
        // HESNO takes at most the first 19 characters of the hall name, while HESADI takes it
        // whole. Borc and Alacak are both A, so the entry leaves the account's balance unchanged.
        m_db.exec(QStringLiteral("INSERT INTO Q_Customer_details (Pax, Saat, Tarih, HESNO, HESADI, Grup, ads, Detay, "
                                 "Q_odemetipi, Borc, Alacak, Garson, Salon, indirim) "
                                 "VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
                  {now, day, table.hall.left(19), table.hall, HallAccountGroup, N, PosPaymentDetail, P, A, A,
                   header.waiter, table.hall});

        // Audit row.
        AuditLogValues log = m_request.log;
        // Works on a copy: the request keeps its own audit values, and the caller receives the new
        // ones through result.log.
        log.LogReason = splitbill::LogReason;
        log.LogItem = QStringLiteral("P.O.S.: ") + table.hall + QStringLiteral(" MasaNo:") + table.table;
        log.LogDetail = QStringLiteral("Toplam:") + FloatToStr(A);
        log.LogQuantity = 0;
        // header.total is the table's total as locked, before this part is taken off.
        result.logDay = gunluk(m_db, {table, m_request.bill, m_request.operatorName}, log, header.total);
        result.log = log;

        writeMovements(
            m_db, table,
            {table.hall, now, N, kind, day, HallAccountGroup, table.hall, table.hall, 0, kind == TransferType ? 1 : 0},
            lines);
        // Comes last among the writes, as the movements above still need the lines it may delete.
        takeOffTable(m_db, table, lines, onTable, A);

        // Without a hand-off transferTable becomes "0", which is not printed because the transfer
        // flag is false.
        receipt = {hall.caption1,
                   hall.caption2,
                   table.hall,
                   table.table,
                   header.waiter,
                   Clock::now(),
                   lines,
                   A,
                   P,
                   handOff,
                   QString::number(result.transferTable)};
    };

    // A part refused gives back only the header as locked: nothing it decided on was written.
    const auto refused = [&](SplitPostStop stop) {
        // A fresh result is needed: when the hand-off fails, the shared one already holds a bill
        // number whose journal row has been rolled back.
        SplitPostResult r{stop};
        r.header = result.header;
        return r;
    };
    // With a check to hand over, the outside transaction runs inside the local one and commits just before
    // it; a failure of either side rolls both back.
    try {
        // Without a hand-off nullptr is passed and no outside database takes part. Only the two
        // exceptions caught below become refusals; others, such as a local DbError, go on to the
        // caller.
        transactionWithOutside(m_db, handOff ? m_outside : nullptr, body);
    } catch (const LinesChangedStop &) {
        return refused(SplitPostStop::LinesChanged);
    } catch (const OutsideHandOffError &) {
        return refused(SplitPostStop::HandOffFailed);
    }
    // Replaces the header locked at the start, whose totals still included the part. Being read
    // after the transaction, it may also show what another terminal has changed since.
    result.header = readHeader(m_db, table);
    result.receipt = receipt;
    result.receiptPrinter = hall.which_port;
    return result;
}

// post sets the receipt only on success, so a refused result prints nothing. The part is posted by
// then, and a printing failure does not undo it.
void SplitBill::printReceipt(const SplitPostResult &posted) {
    if (posted.receipt)
        printBuffer(composeSplitReceipt(*posted.receipt), spool::SplitReceipt, posted.receiptPrinter, {}, m_spoolDir);
}

} // namespace molvet
