/*
 * Puts an open bill on a table of the sample database, closes it with scripted answers, and turns
 * the rows left behind into text that can be compared. In ClosingTest, bill() comes first because
 * it writes the order rows and fills ctx; pay() then makes the payment lines, closing() builds the
 * close from ctx, and dump() or dumpAll() reads the result. The close and the recorded print-outs
 * work through the same db(), so a print-out sees deletions the close has made but not yet
 * committed. injectFaults() adds triggers that make a chosen write fail, and probeTarget() points
 * a separate process at the same database.
 */
#pragma once
// What the tests of the closes share: prompts and print-outs that record what they were given, the bill
// on table SALON 5, the tables a close touches dumped row for row, and writes made to fail in turn.
#include "support/fake_fiscal_agent.h"
#include "support/fixtures.h"

#include "app/db/db.h"
#include "app/numbers.h"
#include "app/rights.h"
#include "payment/close/close_context.h"
#include "payment/close/closing.h"
#include "payment/close/closing_prints.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QThread>

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>
#include <random>
#include <stdexcept>
#include <vector>

// GoogleTest finds PrintTo through the namespace of the argument's type, so these overloads stay
// global like QString; inside molvet::test::closes they would not be picked up for failure
// messages.
inline void PrintTo(const QString &text, std::ostream *os) {
    *os << '"' << text.toStdString() << '"';
}
// One entry per line, so that two dumps that differ can be compared row by row in a failure
// message.
inline void PrintTo(const QStringList &texts, std::ostream *os) {
    *os << "\n  " << texts.join("\n  ").toStdString();
}

namespace molvet::test::closes {

// Answers both the close's questions and the fiscal ones. Set yes, right and reason before the
// close runs; what was shown is gathered in told, in order.
struct FakePrompts : ClosePrompts, FiscalPrompts {
    QStringList told;
    bool yes = true;
    bool right = true;
    QList<int> rightsAsked;
    QString reason;

    void tell(const TaskText &text) override { told << text.instruction; }
    std::function<void()> whileAsking; // what another terminal does while the question is on screen
    bool confirm(const TaskText &text) override {
        told << text.instruction;
        // Runs after the question is recorded and before yes is read, so the hook can change the
        // database and also the answer that is about to be returned.
        if (whileAsking)
            whileAsking();
        return yes;
    }
    bool askRight(int mode) override {
        rightsAsked << mode;
        return right;
    }
    QString askReason() override { return reason; }
    // Returning itself puts the fiscal notices into the same told list as the close's own
    // messages, which keeps their order relative to each other.
    FiscalPrompts &fiscal() override { return *this; }
    bool confirmLimit(const QString &) override { return true; }
    QString askTaxNumber() override { return QStringLiteral("1234567890"); }
    void notice(const QString &text) override { told << text; }
};

// Records each print-out with its payment text and the order lines the table still had then.
struct FakePrints : ClosingPrints {
    // Set by ClosingTest::SetUp(). record() uses it without a null check, so a FakePrints made
    // outside the fixture needs it set before the first print-out.
    Db *db = nullptr;
    QStringList printed;

