#include "support/dialogs.h"
#include "support/fixtures.h"
#include "support/keypad_typing.h"

#include "app/context.h"
#include "app/db/db.h"
#include "app/rights.h"
#include "app/sifresor/sifresor_frm.h"
#include "backoffice/kasaislem/cash_desk.h"
#include "platform/clock.h"
#include "platform/dialog_answers.h"
#include "platform/style.h"
#include "tableservice/anamenu/anamenu_frm.h"
#include "tableservice/common/kitchen.h"
#include "tableservice/common/totals.h"
#include "tableservice/ekle/ekle_frm.h"
#include "tableservice/ekle/order_entry.h"
#include "tableservice/oz_ekle/oz_ekle_frm.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlField>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <stdlib.h>
#include <thread>
#include <unistd.h>

using namespace molvet;

namespace {

const QString Salon = QString::fromUtf8(SampleRestaurant::Hall);
const QString Ali = QStringLiteral("Ali Garson");
const QString Soups = QStringLiteral("Çorbalar");
const QString Mains = QStringLiteral("Ana Yemekler");
const QString Mercimek = QStringLiteral("Mercimek Çorbası");
const QString Kofte = QStringLiteral("Izgara Köfte");

QSqlRecord recordOf(std::initializer_list<std::pair<const char *, QVariant>> fields) {
    QSqlRecord r;
    for (const auto &[name, value] : fields) {
        QSqlField f(QString::fromLatin1(name), value.metaType());
        f.setValue(value);
        r.append(f);
    }
    return r;
}

// ---------------------------------------------------------------------------------------------
// Rules without the database.

TEST(OrderRules, PriceLevelChoosesItsColumnAndAnUnknownLevelReadsNoPrice) {
    const QSqlRecord row = recordOf({{"SFIYAT", 10.0}, {"sfiyat2", 20.0}, {"sfiyat3", 0.0}, {"sfiyat4", -1.0}});
    EXPECT_EQ(priceForLevel(row, 1).value, 10.0);
    EXPECT_EQ(priceForLevel(row, 2).value, 20.0);
    EXPECT_TRUE(priceForLevel(row, 3).readable); // a price of 0 is a price (the add drops it later)
    EXPECT_TRUE(priceForLevel(row, 4).asksPrice());
    EXPECT_FALSE(priceForLevel(row, 0).readable);
    EXPECT_FALSE(priceForLevel(row, 5).readable);
    EXPECT_FALSE(priceForLevel(QSqlRecord(), 1).readable);
}

TEST(OrderRules, UnitPriceFromTheCarrier) {
    const auto carrier = [](double v) { return PriceCarrier{true, v}; };
    EXPECT_EQ(unitPrice(carrier(10), 2.5, {}), 12.5);
    EXPECT_EQ(unitPrice(carrier(-1), 2.5, 40.0), 42.5); // asked price plus the extras
    EXPECT_EQ(unitPrice(carrier(-1), 0, {}), 0);
    EXPECT_EQ(unitPrice(carrier(-5), 2.5, {}), -5); // a negative price as it is
    EXPECT_EQ(unitPrice(carrier(-0.5), 2.5, {}), 0);
    EXPECT_EQ(unitPrice(carrier(0), 2.5, {}), 0);
    EXPECT_EQ(unitPrice(PriceCarrier{}, 2.5, {}), 0);
}

TEST(OrderRules, DailyStock) {
    struct Case {
        double bgnsat, quantity;
        bool refused;
        std::optional<double> remaining;
    };
    const Case cases[] = {
        {5, 4, false, 1},   {1, 1, true, {}},   {5, 5, true, {}},     {5, 6, true, {}},
        {0, 50, false, {}}, {-3, 2, false, {}}, {2, 0.5, false, 1.5},
    };
    for (const Case &c : cases) {
        const StockCheck s = dailyStock(c.bgnsat, c.quantity);
        EXPECT_EQ(s.refused, c.refused) << c.bgnsat << " " << c.quantity;
        EXPECT_EQ(s.remaining, c.remaining) << c.bgnsat << " " << c.quantity;
    }
}

TEST(OrderRules, WeighedBarcodeAndScaleReading) {
    const BarcodeLayout layout{3, 4, 2, 3, 13, false};
    const WeighedBarcode b = splitWeighedBarcode(QStringLiteral("2800120125057"), layout);
    EXPECT_EQ(b.productNumber, QStringLiteral("0012"));
    ASSERT_TRUE(b.quantity);
    EXPECT_DOUBLE_EQ(*b.quantity, 1.25);
    EXPECT_DOUBLE_EQ(*splitWeighedBarcode(QStringLiteral("2800120003507"), layout).quantity, 0.035);
    EXPECT_FALSE(splitWeighedBarcode(QStringLiteral("280012AB25057"), layout).quantity);

    EXPECT_DOUBLE_EQ(*scaleWeight("W:1.250kg NET\r\n"), 1.25);
    EXPECT_DOUBLE_EQ(*scaleWeight("W:0.350kg NET\r\n"), 0.35);
    EXPECT_FALSE(scaleWeight(""));
    EXPECT_FALSE(scaleWeight("W:"));
    EXPECT_FALSE(scaleWeight("W:0.000kg NET\r\n"));
    EXPECT_FALSE(scaleWeight("W:ERR  kg NET\r\n"));
}

TEST(OrderRules, OpeningValuesAndExtras) {
    TableHeader empty;
    empty.gelissaat = QStringLiteral("00:00:00");
    const OpeningValues v = captureOpening(empty, Ali, QStringLiteral("12:00:00"));
    EXPECT_EQ(v.waiter, Ali);
    EXPECT_EQ(v.waipwd, Ali);
    EXPECT_EQ(v.gelissaat, QStringLiteral("12:00:00"));
    TableHeader kept;
    kept.waiter = QStringLiteral("Veli");
    kept.waipwd = QStringLiteral("V");
    kept.gelissaat = QStringLiteral("09:30:00");
    const OpeningValues k = captureOpening(kept, Ali, QStringLiteral("12:00:00"));
    EXPECT_EQ(k.waiter, QStringLiteral("Veli"));
    EXPECT_EQ(k.waipwd, QStringLiteral("V"));
    EXPECT_EQ(k.gelissaat, QStringLiteral("09:30:00"));

    QList<ExtraRow> extras{{QStringLiteral("Acılı"), 1.5, true, {}, QStringLiteral("1")},
                           {QStringLiteral("Soğansız"), 9, false, {}, QStringLiteral("1")},
                           {QStringLiteral("Peynir"), 2, true, QStringLiteral("9001"), QStringLiteral("1")}};
    const ExtrasApplied a = applyExtras(extras, QStringLiteral("not"), 1);
    EXPECT_EQ(a.note, QStringLiteral("not - Acılı - 1 - Peynir - 1"));
    EXPECT_DOUBLE_EQ(a.extraPrice, 4.5);
}

// ---------------------------------------------------------------------------------------------
// The add and its rows.

// The sample restaurant at a Monday lunchtime, with readers of the rows an add writes.
template <class Fixture> struct OrderFixture : Fixture {
    Db &db = this->database.db();
    test::TestDatabase &t = this->database;

    void SetUp() override {
        Fixture::SetUp();
        Clock::pin(QDateTime(QDate(2024, 5, 6), QTime(12, 30, 0)));
    }
    LineRequest request(const QString &grup, const QString &urun, double quantity, double price) {
        LineRequest r;
        r.grup = grup;
        r.urun = urun;
        r.quantity = quantity;
        r.price = price;
        r.waiter = Ali;
        r.opening = {Ali, Ali, QStringLiteral("12:00:00")};
        return r;
    }
    void set(const QString &sql, const QVariantList &values = {}) { db.exec(sql, values); }
    QList<QSqlRecord> lines(const QString &table = QStringLiteral("1")) {
        return db.rows(QStringLiteral("SELECT * FROM Q_master_detay WHERE hall_name = ? AND Masa = ? ORDER BY QD_ID"),
                       {Salon, table});
    }
    QList<QSqlRecord> queue(const QString &table = QStringLiteral("1")) {
        return db.rows(QStringLiteral("SELECT * FROM Q_master_delete WHERE hall_name = ? AND masa = ? ORDER BY QT_ID"),
                       {Salon, table});
    }
    QSqlRecord header(const QString &table = QStringLiteral("1")) {
        return db.rows(QStringLiteral("SELECT * FROM Q_master_table WHERE hall_name = ? AND Masa = ?"), {Salon, table})
            .first();
    }
    int count(const char *table) {
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table))).toInt();
    }
    double num(const QSqlRecord &r, const char *f) { return r.value(QString::fromLatin1(f)).toDouble(); }
    QString str(const QSqlRecord &r, const char *f) { return r.value(QString::fromLatin1(f)).toString(); }
};

// The order logic on a context of its own: table 1 of the hall.
struct OrderDb : OrderFixture<test::SampleDbTest> {
    Context ctx;

    void SetUp() override {
        OrderFixture::SetUp();
        ctx.pos_ed = Salon;
        ctx.masano = QStringLiteral("1");
        ctx.lblpcadi = Terminal;
        ctx.adi_ed = 77;
    }
    OrderEntry entry() { return OrderEntry(db, ctx); }
};

