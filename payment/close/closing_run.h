#pragma once

// The working state of one close and the postings every close shares; for the close's own sources only.

#include "payment/close/closing.h"
#include "payment/close/closing_basis.h"
#include "payment/close/row_batch.h"

#include "app/data/customer_card.h"
#include "app/data/hall_settings.h"
#include "app/data/table_header.h"
#include "app/data/terminal_row.h"
#include "app/db/db.h"
#include "app/db/dialect.h"
#include "app/db/record.h"
#include "app/gunluk.h"
#include "app/numbers.h"
#include "platform/clock.h"

#include <QHash>
#include <QSqlRecord>

#include <cmath>

namespace molvet {

namespace closing_detail {

using namespace closing;
using record::number;
using record::text;

inline bool hasAmount(double amount) {
    return cents(amount) != 0;
}

struct Account {
    QString HESNO;
    QString HESADI;
    QString Grup;
};

// The hall's own account: the first 19 characters of the hall name, the hall name, group "Kasa".
inline Account hallAccount(const QString &hall) {
    return {hall.left(19), hall, HallAccountGroup};
}

// The customer of a close. A named customer whose card is missing (a note written into the header's
// HESADI) is closed as a walk-in: no credit, the hall's account, the walk-in's stock account.
struct Customer {
    bool walkIn = true;
    bool cardMissing = false;
    CustomerCard card;
};

// Credit beyond the card's limit (-1: none).
inline bool overCreditLimit(const CustomerCard &card, double credit) {
    return cents(card.ustlimit) != cents(-1) && cents(card.ustlimit) < cents(credit + card.usedkredi);
}

// A complimentary or unpaid amount beyond the card's allowance (-1: none).
inline bool overAllowance(const CustomerCard &card, double amount) {
    return cents(card.garson_maxodenmez) != cents(-1) &&
           cents(card.garson_maxodenmez) < cents(amount + card.garson_maxodenmez1);
}

inline Customer customerOf(Db &db, const QString &name) {
    Customer c;
    if (name.isEmpty() || name == WalkInCustomer)
        return c;
    c.card = readCustomer(db, name);
    c.walkIn = !c.card.exists;
    c.cardMissing = !c.card.exists;
    return c;
}

inline QString billText(double bill) {
    return FloatToStr(bill);
}

// Half-up rounding to a whole number.
inline double roundHalfUp(double value) {
    return std::floor(value + 0.5);
}

// What differs between the closes in the stock postings.
struct StockRules {
    QString kind;              // Islem: "Satış", "IKRAM", "ODENMEZ" or "GENIUS"
    QString reason;            // appended to the sale row's note
    bool branchMark = true;    // subeonay written (True for "GENIUS")
    bool discountVade = false; // Vade = the header's indpercent × −1 (quick close)
    bool wasteRows = false;    // a "Zayi" row after an ingredient with firemik above 0 (quick close)
};

// What differs between the closes in the clean-up.
struct CleanUpRules {
    bool allDiscountGivers = false; // every Q_disc_kdr row of the table, not the first one
    bool paymentLines = true;       // Q_sanal rows deleted
};

struct OrderLine {
    double QD_ID = 0;
    QString ReceteKodu, ReceteAdi, department, waiter;
    double mal = 0, bfiyat = 0, adet = 0, total = 0;
};

// This terminal's mark on the table's header: a close under way, set with the register's rows. While it
// is fresh every other operation on the table refuses under the header's lock (app/data), so that the
// receipt and the posting list the same lines.
inline void markClosing(Db &db, const TableRef &table, const QString &terminal) {
    db.exec(QStringLiteral("UPDATE Q_master_table SET kapanis_pc = ?, kapanis_zamani = ? WHERE hall_name = ? AND "
                           "Masa = ?"),
            {terminal, Clock::now().toString(Qt::ISODateWithMs), table.hall, table.table});
}

// The mark taken away again, when it is still this terminal's.
inline void clearClosingMark(Db &db, const TableRef &table, const QString &terminal) {
    db.exec(QStringLiteral("UPDATE Q_master_table SET kapanis_pc = '', kapanis_zamani = '' WHERE hall_name = ? AND "
                           "Masa = ? AND kapanis_pc = ?"),
            {table.hall, table.table, terminal});
}

// Holds the mark of a close that handed its receipt to the register until the close ends: one that ends
// without posting (a refusal under the locks, an error) clears it, so the table takes lines again; the
// posting's clean-up clears it with the rest of the header.
class ClosingMark {
public:
    ClosingMark(Db &db, TableRef table, QString terminal, bool held)
        : m_db(db), m_table(std::move(table)), m_terminal(std::move(terminal)), m_held(held) {}
    ~ClosingMark() {
        if (!m_held)
            return;
        try {
            clearClosingMark(m_db, m_table, m_terminal);
        } catch (const DbError &) {
            // The connection is gone: the mark goes stale on its own.
        }
    }
    ClosingMark(const ClosingMark &) = delete;
    ClosingMark &operator=(const ClosingMark &) = delete;
    void posted() { m_held = false; }

private:
    Db &m_db;
    TableRef m_table;
    QString m_terminal;
    bool m_held;
};

} // namespace closing_detail

// The close's sources work with the helpers above unqualified.
using namespace closing_detail;

// The working state of one close.
struct Closing::Run {
    Db &db;
    CloseRequest &request; // its audit values follow the audit rows written
    CloseChanges &changes;
    TableRef table;
    TableHeader header;
    HallSettings hall;
    TerminalRow terminal;
    Customer customer;
    QList<OrderLine> lines;
    QDate day;
    QString billNo;