    // The entry reads what:text:lines. With two order lines on the table, a receipt printed before
    // they are deleted ends in ":2", and one printed after ends in ":0", so the entry also proves
    // the order of printing and clearing.
    void record(const char *what, const QString &paymentText) {
        const int lines =
            db->scalar("SELECT COUNT(*) FROM Q_master_detay WHERE hall_name = 'SALON' AND Masa = '5'").toInt();
        printed << QString::fromLatin1(what) + ":" + paymentText + ":" + QString::number(lines);
    }
    void closingReceipt(const QString &text) override { record("receipt", text); }
    void closingFooter(const QString &text) override { record("footer", text); }
    void transferBill(const QString &text) override { record("transfer", text); }
};

struct Order {
    const char *code;
    double quantity;
    double price;
    const char *department;
    double cost;
};

// discountPercent is stored on the table row but does not enter the computed subtotal; the amount
// taken off is discount, so a test that wants both has to give values that agree.
struct Bill {
    QList<Order> orders;
    const char *customer = ""; // empty: walk-in
    double discount = 0;
    double discountPercent = 0;
    double servicePercent = 0;
    double subtotal = -1; // -1: the orders' total less the discount plus the service percent
};

// A value as the expected rows write it: numbers in the shortest form ("40", "313.6"), days ISO.
inline QString cell(const QVariant &v) {
    // Twelve significant digits hide binary rounding: 0.1 + 0.2 is written "0.3". A null becomes
    // an empty cell.
    return isNumberValue(v) ? QString::number(v.toDouble(), 'g', 12) : v.toString();
}

// The check tables of the outside back-office database.
inline void createCheckTables(Db &out) {
    // Neither table has a key or a NOT NULL column, so a doubled ID or a missing value is accepted
    // here and shows only when a test reads the rows back.
    out.exec("CREATE TABLE CHECK_HEADER (ID INTEGER, TABLE_NUM INTEGER, FK_POS INTEGER, FK_USER INTEGER, "
             "FK_OPENING_USER INTEGER, FK_CLOSING_USER INTEGER, TRANS_DATE DATE, GROSS_TOTAL REAL, "
             "BILL_NUMBER VARCHAR(20), DISCOUNT_PERCENT REAL, FK_TRANSACTION_HEADER INTEGER)");
    out.exec("CREATE TABLE CHECK_LINE (ID INTEGER, LINE_NO INTEGER, FK_CHECK_HEADER INTEGER, FK_CHECK_LINE INTEGER, "
             "ITEM_TYPE INTEGER, VAT_PERCENT REAL, FK_DEPARTMENT_VAT VARCHAR(20), AMOUNT REAL, FK_UNIT INTEGER, "
             "FK_PAYMENT_TYPE INTEGER, UNIT_PRICE REAL, ORG_UNIT_PRICE REAL, FK_STOCK_CARD VARCHAR(100), "
             "STOCK_CODE VARCHAR(20), DESCRIPTION VARCHAR(200), BARCODE VARCHAR(50), CREATE_DATE DATE, "
             "MODIFY_DATE DATE, FK_USER_CREATE INTEGER, FK_USER_MODIFY INTEGER, FK_STORE_LU INTEGER, "
             "FK_STORE_LS INTEGER, UPDATESEQ INTEGER, CURRENCY_UNIT_PRICE REAL, MULDIV REAL, DISCOUNT_TOTAL REAL)");
}

// The tables a close touches and the columns compared, in row order.
inline const std::map<QString, QString> Dumps = {
    {"accounts", "SELECT HESNO, HESADI, Grup, Detay, Q_odemetipi, Borc, Alacak, ads, Tarih, Saat, Pax, Garson, Salon, "
                 "indirim FROM Q_Customer_details ORDER BY KAYIT_NO"},
    {"journal", "SELECT adisyon, islem, tarih, saat, kasiyer, garson, cari, carikod, tutar, ind, servis, pax, kuver, "
                "detay, hall_name, masa FROM Q_adisyon ORDER BY ADS_NO"},
    {"audit", "SELECT sebep, URUN_ADI, deta, ADET, adisyon, hall_name, masa, GUN, ZAMAN FROM Q_bugs ORDER BY S_ID"},
    {"cash", "SELECT HESADI, Tarih, Saat, Detay, Q_odemetipi, Alacak, AADI, ADEGIS, subeonay FROM Q_Kasa_Detay "
             "ORDER BY KAYIT_NO"},
    {"stock", "SELECT Islem, StokKodu, StokAdi, Grup, department, Olcu, Birim, BIRIMMIK, Adet, Cikan, Fiyat, Tutar, "
              "Kdv, HESNO, HESADI, hesgrup, urun, Maliyet, Vade, ack, subeonay, adsno, tarih FROM Q_Items_mov "
              "ORDER BY S_ID"},
    {"table", "SELECT waiter, Adsno, subtotal, indtotal, HESADI, "
              "(SELECT COUNT(*) FROM Q_master_detay WHERE hall_name = 'SALON' AND Masa = '5'), "
              "(SELECT COUNT(*) FROM Q_master_delete WHERE hall_name = 'SALON' AND masa = '5'), "
              "(SELECT COUNT(*) FROM Q_sanal WHERE hall_name = 'SALON' AND Masa = '5'), "
              "(SELECT COUNT(*) FROM Q_disc_kdr WHERE hall_name = 'SALON' AND masa = '5'), "
              "(SELECT COUNT(*) FROM Q_master_detay_MA WHERE hall_name = 'SALON' AND Masa = '5'), "
              "(SELECT COUNT(*) FROM Q_mars WHERE hall_name = 'SALON' AND Masa = '5') "
              "FROM Q_master_table WHERE hall_name = 'SALON' AND Masa = '5'"},
    {"customer", "SELECT HESNO, usedkredi, garson_maxodenmez1 FROM Q_Customer WHERE HESNO = '120.001'"},
    {"register", "SELECT adsno, TUTAR, odemetipi, BankaIndex FROM Q_yazarkasa_C ORDER BY ID"},
};

struct ClosingTest : test::SampleDbTest {
    FakePrompts prompts;
    FakePrints prints;
    Context ctx;
    QList<PaymentLine> entered;
    std::unique_ptr<test::FakeFiscalAgent> agent;