TEST_F(OrderDb, AnAddWritesTheLineTheQueueRowTheHeaderAndTheAuditRowTogether) {
    set(QStringLiteral("UPDATE Q_master_table SET kuv_tut = 15 WHERE hall_name = ? AND Masa = '1'"), {Salon});
    LineRequest r = request(Soups, Mercimek, 2, 90);
    r.note = QStringLiteral("az tuzlu");
    ASSERT_EQ(entry().add(ctx.currentTable(), r), AddResult::Added);

    const QList<QSqlRecord> l = lines();
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(str(l[0], "ReceteKodu"), QStringLiteral("1001"));
    EXPECT_EQ(str(l[0], "ReceteAdi"), Mercimek);
    EXPECT_EQ(str(l[0], "ozellik"), QStringLiteral("az tuzlu"));
    EXPECT_EQ(str(l[0], "categori"), QStringLiteral("Yiyecek"));
    EXPECT_EQ(str(l[0], "department"), QStringLiteral("MUTFAK"));
    EXPECT_EQ(str(l[0], "fatura"), QStringLiteral("Yiyecek"));
    EXPECT_EQ(num(l[0], "bfiyat"), 90);
    EXPECT_EQ(num(l[0], "adet"), 2);
    EXPECT_EQ(num(l[0], "total"), 180);
    EXPECT_EQ(num(l[0], "mal"), 50);
    EXPECT_EQ(num(l[0], "yaz"), 0);
    EXPECT_EQ(str(l[0], "sip_time"), QStringLiteral("12:30:00"));
    EXPECT_EQ(str(l[0], "waiter"), Ali);

    const QList<QSqlRecord> q = queue();
    ASSERT_EQ(q.size(), 1);
    EXPECT_EQ(num(q[0], "sil"), num(l[0], "sil"));
    EXPECT_GT(num(q[0], "sil"), 0);
    EXPECT_EQ(str(q[0], "gndr"), QStringLiteral("gonder"));
    EXPECT_EQ(num(q[0], "articel_id"), 1);
    EXPECT_EQ(num(q[0], "total"), 180);
    EXPECT_EQ(str(q[0], "ozellik"), QStringLiteral("az tuzlu"));

    // The cover charge enters the amount due once; the total is the lines' sum, as the recomputation in
    // the add's transaction leaves it.
    QSqlRecord h = header();
    EXPECT_EQ(num(h, "subtotal"), 195);
    EXPECT_EQ(num(h, "total"), 180);
    EXPECT_EQ(num(h, "ILAVESIP"), 1);
    EXPECT_EQ(str(h, "waiter"), Ali);
    EXPECT_EQ(str(h, "gelissaat"), QStringLiteral("12:00:00"));
    EXPECT_EQ(h.value(QStringLiteral("today")).toDate(), QDate(2024, 5, 6));
    set(QStringLiteral("UPDATE Q_master_table SET adisyaz = 1 WHERE hall_name = ? AND Masa = '1'"), {Salon});
    ASSERT_EQ(entry().add(ctx.currentTable(), request(Soups, Mercimek, 1, 90)), AddResult::Added);
    h = header();
    EXPECT_EQ(num(h, "subtotal"), 285);
    EXPECT_EQ(num(h, "adisyaz"), 0);
    EXPECT_NE(num(lines()[1], "sil"), num(l[0], "sil"));

    const QList<QSqlRecord> bugs = db.rows(QStringLiteral("SELECT * FROM Q_bugs ORDER BY S_ID"));
    ASSERT_EQ(bugs.size(), 2);
    EXPECT_EQ(str(bugs[0], "sebep"), QStringLiteral("Ekle"));
    EXPECT_EQ(str(bugs[0], "deta"), QStringLiteral("Ekle"));
    EXPECT_EQ(str(bugs[0], "garson"), Ali);
    EXPECT_EQ(str(bugs[0], "username"), Ali);
    EXPECT_EQ(str(bugs[0], "URUN_ADI"), Mercimek);
    EXPECT_EQ(num(bugs[0], "ADET"), 2);
    EXPECT_EQ(num(bugs[0], "total"), 180);
    EXPECT_EQ(num(bugs[0], "adisyon"), 77);
    EXPECT_EQ(count("Q_Pda_screen"), 0);
    EXPECT_EQ(count("Q_mars"), 0);
}

// The amount due follows the table's discount percentage inside the add's own transaction (and the
// removal's and the quick add's), so a close on another terminal never sees the line without it.
TEST_F(OrderDb, TheAmountDueFollowsTheTablesPercentageWhenTheAddCommits) {
    set(QStringLiteral("UPDATE Q_master_table SET indpercent = 10 WHERE hall_name = ? AND Masa = '1'"), {Salon});
    ASSERT_EQ(entry().add(ctx.currentTable(), request(Soups, Mercimek, 2, 90)), AddResult::Added);
    EXPECT_EQ(num(header(), "subtotal"), 162);
    EXPECT_EQ(num(header(), "indtotal"), 18);
    entry().quickAdd(ctx.currentTable(), entry().fastSale(3), 1, {Ali, Ali, QStringLiteral("12:00:00")});
    EXPECT_EQ(num(header(), "subtotal"), 450);
    entry().removeQueued(ctx.currentTable(), num(queue().first(), "QT_ID"));
    EXPECT_EQ(num(header(), "subtotal"), 288);
    EXPECT_EQ(num(header(), "indtotal"), 32);
}