    QString now() const { return Clock::timeText(); }

    // Row locks in the one order: the table header, the customer's card, the order lines.
    void lock() {
        header = readHeader(db, table, RowLock::ForUpdate, request.terminal);
        changes.header = header;
        if (!customer.walkIn) {
            // The card's limits as they stand under its lock: another terminal's close may have used
            // credit or allowance since the card was read for the questions.
            const CustomerCard card = readCustomerByNumber(db, customer.card.HESNO, RowLock::ForUpdate);
            if (card.exists) {
                customer.card.ustlimit = card.ustlimit;
                customer.card.usedkredi = card.usedkredi;
                customer.card.garson_maxodenmez = card.garson_maxodenmez;
                customer.card.garson_maxodenmez1 = card.garson_maxodenmez1;
            }
        }
        lines.clear();
        const auto rows = db.rows(QStringLiteral("SELECT QD_ID, ReceteKodu, ReceteAdi, department, waiter, mal, "
                                                 "bfiyat, adet, total FROM Q_master_detay "
                                                 "WHERE hall_name = ? AND Masa = ? ORDER BY QD_ID") +
                                      db.dialect().lockRows(),
                                  {table.hall, table.table});
        for (const QSqlRecord &r : rows)
            lines.append({number(r, "QD_ID"), text(r, "ReceteKodu"), text(r, "ReceteAdi"), text(r, "department"),
                          text(r, "waiter"), number(r, "mal"), number(r, "bfiyat"), number(r, "adet"),
                          number(r, "total")});
    }

    // The header and lines as locked, to compare with what the close was decided against.
    ClosingBasis locked() const {
        QList<ClosingBasis::Line> basisLines;
        for (const OrderLine &l : lines)
            basisLines.append({l.QD_ID, l.adet, l.total});
        return ClosingBasis::of(header, basisLines);
    }

    // The register's receipt of this bill lists exactly the locked lines, in their order: a line that came
    // or went between the receipt and the lock, even one that went again, stops the close.
    bool receiptMatches() const {
        const auto items = db.rows(QStringLiteral("SELECT StokAdi, Fiyat FROM Q_Yazarkasa_total WHERE adsno = ? AND "
                                                  "TUTAR IS NULL ORDER BY K_ID"),
                                   {request.bill});
        if (items.size() != lines.size())
            return false;
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (cents(number(items[i], "Fiyat")) != cents(lines[i].total) ||
                !lines[i].ReceteAdi.startsWith(text(items[i], "StokAdi"))) // the receipt shortens names
                return false;
        return true;
    }

    static inline const QStringList AccountColumns{
        QStringLiteral("Pax"),         QStringLiteral("Saat"),   QStringLiteral("Tarih"),  QStringLiteral("HESNO"),
        QStringLiteral("HESADI"),      QStringLiteral("Grup"),   QStringLiteral("ads"),    QStringLiteral("Detay"),
        QStringLiteral("Q_odemetipi"), QStringLiteral("Borc"),   QStringLiteral("Alacak"), QStringLiteral("Garson"),
        QStringLiteral("Salon"),       QStringLiteral("indirim")};
    RowBatch accountRows() const { return RowBatch(QStringLiteral("Q_Customer_details"), AccountColumns); }
    QVariantList accountValues(const Account &a, const QString &detail, const QString &type, double borc,
                               double alacak) const {
        return {request.covers, now(), day,  a.HESNO, a.HESADI,      a.Grup,     request.bill,
                detail,         type,  borc, alacak,  header.waiter, table.hall, header.indtotal};
    }
    Account customerAccount() const { return {customer.card.HESNO, customer.card.HESADI, customer.card.Grup}; }