    Db &sql() { return db(); }
    void answerRegister(test::FakeFiscalAgent::Answer answer) {
        // The new agent is built before the old one is destroyed, so on a second call both exist
        // for a moment. Until the first call agent is null.
        agent = std::make_unique<test::FakeFiscalAgent>(database);
        agent->answerWith(answer);
    }

    void SetUp() override {
        SampleDbTest::SetUp();
        prints.db = &db();
        db().exec("UPDATE Q_Admin SET hesapkapanis = 1");
        // The department names must match the rows inserted into Q_yazarkasa_dep below, where
        // KDV10 carries rate 10 and KDV20 rate 20. Items with another rate keep the department
        // they had.
        db().exec("UPDATE Q_ITEMS SET DEPARTMENT = 'KDV10' WHERE KDV = 10");
        db().exec("UPDATE Q_ITEMS SET DEPARTMENT = 'KDV20' WHERE KDV = 20");
        db().exec("INSERT INTO Q_yazarkasa_dep (DEPARTMENT, kdv, KSM) VALUES ('KDV10', 10, '1'), ('KDV20', 20, '2')");
    }

    // Table SALON 5 billed under bill 1 with these orders, a print-queue row, a discount giver, an
    // official-bill return and a held item; the context on it as the main window leaves it.
    void bill(const Bill &b) {
        // The rows below and ctx carry the literal bill number 1, so it must be the first number
        // given out in the test's database. A failed ASSERT leaves bill() only; the test body that
        // called it goes on.
        ASSERT_EQ(db().allocateBillNumber(), 1);
        double total = 0;
        for (const Order &o : b.orders) {
            const QString code = QString::fromLatin1(o.code);
            db().exec(
                "INSERT INTO Q_master_detay (hall_name, Masa, ReceteKodu, ReceteAdi, department, mal, bfiyat, "
                "adet, total, waiter, Adsno) VALUES ('SALON', '5', ?, "
                "(SELECT ADI FROM Q_ITEMS WHERE KODU = ?), ?, ?, ?, ?, ?, 'Ali Garson', 1)",
                {code, code, QString::fromLatin1(o.department), o.cost, o.price, o.quantity, o.price * o.quantity});
            total += o.price * o.quantity;
        }
        // The service percent is taken on the total before the discount: orders of 370 with a
        // discount of 20 and 10 percent service give 370 - 20 + 37 = 387. A given subtotal of 0 is
        // kept, since only a negative one asks for the computation.
        const double subtotal = b.subtotal >= 0 ? b.subtotal : total - b.discount + total * b.servicePercent / 100;
        // Names such as "Deniz Yılmaz" hold letters of two bytes in UTF-8, which fromLatin1 would
        // turn into two wrong characters each. The item codes are plain ASCII, so Latin-1 is
        // enough for them.
        const QString customer = QString::fromUtf8(b.customer);
        db().exec("UPDATE Q_master_table SET waiter = 'Ali Garson', Adsno = 1, adisyaz = 1, pax = 2, total = ?, "
                  "subtotal = ?, indtotal = ?, indpercent = ?, servpercent = ?, HESADI = ? "
                  "WHERE hall_name = 'SALON' AND Masa = '5'",
                  {total, subtotal, b.discount, b.discountPercent, b.servicePercent, customer});
        // The "table" dump counts the rows of these four tables, so one that a close leaves behind
        // shows as a count above zero.
        db().exec("INSERT INTO Q_master_delete (hall_name, masa, ReceteKodu) VALUES ('SALON', '5', '2001')");
        db().exec("INSERT INTO Q_disc_kdr (waiter, hall_name, masa) VALUES ('Ali Garson', 'SALON', '5')");
        db().exec("INSERT INTO Q_master_detay_MA (hall_name, Masa) VALUES ('SALON', '5')");
        db().exec("INSERT INTO Q_mars (hall_name, Masa) VALUES ('SALON', '5')");
        // These values repeat what was just written to the table row (bill 1, two guests, the same
        // customer and subtotal). Change both sides together, or the close starts from a screen
        // that disagrees with the database.
        ctx.pos_ed = "SALON";
        ctx.masano = "5";
        ctx.adi_ed = 1;
        ctx.cash_ed = QString::fromUtf8(SampleRestaurant::CashierName);
        ctx.lblpcadi = Terminal;
        ctx.panel.cari_ed = customer;
        ctx.panel.kuv_ed = 2;
        ctx.panel.toplam_ed = subtotal;
    }