// Portions, fixed menus, the first-line constant and zero prices, as the price and name of the line.
// A read whose table is gone fails with the database's error: a missing price or an empty list would
// hide the failure behind a normal answer.
TEST_F(OrderDb, ReadsOfAFailingDatabaseThrow) {
    const struct {
        const char *what;
        const char *table;
        std::function<void()> read;
    } cases[] = {
        {"product's price", "Q_ITEMS", [&] { entry().priceCarrier(Salon, Soups, Mercimek); }},
        {"expense places", "Q_masraflar", [&] { cashdesk::expensePlaces(db); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString table = QString::fromLatin1(c.table);
        c.read(); // reads while the table is there
        set(QStringLiteral("ALTER TABLE %1 RENAME TO %1_away").arg(table));
        EXPECT_THROW(c.read(), DbError);
        set(QStringLiteral("ALTER TABLE %1_away RENAME TO %1").arg(table));
    }
}

TEST_F(OrderDb, PriceAndNameOfTheLine) {
    struct Case {
        const char *what;
        Portion portion;
        double price;
        double constant; // Q_CONSTANT, NaN: no row
        bool fixmenu;
        bool onTheHouse;
        bool secondLine;              // the table already has a line
        std::optional<double> bfiyat; // empty: nothing is added
        const char *suffix;
    };
    const double none = std::nan("");
    const Case cases[] = {
        {"whole", Portion::T, 10, none, false, false, false, 10, ""},
        {"double", Portion::D, 10, none, false, false, false, 20, " D"},
        {"one and a half", Portion::OneAndHalf, 10, none, false, false, false, 15, " 1.5"},
        {"small at 60 %", Portion::A, 10, none, false, false, false, 6, " A"},
        {"zero price", Portion::T, 0, none, false, false, false, {}, ""},
        {"zero price fixed menu", Portion::T, 0, none, true, false, false, 0, ""},
        {"fixed menu is always 0", Portion::D, 10, none, true, false, false, 0, " D"},
        {"on the house", Portion::T, 0, none, false, true, false, 0, ""},
        {"negative price", Portion::T, -5, none, false, false, false, -5, ""},
        {"first line constant", Portion::T, 10, 25, false, false, false, 25, ""},
        {"first line constant -1", Portion::T, 10, -1, false, false, false, 0, ""},
        {"constant 0 leaves the price", Portion::T, 10, 0, false, false, false, 10, ""},
        {"second line keeps its price", Portion::T, 10, 25, false, false, true, 10, ""},
    };
    set(QStringLiteral("UPDATE Q_Admin SET azyuzde = 60 WHERE hall_name = ?"), {Salon});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        set(QStringLiteral("DELETE FROM Q_master_detay"));
        set(QStringLiteral("DELETE FROM Q_CONSTANT"));
        if (!std::isnan(c.constant))
            set(QStringLiteral("INSERT INTO Q_CONSTANT (CONSTANT) VALUES (?)"), {c.constant});
        set(QStringLiteral("UPDATE Q_ITEMS SET fixmenu = ? WHERE KODU = '1001'"), {c.fixmenu ? 1 : 0});
        if (c.secondLine)
            set(QStringLiteral("INSERT INTO Q_master_detay (hall_name, Masa, ReceteAdi) VALUES (?, '1', 'x')"),
                {Salon});
        LineRequest r = request(Soups, Mercimek, 3, c.price);
        r.portion = c.portion;
        r.onTheHouse = c.onTheHouse;
        const AddResult result = entry().add(ctx.currentTable(), r);
        const QList<QSqlRecord> l = db.rows(QStringLiteral("SELECT * FROM Q_master_detay WHERE ReceteKodu = '1001'"));
        if (!c.bfiyat) {
            EXPECT_EQ(result, AddResult::Abandoned);
            EXPECT_TRUE(l.isEmpty());
            continue;
        }
        ASSERT_EQ(result, AddResult::Added);
        ASSERT_EQ(l.size(), 1);
        EXPECT_DOUBLE_EQ(num(l[0], "bfiyat"), *c.bfiyat);
        EXPECT_DOUBLE_EQ(num(l[0], "total"), *c.bfiyat * 3);
        EXPECT_EQ(str(l[0], "ReceteAdi"), Mercimek + QString::fromLatin1(c.suffix));
    }
}

TEST_F(OrderDb, ExtrasDisplayDepartmentsCourseCallsAndDailyStock) {
    set(QStringLiteral("UPDATE Q_Admin_Second SET DEPARTMENT = 'SCREEN1' WHERE GRUP = ?"), {Soups});
    set(QStringLiteral("UPDATE Q_Admin_Second SET DEPARTMENT = 'ScreenX' WHERE GRUP = ?"), {Mains});
    set(QStringLiteral("UPDATE Q_ITEMS SET BGNSAT = 5 WHERE KODU = '1001'"));

    LineRequest r = request(Soups, Mercimek, 4, 90);
    r.note = QStringLiteral(" - Ekmek - 1");
    r.extras = {{QStringLiteral("Ekmek"), 0, true, QStringLiteral("9001"), QStringLiteral("1")},
                {QStringLiteral("Limon"), 0, false, QStringLiteral("9002"), QStringLiteral("1")},
                {QStringLiteral("Acı"), 0, true, {}, QStringLiteral("1")}};
    r.dailyStock = true;
    r.mars = true;
    ASSERT_EQ(entry().add(ctx.currentTable(), r), AddResult::Added);

    const QList<QSqlRecord> l = lines();
    ASSERT_EQ(l.size(), 2); // the ticked extra with a code first, then the line
    EXPECT_EQ(str(l[0], "ReceteKodu"), QStringLiteral("9001"));
    EXPECT_EQ(str(l[0], "ReceteAdi"), r.note);
    EXPECT_EQ(num(l[0], "total"), 0);
    EXPECT_EQ(num(l[0], "adet"), 1);
    EXPECT_EQ(num(l[0], "sil"), num(l[1], "sil"));
    EXPECT_EQ(queue().size(), 1);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT BGNSAT FROM Q_ITEMS WHERE KODU = '1001'")).toDouble(), 1);

    const QList<QSqlRecord> screen = db.rows(QStringLiteral("SELECT * FROM Q_Pda_screen"));
    ASSERT_EQ(screen.size(), 1);
    EXPECT_EQ(str(screen[0], "PRNT_PATH"), QStringLiteral("SCREEN1"));
    EXPECT_EQ(str(screen[0], "garson"), Ali);
    EXPECT_EQ(num(screen[0], "adet"), 4);
    const QList<QSqlRecord> mars = db.rows(QStringLiteral("SELECT * FROM Q_mars"));
    ASSERT_EQ(mars.size(), 1);
    EXPECT_EQ(str(mars[0], "MADI"), Mercimek);
    EXPECT_EQ(num(mars[0], "adet"), 4);

    // Another case of the letters is no display department.
    ASSERT_EQ(entry().add(ctx.currentTable(), request(Mains, Kofte, 1, 320)), AddResult::Added);
    EXPECT_EQ(count("Q_Pda_screen"), 1);
}

// Two terminals adding to one table at once: every line counts in the header, and no line link is
// handed out twice.
TEST_F(OrderDb, TwoTerminalsAddingToOneTableLoseNoAmount) {
    constexpr int kEach = 25;
    std::atomic<int> ready{0};
    std::atomic<int> failures{0};
    auto terminal = [&](const QString &name) {
        return QThread::create([&, name] {
            {
                QSqlDatabase connection = t.openAnother(name);
                Db other(connection);
                Context c = ctx;
                OrderEntry e(other, c);
                ++ready;
                while (ready.load() < 2)
                    QThread::yieldCurrentThread();
                try {
                    for (int i = 0; i < kEach; ++i)
                        e.add(c.currentTable(), request(Soups, Mercimek, 1, 90));
                } catch (const DbError &) {
                    ++failures;
                }
            }
            QSqlDatabase::removeDatabase(name);
        });
    };
    std::unique_ptr<QThread> a(terminal(QStringLiteral("order_a")));
    std::unique_ptr<QThread> b(terminal(QStringLiteral("order_b")));
    a->start();
    b->start();
    ASSERT_TRUE(a->wait(60000));
    ASSERT_TRUE(b->wait(60000));
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(lines().size(), 2 * kEach);
    EXPECT_EQ(num(header(), "subtotal"), 2 * kEach * 90);
    EXPECT_EQ(num(header(), "total"), 2 * kEach * 90);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(DISTINCT sil) FROM Q_master_delete")).toInt(), 2 * kEach);
}

TEST_F(OrderDb, PrepaidHallRefusesWithoutCreditAndWritesNothing) {
    set(QStringLiteral("UPDATE Q_Admin SET aqua = 1 WHERE hall_name = ?"), {Salon});
    set(QStringLiteral("UPDATE Q_master_table SET subtotal = -100, total = -100 WHERE hall_name = ? AND Masa = '1'"),
        {Salon});
    const double link = db.scalar(QStringLiteral("SELECT SILME_NO FROM Q_SETUP")).toDouble();
    EXPECT_EQ(entry().add(ctx.currentTable(), request(Mains, Kofte, 1, 320)), AddResult::NoCredit);
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_TRUE(queue().isEmpty());
    EXPECT_EQ(count("Q_bugs"), 0);
    EXPECT_EQ(num(header(), "subtotal"), -100);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT SILME_NO FROM Q_SETUP")).toDouble(), link);
    // Enough credit: added.
    EXPECT_EQ(entry().add(ctx.currentTable(), request(Soups, Mercimek, 1, 90)), AddResult::Added);
    EXPECT_EQ(num(header(), "subtotal"), -10);
}

TEST_F(OrderDb, RemovingAQueuedLineTakesItOffTheTableAndGivesTheStockBack) {
    set(QStringLiteral("UPDATE Q_ITEMS SET BGNSAT = 5 WHERE KODU = '1001'"));
    LineRequest r = request(Soups, Mercimek, 2, 90);
    r.dailyStock = true;
    r.extras = {{QStringLiteral("Ekmek"), 0, true, QStringLiteral("9001"), QStringLiteral("1")}};
    ASSERT_EQ(entry().add(ctx.currentTable(), r), AddResult::Added);
    ASSERT_EQ(entry().add(ctx.currentTable(), request(Mains, Kofte, 1, 320)), AddResult::Added);
    ASSERT_EQ(num(header(), "total"), 500);

    entry().removeQueued(ctx.currentTable(), num(queue()[0], "QT_ID"));
    const QList<QSqlRecord> l = lines();
    ASSERT_EQ(l.size(), 1); // the soup's extra went with it
    EXPECT_EQ(str(l[0], "ReceteKodu"), QStringLiteral("2001"));
    ASSERT_EQ(queue().size(), 1);
    EXPECT_EQ(num(header(), "total"), 320);
    EXPECT_EQ(num(header(), "subtotal"), 320);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT BGNSAT FROM Q_ITEMS WHERE KODU = '1001'")).toDouble(), 5);
    // A product without a daily stock keeps 0.
    entry().removeQueued(ctx.currentTable(), num(queue()[0], "QT_ID"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT BGNSAT FROM Q_ITEMS WHERE KODU = '2001'")).toDouble(), 0);
    EXPECT_TRUE(lines().isEmpty());
}

// What reached the driver while fn ran.
template <class Fn> Db::Counts statementsOf(Db &db, Fn fn) {
    const Db::Counts before = db.counts();
    fn();
    return {db.counts().executed - before.executed, db.counts().prepared - before.prepared};
}

// An add, a removal and a quick add cost the same statements on a table of 5 lines as on one of 50,
// and once each has run, nothing is prepared again.
TEST_F(OrderDb, TillOperationsRunAFixedNumberOfStatementsWhateverTheTableHolds) {
    const QSqlRecord fast = entry().fastSale(3);
    const OpeningValues opening{Ali, Ali, QStringLiteral("12:00:00")};
    struct Cost {
        Db::Counts add, removal, quickAdd;
    };
    const auto measure = [&](int lines) {
        while (queue().size() < lines &&
               entry().add(ctx.currentTable(), request(Mains, Kofte, 1, 320)) == AddResult::Added) {
        }
        Cost cost;
        cost.add = statementsOf(db, [&] { entry().add(ctx.currentTable(), request(Soups, Mercimek, 1, 90)); });
        const double added = num(queue().last(), "QT_ID");
        cost.removal = statementsOf(db, [&] { entry().removeQueued(ctx.currentTable(), added); });
        cost.quickAdd = statementsOf(db, [&] { entry().quickAdd(ctx.currentTable(), fast, 1, opening); });
        return cost;
    };
    // Everything has been prepared once by the first round.
    measure(1);
    const Cost small = measure(5);
    const Cost large = measure(50);
    ASSERT_EQ(queue().size(), 51);

    // Statements, transaction boundaries included, and the header's lock, which reads on both databases
    // whether a close holds the table.
    const quint64 lock = 1;
    const struct {
        const char *what;
        Db::Counts Cost::*op;
        quint64 most;
    } ops[] = {{"add", &Cost::add, 11}, {"removal", &Cost::removal, 11}, {"quick add", &Cost::quickAdd, 10}};
    for (const auto &op : ops) {
        SCOPED_TRACE(op.what);
        EXPECT_EQ((small.*op.op).executed, (large.*op.op).executed);
        EXPECT_LE((large.*op.op).executed, op.most + lock);
        EXPECT_EQ((small.*op.op).prepared, 0u);
        EXPECT_EQ((large.*op.op).prepared, 0u);
    }
}

// A quick code queues for the department the table's hall sends the group to; the view's department
// (another hall's) only where the hall has no row for the group.
TEST_F(OrderDb, QuickCodeLinesQueueForTheHallsDepartment) {
    set(QStringLiteral("UPDATE Q_ITEMS SET SATNO = 77 WHERE KODU = '1001'"));
    set(QStringLiteral("UPDATE Q_Admin_Second SET DEPARTMENT = 'SICAK' WHERE hall_name = ? AND GRUP = ?"),
        {Salon, Soups});
    struct Case {
        const char *what;
        bool hallHasGroup;
        const char *department;
    };
    const Case cases[] = {
        {"the hall's own", true, "SICAK"},
        {"no row in the hall: the view's", false, "MUTFAK"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        set(QStringLiteral("DELETE FROM Q_master_delete"));
        set(QStringLiteral("DELETE FROM Q_master_detay"));
        if (!c.hallHasGroup)
            set(QStringLiteral("DELETE FROM Q_Admin_Second WHERE hall_name = ? AND GRUP = ?"), {Salon, Soups});
        const QSqlRecord row = entry().fastSale(77);
        ASSERT_FALSE(row.isEmpty());
        EXPECT_EQ(str(row, "DEPARTMENT"), QStringLiteral("MUTFAK")); // the first over all halls
        entry().quickAdd(ctx.currentTable(), row, 1, {Ali, Ali, QStringLiteral("12:00:00")});
        ASSERT_EQ(queue().size(), 1);
        EXPECT_EQ(str(queue()[0], "department"), QString::fromLatin1(c.department));
        EXPECT_EQ(str(lines()[0], "department"), QString::fromLatin1(c.department));
    }
}

TEST_F(OrderDb, SavingWithoutPrintingMarksTheLinesSent) {
    ASSERT_EQ(entry().add(ctx.currentTable(), request(Soups, Mercimek, 1, 90)), AddResult::Added);
    set(QStringLiteral("INSERT INTO Q_master_delete (hall_name, masa, iade) VALUES (?, '1', 1)"), {Salon});
    set(QStringLiteral("INSERT INTO Q_master_delete (hall_name, masa) VALUES (?, '2')"), {Salon});
    entry().saveWithoutPrinting(ctx.currentTable());
    EXPECT_TRUE(queue().isEmpty());
    EXPECT_EQ(queue(QStringLiteral("2")).size(), 1);
    EXPECT_EQ(num(lines()[0], "yaz"), 1);
}

TEST_F(OrderDb, QuickAddWritesNoCoverAuditOrNote) {
    set(QStringLiteral("UPDATE Q_master_table SET kuv_tut = 15 WHERE hall_name = ? AND Masa = '1'"), {Salon});
    const QSqlRecord fast = entry().fastSale(3);
    ASSERT_EQ(str(fast, "ADI"), Kofte);
    entry().quickAdd(ctx.currentTable(), fast, 1.25, {Ali, QStringLiteral("pw"), QStringLiteral("12:00:00")});
    const QList<QSqlRecord> l = lines();
    ASSERT_EQ(l.size(), 1);
    EXPECT_DOUBLE_EQ(num(l[0], "total"), 400);
    EXPECT_DOUBLE_EQ(num(l[0], "mal"), 175);
    EXPECT_EQ(str(l[0], "department"), QStringLiteral("MUTFAK"));
    EXPECT_EQ(str(l[0], "waiter"), QString());
    EXPECT_EQ(queue().size(), 1);
    // The quick add itself adds no cover; the recomputation in its transaction counts the table's cover
    // charge in the amount due, as for every table.
    EXPECT_EQ(num(header(), "subtotal"), 415);
    EXPECT_EQ(str(header(), "waipwd"), QStringLiteral("pw"));
    EXPECT_EQ(count("Q_bugs"), 0);
    EXPECT_TRUE(entry().fastSale(99).isEmpty());
}

TEST_F(OrderDb, QuickSaleCardAddsTheCoverChargeToAnEmptyTable) {
    set(QStringLiteral("UPDATE Q_master_table SET kuv_tut = 15, waiter = ? WHERE hall_name = ? AND Masa = '1'"),
        {Ali, Salon});
    OrderEntry::Card card{QStringLiteral("4001"), QStringLiteral("Çay"), QStringLiteral("İçecekler"), 25, 4};
    entry().quickCard(ctx.currentTable(), card);
    entry().quickCard(ctx.currentTable(), card);
    const QList<QSqlRecord> l = lines();
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(str(l[0], "department"), QStringLiteral("BAR"));
    EXPECT_EQ(str(l[0], "categori"), QStringLiteral("İçecek"));
    EXPECT_EQ(str(l[0], "waiter"), Ali);
    EXPECT_EQ(num(l[0], "adet"), 1);
    EXPECT_EQ(num(l[0], "mal"), 4);
    EXPECT_EQ(queue().size(), 2);
    EXPECT_EQ(num(header(), "subtotal"), 65);
    EXPECT_EQ(num(header(), "total"), 50);
}

TEST_F(OrderDb, WasteBooksTheProductAndItsRecipeWithoutTouchingTheTable) {
    set(QStringLiteral("INSERT INTO Q_ITEMS (KODU, ADI, GRUP, BIRIMAGR) VALUES ('K1', 'Kıyma', 'Et', 1000)"));
    set(QStringLiteral("INSERT INTO Q_ITEMS_DETAY (ReceteKodu, StokKodu, StokAdi, Fiyati, Miktar, AMBMIKTAR, afiyat) "
                       "VALUES ('2001', 'K1', 'Kıyma', 300, 0.15, 'KG', 280)"));
    ASSERT_TRUE(entry().waste(ctx.pos_ed, Mains, Kofte, 2, QStringLiteral("Mehmet Müdür")));
    const QList<QSqlRecord> z = db.rows(QStringLiteral("SELECT * FROM Q_Items_zayi"));
    ASSERT_EQ(z.size(), 1);
    EXPECT_EQ(str(z[0], "Islem"), QStringLiteral("Zayi"));
    EXPECT_EQ(num(z[0], "Adet"), 2);
    EXPECT_EQ(num(z[0], "Tutar"), 640);
    EXPECT_EQ(num(z[0], "Maliyet"), 280);
    EXPECT_EQ(str(z[0], "department"), QStringLiteral("MUTFAK"));
    EXPECT_EQ(str(z[0], "waiter"), QStringLiteral("Mehmet Müdür"));
    const QList<QSqlRecord> m = db.rows(QStringLiteral("SELECT * FROM Q_Items_mov"));
    ASSERT_EQ(m.size(), 1);
    EXPECT_EQ(str(m[0], "Grup"), QStringLiteral("Et"));
    EXPECT_EQ(str(m[0], "department"), QStringLiteral("MUTFAK"));
    EXPECT_DOUBLE_EQ(num(m[0], "Adet"), 0.3);
    EXPECT_DOUBLE_EQ(num(m[0], "Zayi"), 0.3);
    EXPECT_DOUBLE_EQ(num(m[0], "Tutar"), 600);
    EXPECT_DOUBLE_EQ(num(m[0], "Maliyet"), 560);
    EXPECT_EQ(str(m[0], "Birim"), QStringLiteral("1000"));
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_EQ(count("Q_bugs"), 0);
    EXPECT_FALSE(entry().waste(ctx.pos_ed, Mains, QStringLiteral("Yok"), 1, QString()));
}

// ---------------------------------------------------------------------------------------------
// The window.

// A pseudo-terminal pair standing in for a scale on a serial port: the window opens the slave path.
struct PseudoTerminal {
    int master = -1;
    QString slave;
    PseudoTerminal() {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0)
            slave = QString::fromLocal8Bit(ptsname(master));
    }
    ~PseudoTerminal() {
        if (master >= 0)
            ::close(master);
    }
    // Writes the reading after a pause, while the window waits on the port.
    std::thread sendLater(QByteArray bytes) {
        return std::thread([this, bytes] {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            [[maybe_unused]] const ssize_t n = ::write(master, bytes.constData(), size_t(bytes.size()));
        });
    }
};

// Order entry as the program builds it, on table 1 of the hall with its waiter taken.
struct OrderWindow : OrderFixture<test::FloorTest> {
    Tsifresor_frm *code = nullptr;
    Tekle_frm *w = nullptr;

    void SetUp() override {
        OrderFixture::SetUp();
        Context &c = main->context();
        c.pos_ed = Salon;
        c.masano = QStringLiteral("1");
        c.lblpcadi = Terminal;
        c.CurrentWaiter = Ali;
        code = windows.sifresor_frm;
        w = windows.ekle_frm;
    }
    void TearDown() override {
        w->hide();
        OrderFixture::TearDown();
    }
    OrderEntry entry() { return OrderEntry(db, main->context()); }
    void open() {
        w->show();
        ASSERT_GT(test::child<QListWidget>(w, "AdvSmoothTileList2")->count(), 0);
    }
    QListWidgetItem *tile(QListWidget *list, const QString &text) {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->data(Qt::UserRole).toString() == text)
                return list->item(i);
        return nullptr;
    }
    void choose(const QString &group, const QString &product) {
        QListWidgetItem *g = tile(test::child<QListWidget>(w, "AdvSmoothTileList2"), group);
        ASSERT_NE(g, nullptr);
        w->AdvSmoothTileList2TileClick(g);
        QListWidgetItem *p = tile(test::child<QListWidget>(w, "AdvSmoothTileList1"), product);
        ASSERT_NE(p, nullptr);
        w->AdvSmoothTileList1TileClick(p);
    }
    void typeQuantity(const QString &keys) {
        w->pnlSonucClick();
        test::typeOnKeypad(w, keys);
    }
    void ekle() { test::child<QPushButton>(w, "btnBtnEkle")->click(); }
    test::ModalWatch codeWatch;
    // Answers the code dialog once it is shown: the keys, then "OK"; an empty entry presses "Close".
    void answerCode(const QString &keys) {
        codeWatch = test::whenModalShown([this, keys](QWidget *modal) {
            ASSERT_EQ(modal, code);
            if (keys.isEmpty()) {
                code->findChild<QPushButton *>(QStringLiteral("btnIptal"))->click();
                return;
            }
            test::typeOnKeypad(code, keys);
            code->findChild<QPushButton *>(QStringLiteral("btnGiris"))->click();
        });
    }
};

TEST_F(OrderWindow, OpeningCapturesTheTableAndTheKeypadFollowsItsRule) {
    set(QStringLiteral(
            "UPDATE Q_master_table SET masaadi = 'Pencere', gelissaat = '0' WHERE hall_name = ? AND Masa = '1'"),
        {Salon});
    open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Ürün Ekle Masa No:..1 Masa Adı:..Pencere  Garson:..Ali Garson"));
    EXPECT_EQ(w->opening().waiter, Ali);
    EXPECT_EQ(w->opening().gelissaat, QStringLiteral("12:30:00"));
    EXPECT_TRUE(test::child<QRadioButton>(w, "b15t")->isChecked());
    EXPECT_EQ(test::child<QListWidget>(w, "AdvSmoothTileList2")->count(), 4);
    EXPECT_EQ(test::child<QListWidget>(w, "AdvSmoothTileList2")->item(0)->text(), Soups);
    typeQuantity(QStringLiteral("0.5"));
    EXPECT_EQ(test::child<QPushButton>(w, "pnlSonuc")->text(), QStringLiteral("0.5"));
    typeQuantity(QStringLiteral("123456"));
    EXPECT_EQ(test::child<QPushButton>(w, "pnlSonuc")->text(), QStringLiteral("12345"));
}

// "Ekle" on a table already open takes no waiter code: caption and header name the table's waiter.
TEST_F(OrderWindow, AnOpenTableWithoutAWaiterCodeShowsItsWaiter) {
    set(QStringLiteral("UPDATE Q_master_table SET masaadi = 'Pencere', waiter = 'Veli Garson' WHERE hall_name = ? AND "
                       "Masa = '1'"),
        {Salon});
    main->context().CurrentWaiter.clear();
    open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Ürün Ekle Masa No:..1 Masa Adı:..Pencere  Garson:..Veli Garson"));
    EXPECT_TRUE(test::child<QLabel>(w, "lblmasa")->text().contains(QStringLiteral("Garson: Veli Garson")));
}

TEST_F(OrderWindow, AddFromTheTilesAtTheHallsPriceLevelThenCleanUp) {
    set(QStringLiteral("UPDATE Q_Admin SET fiyattipi = 2 WHERE hall_name = ?"), {Salon});
    set(QStringLiteral("UPDATE Q_ITEMS SET sfiyat2 = 95 WHERE KODU = '1001'"));
    open();
    choose(Soups, Mercimek);
    EXPECT_EQ(test::child<QLineEdit>(w, "fiy")->text(), QStringLiteral("95"));
    typeQuantity(QStringLiteral("2"));
    test::child<QRadioButton>(w, "b15d")->setChecked(true);
    ekle();
    EXPECT_EQ(DialogAnswers::shown().size(), 0);
    const QList<QSqlRecord> l = lines();
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(str(l[0], "ReceteAdi"), Mercimek + QStringLiteral(" D"));
    EXPECT_EQ(num(l[0], "total"), 380);
    EXPECT_EQ(test::child<QTableWidget>(w, "cxGrid1DBTableView1")->rowCount(), 1);
    EXPECT_EQ(test::child<QPushButton>(w, "pnlSonuc")->text(), QStringLiteral("0"));
    EXPECT_TRUE(test::child<QLineEdit>(w, "edt_urun")->text().isEmpty());
    EXPECT_TRUE(test::child<QRadioButton>(w, "b15t")->isChecked());
    EXPECT_TRUE(test::child<QPushButton>(main.get(), "btnGonder")->isEnabled());
    EXPECT_EQ(test::child<QStandardItemModel>(main.get(), "masadetay")->rowCount(), 1);

    // A double click on the queued line takes it off again.
    test::child<QTableWidget>(w, "cxGrid1DBTableView1")->setCurrentCell(0, 0);
    w->cxGrid1DBTableView1DblClick();
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_EQ(test::child<QTableWidget>(w, "cxGrid1DBTableView1")->rowCount(), 0);
}

TEST_F(OrderWindow, RefusalsOfTheAdd) {
    open();
    // No product chosen.
    typeQuantity(QStringLiteral("3"));
    DialogAnswers::push(AnswerTamam);
    ekle();
    EXPECT_EQ(DialogAnswers::lastShown().instruction, order_prompts::NoProduct.instruction);
    EXPECT_EQ(DialogAnswers::lastShown().title, QStringLiteral("D I K K A T"));
    EXPECT_EQ(test::child<QPushButton>(w, "pnlSonuc")->text(), QStringLiteral("0"));

    // Above 10 asks; cancelling keeps the quantity.
    choose(Soups, Mercimek);
    typeQuantity(QStringLiteral("10.5"));
    DialogAnswers::push(order_prompts::AnswerStop);
    ekle();
    EXPECT_EQ(DialogAnswers::lastShown().instruction, order_prompts::MoreThanTen.instruction);
    EXPECT_EQ(DialogAnswers::lastShown().buttons,
              QStringList({QStringLiteral("Devam Et Onaylıyorum"), QStringLiteral("İşlemi İptal Et")}));
    EXPECT_EQ(test::child<QPushButton>(w, "pnlSonuc")->text(), QStringLiteral("10.5"));
    EXPECT_TRUE(lines().isEmpty());
    // 10 itself asks nothing.
    DialogAnswers::clear();
    typeQuantity(QStringLiteral("10"));
    ekle();
    EXPECT_EQ(DialogAnswers::shown().size(), 0);
    EXPECT_EQ(num(lines()[0], "adet"), 10);

    // A price level that reads no price.
    set(QStringLiteral("UPDATE Q_Admin SET fiyattipi = 7 WHERE hall_name = ?"), {Salon});
    choose(Soups, Mercimek);
    typeQuantity(QStringLiteral("1"));
    DialogAnswers::push(AnswerTamam);
    ekle();
    EXPECT_EQ(DialogAnswers::lastShown().instruction, order_prompts::NoPrice.instruction);
    EXPECT_EQ(test::child<QPushButton>(w, "pnlSonuc")->text(), QStringLiteral("0"));

    // A price of 0 adds nothing and says nothing.
    set(QStringLiteral("UPDATE Q_Admin SET fiyattipi = 1 WHERE hall_name = ?"), {Salon});
    set(QStringLiteral("UPDATE Q_ITEMS SET SFIYAT = 0 WHERE KODU = '1002'"));
    DialogAnswers::clear();
    choose(Soups, QStringLiteral("Ezogelin Çorbası"));
    EXPECT_EQ(test::child<QLineEdit>(w, "fiy")->text(), QStringLiteral("0.00"));
    ekle();
    EXPECT_EQ(DialogAnswers::shown().size(), 0);
    EXPECT_EQ(lines().size(), 1);
    EXPECT_EQ(DialogAnswers::pendingCount(), 0);
}

TEST_F(OrderWindow, DailyStockRefusesWhenNothingIsLeft) {
    set(QStringLiteral("UPDATE Q_admin_c SET kritik = 1"));
    set(QStringLiteral("UPDATE Q_ITEMS SET BGNSAT = 5 WHERE KODU = '1001'"));
    open();
    choose(Soups, Mercimek);
    typeQuantity(QStringLiteral("5"));
    DialogAnswers::push(AnswerOk);
    ekle();
    EXPECT_EQ(DialogAnswers::lastShown().text, QStringLiteral("Ürün Kalmadı"));
    EXPECT_TRUE(lines().isEmpty());

    DialogAnswers::clear();
    typeQuantity(QStringLiteral("4"));
    ekle();
    EXPECT_EQ(lines().size(), 1);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT BGNSAT FROM Q_ITEMS WHERE KODU = '1001'")).toDouble(), 1);
    choose(Soups, Mercimek);
    typeQuantity(QStringLiteral("1"));
    DialogAnswers::push(AnswerOk);
    ekle();
    EXPECT_EQ(DialogAnswers::lastShown().text, QStringLiteral("Ürün Kalmadı"));
    EXPECT_EQ(lines().size(), 1);
}

TEST_F(OrderWindow, AskedPriceClosedWritesNothingAndAnsweredIsThePrice) {
    set(QStringLiteral("UPDATE Q_admin_c SET kritik = 1"));
    set(QStringLiteral("UPDATE Q_ITEMS SET SFIYAT = -1, BGNSAT = 5 WHERE KODU = '1001'"));
    open();
    choose(Soups, Mercimek);
    typeQuantity(QStringLiteral("2"));
    answerCode(QString());
    ekle();
    EXPECT_EQ(code->Tag(), CodeMode::ManualPrice);
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT BGNSAT FROM Q_ITEMS WHERE KODU = '1001'")).toDouble(), 5);

    answerCode(QStringLiteral("55"));
    ekle();
    ASSERT_EQ(lines().size(), 1);
    EXPECT_EQ(num(lines()[0], "bfiyat"), 55);
    EXPECT_EQ(num(lines()[0], "total"), 110);
}

TEST_F(OrderWindow, TickedExtrasGoIntoTheNoteAndThePrice) {
    set(QStringLiteral(
        "INSERT INTO Q_ITEMS_DETAYX (receno, DETAY, FIYAT, KODU) VALUES ('2001', 'Ekstra Peynir', 12, 'P1')"));
    set(QStringLiteral("INSERT INTO Q_ITEMS_ORTAK (ADI, OZELLIK, FIYAT) VALUES (?, 'Acılı', 0)"), {Mains});
    open();
    choose(Mains, Kofte);
    ASSERT_EQ(w->sannal().size(), 2);
    EXPECT_EQ(w->sannal()[0].detay, QStringLiteral("Ekstra Peynir"));
    EXPECT_EQ(test::child<QTabWidget>(w, "AdvNavBar1")->currentWidget(), test::child<QWidget>(w, "AdvNavBarPanel2"));
    // The ticks are touch targets: rows of a finger's height, and a touch on an option's name ticks it.
    auto *extras = test::child<QTableWidget>(w, "cxGrid2DBTableView1");
    EXPECT_GE(extras->rowHeight(0), TouchTargetHeight);
    EXPECT_GE(extras->columnWidth(2), TouchTargetHeight);
    QTest::mouseClick(extras->viewport(), Qt::LeftButton, {}, extras->visualItemRect(extras->item(0, 0)).center());
    EXPECT_EQ(extras->item(0, 2)->checkState(), Qt::Checked);
    extras->item(1, 2)->setCheckState(Qt::Checked);
    typeQuantity(QStringLiteral("1"));
    ekle();
    const QList<QSqlRecord> l = lines();
    ASSERT_EQ(l.size(), 2);
    const QString note = QStringLiteral(" - Ekstra Peynir - 1 - Acılı - 1");
    EXPECT_EQ(str(l[0], "ReceteKodu"), QStringLiteral("P1"));
    EXPECT_EQ(str(l[1], "ozellik"), note);
    EXPECT_EQ(num(l[1], "bfiyat"), 332);
    EXPECT_EQ(test::child<QTabWidget>(w, "AdvNavBar1")->currentWidget(), test::child<QWidget>(w, "AdvNavBarPanel1"));
}

// "Extra" shows the options window, and the add shows it again for a product with options.
TEST_F(OrderWindow, ExtraShowsTheOptionsWindowAndAProductWithOptionsShowsItAgain) {
    set(QStringLiteral("UPDATE Q_ITEMS SET secenek = 1 WHERE KODU = '2001'"));
    Toz_ekle_frm *options = windows.oz_ekle_frm;
    open();
    choose(Mains, Kofte);
    int shown = 0;
    test::ModalWatch again;
    std::function<void(QWidget *)> tamam = [&](QWidget *modal) {
        ASSERT_EQ(modal, options);
        if (++shown == 1)
            again = test::whenModalShown(tamam);
        test::child<QPushButton>(options, "AdvGlowButton3")->click();
    };
    const auto modal3 = test::whenModalShown(tamam);
    test::child<QPushButton>(w, "btn3")->click();
    EXPECT_EQ(shown, 2);
    ASSERT_EQ(lines().size(), 1);
    EXPECT_EQ(num(lines()[0], "adet"), 1);
    EXPECT_EQ(options->pnldeger(), QStringLiteral("0")); // reset after the add
}

TEST_F(OrderWindow, CourseCallAddHoldsTheItem) {
    open();
    choose(Mains, Kofte);
    test::child<QPushButton>(w, "btn1")->click();
    ASSERT_EQ(lines().size(), 1);
    EXPECT_EQ(str(lines()[0], "ozellik"), QStringLiteral("(Urunu Hazirla, MARS bekle!)"));
    EXPECT_EQ(num(lines()[0], "adet"), 1);
    EXPECT_EQ(count("Q_mars"), 1);
}

TEST_F(OrderWindow, LeavingClearsTheWaiter) {
    open();
    choose(Mains, Kofte);
    typeQuantity(QStringLiteral("1"));
    ekle();
    test::child<QPushButton>(w, "btn5")->click();
    EXPECT_TRUE(main->context().CurrentWaiter.isEmpty());
    EXPECT_TRUE(queue().isEmpty());
    EXPECT_EQ(num(lines()[0], "yaz"), 1);
    EXPECT_FALSE(w->isVisible());

    main->context().CurrentWaiter = Ali;
    open();
    test::child<QPushButton>(w, "btn6")->click();
    EXPECT_TRUE(main->context().CurrentWaiter.isEmpty());
    EXPECT_FALSE(test::child<QPushButton>(main.get(), "btnHesapKes")->isEnabled());
}

TEST_F(OrderWindow, QuickCodesAndWeighedBarcodes) {
    set(QStringLiteral("INSERT INTO Q_Terazi_par (Baslama, stokkodu, kilo, gram, barkodsayisi, ikidbarcode) "
                       "VALUES (3, 4, 2, 3, 13, 0)"));
    open();
    // A quick number on Enter.
    QTest::keyClicks(test::child<QLineEdit>(w, "h_kod"), QStringLiteral("8"));
    QTest::keyClick(test::child<QLineEdit>(w, "h_kod"), Qt::Key_Return);
    ASSERT_EQ(lines().size(), 1);
    EXPECT_EQ(str(lines()[0], "ReceteAdi"), QStringLiteral("Çay"));
    EXPECT_EQ(num(lines()[0], "adet"), 1);
    EXPECT_TRUE(test::child<QLineEdit>(w, "h_kod")->text().isEmpty());

    // A weighed barcode: looked up on the key pressed after its 13th character.
    QTest::keyClicks(test::child<QLineEdit>(w, "h_kod"), QStringLiteral("2800110125057"));
    EXPECT_EQ(lines().size(), 1);
    QTest::keyClick(test::child<QLineEdit>(w, "h_kod"), Qt::Key_Shift);
    ASSERT_EQ(lines().size(), 2);
    EXPECT_EQ(str(lines()[1], "ReceteKodu"), QStringLiteral("4004")); // quick number 11
    EXPECT_DOUBLE_EQ(num(lines()[1], "adet"), 1.25);
    EXPECT_DOUBLE_EQ(num(lines()[1], "total"), 43.75);
    EXPECT_TRUE(test::child<QLineEdit>(w, "h_kod")->text().isEmpty());

    // Neither a quick number nor a known product adds nothing.
    QTest::keyClicks(test::child<QLineEdit>(w, "h_kod"), QStringLiteral("2899990125057"));
    QTest::keyClick(test::child<QLineEdit>(w, "h_kod"), Qt::Key_Return);
    EXPECT_EQ(lines().size(), 2);
    EXPECT_EQ(DialogAnswers::shown().size(), 0);

    // Two barcodes in one entry.
    set(QStringLiteral("UPDATE Q_Terazi_par SET ikidbarcode = 1, barkodsayisi = 30"));
    QTest::keyClicks(test::child<QLineEdit>(w, "h_kod"), QStringLiteral("28000301250572800040035007"));
    QTest::keyClick(test::child<QLineEdit>(w, "h_kod"), Qt::Key_Return);
    const QList<QSqlRecord> l = lines();
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ(str(l[2], "ReceteAdi"), Kofte);
    EXPECT_DOUBLE_EQ(num(l[2], "adet"), 1.25);
    EXPECT_EQ(str(l[3], "ReceteAdi"), QStringLiteral("Tavuk Şiş"));
    EXPECT_DOUBLE_EQ(num(l[3], "adet"), 0.35);
    EXPECT_DOUBLE_EQ(num(l[3], "total"), 98);
    EXPECT_EQ(count("Q_bugs"), 2); // the full add logs, the quick add does not
    EXPECT_TRUE(test::child<QLineEdit>(w, "h_kod")->text().isEmpty());
    EXPECT_EQ(test::child<QPushButton>(w, "pnlSonuc")->text(), QStringLiteral("0"));
}

TEST_F(OrderWindow, ScaleOnAPseudoTerminal) {
    PseudoTerminal pty;
    ASSERT_FALSE(pty.slave.isEmpty());
    set(QStringLiteral("UPDATE Q_admin_c SET teraziport = ?"), {pty.slave});
    set(QStringLiteral("UPDATE Q_ITEMS SET terazi = 1 WHERE KODU = '2001'"));
    w->setScaleTimeoutMs(1500);
    open();
    EXPECT_TRUE(test::child<QCheckBox>(w, "teraziaktf")->isChecked());

    std::thread scale = pty.sendLater("W:0.350kg NET\r\n");
    choose(Mains, Kofte);
    scale.join();
    ASSERT_EQ(lines().size(), 1);
    EXPECT_DOUBLE_EQ(num(lines()[0], "adet"), 0.35);
    EXPECT_DOUBLE_EQ(num(lines()[0], "total"), 112);

    scale = pty.sendLater("W:1.250kg NET\r\n");
    choose(Mains, Kofte);
    scale.join();
    ASSERT_EQ(lines().size(), 2);
    EXPECT_DOUBLE_EQ(num(lines()[1], "adet"), 1.25);

    // A silent scale: a message and nothing added.
    w->setScaleTimeoutMs(200);
    DialogAnswers::push(AnswerTamam);
    choose(Mains, Kofte);
    EXPECT_EQ(DialogAnswers::lastShown().instruction, order_prompts::ScaleNoWeight.instruction);
    EXPECT_EQ(lines().size(), 2);

    // A port that is not there.
    set(QStringLiteral("UPDATE Q_admin_c SET teraziport = '/dev/molvet-no-such-port'"));
    DialogAnswers::push(AnswerTamam);
    choose(Mains, Kofte);
    EXPECT_EQ(DialogAnswers::lastShown().instruction, order_prompts::ScalePortClosed.instruction);
    EXPECT_EQ(lines().size(), 2);
}

TEST_F(OrderWindow, WasteNeedsAnAdminCode) {
    open();
    choose(Mains, Kofte);
    typeQuantity(QStringLiteral("2"));
    answerCode(QString());
    test::child<QPushButton>(w, "btn2")->click();
    EXPECT_EQ(count("Q_Items_zayi"), 0);
    EXPECT_EQ(test::child<QPushButton>(w, "pnlSonuc")->text(), QStringLiteral("2"));
    answerCode(QStringLiteral("2222"));
    test::child<QPushButton>(w, "btn2")->click();
    const QList<QSqlRecord> z = db.rows(QStringLiteral("SELECT * FROM Q_Items_zayi"));
    ASSERT_EQ(z.size(), 1);
    EXPECT_EQ(num(z[0], "Adet"), 2);
    EXPECT_EQ(str(z[0], "waiter"), QStringLiteral("Mehmet Müdür"));
    EXPECT_EQ(test::child<QPushButton>(w, "pnlSonuc")->text(), QStringLiteral("0"));
    EXPECT_TRUE(lines().isEmpty());
}

TEST_F(OrderWindow, QuickSaleCardOfTheMainWindow) {
    set(QStringLiteral("UPDATE Q_master_table SET waiter = ? WHERE hall_name = ? AND Masa = '1'"), {Ali, Salon});
    auto *card = new QListWidgetItem(QStringLiteral("Çay"), test::child<QListWidget>(main.get(), "DBAdvCardList1"));
    card->setData(Qt::UserRole, QStringLiteral("4001"));
    card->setData(Qt::UserRole + 1, QStringLiteral("Çay"));
    card->setData(Qt::UserRole + 2, 25.0);
    card->setData(Qt::UserRole + 3, QStringLiteral("İçecekler"));
    card->setData(Qt::UserRole + 4, 4.0);
    test::child<QListWidget>(main.get(), "DBAdvCardList1")->setCurrentItem(card);
    main->DBAdvCardList1Click();
    ASSERT_EQ(lines().size(), 1);
    EXPECT_EQ(str(lines()[0], "ReceteAdi"), QStringLiteral("Çay"));
    EXPECT_EQ(num(lines()[0], "bfiyat"), 25);

    // Without a current table nothing is added.
    main->context().masano.clear();
    DialogAnswers::push(AnswerOk);
    main->DBAdvCardList1Click();
    EXPECT_EQ(lines().size(), 1);
}

// A card goes only onto a table opened by a waiter: a table without one, or no table at all, is told
// "Masa Seçiniz" and gets nothing.
TEST_F(OrderWindow, QuickSaleCardNeedsAnOpenedTable) {
    auto *list = test::child<QListWidget>(main.get(), "DBAdvCardList1");
    auto *card = new QListWidgetItem(QStringLiteral("Çay"), list);
    card->setData(Qt::UserRole, QStringLiteral("4001"));
    card->setData(Qt::UserRole + 1, QStringLiteral("Çay"));
    card->setData(Qt::UserRole + 2, 25.0);
    card->setData(Qt::UserRole + 3, QStringLiteral("İçecekler"));
    list->setCurrentItem(card);
    const struct {
        const char *table;
        const char *waiter;
        int lines;
    } cases[] = {{"1", "", 0}, {"", "", 0}, {"1", "Ali Garson", 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.table);
        set(QStringLiteral("UPDATE Q_master_table SET waiter = ? WHERE hall_name = ? AND Masa = '1'"),
            {QString::fromUtf8(c.waiter), Salon});
        main->context().masano = QString::fromUtf8(c.table);
        DialogAnswers::clear();
        if (c.lines == 0)
            DialogAnswers::push(AnswerOk);
        main->DBAdvCardList1Click();
        EXPECT_EQ(lines().size(), c.lines);
        if (c.lines == 0) {
            EXPECT_EQ(DialogAnswers::lastShown().text, QStringLiteral("Masa Seçiniz"));
            EXPECT_TRUE(queue().isEmpty());
            EXPECT_EQ(num(header(), "subtotal"), 0);
        } else {
            EXPECT_EQ(str(lines()[0], "waiter"), Ali);
        }
        EXPECT_EQ(DialogAnswers::pendingCount(), 0);
    }
}

// The longest inputs composed into the lines: a product name of the full 100 characters with the widest
// portion, a typed note that leaves just the room the ticked extras take, an extra with a product code
// (its line carries the note as its name) and a held item. All are added, sent and totalled as composed
// on either database.
TEST_F(OrderWindow, LongestNamePortionNoteAndExtrasAreAddedSentAndTotalled) {
    const QString name = QString(99, QChar(u'Ş')) + QStringLiteral("K");
    set(QStringLiteral("INSERT INTO Q_ITEMS (KODU, ADI, GRUP, BIRIM, SFIYAT, sfiyat2, sfiyat3, sfiyat4, MALIYET, "
                       "URUN) VALUES ('2999', ?, ?, 'Adet', 100, 100, 100, 100, 40, 1)"),
        {name, Mains});
    set(QStringLiteral("INSERT INTO Q_ITEMS_DETAYX (receno, DETAY, FIYAT, KODU) VALUES ('2999', 'Peynir', 12, 'P1')"));
    set(QStringLiteral("INSERT INTO Q_ITEMS_ORTAK (ADI, OZELLIK, FIYAT) VALUES (?, 'Acılı', 3)"), {Mains});
    const QString extras = QStringLiteral(" - Peynir - 1 - Acılı - 1");
    const QString typed = QString(LineNoteWidth - int(extras.size()), QChar(u'ğ'));
    const QString note = typed + extras;
    ASSERT_EQ(note.size(), LineNoteWidth);

    open();
    choose(Mains, name);
    test::child<QPlainTextEdit>(windows.oz_ekle_frm, "mmo1")->setPlainText(typed);
    test::child<QTableWidget>(w, "cxGrid2DBTableView1")->item(0, 2)->setCheckState(Qt::Checked);
    test::child<QTableWidget>(w, "cxGrid2DBTableView1")->item(1, 2)->setCheckState(Qt::Checked);
    typeQuantity(QStringLiteral("2"));
    test::child<QRadioButton>(w, "b15")->setChecked(true);
    ekle();
    // The held item with the widest portion.
    choose(Mains, name);
    test::child<QRadioButton>(w, "b15")->setChecked(true);
    test::child<QPushButton>(w, "btn1")->click();
    EXPECT_EQ(DialogAnswers::shown().size(), 0);

    const QString portioned = name + QStringLiteral(" 1.5");
    const QList<QSqlRecord> l = lines();
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(str(l[0], "ReceteKodu"), QStringLiteral("P1"));
    EXPECT_EQ(str(l[0], "ReceteAdi"), note);
    EXPECT_EQ(str(l[1], "ReceteAdi"), portioned);
    EXPECT_EQ(str(l[1], "ozellik"), note);
    EXPECT_DOUBLE_EQ(num(l[1], "bfiyat"), 172.5); // (100 + 12 + 3) x 1.5
    EXPECT_DOUBLE_EQ(num(l[1], "total"), 345);
    EXPECT_EQ(str(l[2], "ReceteAdi"), portioned);
    EXPECT_DOUBLE_EQ(num(l[2], "total"), 150);
    const QList<QSqlRecord> q = queue();
    ASSERT_EQ(q.size(), 2);
    EXPECT_EQ(str(q[0], "ReceteAdi"), portioned);
    EXPECT_EQ(str(q[0], "ozellik"), note);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT MADI FROM Q_mars")).toString(), portioned);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT URUN_ADI FROM Q_bugs WHERE sebep = 'Ekle' ORDER BY S_ID")).toString(),
              portioned);

    const KitchenSend::Result sent = KitchenSend(db, TableRef{Salon, QStringLiteral("1")}, database.dir()).send(false);
    EXPECT_TRUE(sent.failedDepartments.isEmpty());
    EXPECT_FALSE(sent.tickets.isEmpty());
    EXPECT_TRUE(queue().isEmpty());
    Totals(db).recompute(Salon, QStringLiteral("1"), TotalsKind::CurrentTable);
    EXPECT_DOUBLE_EQ(num(header(), "subtotal"), 495);
}

