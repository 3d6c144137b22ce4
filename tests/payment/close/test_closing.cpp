// The closes row for row: every table a close writes, compared with the rows a close of that bill must
// leave; the refusals, which leave every table as it was; and all-or-nothing under injected failures.
#include "support/fake_fiscal_agent.h"
#include "support/fixtures.h"

#include "app/db/db.h"
#include "app/numbers.h"
#include "app/rights.h"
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

inline void PrintTo(const QString &text, std::ostream *os) {
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList &texts, std::ostream *os) {
    *os << "\n  " << texts.join("\n  ").toStdString();
}

using namespace molvet;

namespace {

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
        if (whileAsking)
            whileAsking();
        return yes;
    }
    bool askRight(int mode) override {
        rightsAsked << mode;
        return right;
    }
    QString askReason() override { return reason; }
    FiscalPrompts &fiscal() override { return *this; }
    bool confirmLimit(const QString &) override { return true; }
    QString askTaxNumber() override { return QStringLiteral("1234567890"); }
    void notice(const QString &text) override { told << text; }
};

// Records each print-out with its payment text and the order lines the table still had then.
struct FakePrints : ClosingPrints {
    Db *db = nullptr;
    Context *ctx = nullptr;
    QStringList printed;

    void record(const char *what) {
        const int lines =
            db->scalar("SELECT COUNT(*) FROM Q_master_detay WHERE hall_name = 'SALON' AND Masa = '5'").toInt();
        printed << QString::fromLatin1(what) + ":" + ctx->edtodemetipi1 + ":" + QString::number(lines);
    }
    void closingReceipt() override { record("receipt"); }
    void closingFooter() override { record("footer"); }
    void transferBill() override { record("transfer"); }
};

struct Order {
    const char *code;
    double quantity;
    double price;
    const char *department;
    double cost;
};

struct Bill {
    QList<Order> orders;
    const char *customer = ""; // empty: walk-in
    double discount = 0;
    double discountPercent = 0;
    double servicePercent = 0;
    double subtotal = -1; // -1: the orders' total less the discount plus the service percent
};

// A value as the expected rows write it: numbers in the shortest form ("40", "313.6"), days ISO.
QString cell(const QVariant &v) {
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(v.toDouble(), 'g', 12);
    default:
        return v.toString();
    }
}