    // A cash-book row; the branch mark written where one is given (else the column's default, 0).
    static inline const QStringList CashColumns{
        QStringLiteral("HESADI"), QStringLiteral("Saat"),        QStringLiteral("Tarih"),
        QStringLiteral("Detay"),  QStringLiteral("Q_odemetipi"), QStringLiteral("Alacak"),
        QStringLiteral("AADI"),   QStringLiteral("ADEGIS"),      QStringLiteral("subeonay")};
    RowBatch cashBookRows() const { return RowBatch(QStringLiteral("Q_Kasa_Detay"), CashColumns); }
    QVariantList cashBookValues(const QString &type, double amount, std::optional<bool> branchMark) const {
        return {request.cashier, now(),      day,          billNo + QStringLiteral(".Adisyon"), type,
                amount,          table.hall, request.bill, branchMark && *branchMark ? 1 : 0};
    }
    void cashBookRow(const QString &type, double amount, std::optional<bool> branchMark) {
        RowBatch one = cashBookRows();
        one.add(cashBookValues(type, amount, branchMark));
        one.write(db);
    }

    void auditRow(const QString &reason, const QString &detail) {
        AuditLogValues &log = request.log;
        log.LogReason = reason;
        log.LogItem = QStringLiteral("P.O.S.: ") + table.hall + QStringLiteral(" MasaNo:") + table.table;
        log.LogDetail = detail;
        log.LogQuantity = 0;
        changes.today = gunluk(db, {table, request.bill, request.operatorName}, log, header.total);
        changes.log = log;
    }

    // The service of the journal row: the line totals' percentage, replaced by the amount entered by hand.
    double service() {
        if (!(header.servpercent > 0 || header.manser > 0))
            return 0;
        double s = db.scalar(QStringLiteral("SELECT SUM(total) FROM Q_master_detay WHERE hall_name = ? AND Masa = ?"),
                             {table.hall, table.table})
                       .toDouble() /
                   100 * header.servpercent;
        if (header.manser > 0)
            s = header.manser;
        return s;
    }

    // Turns the bill number's placeholder row into the journal row of a close in one payment type.
    void journalFromPlaceholder(const QString &type, double amount, double serviceAmount) {
        db.exec(QStringLiteral("UPDATE Q_adisyon SET pax = ?, kuver = ?, detay = '0', islem = ?, tarih = ?, saat = ?, "
                               "kasiyer = ?, garson = ?, cari = ?, tutar = ?, ind = ?, servis = ?, hall_name = ?, "
                               "masa = ? WHERE adisyon = ?"),
                {header.pax, header.kuv_tut, type, day, now(), request.cashier, header.waiter, header.HESADI, amount,
                 header.indtotal, serviceAmount, table.hall, table.table, request.bill});
    }