// Whatever an add prepared (the ticked extras' marker, note and extra price, or the course call's note and
// marker) is dropped when the add does not complete, at every point where it stops: the next plain line
// has its own price, no note and no held item.
TEST_F(OrderWindow, AnAbandonedAddLeavesNothingForTheNextLine) {
    set(QStringLiteral("INSERT INTO Q_ITEMS_DETAYX (receno, DETAY, FIYAT) VALUES ('2001', 'Limon', 5)"));
    const double mercimek = db.scalar(QStringLiteral("SELECT SFIYAT FROM Q_ITEMS WHERE KODU = '1001'")).toDouble();
    Toz_ekle_frm *options = windows.oz_ekle_frm;
    struct Case {
        const char *stop;
        const char *setup;    // run before the attempt
        const char *undo;     // run after the plain line
        const char *quantity; // typed before the attempt
        std::function<void()> answer;
        const char *note = ""; // typed into the options window's note before the attempt (not for "Marş",
                               // which puts its own note in its place)
    };
    const std::function<void()> none = [] {};
    const Case cases[] = {
        {"not a number", "", "", "",
         [this] {
             test::child<QPushButton>(w, "pnlSonuc")->setText(QStringLiteral("x"));
             DialogAnswers::push(AnswerOk);
         }},
        {"above 10 stopped", "", "", "11", [] { DialogAnswers::push(order_prompts::AnswerStop); }},
        {"no stock left", "UPDATE Q_ITEMS SET BGNSAT = 1 WHERE KODU = '2001'",
         "UPDATE Q_ITEMS SET BGNSAT = 0 WHERE KODU = '2001'", "1", [] { DialogAnswers::push(AnswerOk); }},
        {"asked price closed", "UPDATE Q_ITEMS SET SFIYAT = -1 WHERE KODU = '2001'",
         "UPDATE Q_ITEMS SET SFIYAT = 320 WHERE KODU = '2001'", "1", [this] { answerCode(QString()); }},
        {"price 0", "UPDATE Q_ITEMS SET SFIYAT = 0 WHERE KODU = '2001'",
         "UPDATE Q_ITEMS SET SFIYAT = 320 WHERE KODU = '2001'", "1", none},
        {"no credit", "UPDATE Q_Admin SET aqua = 1", "UPDATE Q_Admin SET aqua = 0", "1",
         [] { DialogAnswers::push(AnswerTamam); }},
        {"note too long", "", "", "1", [] { DialogAnswers::push(AnswerTamam); },
         "0123456789012345678901234567890"
         "123456789012345678901234567890"
         "123456789012345678901234567890"
         "123456789012345678901234567890"
         "123456789012345678901234567890"
         "123456789012345678901234567890"
         "12345678901234"},
    };
    set(QStringLiteral("UPDATE Q_admin_c SET kritik = 1"));
    open();
    for (const bool mars : {false, true}) {
        for (const Case &c : cases) {
            if (mars && *c.note)
                continue;
            SCOPED_TRACE(std::string(c.stop) + (mars ? " (Marş)" : ""));
            if (*c.setup)
                set(QString::fromLatin1(c.setup));
            // A prepaid table whose credit takes a soup but not the köfte.
            set(QStringLiteral("UPDATE Q_master_table SET subtotal = -100, total = -100 WHERE hall_name = ? "
                               "AND Masa = '1'"),
                {Salon});
            DialogAnswers::clear();
            choose(Mains, Kofte);
            test::child<QPlainTextEdit>(options, "mmo1")->setPlainText(QString::fromLatin1(c.note));
            test::child<QTableWidget>(w, "cxGrid2DBTableView1")->item(0, 2)->setCheckState(Qt::Checked);
            if (*c.quantity)
                typeQuantity(QString::fromLatin1(c.quantity));
            c.answer();
            if (mars) {
                test::child<QPushButton>(w, "btn1")->click();
            } else {
                ekle();
            }
            EXPECT_TRUE(lines().isEmpty());
            EXPECT_EQ(DialogAnswers::pendingCount(), 0);

            choose(Soups, Mercimek);
            typeQuantity(QStringLiteral("1"));
            ekle();
            const QList<QSqlRecord> l = lines();
            ASSERT_EQ(l.size(), 1);
            EXPECT_EQ(str(l[0], "ReceteAdi"), Mercimek);
            EXPECT_DOUBLE_EQ(num(l[0], "bfiyat"), mercimek);
            EXPECT_EQ(str(l[0], "ozellik"), QString());
            EXPECT_EQ(str(queue()[0], "ozellik"), QString());
            EXPECT_EQ(count("Q_mars"), 0);
            EXPECT_EQ(options->pnldeger(), QStringLiteral("0"));
            EXPECT_DOUBLE_EQ(options->edttop(), 0);

            if (*c.undo)
                set(QString::fromLatin1(c.undo));
            set(QStringLiteral("DELETE FROM Q_master_detay"));
            set(QStringLiteral("DELETE FROM Q_master_delete"));
            set(QStringLiteral("DELETE FROM Q_mars"));
        }
    }
}