    // The payment window's lines: every type offered, in its order, with the amounts entered.
    QList<PaymentLine> pay(const std::map<QString, double> &amounts) {
        // A type without an amount is 0 in the returned line but NULL in Q_sanal. With NAKIT 370
        // alone, the result is one line of 370 and three of 0. A name outside the four listed
        // gives neither a line nor a row.
        QList<PaymentLine> lines;
        for (const char *type : {"NAKIT", "KREDI KARTI", "KREDI", "YEMEK CEKI"}) {
            const auto it = amounts.find(QString::fromLatin1(type));
            lines.append({QString::fromLatin1(type), it == amounts.end() ? 0 : it->second});
            db().exec("INSERT INTO Q_sanal (odeme, tutar, hall_name, Masa) VALUES (?, ?, 'SALON', '5')",
                      {lines.last().odeme, it == amounts.end() ? QVariant() : QVariant(it->second)});
        }
        return lines;
    }

    // Builds the request from ctx as it stands now, so call it after bill() and after any change
    // to ctx. No outside database is passed.
    Closing closing() { return Closing(db(), closeRequest(ctx), prompts, prints); }

    // The database as the close probe program takes it on its command line.
    QStringList probeTarget() {
        // The order is fixed by the probe, which reads its arguments by position; the caller
        // appends the table, the count and the options. The current schema goes along so that the
        // probe's search_path leads to this test's tables.
        if (!database.isPostgres())
            return {database.sqliteFile()};
        const auto pg = test::TestDatabase::pgServer();
        return {"pg",        pg.host, QString::number(pg.port),
                pg.database, pg.user, db().scalar("SELECT current_schema()").toString()};
    }