    // Stock movements: one sale row per order line and one row per recipe ingredient.
    void stock(const StockRules &rules) {
        QString hesno = table.hall;
        QString hesadi = WalkInCustomer;
        QString hesgrup = HallAccountGroup;
        if (!customer.walkIn) {
            hesno = customer.card.HESNO;
            hesadi = customer.card.HESADI;
            hesgrup = customer.card.Grup;
        }
        const double vade = rules.discountVade ? 0.0 - header.indpercent : 0.0; // never -0
        const bool genius = rules.kind == TransferType;
        const bool free = rules.kind == ComplimentaryKind || rules.kind == UnpaidKind;
        // The products of the table's lines and their recipes, each ingredient with its product row, read once.
        const QString ofTheLines =
            QStringLiteral("(SELECT ReceteKodu FROM Q_master_detay WHERE hall_name = ? AND Masa = ?)");
        QHash<QString, QSqlRecord> products;
        for (const QSqlRecord &r :
             db.rows(QStringLiteral("SELECT KODU, ADI, GRUP, KDV FROM Q_ITEMS WHERE KODU IN ") + ofTheLines,
                     {table.hall, table.table}))
            products.insert(text(r, "KODU"), r);
        QHash<QString, QList<QSqlRecord>> recipes;
        for (const QSqlRecord &r :
             db.rows(QStringLiteral("SELECT d.ReceteKodu, d.StokKodu, d.StokAdi, d.Miktar, d.Tutar, d.AMBMIKTAR, "
                                    "d.firemik, d.firetut, i.GRUP AS igrup, i.BIRIMAGR AS ibirimagr "
                                    "FROM Q_ITEMS_DETAY d LEFT JOIN Q_ITEMS i ON i.KODU = d.StokKodu "
                                    "WHERE d.ReceteKodu IN ") +
                         ofTheLines + QStringLiteral(" ORDER BY d.ReceteKodu, d.StokAdi, d.U_ID"),
                     {table.hall, table.table}))
            recipes[text(r, "ReceteKodu")].append(r);

        // Every movement of the bill in one insert, in the order the rows were posted one by one before:
        // a line's sale row, then its ingredients, each followed by its waste row.
        const MovementRows::Common common{
            hesadi,  now(), request.bill, rules.kind, day,
            hesgrup, hesno, table.hall,   vade,       rules.branchMark && rules.kind == TransferType ? 1 : 0};
        MovementRows movements;
        for (const OrderLine &line : lines) {
            const QSqlRecord product = products.value(line.ReceteKodu);
            double amount = 0;
            QString note;
            if (free) {
                note = rules.kind;
            } else if (!genius) {
                note = line.waiter;
                amount = line.total;
                if (cents(header.indtotal) != 0 && cents(header.total) != 0) {
                    const double p = roundHalfUp(header.indtotal * 100 / header.total);
                    amount = line.total - p * line.total / 100;
                }
            }
            note += rules.reason;
            movements.add(common, MovementRows::sale(product, line.ReceteAdi, line.department, line.adet, line.bfiyat,
                                                     amount, line.mal, note));

            const QList<QSqlRecord> recipe =
                product.isEmpty() ? QList<QSqlRecord>() : recipes.value(text(product, "KODU"));
            for (const QSqlRecord &r : recipe) {
                const MovementRows::Row ingredient = MovementRows::ingredient(r, line.department, line.adet);
                movements.add(common, ingredient);
                const double firemik = number(r, "firemik");
                if (rules.wasteRows && firemik > 0) {
                    const double firetut = number(r, "firetut");
                    MovementRows::Row waste = ingredient;
                    waste.waste = true;
                    waste.BIRIMMIK = waste.Adet = waste.Cikan = firemik;
                    waste.Fiyat = waste.Tutar = waste.Maliyet = firetut;
                    movements.add(common, waste);
                }
            }
        }
        movements.write(db);
    }

    // The table freed: discount giver, header reset, lines, queue, payment lines, returns, held items;
    // one group of writes, each on its own table (the header's row deleted after it in a hall that
    // deletes its tables).
    void cleanUp(const CleanUpRules &rules) {
        const QVariantList at{table.hall, table.table};
        WriteGroup writes;
        if (rules.allDiscountGivers)
            writes.add(QStringLiteral("DELETE FROM Q_disc_kdr WHERE hall_name = ? AND masa = ?"), at);
        else
            writes.add(QStringLiteral("DELETE FROM Q_disc_kdr WHERE auto_no = (SELECT MIN(auto_no) FROM Q_disc_kdr "
                                      "WHERE hall_name = ? AND masa = ?)"),
                       at);
        writes.add(QStringLiteral(
                       "UPDATE Q_master_table SET on_odeme = 0, harici_kuv_tut = 0, servtotal = 0, "
                       "ma_baslik = 0, kuv_tut = 0, manser = 0, manindyuz = 0, servpercent = 0, adisyaz = 0, "
                       "pax = 0, Adsno = 0, indpercent = 0, subtotal = 0, indtotal = 0, total = 0, "
                       "gelissaat = '', waiter = '', waipwd = '', HESADI = '', kapanis_pc = '', kapanis_zamani = '' "
                       "WHERE hall_name = ? AND Masa = ?"),
                   at);
        writes.add(QStringLiteral("DELETE FROM Q_master_detay WHERE hall_name = ? AND Masa = ?"), at);
        writes.add(QStringLiteral("DELETE FROM Q_master_delete WHERE hall_name = ? AND masa = ?"), at);
        if (rules.paymentLines)
            writes.add(QStringLiteral("DELETE FROM Q_sanal WHERE hall_name = ? AND Masa = ?"), at);
        writes.add(QStringLiteral("DELETE FROM Q_master_detay_MA WHERE hall_name = ? AND Masa = ?"), at);
        writes.add(QStringLiteral("DELETE FROM Q_mars WHERE hall_name = ? AND Masa = ?"), at);
        writes.write(db);
        if (hall.masaac)
            db.exec(QStringLiteral("DELETE FROM Q_master_table WHERE hall_name = ? AND Masa = ?"), at);
    }
};

} // namespace molvet