// Without a barcode layout (or with a length of 0) a code is looked up on Enter only: "10" is quick
// number 10, never quick number 1 on the key that follows the "1".
TEST_F(OrderWindow, QuickCodesWithoutABarcodeLayoutWaitForEnter) {
    const struct {
        const char *layout;
    } cases[] = {{""},
                 {"INSERT INTO Q_Terazi_par (Baslama, stokkodu, kilo, gram, barkodsayisi, ikidbarcode) "
                  "VALUES (3, 4, 2, 3, 0, 1)"}};
    open();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.layout);
        if (*c.layout)
            set(QString::fromLatin1(c.layout));
        QLineEdit *code = test::child<QLineEdit>(w, "h_kod");
        QTest::keyClicks(code, QStringLiteral("10"));
        EXPECT_TRUE(lines().isEmpty());
        EXPECT_EQ(code->text(), QStringLiteral("10"));
        QTest::keyClick(code, Qt::Key_Return);
        const QList<QSqlRecord> l = lines();
        ASSERT_EQ(l.size(), 1);
        EXPECT_EQ(str(l[0], "ReceteKodu"), QStringLiteral("4003")); // quick number 10
        // A long code is not taken apart as a weighed barcode either.
        QTest::keyClicks(code, QStringLiteral("2800110125057"));
        QTest::keyClick(code, Qt::Key_Return);
        EXPECT_EQ(lines().size(), 1);
        EXPECT_TRUE(code->text().isEmpty());
        set(QStringLiteral("DELETE FROM Q_master_detay"));
        set(QStringLiteral("DELETE FROM Q_master_delete"));
    }
}