    // One string per row with the cells joined by "|"; an empty table gives an empty list. A name
    // that is not in Dumps throws std::out_of_range.
    QStringList dump(const QString &name) {
        QStringList rows;
        for (const QSqlRecord &r : db().rows(Dumps.at(name))) {
            QStringList cells;
            for (int i = 0; i < r.count(); ++i)
                cells << cell(r.value(i));
            rows << cells.join('|');
        }
        return rows;
    }
    std::map<QString, QStringList> dumpAll() {
        std::map<QString, QStringList> all;
        for (const auto &[name, sql] : Dumps)
            all[name] = dump(name);
        return all;
    }
};

// Day and D are the same date, one to pass to a close and one as the dumps write it, so they
// change together.
inline const QDate Day(2026, 12, 16);
inline const QString D = "2026-12-16";
// row() spells out the time nine seconds later as a literal of its own, so a change here needs the
// same change there.
inline const QString T = "12:30:00";
// A row of the expected tables with the posting day and the time filled in.
inline QString row(QString text) {
    // The register's wait (9000 ms) passes before the postings.
    return text.replace("<D>", D).replace("<T>", T).replace("<T9>", "12:30:09");
}

// The total is 1 × 320 + 2 × 25 = 370, the amount the payment lines have to cover when there is no
// discount or service.
inline const Bill Lunch{{{"2001", 1, 320, "MUTFAK", 140}, {"4001", 2, 25, "BAR", 8}}};
inline const Bill NamedLunch{{{"2001", 1, 320, "MUTFAK", 140}, {"4001", 2, 25, "BAR", 8}}, "Deniz Yılmaz"};

using Amounts = std::map<QString, double>;

// Every write the closes make (a row inserted, updated or deleted), counted by triggers; the write
// numbered `at` fails.
inline void injectFaults(Db &db) {
    // A table that a close writes to but that is missing here is neither counted nor made to fail,
    // so extend the list along with the close.
    const char *tables[] = {"Q_Customer",  "Q_Customer_details", "Q_adisyon",      "Q_bugs",         "Q_Kasa_Detay",
                            "Q_Items_mov", "Q_disc_kdr",         "Q_master_table", "Q_master_detay", "Q_master_delete",
                            "Q_sanal",     "Q_master_detay_MA",  "Q_mars",         "Q_IBM_ENT",      "Q_yazarkasa_C"};
    db.exec("CREATE TABLE fault (n INTEGER, at INTEGER)");
    // The count is raised before it is compared, so at = 0 never matches and a run only counts its
    // writes in n. With n = 0 and at = 3, two row writes pass and the third fails. Writes of
    // bill() and pay() count too if the triggers already exist, so reset n after them. A failed
    // statement also undoes its own counting.
    db.exec("INSERT INTO fault (n, at) VALUES (0, 0)");
    // PostgreSQL triggers call a function, which must exist before they are created. For a DELETE
    // it returns OLD, because NEW is null there and a BEFORE trigger returning null would silently
    // skip the row.
    if (!db.isSqlite())
        db.exec("CREATE FUNCTION fault_step() RETURNS trigger AS $$ BEGIN "
                "UPDATE fault SET n = n + 1; "
                "IF (SELECT n = at FROM fault) THEN RAISE EXCEPTION 'injected'; END IF; "
                "IF TG_OP = 'DELETE' THEN RETURN OLD; END IF; RETURN NEW; END $$ LANGUAGE plpgsql");
    for (const char *table : tables) {
        const QString t = QString::fromLatin1(table);
        if (db.isSqlite()) {
            // An SQLite trigger takes a single event, hence three per table. Both kinds fire per
            // row, so an UPDATE that touches three rows counts as three writes.
            for (const char *op : {"INSERT", "UPDATE", "DELETE"})
                db.exec(QString("CREATE TRIGGER fault_%1_%2 BEFORE %2 ON %1 BEGIN UPDATE fault SET n = n + 1; "
                                "SELECT RAISE(ABORT, 'injected') WHERE (SELECT n = at FROM fault); END")
                            .arg(t, QString::fromLatin1(op)));
        } else {
            db.exec(QString("CREATE TRIGGER fault_%1 BEFORE INSERT OR UPDATE OR DELETE ON %1 FOR EACH ROW "
                            "EXECUTE FUNCTION fault_step()")
                        .arg(t));
        }
    }
}

} // namespace molvet::test::closes