// The check tables of the outside back-office database.
void createCheckTables(Db &out) {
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
const std::map<QString, QString> Dumps = {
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
        agent = std::make_unique<test::FakeFiscalAgent>(database);
        agent->answerWith(answer);
    }

    void SetUp() override {
        SampleDbTest::SetUp();
        prints.db = &db();
        prints.ctx = &ctx;
        db().exec("UPDATE Q_Admin SET hesapkapanis = 1");
        db().exec("UPDATE Q_ITEMS SET DEPARTMENT = 'KDV10' WHERE KDV = 10");
        db().exec("UPDATE Q_ITEMS SET DEPARTMENT = 'KDV20' WHERE KDV = 20");
        db().exec("INSERT INTO Q_yazarkasa_dep (DEPARTMENT, kdv, KSM) VALUES ('KDV10', 10, '1'), ('KDV20', 20, '2')");
    }

    // Table SALON 5 billed under bill 1 with these orders, a print-queue row, a discount giver, an
    // official-bill return and a held item; the context on it as the main window leaves it.
    void bill(const Bill &b) {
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
        const double subtotal = b.subtotal >= 0 ? b.subtotal : total - b.discount + total * b.servicePercent / 100;
        const QString customer = QString::fromUtf8(b.customer);
        db().exec("UPDATE Q_master_table SET waiter = 'Ali Garson', Adsno = 1, adisyaz = 1, pax = 2, total = ?, "
                  "subtotal = ?, indtotal = ?, indpercent = ?, servpercent = ?, HESADI = ? "
                  "WHERE hall_name = 'SALON' AND Masa = '5'",
                  {total, subtotal, b.discount, b.discountPercent, b.servicePercent, customer});
        db().exec("INSERT INTO Q_master_delete (hall_name, masa, ReceteKodu) VALUES ('SALON', '5', '2001')");
        db().exec("INSERT INTO Q_disc_kdr (waiter, hall_name, masa) VALUES ('Ali Garson', 'SALON', '5')");
        db().exec("INSERT INTO Q_master_detay_MA (hall_name, Masa) VALUES ('SALON', '5')");
        db().exec("INSERT INTO Q_mars (hall_name, Masa) VALUES ('SALON', '5')");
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
        QList<PaymentLine> lines;
        for (const char *type : {"NAKIT", "KREDI KARTI", "KREDI", "YEMEK CEKI"}) {
            const auto it = amounts.find(QString::fromLatin1(type));
            lines.append({QString::fromLatin1(type), it == amounts.end() ? 0 : it->second});
            db().exec("INSERT INTO Q_sanal (odeme, tutar, hall_name, Masa) VALUES (?, ?, 'SALON', '5')",
                      {lines.last().odeme, it == amounts.end() ? QVariant() : QVariant(it->second)});
        }
        return lines;
    }

    Closing closing() { return Closing(db(), ctx, prompts, prints); }

    // The database as the close probe program takes it on its command line.
    QStringList probeTarget() {
        if (!database.isPostgres())
            return {database.sqliteFile()};
        const auto pg = test::TestDatabase::pgServer();
        return {"pg",        pg.host, QString::number(pg.port),
                pg.database, pg.user, db().scalar("SELECT current_schema()").toString()};
    }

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

const QDate Day(2026, 12, 16);
const QString D = "2026-12-16";
const QString T = "12:30:00";
// A row of the expected tables with the posting day and the time filled in.
QString row(QString text) {
    // The register's wait (9000 ms) passes before the postings.
    return text.replace("<D>", D).replace("<T>", T).replace("<T9>", "12:30:09");
}

const Bill Lunch{{{"2001", 1, 320, "MUTFAK", 140}, {"4001", 2, 25, "BAR", 8}}};
const Bill NamedLunch{{{"2001", 1, 320, "MUTFAK", 140}, {"4001", 2, 25, "BAR", 8}}, "Deniz Yılmaz"};

const QString Freed = "|0|0|0||0|0|0|0|0|0";
const QString FreedKeepLines = "|0|0|0||0|0|4|0|0|0";
const QString WalkInKöfte = "Satış|2001|Izgara Köfte|Ana Yemekler|MUTFAK|0|0|0|1|1|320|320|10|SALON|Günlük Müsteri|"
                            "Kasa|1|140|0|Ali Garson|0|1|<D>";
const QString WalkInÇay =
    "Satış|4001|Çay|İçecekler|BAR|0|0|0|2|2|25|50|20|SALON|Günlük Müsteri|Kasa|1|8|0|Ali Garson|0|1|<D>";

using Amounts = std::map<QString, double>;

struct Case {
    const char *name;
    Bill bill;
    Amounts paid; // the payment window's lines, entered before the close
    std::function<void(ClosingTest &)> setup;
    std::function<CloseResult(ClosingTest &)> close;
    CloseStop stop;
    // Expected rows of the tables named; a table not named must be as before the close.
    std::map<QString, QStringList> rows;
    QStringList printed;
    QStringList told;
    std::function<void(ClosingTest &)> check = {};
};

// A register configured, its agent answering as told; the hand-off values left over from an earlier
// close, which this close must not carry.
void registerAnswering(ClosingTest &t, test::FakeFiscalAgent::Answer answer) {
    t.answerRegister(answer);
    t.sql().exec("INSERT INTO Q_Yazarkasa (KASA, \"limit\", kasaaktif) VALUES ('KASA-1', 100000, 1)");
    t.ctx.kasa = {QStringLiteral("12"), QStringLiteral("9"), 999, QStringLiteral("9")};
}

const QList<Case> &cases() {
    static const QList<Case> all = {
        {"walk-in cash",
         Lunch,
         {{"NAKIT", 370}},
         {},
         [](ClosingTest &t) { return t.closing().closeTable(t.entered, Day); },
         CloseStop::None,
         {{"accounts", {"SALON|SALON|Kasa|NAKIT|NAKIT|370|0|1|<D>|<T>|2|Ali Garson|SALON|0"}},
          {"journal", {"1|NAKIT|<D>|<T>|Ayşe Kasiyer|Ali Garson|SALON||370|0|0|0|0||SALON|5"}},
          {"audit", {"HESAP ODEME|P.O.S.: SALON MasaNo:5|Toplam: NAKIT  370|0|1|SALON|5|<D>|<T>"}},
          {"cash", {"Ayşe Kasiyer|<D>|<T>|1.Adisyon|NAKIT|370|SALON|1|0"}},
          {"stock", {WalkInKöfte, WalkInÇay}},
          {"table", {Freed}}},
         {"receipt:NAKIT 370:2"},
         {}},
        {"two types with discount and service",
         Bill{{{"2001", 1, 320, "MUTFAK", 140}, {"1001", 1, 90, "MUTFAK", 25}}, "", 10, 0, 10},
         {{"NAKIT", 200}, {"KREDI KARTI", 241}},
         {},
         [](ClosingTest &t) { return t.closing().closeTable(t.entered, Day); },
         CloseStop::None,
         {{"accounts",
           {"SALON|SALON|Kasa|NAKIT|NAKIT|200|0|1|<D>|<T>|2|Ali Garson|SALON|10",
            "SALON|SALON|Kasa|KREDI KARTI|KREDI KARTI|241|0|1|<D>|<T>|2|Ali Garson|SALON|10"}},
          // Service 410 / 100 × 10 and the discount land on the last posted type's row.
          {"journal",
           {"1|NAKIT|<D>|<T>|Ayşe Kasiyer|Ali Garson|SALON||200|0|0|0|0||SALON|5",
            "1|KREDI KARTI|<D>|<T>|Ayşe Kasiyer|Ali Garson|SALON||241|10|41|0|0||SALON|5"}},
          {"audit",
           {"HESAP ODEME|P.O.S.: SALON MasaNo:5|Toplam: NAKIT  200|0|1|SALON|5|<D>|<T>",
            "HESAP ODEME|P.O.S.: SALON MasaNo:5|Toplam: KREDI KARTI  241|0|1|SALON|5|<D>|<T>"}},
          {"cash",
           {"Ayşe Kasiyer|<D>|<T>|1.Adisyon|NAKIT|200|SALON|1|0",
            "Ayşe Kasiyer|<D>|<T>|1.Adisyon|KREDI KARTI|241|SALON|1|0"}},
          // Discount 10 of 410 is 2.44 %, rounded half up to 2 %: 320 − 6.4 and 90 − 1.8.
          {"stock",
           {"Satış|2001|Izgara Köfte|Ana Yemekler|MUTFAK|0|0|0|1|1|320|313.6|10|SALON|Günlük Müsteri|Kasa|1|140|0|"
            "Ali Garson|0|1|<D>",
            "Satış|1001|Mercimek Çorbası|Çorbalar|MUTFAK|0|0|0|1|1|90|88.2|10|SALON|Günlük Müsteri|Kasa|1|25|0|"
            "Ali Garson|0|1|<D>"}},
          {"table", {Freed}}},
         {"receipt:NAKIT 200KREDI KARTI 241:2"},
         {}},
        {"named customer on credit within the limit",
         NamedLunch,
         {{"NAKIT", 70}, {"KREDI", 300}},
         {},
         [](ClosingTest &t) { return t.closing().closeTable(t.entered, Day); },
         CloseStop::None,
         {{"accounts",
           {"120.001|Deniz Yılmaz|Müşteri|NAKIT|NAKIT|70|70|1|<D>|<T>|2|Ali Garson|SALON|0",
            "SALON|SALON|Kasa|NAKIT|NAKIT|70|70|1|<D>|<T>|2|Ali Garson|SALON|0",
            "120.001|Deniz Yılmaz|Müşteri|KREDI|KREDI|300|0|1|<D>|<T>|2|Ali Garson|SALON|0",
            "SALON|SALON|Kasa|KREDI|KREDI|300|300|1|<D>|<T>|2|Ali Garson|SALON|0"}},
          {"journal",
           {"1|NAKIT|<D>|<T>|Ayşe Kasiyer|Ali Garson|Deniz Yılmaz|120.001|70|0|0|0|0||SALON|5",
            "1|KREDI|<D>|<T>|Ayşe Kasiyer|Ali Garson|Deniz Yılmaz|120.001|300|0|0|0|0||SALON|5"}},
          {"audit",
           {"HESAP ODEME|P.O.S.: SALON MasaNo:5|Toplam: NAKIT  70|0|1|SALON|5|<D>|<T>",
            "HESAP ODEME|P.O.S.: SALON MasaNo:5|Toplam: KREDI  300|0|1|SALON|5|<D>|<T>"}},
          {"cash",
           {"Ayşe Kasiyer|<D>|<T>|1.Adisyon|NAKIT|70|SALON|1|0", "Ayşe Kasiyer|<D>|<T>|1.Adisyon|KREDI|300|SALON|1|0"}},
          {"stock",
           {"Satış|2001|Izgara Köfte|Ana Yemekler|MUTFAK|0|0|0|1|1|320|320|10|120.001|Deniz Yılmaz|Müşteri|1|140|0|"
            "Ali Garson|0|1|<D>",
            "Satış|4001|Çay|İçecekler|BAR|0|0|0|2|2|25|50|20|120.001|Deniz Yılmaz|Müşteri|1|8|0|Ali Garson|0|1|<D>"}},
          {"table", {Freed}},
          {"customer", {"120.001|300|0"}}},
         {"receipt:NAKIT 70KREDI 300:2"},
         {closing::CreditQuestion.instruction}},
        {"named customer over the credit limit",
         NamedLunch,
         {{"NAKIT", 170}, {"KREDI", 200}},
         [](ClosingTest &t) { t.sql().exec("UPDATE Q_Customer SET usedkredi = 900 WHERE HESNO = '120.001'"); },
         [](ClosingTest &t) { return t.closing().closeTable(t.entered, Day); },
         CloseStop::CreditLimit,
         {},
         {},
         {closing::CreditQuestion.instruction, closing::CreditLimit.instruction}},
        {"credit used up by another terminal while the question is asked",
         NamedLunch,
         {{"NAKIT", 70}, {"KREDI", 300}},
         [](ClosingTest &t) {
             t.prompts.whileAsking = [&t] {
                 t.sql().exec("UPDATE Q_Customer SET usedkredi = usedkredi + 900 WHERE HESNO = '120.001'");
             };
         },
         [](ClosingTest &t) { return t.closing().closeTable(t.entered, Day); },
         CloseStop::CreditLimit,
         {{"customer", {"120.001|900|0"}}},
         {},
         {closing::CreditQuestion.instruction, closing::CreditLimit.instruction}},
        {"named customer says No to the credit",
         NamedLunch,
         {{"KREDI", 370}},
         [](ClosingTest &t) { t.prompts.yes = false; },
         [](ClosingTest &t) { return t.closing().closeTable(t.entered, Day); },
         CloseStop::CreditDeclined,
         {},
         {},
         {closing::CreditQuestion.instruction}},
        {"walk-in on credit",
         Lunch,
         {{"NAKIT", 70}, {"KREDI", 300}},
         {},
         [](ClosingTest &t) { return t.closing().closeTable(t.entered, Day); },
         CloseStop::WalkInCredit,
         {},
         {},
         {closing::WalkInCredit.instruction}},
        {"a cent short",
         Lunch,
         {{"NAKIT", 369.99}},
         {},
         [](ClosingTest &t) { return t.closing().closeTable(t.entered, Day); },
         CloseStop::SumMismatch,
         {},
         {},
         {closing::SumMismatch.instruction}},
        {"complimentary walk-in",
         Lunch,
         {{"NAKIT", 370}}, // entered amounts play no part
         [](ClosingTest &t) { t.prompts.reason = "Doğum günü"; },
         [](ClosingTest &t) { return t.closing().closeFree(FreeCloseKind::Complimentary, Day); },
         CloseStop::None,
         {{"accounts", {"SALON|SALON|Kasa|IKRAM  Doğum günü|IKRAM|0|0|1|<D>|<T>|2|Ali Garson|SALON|0"}},
          {"journal", {"1|IKRAM|<D>|<T>|Ayşe Kasiyer|Ali Garson|||0|0|0|0|0|0|SALON|5"}},
          {"audit", {"IKRAMSALON|P.O.S.: SALON MasaNo:5|Toplam:370|0|1|SALON|5|<D>|<T>"}},
          {"stock",
           {"IKRAM|2001|Izgara Köfte|Ana Yemekler|MUTFAK|0|0|0|1|1|320|0|10|SALON|Günlük Müsteri|Kasa|1|140|0|"
            "IKRAMDoğum günü|0|1|<D>",
            "IKRAM|4001|Çay|İçecekler|BAR|0|0|0|2|2|25|0|20|SALON|Günlük Müsteri|Kasa|1|8|0|IKRAMDoğum günü|0|1|<D>"}},
          {"table", {Freed}}},
         {"receipt:IKRAM:2", "footer:IKRAM:2"},
         {}},
        {"unpaid, named customer within the allowance",
         NamedLunch,
         {},
         [](ClosingTest &t) { t.sql().exec("UPDATE Q_Customer SET garson_maxodenmez = 500 WHERE HESNO = '120.001'"); },
         [](ClosingTest &t) { return t.closing().closeFree(FreeCloseKind::Unpaid, Day); },
         CloseStop::None,
         {{"accounts",
           {"120.001|Deniz Yılmaz|Müşteri|ODENMEZ  |ODENMEZ|0|0|1|<D>|<T>|2|Ali Garson|SALON|0",
            "SALON|SALON|Kasa|ODENMEZ|ODENMEZ|0|0|1|<D>|<T>|2|Ali Garson|SALON|0"}},
          {"journal", {"1|ODENMEZ|<D>|<T>|Ayşe Kasiyer|Ali Garson|Deniz Yılmaz||0|0|0|0|0|0|SALON|5"}},
          {"audit", {"ODENMEZSALON|P.O.S.: SALON MasaNo:5|Toplam:370|0|1|SALON|5|<D>|<T>"}},
          {"stock",
           {"ODENMEZ|2001|Izgara Köfte|Ana Yemekler|MUTFAK|0|0|0|1|1|320|0|10|120.001|Deniz Yılmaz|Müşteri|1|140|0|"
            "ODENMEZ|0|1|<D>",
            "ODENMEZ|4001|Çay|İçecekler|BAR|0|0|0|2|2|25|0|20|120.001|Deniz Yılmaz|Müşteri|1|8|0|ODENMEZ|0|1|<D>"}},
          {"table", {Freed}},
          {"customer", {"120.001|0|370"}}},
         {"receipt:ODENMEZ:2", "footer:ODENMEZ:2"},
         {}},
        {"unpaid, named customer over the allowance",
         NamedLunch,
         {},
         [](ClosingTest &t) { t.sql().exec("UPDATE Q_Customer SET garson_maxodenmez = 300 WHERE HESNO = '120.001'"); },
         [](ClosingTest &t) { return t.closing().closeFree(FreeCloseKind::Unpaid, Day); },
         CloseStop::Allowance,
         {},
         {},
         {closing::AllowanceExceeded.instruction}},
        {"complimentary refused by the code dialog",
         Lunch,
         {},
         [](ClosingTest &t) { t.prompts.right = false; },
         [](ClosingTest &t) { return t.closing().closeFree(FreeCloseKind::Complimentary, Day); },
         CloseStop::Approval,
         {},
         {},
         {closing::FreeCloseCancelled.instruction}},
        {"three-ingredient recipe",
         Bill{{{"2001", 2, 320, "MUTFAK", 280}}},
         {{"NAKIT", 640}},
         [](ClosingTest &t) {
             t.sql().exec("INSERT INTO Q_ITEMS (KODU, ADI, GRUP, BIRIMAGR) VALUES ('9001', 'Kıyma', 'Hammadde', 1000), "
                          "('9002', 'Soğan', 'Hammadde', 1000), ('9003', 'Ekmek', 'Hammadde', 1)");
             t.sql().exec("INSERT INTO Q_ITEMS_DETAY (ReceteKodu, StokKodu, StokAdi, Miktar, Tutar, AMBMIKTAR) VALUES "
                          "('2001', '9001', 'Kıyma', 0.15, 60, 'KG'), ('2001', '9002', 'Soğan', 0.05, 2, 'KG'), "
                          "('2001', '9003', 'Ekmek', 1, NULL, 'AD')");
         },
         [](ClosingTest &t) { return t.closing().closeTable(t.entered, Day); },
         CloseStop::None,
         {{"accounts", {"SALON|SALON|Kasa|NAKIT|NAKIT|640|0|1|<D>|<T>|2|Ali Garson|SALON|0"}},
          {"journal", {"1|NAKIT|<D>|<T>|Ayşe Kasiyer|Ali Garson|SALON||640|0|0|0|0||SALON|5"}},
          {"audit", {"HESAP ODEME|P.O.S.: SALON MasaNo:5|Toplam: NAKIT  640|0|1|SALON|5|<D>|<T>"}},
          {"cash", {"Ayşe Kasiyer|<D>|<T>|1.Adisyon|NAKIT|640|SALON|1|0"}},
          // The sale row, then the ingredients by name: quantity and amount per portion times 2.
          {"stock",
           {"Satış|2001|Izgara Köfte|Ana Yemekler|MUTFAK|0|0|0|2|2|320|640|10|SALON|Günlük Müsteri|Kasa|1|280|0|"
            "Ali Garson|0|1|<D>",
            "Satış|9003|Ekmek|Hammadde|MUTFAK|AD|1|1|2|2|0|0|0|SALON|Günlük Müsteri|Kasa|0|0|0||0|1|<D>",
            "Satış|9001|Kıyma|Hammadde|MUTFAK|KG|1000|0.15|2|0.3|60|120|0|SALON|Günlük Müsteri|Kasa|0|60|0||0|1|<D>",
            "Satış|9002|Soğan|Hammadde|MUTFAK|KG|1000|0.05|2|0.1|2|4|0|SALON|Günlük Müsteri|Kasa|0|2|0||0|1|<D>"}},
          {"table", {Freed}}},
         {"receipt:NAKIT 640:1"},
         {}},
        {"one-touch cash with service",
         Bill{{{"2001", 1, 320, "MUTFAK", 140}, {"4001", 2, 25, "BAR", 8}}, "", 0, 0, 10},
         {},
         {},
         [](ClosingTest &t) { return t.closing().closeOneTouch("NAKIT"); },
         CloseStop::None,
         {{"cash", {"Ayşe Kasiyer|<D>|<T>|1.Adisyon|NAKIT|407|SALON|1|0"}},
          {"accounts", {"SALON|SALON|Kasa|Pos Ödeme|NAKIT|407|0|1|<D>|<T>|2|Ali Garson|SALON|0"}},
          {"audit", {"HESAP ODEME|P.O.S.: SALON MasaNo:5|Toplam:407|0|1|SALON|5|<D>|<T>"}},
          {"stock", {WalkInKöfte, WalkInÇay}},
          // The placeholder becomes the journal row: covers 2, service 370 / 100 × 10.
          {"journal", {"1|NAKIT|<D>|<T>|Ayşe Kasiyer|Ali Garson|||407|0|37|2|0|0|SALON|5"}},
          {"table", {Freed}}},
         {"receipt:NAKIT:2"},
         {}},
        {"quick close of a named customer with discount",
         Bill{{{"2001", 1, 320, "MUTFAK", 140}, {"4001", 2, 25, "BAR", 8}}, "Deniz Yılmaz", 18.5, 5},
         {},
         {},
         [](ClosingTest &t) { return t.closing().closeQuick("KREDI KARTI"); },
         CloseStop::None,
         {{"cash", {"Ayşe Kasiyer|<D>|<T>|1.Adisyon|KREDI KARTI|351.5|SALON|1|0"}},
          {"accounts",
           {"120.001|Deniz Yılmaz|Müşteri|Pos Ödeme|KREDI KARTI|351.5|351.5|1|<D>|<T>|2|Ali Garson|SALON|18.5",
            "SALON|SALON|Kasa|Pos Ödeme|KREDI KARTI|351.5|351.5|1|<D>|<T>|2|Ali Garson|SALON|18.5"}},
          {"audit", {"HESAP ODEME|P.O.S.: SALON MasaNo:5|Toplam:351,5|0|1|SALON|5|<D>|<T>"}},
          // 18.5 of 370 is 5 %: 320 − 16 and 50 − 2.5; Vade carries −5.
          {"stock",
           {"Satış|2001|Izgara Köfte|Ana Yemekler|MUTFAK|0|0|0|1|1|320|304|10|120.001|Deniz Yılmaz|Müşteri|1|140|-5|"
            "Ali Garson|0|1|<D>",
            "Satış|4001|Çay|İçecekler|BAR|0|0|0|2|2|25|47.5|20|120.001|Deniz Yılmaz|Müşteri|1|8|-5|Ali Garson|0|1|"
            "<D>"}},
          {"journal", {"1|KREDI KARTI|<D>|<T>|Ayşe Kasiyer|Ali Garson|Deniz Yılmaz||351.5|18.5|0|2|0|0|SALON|5"}},
          {"table", {Freed}}},
         {"receipt:KREDI KARTI:2", "footer:KREDI KARTI:2"},
         {}},
        {"a zero-amount bill keeps one journal row",
         Bill{{{"4001", 1, 0, "BAR", 0}}},
         {{"NAKIT", 0}},
         {},
         [](ClosingTest &t) { return t.closing().closeTable(t.entered, Day); },
         CloseStop::None,
         {{"journal", {"1|NAKIT|<D>|<T>|Ayşe Kasiyer|Ali Garson|SALON||0|0|0|0|0||SALON|5"}},
          {"stock",
           {"Satış|4001|Çay|İçecekler|BAR|0|0|0|1|1|0|0|20|SALON|Günlük Müsteri|Kasa|1|0|0|Ali Garson|0|1|<D>"}},
          {"table", {Freed}}},
         {"receipt::1"},
         {}},
        {"a table note in place of a customer closes as a walk-in",
         Bill{{{"2001", 1, 320, "MUTFAK", 140}, {"4001", 2, 25, "BAR", 8}}, "Pencere kenarı"},
         {{"NAKIT", 370}},
         {},
         [](ClosingTest &t) { return t.closing().closeTable(t.entered, Day); },
         CloseStop::None,
         {{"accounts", {"SALON|SALON|Kasa|NAKIT|NAKIT|370|0|1|<D>|<T>|2|Ali Garson|SALON|0"}},
          {"journal", {"1|NAKIT|<D>|<T>|Ayşe Kasiyer|Ali Garson|SALON||370|0|0|0|0||SALON|5"}},
          {"audit", {"HESAP ODEME|P.O.S.: SALON MasaNo:5|Toplam: NAKIT  370|0|1|SALON|5|<D>|<T>"}},
          {"cash", {"Ayşe Kasiyer|<D>|<T>|1.Adisyon|NAKIT|370|SALON|1|0"}},
          {"stock", {WalkInKöfte, WalkInÇay}},
          {"table", {Freed}}},
         {"receipt:NAKIT 370:2"},
         {closing::CustomerCardMissing.instruction}},
        {"quick close of a recipe with waste",
         Bill{{{"2001", 1, 320, "MUTFAK", 140}}},
         {},
         [](ClosingTest &t) {
             t.sql().exec("INSERT INTO Q_ITEMS (KODU, ADI, GRUP, BIRIMAGR) VALUES ('9001', 'Kıyma', 'Hammadde', 1000), "
                          "('9002', 'Soğan', 'Hammadde', 1000)");
             t.sql().exec(
                 "INSERT INTO Q_ITEMS_DETAY (ReceteKodu, StokKodu, StokAdi, Miktar, Tutar, AMBMIKTAR, firemik, "
                 "firetut) VALUES ('2001', '9001', 'Kıyma', 0.15, 60, 'KG', 0.02, 8), "
                 "('2001', '9002', 'Soğan', 0.05, 2, 'KG', 0, 0)");
         },
         [](ClosingTest &t) { return t.closing().closeQuick("NAKIT"); },
         CloseStop::None,
         {{"cash", {"Ayşe Kasiyer|<D>|<T>|1.Adisyon|NAKIT|320|SALON|1|0"}},
          {"accounts", {"SALON|SALON|Kasa|Pos Ödeme|NAKIT|320|0|1|<D>|<T>|2|Ali Garson|SALON|0"}},
          {"audit", {"HESAP ODEME|P.O.S.: SALON MasaNo:5|Toplam:320|0|1|SALON|5|<D>|<T>"}},
          // A waste row follows the ingredient whose firemik is above 0, none the other.
          {"stock",
           {"Satış|2001|Izgara Köfte|Ana Yemekler|MUTFAK|0|0|0|1|1|320|320|10|SALON|Günlük Müsteri|Kasa|1|140|0|"
            "Ali Garson|0|1|<D>",
            "Satış|9001|Kıyma|Hammadde|MUTFAK|KG|1000|0.15|1|0.15|60|60|0|SALON|Günlük Müsteri|Kasa|0|60|0||0|1|<D>",
            "Zayi|9001|Kıyma|Hammadde|MUTFAK|KG|1000|0.02|0.02|0.02|8|8|0|SALON|Günlük Müsteri|Kasa|0|8|0||0|1|<D>",
            "Satış|9002|Soğan|Hammadde|MUTFAK|KG|1000|0.05|1|0.05|2|2|0|SALON|Günlük Müsteri|Kasa|0|2|0||0|1|<D>"}},
          {"journal", {"1|NAKIT|<D>|<T>|Ayşe Kasiyer|Ali Garson|||320|0|0|2|0|0|SALON|5"}},
          {"table", {Freed}}},
         {"receipt:NAKIT:1", "footer:NAKIT:1"},
         {}},
        {"register approves a split payment",
         Lunch,
         {{"NAKIT", 200}, {"KREDI KARTI", 170}},
         [](ClosingTest &t) { registerAnswering(t, test::FakeFiscalAgent::Answer::Approve); },
         [](ClosingTest &t) { return t.closing().closeTable(t.entered, Day); },
         CloseStop::None,
         {{"accounts",
           {"SALON|SALON|Kasa|NAKIT|NAKIT|200|0|1|<D>|<T9>|2|Ali Garson|SALON|0",
            "SALON|SALON|Kasa|KREDI KARTI|KREDI KARTI|170|0|1|<D>|<T9>|2|Ali Garson|SALON|0"}},
          {"journal",
           {"1|NAKIT|<D>|<T9>|Ayşe Kasiyer|Ali Garson|SALON||200|0|0|0|0||SALON|5",
            "1|KREDI KARTI|<D>|<T9>|Ayşe Kasiyer|Ali Garson|SALON||170|0|0|0|0||SALON|5"}},
          {"audit",
           {"HESAP ODEME|P.O.S.: SALON MasaNo:5|Toplam: NAKIT  200|0|1|SALON|5|<D>|<T9>",
            "HESAP ODEME|P.O.S.: SALON MasaNo:5|Toplam: KREDI KARTI  170|0|1|SALON|5|<D>|<T9>"}},
          {"cash",
           {"Ayşe Kasiyer|<D>|<T9>|1.Adisyon|NAKIT|200|SALON|1|0",
            "Ayşe Kasiyer|<D>|<T9>|1.Adisyon|KREDI KARTI|170|SALON|1|0"}},
          {"stock", {WalkInKöfte, WalkInÇay}},
          {"table", {Freed}},
          // Two payments go to the register as rows, with the types' register codes and bank indexes.
          {"register", {"1|200|1|1", "1|170|2|2"}}},
         {"receipt:NAKIT 200KREDI KARTI 170:2"},
         {},
         [](ClosingTest &t) {
             EXPECT_EQ(t.agent->waits(), QList<qint64>{9000});
             EXPECT_EQ(t.ctx.kasa.paymentCode, QString()); // nothing carried from the earlier close
             EXPECT_EQ(t.ctx.kasa.amount, 0);
         }},
        {"register approves a single payment",
         Lunch,
         {{"NAKIT", 370}},
         [](ClosingTest &t) { registerAnswering(t, test::FakeFiscalAgent::Answer::Approve); },
         [](ClosingTest &t) { return t.closing().closeTable(t.entered, Day); },
         CloseStop::None,
         {{"accounts", {"SALON|SALON|Kasa|NAKIT|NAKIT|370|0|1|<D>|<T9>|2|Ali Garson|SALON|0"}},
          {"journal", {"1|NAKIT|<D>|<T9>|Ayşe Kasiyer|Ali Garson|SALON||370|0|0|0|0||SALON|5"}},
          {"audit", {"HESAP ODEME|P.O.S.: SALON MasaNo:5|Toplam: NAKIT  370|0|1|SALON|5|<D>|<T9>"}},
          {"cash", {"Ayşe Kasiyer|<D>|<T9>|1.Adisyon|NAKIT|370|SALON|1|0"}},
          {"stock", {WalkInKöfte, WalkInÇay}},
          {"table", {Freed}}},
         {"receipt:NAKIT 370:2"},
         {},
         [](ClosingTest &t) {
             EXPECT_EQ(t.ctx.kasa.paymentCode, QStringLiteral("1"));
             EXPECT_EQ(t.ctx.kasa.amount, 370);
             EXPECT_EQ(t.ctx.kasa.bankIndex, QStringLiteral("1"));
         }},
        {"register silent",
         Lunch,
         {{"NAKIT", 200}, {"KREDI KARTI", 170}},
         [](ClosingTest &t) { registerAnswering(t, test::FakeFiscalAgent::Answer::Silent); },
         [](ClosingTest &t) { return t.closing().closeTable(t.entered, Day); },
         CloseStop::Register,
         {{"register", {"1|200|1|1", "1|170|2|2"}}},
         {},
         {QStringLiteral("KASA YAZDIRMA HATASI ")}},
        {"register silent on a quick close",
         Lunch,
         {},
         [](ClosingTest &t) { registerAnswering(t, test::FakeFiscalAgent::Answer::Silent); },
         [](ClosingTest &t) { return t.closing().closeQuick("NAKIT"); },
         CloseStop::Register,
         {},
         {},
         {QStringLiteral("KASA YAZDIRMA HATASI ")}},
    };
    return all;
}

// The longest reason the reason window lets through fits every column it lands in.
TEST_F(ClosingTest, TheLongestReasonFitsItsColumns) {
    bill(NamedLunch);
    prompts.reason = QString(closing::ReasonMaxLength, QChar(u'Ş'));
    sql().exec("UPDATE Q_Customer SET garson_maxodenmez = -1 WHERE HESNO = '120.001'");
    ASSERT_TRUE(closing().closeFree(FreeCloseKind::Unpaid, Day).closed());
    EXPECT_EQ(sql().scalar("SELECT Detay FROM Q_Customer_details WHERE HESNO = '120.001'").toString(),
              "ODENMEZ  " + prompts.reason);
    EXPECT_EQ(sql().scalar("SELECT ack FROM Q_Items_mov WHERE StokKodu = '2001'").toString(),
              "ODENMEZ" + prompts.reason);
}

// A close repeated for a bill already closed (another terminal, a second touch) posts nothing.
TEST_F(ClosingTest, ABillIsClosedOnce) {
    bill(Lunch);
    const QList<PaymentLine> lines = pay({{"NAKIT", 370}});
    ASSERT_TRUE(closing().closeTable(lines, Day).closed());
    const auto after = dumpAll();
    ctx.masano = "5";
    EXPECT_EQ(closing().closeTable(lines, Day).stop, CloseStop::SumMismatch); // the table is free: 0 due
    ctx.masano = "5";
    EXPECT_EQ(closing().closeQuick("NAKIT").stop, CloseStop::NotPayable);
    ctx.masano = "5";
    EXPECT_EQ(closing().closeFree(FreeCloseKind::Complimentary, Day).stop, CloseStop::NotPayable);
    EXPECT_EQ(dumpAll(), after);
}

struct CloseCase : ClosingTest, ::testing::WithParamInterface<int> {};

TEST_P(CloseCase, WritesItsRows) {
    const Case &c = cases()[GetParam()];
    bill(c.bill);
    if (!c.paid.empty())
        entered = pay(c.paid);
    if (c.setup)
        c.setup(*this);
    const auto before = dumpAll();
    const CloseResult result = c.close(*this);
    EXPECT_EQ(result.stop, c.stop);
    for (const auto &[name, rows] : dumpAll()) {
        SCOPED_TRACE(name.toStdString());
        const auto expected = c.rows.find(name);
        if (expected == c.rows.end()) {
            EXPECT_EQ(rows, before.at(name));
            continue;
        }
        QStringList want;
        for (const QString &r : expected->second)
            want << row(r);
        EXPECT_EQ(rows, want);
    }
    EXPECT_EQ(prints.printed, c.printed);
    EXPECT_EQ(prompts.told, c.told);
    EXPECT_EQ(ctx.masano, c.stop == CloseStop::None ? QString() : QStringLiteral("5"));
    if (c.check)
        c.check(*this);
}

INSTANTIATE_TEST_SUITE_P(Closes, CloseCase, ::testing::Range(0, int(cases().size())),
                         [](const ::testing::TestParamInfo<int> &info) {
                             QString name = QString::fromUtf8(cases()[info.param].name);
                             for (QChar &ch : name)
                                 if (!ch.isLetterOrNumber() || ch.unicode() > 127)
                                     ch = '_';
                             return name.toStdString();
                         });

// Every write the closes make (a row inserted, updated or deleted), counted by triggers; the write
// numbered `at` fails.
void injectFaults(Db &db) {
    const char *tables[] = {"Q_Customer",  "Q_Customer_details", "Q_adisyon",      "Q_bugs",         "Q_Kasa_Detay",
                            "Q_Items_mov", "Q_disc_kdr",         "Q_master_table", "Q_master_detay", "Q_master_delete",
                            "Q_sanal",     "Q_master_detay_MA",  "Q_mars",         "Q_IBM_ENT",      "Q_yazarkasa_C"};
    db.exec("CREATE TABLE fault (n INTEGER, at INTEGER)");
    db.exec("INSERT INTO fault (n, at) VALUES (0, 0)");
    if (!db.isSqlite())
        db.exec("CREATE FUNCTION fault_step() RETURNS trigger AS $$ BEGIN "
                "UPDATE fault SET n = n + 1; "
                "IF (SELECT n = at FROM fault) THEN RAISE EXCEPTION 'injected'; END IF; "
                "IF TG_OP = 'DELETE' THEN RETURN OLD; END IF; RETURN NEW; END $$ LANGUAGE plpgsql");
    for (const char *table : tables) {
        const QString t = QString::fromLatin1(table);
        if (db.isSqlite()) {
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

const Case &caseNamed(const char *name) {
    for (const Case &c : cases())
        if (QLatin1String(c.name) == QLatin1String(name))
            return c;
    throw std::logic_error(name);
}

struct AllOrNothing : ClosingTest, ::testing::WithParamInterface<const char *> {};

// A close interrupted at each of its writes in turn leaves every table as it was; once no write
// fails, the close posts exactly once.
TEST_P(AllOrNothing, EachWriteFailingInTurnLeavesEveryTable) {
    const Case &c = caseNamed(GetParam());
    bill(c.bill);
    if (!c.paid.empty())
        entered = pay(c.paid);
    if (c.setup)
        c.setup(*this);
    injectFaults(sql());
    const auto before = dumpAll();
    int failures = 0;
    CloseResult result;
    for (int at = 1;; ++at) {
        ASSERT_LT(at, 500) << "the close never got through";
        SCOPED_TRACE(at);
        sql().exec("UPDATE fault SET n = 0, at = ?", {at});
        ctx.masano = "5";
        try {
            result = c.close(*this);
        } catch (const DbError &) {
            ++failures;
            EXPECT_EQ(dumpAll(), before);
            continue;
        }
        break;
    }
    EXPECT_GT(failures, 10);
    ASSERT_EQ(result.stop, CloseStop::None);
    for (const auto &[name, rows] : c.rows) {
        SCOPED_TRACE(name.toStdString());
        QStringList want;
        for (const QString &r : rows)
            want << row(r);
        EXPECT_EQ(dump(name), want);
    }
}

INSTANTIATE_TEST_SUITE_P(Closes, AllOrNothing,
                         ::testing::Values("named customer on credit within the limit", "complimentary walk-in",
                                           "unpaid, named customer within the allowance", "one-touch cash with service",
                                           "quick close of a named customer with discount"),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             std::string name = info.param;
                             for (char &ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

// The outside back-office database, stood in by an SQLite file with the check tables.
struct CheckHandOff : ClosingTest {
    std::unique_ptr<Db> outside;
    QString connection = QStringLiteral("outside-back-office");

    void SetUp() override {
        ClosingTest::SetUp();
        QSqlDatabase link = QSqlDatabase::addDatabase("QSQLITE", connection);
        link.setDatabaseName(database.dir() + "/genius.db");
        ASSERT_TRUE(link.open());
        outside = std::make_unique<Db>(link);
        outside->exec("CREATE TABLE CHECK_HEADER (ID INTEGER, TABLE_NUM INTEGER, FK_POS INTEGER, FK_USER INTEGER, "
                      "FK_OPENING_USER INTEGER, FK_CLOSING_USER INTEGER, TRANS_DATE DATE, GROSS_TOTAL REAL, "
                      "BILL_NUMBER VARCHAR(20), DISCOUNT_PERCENT REAL, FK_TRANSACTION_HEADER INTEGER)");
        outside->exec("CREATE TABLE CHECK_LINE (ID INTEGER, LINE_NO INTEGER, FK_CHECK_HEADER INTEGER, "
                      "FK_CHECK_LINE INTEGER, ITEM_TYPE INTEGER, VAT_PERCENT REAL, FK_DEPARTMENT_VAT VARCHAR(20), "
                      "AMOUNT REAL, FK_UNIT INTEGER, FK_PAYMENT_TYPE INTEGER, UNIT_PRICE REAL, ORG_UNIT_PRICE REAL, "
                      "FK_STOCK_CARD VARCHAR(100), STOCK_CODE VARCHAR(20), DESCRIPTION VARCHAR(200), "
                      "BARCODE VARCHAR(50), CREATE_DATE DATE, MODIFY_DATE DATE, FK_USER_CREATE INTEGER, "
                      "FK_USER_MODIFY INTEGER, FK_STORE_LU INTEGER, FK_STORE_LS INTEGER, UPDATESEQ INTEGER, "
                      "CURRENCY_UNIT_PRICE REAL, MULDIV REAL, DISCOUNT_TOTAL REAL)");
        // A check the outside system has not taken over: its number is not used again.
        outside->exec("INSERT INTO CHECK_HEADER (ID, TABLE_NUM) VALUES (900, 3)");
        sql().exec("UPDATE Q_admin_c SET ibmaktar = 1");
        sql().exec("UPDATE Q_IBM_ENT SET FK_POS = 7, FK_USER = 42, kasano = 20");
        sql().exec("INSERT INTO Q_odemetipi (odemetipi, ask_pwd, SIRA, POS) VALUES ('GENIUS', '9', 5, 1)");
        sql().exec("UPDATE Q_ITEMS SET BIRIM = '1' WHERE KODU = '4003'");
        // Lines of 50, 20 and 5 and one given away (total 0); a bill discount of 60.
        bill(Bill{{{"2001", 1, 50, "MUTFAK", 0},
                   {"4003", 1, 20, "BAR", 0},
                   {"4001", 1, 5, "BAR", 0},
                   {"4004", 0, 35, "BAR", 0}},
                  "",
                  60});
        entered = {{"GENIUS", 15}};
    }
    void TearDown() override {
        outside.reset();
        QSqlDatabase::removeDatabase(connection);
        ClosingTest::TearDown();
    }
    QStringList outsideRows(const char *sql) {
        QStringList rows;
        for (const QSqlRecord &r : outside->rows(QString::fromLatin1(sql))) {
            QStringList cells;
            for (int i = 0; i < r.count(); ++i)
                cells << cell(r.value(i));
            rows << cells.join('|');
        }
        return rows;
    }
    QStringList headers() {
        return outsideRows("SELECT ID, TABLE_NUM, FK_POS, FK_USER, FK_OPENING_USER, FK_CLOSING_USER, TRANS_DATE, "
                           "GROSS_TOTAL, BILL_NUMBER, DISCOUNT_PERCENT FROM CHECK_HEADER ORDER BY TABLE_NUM");
    }
    QStringList checkLines() {
        return outsideRows("SELECT ID, LINE_NO, FK_CHECK_HEADER, VAT_PERCENT, AMOUNT, UNIT_PRICE, ORG_UNIT_PRICE, "
                           "STOCK_CODE, DESCRIPTION, CREATE_DATE, UPDATESEQ, MULDIV, DISCOUNT_TOTAL FROM CHECK_LINE "
                           "ORDER BY ID");
    }
    CloseResult close() { return Closing(sql(), ctx, prompts, prints, outside.get()).closeTable(entered, Day); }
};

TEST_F(CheckHandOff, HandsTheCheckOverAndPrintsTheTransferBill) {
    const CloseResult result = close();
    ASSERT_EQ(result.stop, CloseStop::None);
    EXPECT_EQ(result.transferTable, 4);
    EXPECT_EQ(headers(), (QStringList{"900|3||||||||", "1|4|7|42|42|42|2026-12-16|15|0|60"}));
    // Highest total first; the discount 60 spread as 50, 10, 0; the line of total 0 carries 100. Sold by
    // the piece (BIRIM "1") the quantity goes as it is, otherwise in thousandths.
    EXPECT_EQ(checkLines(), (QStringList{"21|21|1|10|1000|50|50|2001|Izgara Köfte|2026-12-16|1|1000|50",
                                         "22|22|1|20|1|20|20|4003|Ayran|2026-12-16|1|1|10",
                                         "23|23|1|20|1000|5|5|4001|Çay|2026-12-16|1|1000|0",
                                         "24|24|1|20|0|35|35|4004|Maden Suyu|2026-12-16|1|1000|100"}));
    EXPECT_EQ(sql().rows("SELECT masa, kasano FROM Q_IBM_ENT").first().value(0).toString(), "4");
    EXPECT_EQ(sql().scalar("SELECT kasano FROM Q_IBM_ENT").toInt(), 24);
    // A bill whose payment text begins with "GENIUS" gets no closing receipt, only the transfer bill.
    EXPECT_EQ(prints.printed, QStringList{"transfer:GENIUS 15:4"});
    EXPECT_EQ(dump("cash"), QStringList{row("Ayşe Kasiyer|<D>|<T>|1.Adisyon|GENIUS|15|SALON|1|1")});
    for (const QString &r : dump("stock"))
        EXPECT_TRUE(r.startsWith("GENIUS|") && r.contains("|0||1|1|2026-12-16")) << r.toStdString();
}

TEST_F(CheckHandOff, AFailedHandOffRollsBackBothSidesAndSaysSo) {
    outside->exec("DROP TABLE CHECK_LINE");
    const auto before = dumpAll();
    const QStringList headersBefore = headers();
    const CloseResult result = close();
    EXPECT_EQ(result.stop, CloseStop::HandOffFailed);
    EXPECT_EQ(prompts.told, QStringList{closing::HandOffFailed.instruction});
    EXPECT_EQ(dumpAll(), before);
    EXPECT_EQ(headers(), headersBefore);
    EXPECT_EQ(sql().scalar("SELECT kasano FROM Q_IBM_ENT").toInt(), 20);
    EXPECT_TRUE(prints.printed.isEmpty());
    EXPECT_EQ(ctx.masano, "5");
}

// The bill discount spread over the check lines never gives a line more than its total, and never more
// than the discount in all.
TEST_F(CheckHandOff, DiscountSpreadNeverExceedsALinesTotal) {
    struct Spread {
        QList<double> totals;
        double discount;
        QStringList shares; // DISCOUNT_TOTAL of the check lines, highest total first
    };
    const QList<Spread> spreads = {
        {{20, 20, 20}, 50, {"20", "20", "10"}},
        {{50, 20, 5}, 10, {"10", "0", "0"}},
    };
    for (const Spread &sp : spreads) {
        SCOPED_TRACE(sp.discount);
        sql().exec("DELETE FROM Q_master_detay");
        sql().exec("DELETE FROM Q_adisyon");
        const double billNo = sql().allocateBillNumber();
        double total = 0;
        for (double t : sp.totals) {
            sql().exec("INSERT INTO Q_master_detay (hall_name, Masa, ReceteKodu, ReceteAdi, bfiyat, adet, total) "
                       "VALUES ('SALON', '5', '2001', 'Izgara Köfte', ?, 1, ?)",
                       {t, t});
            total += t;
        }
        sql().exec("UPDATE Q_master_table SET waiter = 'Ali Garson', Adsno = ?, total = ?, subtotal = ?, "
                   "indtotal = ? WHERE hall_name = 'SALON' AND Masa = '5'",
                   {billNo, total, total - sp.discount, sp.discount});
        ctx.adi_ed = billNo;
        ctx.masano = "5";
        outside->exec("DELETE FROM CHECK_LINE");
        entered = {{"GENIUS", total - sp.discount}};
        ASSERT_TRUE(close().closed());
        QStringList shares;
        for (const QSqlRecord &r : outside->rows("SELECT DISCOUNT_TOTAL FROM CHECK_LINE ORDER BY ID"))
            shares << cell(r.value(0));
        EXPECT_EQ(shares, sp.shares);
    }
}

// A local write failing at each point in turn takes the outside check back with it.
TEST_F(CheckHandOff, ALocalFailureTakesTheOutsideCheckBack) {
    injectFaults(sql());
    const auto before = dumpAll();
    const QStringList headersBefore = headers();
    int failures = 0;
    for (int at = 1;; ++at) {
        ASSERT_LT(at, 500);
        SCOPED_TRACE(at);
        sql().exec("UPDATE fault SET n = 0, at = ?", {at});
        try {
            ASSERT_TRUE(close().closed());
        } catch (const DbError &) {
            ++failures;
            EXPECT_EQ(dumpAll(), before);
            EXPECT_EQ(headers(), headersBefore);
            EXPECT_TRUE(checkLines().isEmpty());
            continue;
        }
        break;
    }
    EXPECT_GT(failures, 10);
    EXPECT_EQ(headers().size(), 2);
    EXPECT_EQ(checkLines().size(), 4);
}

struct NoBillPrompts : bills::BillPrompts {
    void tell(const TaskText &) override {}
    bool newSheet(const TaskText &) override { return true; }
};

// Through the hall's real printers: the closing receipt still lists the bill's lines, although the close
// frees the table, and a refused close prints nothing.
TEST_F(ClosingTest, ClosingReceiptOnTheHallPrinterListsTheBill) {
    NoBillPrompts billPrompts;
    bills::BusyWaitPause pause;
    bills::BillPrinter printer(sql(), ctx, billPrompts, pause, database.dir());
    BillClosingPrints hallPrints(printer);
    bill(Lunch);
    const QString path = this->printer("adisyon1");
    QFile::remove(path);

    EXPECT_EQ(Closing(sql(), ctx, prompts, hallPrints).closeTable(pay({{"NAKIT", 369}}), Day).stop,
              CloseStop::SumMismatch);
    EXPECT_FALSE(QFile::exists(path));

    ctx.masano = "5";
    ASSERT_TRUE(Closing(sql(), ctx, prompts, hallPrints).closeTable(pay({{"NAKIT", 370}}), Day).closed());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.contains("Izgara")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("NAKIT 370")) << bytes.toStdString();
}

// Terminals (connections of their own) closing different tables at once, for one customer on credit and
// through the outside database: no bill number or check-line id twice, the used credit equal to the
// credit movements, every table free.
TEST_F(ClosingTest, TerminalsClosingAtOnceLoseNothing) {
    constexpr int kTerminals = 4;
    constexpr int kEach = 10;
    const QString outsideFile = database.dir() + "/genius.db";
    {
        QSqlDatabase link = QSqlDatabase::addDatabase("QSQLITE", "outside-setup");
        link.setDatabaseName(outsideFile);
        ASSERT_TRUE(link.open());
        Db out(link);
        out.exec("CREATE TABLE CHECK_HEADER (ID INTEGER, TABLE_NUM INTEGER, FK_POS INTEGER, FK_USER INTEGER, "
                 "FK_OPENING_USER INTEGER, FK_CLOSING_USER INTEGER, TRANS_DATE DATE, GROSS_TOTAL REAL, "
                 "BILL_NUMBER VARCHAR(20), DISCOUNT_PERCENT REAL, FK_TRANSACTION_HEADER INTEGER)");
        out.exec(
            "CREATE TABLE CHECK_LINE (ID INTEGER, LINE_NO INTEGER, FK_CHECK_HEADER INTEGER, FK_CHECK_LINE INTEGER, "
            "ITEM_TYPE INTEGER, VAT_PERCENT REAL, FK_DEPARTMENT_VAT VARCHAR(20), AMOUNT REAL, FK_UNIT INTEGER, "
            "FK_PAYMENT_TYPE INTEGER, UNIT_PRICE REAL, ORG_UNIT_PRICE REAL, FK_STOCK_CARD VARCHAR(100), "
            "STOCK_CODE VARCHAR(20), DESCRIPTION VARCHAR(200), BARCODE VARCHAR(50), CREATE_DATE DATE, "
            "MODIFY_DATE DATE, FK_USER_CREATE INTEGER, FK_USER_MODIFY INTEGER, FK_STORE_LU INTEGER, "
            "FK_STORE_LS INTEGER, UPDATESEQ INTEGER, CURRENCY_UNIT_PRICE REAL, MULDIV REAL, "
            "DISCOUNT_TOTAL REAL)");
    }
    QSqlDatabase::removeDatabase("outside-setup");
    sql().exec("UPDATE Q_admin_c SET ibmaktar = 1");
    sql().exec("UPDATE Q_Customer SET ustlimit = -1 WHERE HESNO = '120.001'");
    sql().exec("INSERT INTO Q_odemetipi (odemetipi, ask_pwd, SIRA, POS) VALUES ('GENIUS', '9', 5, 1)");

    std::vector<QStringList> errors(kTerminals);
    std::vector<std::unique_ptr<QThread>> threads;
    for (int i = 0; i < kTerminals; ++i) {
        threads.emplace_back(QThread::create([&, i] {
            const QString name = QStringLiteral("terminal_%1").arg(i);
            const QString outName = QStringLiteral("outside_%1").arg(i);
            const QString table = QString::number(i + 1);
            {
                Db db(database.openAnother(name));
                QSqlDatabase link = QSqlDatabase::addDatabase("QSQLITE", outName);
                link.setDatabaseName(outsideFile);
                link.setConnectOptions("QSQLITE_BUSY_TIMEOUT=30000");
                link.open();
                Db out(link);
                FakePrompts terminalPrompts;
                FakePrints terminalPrints;
                Context c;
                terminalPrints.db = &db;
                terminalPrints.ctx = &c;
                for (int n = 0; n < kEach; ++n) {
                    try {
                        const double billNo = db.allocateBillNumber();
                        db.transaction([&] {
                            db.exec("INSERT INTO Q_master_detay (hall_name, Masa, ReceteKodu, ReceteAdi, bfiyat, "
                                    "adet, total, waiter, Adsno) VALUES ('SALON', ?, '2001', 'Izgara Köfte', 320, 1, "
                                    "320, 'Ali Garson', ?)",
                                    {table, billNo});
                            db.exec("UPDATE Q_master_table SET waiter = 'Ali Garson', Adsno = ?, total = 320, "
                                    "subtotal = 320, HESADI = 'Deniz Yılmaz' WHERE hall_name = 'SALON' AND Masa = ?",
                                    {billNo, table});
                        });
                        c.pos_ed = "SALON";
                        c.masano = table;
                        c.adi_ed = billNo;
                        c.cash_ed = "Ayşe Kasiyer";
                        c.lblpcadi = Terminal;
                        c.panel.cari_ed = "Deniz Yılmaz";
                        const QString type = n % 2 == 0 ? "KREDI" : "GENIUS";
                        const CloseResult r =
                            Closing(db, c, terminalPrompts, terminalPrints, &out).closeTable({{type, 320}}, Day);
                        if (!r.closed())
                            errors[i] << QStringLiteral("close %1 stopped").arg(n);
                    } catch (const DbError &e) {
                        errors[i] << e.message();
                    }
                }
            }
            QSqlDatabase::removeDatabase(outName);
            QSqlDatabase::removeDatabase(name);
        }));
        threads.back()->start();
    }
    for (auto &thread : threads)
        ASSERT_TRUE(thread->wait(120000));
    for (const QStringList &e : errors)
        EXPECT_TRUE(e.isEmpty()) << e.join("; ").toStdString();

    const int closes = kTerminals * kEach;
    EXPECT_EQ(sql().scalar("SELECT COUNT(*) FROM Q_adisyon").toInt(), closes);
    EXPECT_EQ(sql().scalar("SELECT COUNT(DISTINCT adisyon) FROM Q_adisyon").toInt(), closes);
    EXPECT_EQ(sql().scalar("SELECT usedkredi FROM Q_Customer WHERE HESNO = '120.001'").toDouble(), 320.0 * closes / 2);
    EXPECT_EQ(sql()
                  .scalar("SELECT SUM(Borc) FROM Q_Customer_details WHERE HESNO = '120.001' AND "
                          "Q_odemetipi = 'KREDI'")
                  .toDouble(),
              320.0 * closes / 2);
    EXPECT_EQ(sql().scalar("SELECT COUNT(*) FROM Q_master_detay").toInt(), 0);
    EXPECT_EQ(sql().scalar("SELECT kasano FROM Q_IBM_ENT").toInt(), closes / 2);
    {
        QSqlDatabase link = QSqlDatabase::addDatabase("QSQLITE", "outside-check");
        link.setDatabaseName(outsideFile);
        ASSERT_TRUE(link.open());
        Db out(link);
        EXPECT_EQ(out.scalar("SELECT COUNT(DISTINCT ID) FROM CHECK_LINE").toInt(), closes / 2);
        EXPECT_EQ(out.scalar("SELECT COUNT(*) FROM CHECK_LINE").toInt(), closes / 2);
        EXPECT_EQ(out.scalar("SELECT COUNT(DISTINCT TABLE_NUM) FROM CHECK_HEADER").toInt(), closes / 2);
    }
    QSqlDatabase::removeDatabase("outside-check");
}

// Terminal programs killed (SIGKILL) at random moments in the middle of their closes: every bill is
// posted completely or not at all, and the bill a killed program left is closed once by the next run.
TEST_F(ClosingTest, ATerminalKilledMidCloseLeavesNoHalfClose) {
    const QStringList target = probeTarget();
    std::mt19937 random(12);
    QSet<qint64> reported;
    const auto run = [&](int count, int killAfterMs) {
        std::vector<std::unique_ptr<QProcess>> programs;
        for (const char *table : {"1", "2"}) {
            programs.push_back(std::make_unique<QProcess>());
            programs.back()->start(QStringLiteral(MOLVET_CLOSE_PROBE),
                                   target + QStringList{table, QString::number(count)});
            ASSERT_TRUE(programs.back()->waitForStarted());
        }
        std::vector<QByteArray> output(programs.size());
        if (killAfterMs > 0) {
            // The clock starts once each program is closing bills: a start slowed by a busy machine must not
            // make a round in which nothing is closed.
            for (size_t i = 0; i < programs.size(); ++i) {
                QElapsedTimer waited;
                waited.start();
                while (!output[i].startsWith("C ") && !output[i].contains("\nC ") && waited.elapsed() < 60000 &&
                       programs[i]->state() == QProcess::Running) {
                    programs[i]->waitForReadyRead(1000);
                    output[i] += programs[i]->readAllStandardOutput();
                }
            }
            QThread::msleep(killAfterMs);
            for (auto &p : programs)
                p->kill();
        }
        for (size_t i = 0; i < programs.size(); ++i) {
            QProcess &p = *programs[i];
            ASSERT_TRUE(p.waitForFinished(60000));
            if (killAfterMs == 0) {
                EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
            }
            output[i] += p.readAllStandardOutput();
            for (const QByteArray &line : output[i].split('\n'))
                if (line.startsWith("C "))
                    reported.insert(line.mid(2).toLongLong());
        }
    };
    for (int round = 0; round < 5; ++round)
        run(100000, std::uniform_int_distribution<int>(150, 600)(random));
    run(2, 0);

    const auto bills = [&](const char *sql) {
        QMap<qint64, int> counts;
        for (const QSqlRecord &r : this->sql().rows(QString::fromLatin1(sql)))
            counts[r.value(0).toLongLong()] = r.value(1).toInt();
        return counts;
    };
    const auto journal = bills("SELECT adisyon, COUNT(*) FROM Q_adisyon WHERE islem IS NOT NULL GROUP BY adisyon");
    ASSERT_GT(journal.size(), 4);
    for (const qint64 b : reported)
        EXPECT_TRUE(journal.contains(b)) << b;
    QMap<qint64, int> once;
    for (auto it = journal.begin(); it != journal.end(); ++it)
        once[it.key()] = 1;
    EXPECT_EQ(journal, once);
    EXPECT_EQ(bills("SELECT ads, COUNT(*) FROM Q_Customer_details GROUP BY ads"), once);
    EXPECT_EQ(bills("SELECT ADEGIS, COUNT(*) FROM Q_Kasa_Detay GROUP BY ADEGIS"), once);
    EXPECT_EQ(bills("SELECT adisyon, COUNT(*) FROM Q_bugs GROUP BY adisyon"), once);
    EXPECT_EQ(bills("SELECT adsno, COUNT(*) FROM Q_Items_mov GROUP BY adsno"), once);
    EXPECT_EQ(
        sql().scalar("SELECT COUNT(*) FROM Q_master_detay WHERE hall_name = 'SALON' AND Masa IN ('1', '2')").toInt(),
        0);
}

// Eight terminal programs closing eight tables at once, their closes taking turns between cash, cash
// and card, a named customer paying part on credit (the card's limit exactly what all of them use), and
// the check handed to the outside database: every bill posted once and whole, no number handed out twice,
// each account's movements and the used credit adding up to what the programs closed.
TEST_F(ClosingTest, EightTerminalProgramsClosingAtOnceLoseNothing) {
    constexpr int kPrograms = 8;
    constexpr int kEach = 50;
    // The turns of the probe's mix: payment type -> amount, and whether the named customer pays.
    struct Turn {
        Amounts paid;
        bool named;
    };
    const Turn turns[] = {{{{"NAKIT", 320}}, false},
                          {{{"NAKIT", 200}, {"KREDI KARTI", 120}}, false},
                          {{{"NAKIT", 20}, {"KREDI", 300}}, true},
                          {{{"GENIUS", 320}}, false}};
    int perTurn[4] = {};
    for (int n = 0; n < kEach; ++n)
        perTurn[n % 4] += kPrograms;
    const double credit = 300.0 * perTurn[2];

    const QString outsideFile = database.dir() + "/genius.db";
    {
        QSqlDatabase link = QSqlDatabase::addDatabase("QSQLITE", "outside-setup");
        link.setDatabaseName(outsideFile);
        ASSERT_TRUE(link.open());
        Db out(link);
        createCheckTables(out);
    }
    QSqlDatabase::removeDatabase("outside-setup");
    sql().exec("UPDATE Q_admin_c SET ibmaktar = 1");
    sql().exec("UPDATE Q_Customer SET ustlimit = ? WHERE HESNO = '120.001'", {credit});
    sql().exec("INSERT INTO Q_odemetipi (odemetipi, ask_pwd, SIRA, POS) VALUES ('GENIUS', '9', 5, 1)");

    std::vector<std::unique_ptr<QProcess>> programs;
    for (int p = 0; p < kPrograms; ++p) {
        programs.push_back(std::make_unique<QProcess>());
        programs.back()->start(QStringLiteral(MOLVET_CLOSE_PROBE),
                               probeTarget() + QStringList{QString::number(p + 1), QString::number(kEach), "mix",
                                                           "terminal=" + Terminal, "outside=" + outsideFile});
    }
    QMap<qint64, int> reported; // bill -> turn
    int reports = 0;
    for (auto &p : programs) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        for (const QByteArray &line : p->readAllStandardOutput().split('\n')) {
            const QList<QByteArray> words = line.split(' ');
            if (words.size() == 3 && words[0] == "C") {
                reported[words[1].toLongLong()] = words[2].toInt();
                ++reports;
            }
        }
    }
    const int closes = kPrograms * kEach;
    ASSERT_EQ(reports, closes);
    EXPECT_EQ(reported.size(), closes) << "a bill number was handed out twice";

    // Every bill posted whole and once: its journal, cash-book and account rows per payment line, its
    // audit row per payment line, its stock movement.
    std::map<qint64, QStringList> want, journal, cash, hall, audit, stock;
    std::map<QString, double> byType;
    double namedBorc = 0, namedAlacak = 0;
    for (auto it = reported.begin(); it != reported.end(); ++it) {
        const Turn &t = turns[it.value()];
        for (const auto &[type, amount] : t.paid) {
            want[it.key()] << type + " " + cell(amount);
            byType[type] += amount;
            namedBorc += t.named ? amount : 0;
            namedAlacak += t.named && type != "KREDI" ? amount : 0;
        }
        want[it.key()].sort();
    }
    const auto collect = [&](std::map<qint64, QStringList> &into, const char *statement) {
        for (const QSqlRecord &r : sql().rows(QString::fromLatin1(statement)))
            into[r.value(0).toLongLong()] << r.value(1).toString() + " " + cell(r.value(2));
        for (auto &[bill, rows] : into)
            rows.sort();
    };
    collect(journal, "SELECT adisyon, islem, tutar FROM Q_adisyon");
    collect(cash, "SELECT ADEGIS, Q_odemetipi, Alacak FROM Q_Kasa_Detay");
    collect(hall, "SELECT ads, Q_odemetipi, Borc FROM Q_Customer_details WHERE HESNO = 'SALON'");
    collect(audit, "SELECT adisyon, 'row', COUNT(*) FROM Q_bugs GROUP BY adisyon");
    collect(stock, "SELECT adsno, StokKodu, Cikan FROM Q_Items_mov");
    EXPECT_EQ(journal, want);
    EXPECT_EQ(cash, want);
    EXPECT_EQ(hall, want);
    std::map<qint64, QStringList> oneEach;
    for (auto &[bill, rows] : want) {
        audit.try_emplace(bill);
        oneEach[bill] = {"row " + QString::number(rows.size())};
    }
    EXPECT_EQ(audit, oneEach);
    for (auto &[bill, rows] : want)
        oneEach[bill] = {"2001 1"};
    EXPECT_EQ(stock, oneEach);

    // The accounts: the payments by type, the named customer's debit and credit, the used credit equal
    // to what the customer's movements leave owing, and exactly at the limit.
    std::map<QString, double> typesPosted;
    for (const QSqlRecord &r : sql().rows("SELECT Q_odemetipi, SUM(Alacak) FROM Q_Kasa_Detay GROUP BY Q_odemetipi"))
        typesPosted[r.value(0).toString()] = r.value(1).toDouble();
    EXPECT_EQ(typesPosted, byType);
    const QSqlRecord named = sql()
                                 .rows("SELECT SUM(Borc), SUM(Alacak) FROM Q_Customer_details "
                                       "WHERE HESNO = '120.001'")
                                 .first();
    EXPECT_EQ(cents(named.value(0).toDouble()), cents(namedBorc));
    EXPECT_EQ(cents(named.value(1).toDouble()), cents(namedAlacak));
    EXPECT_EQ(cents(sql().scalar("SELECT usedkredi FROM Q_Customer WHERE HESNO = '120.001'").toDouble()),
              cents(namedBorc - namedAlacak));
    EXPECT_EQ(cents(namedBorc - namedAlacak), cents(credit));
    EXPECT_EQ(cents(sql().scalar("SELECT SUM(Alacak) FROM Q_Customer_details WHERE HESNO = 'SALON'").toDouble()),
              cents(namedBorc));
    EXPECT_EQ(sql().scalar("SELECT COUNT(*) FROM Q_Customer_details WHERE HESNO NOT IN ('SALON', '120.001')").toInt(),
              0);

    // The tables free, no placeholder of a bill number left.
    EXPECT_EQ(sql().scalar("SELECT COUNT(*) FROM Q_master_detay").toInt(), 0);
    EXPECT_EQ(sql().scalar("SELECT COUNT(*) FROM Q_master_table WHERE Adsno <> 0").toInt(), 0);
    EXPECT_EQ(sql().scalar("SELECT COUNT(*) FROM Q_adisyon WHERE islem IS NULL").toInt(), 0);

    // The checks handed over: the check-line counter and the outside table numbers handed out once each.
    const int handedOver = perTurn[3];
    EXPECT_EQ(sql().scalar("SELECT kasano FROM Q_IBM_ENT").toInt(), handedOver);
    {
        QSqlDatabase link = QSqlDatabase::addDatabase("QSQLITE", "outside-check");
        link.setDatabaseName(outsideFile);
        ASSERT_TRUE(link.open());
        Db out(link);
        EXPECT_EQ(out.scalar("SELECT COUNT(*) FROM CHECK_LINE").toInt(), handedOver);
        EXPECT_EQ(out.scalar("SELECT COUNT(DISTINCT ID) FROM CHECK_LINE").toInt(), handedOver);
        EXPECT_EQ(out.scalar("SELECT MAX(ID) FROM CHECK_LINE").toInt(), handedOver);
        EXPECT_EQ(out.scalar("SELECT COUNT(*) FROM CHECK_HEADER").toInt(), handedOver);
        EXPECT_EQ(out.scalar("SELECT COUNT(DISTINCT TABLE_NUM) FROM CHECK_HEADER").toInt(), handedOver);
        QSet<qint64> checked;
        for (const QSqlRecord &r : out.rows("SELECT ID FROM CHECK_HEADER"))
            checked.insert(r.value(0).toLongLong());
        QSet<qint64> handed;
        for (auto it = reported.begin(); it != reported.end(); ++it)
            if (it.value() == 3)
                handed.insert(it.key());
        EXPECT_EQ(checked, handed);
    }
    QSqlDatabase::removeDatabase("outside-check");
}

} // namespace