// "Ikram Işle" puts the item on the house: a fixed price is taken off, and a price that would be asked is
// not asked at all. Either way the line is stored at 0 with its audit row.
TEST_F(OrderWindow, ComplimentaryItemIsStoredAtZero) {
    Toz_ekle_frm *options = windows.oz_ekle_frm;
    const struct { double price; } cases[] = {{320}, {-1}};
    open();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.price);
        set(QStringLiteral("UPDATE Q_ITEMS SET SFIYAT = ? WHERE KODU = '2001'"), {c.price});
        choose(Mains, Kofte);
        const auto modal4 = test::whenModalShown([this, options](QWidget *modal) {
            ASSERT_EQ(modal, options);
            answerCode(QString::fromLatin1(SampleRestaurant::CashierCode));
            test::child<QPushButton>(options, "AdvGlowButton2")->click();
        });
        test::child<QPushButton>(w, "btn3")->click();
        const QList<QSqlRecord> l = lines();
        ASSERT_EQ(l.size(), 1);
        EXPECT_DOUBLE_EQ(num(l[0], "bfiyat"), 0);
        EXPECT_DOUBLE_EQ(num(l[0], "total"), 0);
        EXPECT_EQ(code->Tag(), CodeMode::ComplimentaryRight); // no price was asked
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Q_bugs WHERE sebep = 'Urun Ikram'")).toInt(), 1);
        EXPECT_FALSE(options->complimentary());
        set(QStringLiteral("DELETE FROM Q_master_detay"));
        set(QStringLiteral("DELETE FROM Q_master_delete"));
        set(QStringLiteral("DELETE FROM Q_bugs"));
    }
}

} // namespace
