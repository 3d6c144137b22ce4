/*
 * Checks how a table's amount due is worked out from its lines, discounts, service and cover
 * charge. The first tests call the pure computations with values in memory. The next ones write
 * hall settings, a header and lines into a test database, run the recomputation and read the
 * header back. The last ones build the main window on the same database, name a table through its
 * Context and run the click handlers. The seeding has to come before the recomputation, which
 * works from the stored rows.
 */
#include "support/fixtures.h"

#include "app/db/db.h"
#include "app/sifresor/sifresor_frm.h"
#include "tableservice/anamenu/anamenu_frm.h"
#include "tableservice/common/totals.h"

#include <gtest/gtest.h>

#include <vector>

using namespace molvet;

namespace {

const QString Salon = QString::fromUtf8(SampleRestaurant::Hall);
const QString Garden = QString::fromUtf8(SampleRestaurant::Garden);
const QString Terminal = QStringLiteral("TERM-1");
const QString Tea = QString::fromUtf8("Çay"); // excluded from discount in every test below
// The same name is spelled out in the HESADI seeds below; the two must stay equal, or the customer
// cases no longer find the customer whose discount they set.
const QString Customer = QString::fromUtf8("Deniz Yılmaz");

// ---------------------------------------------------------------------------------------------
// Computations.

TEST(TimedLinePrice, ProportionalBlocksRoundedToCentsThenHalfUp) {
    struct Case {
        double sure, fiyat, herbirsure, ekfiyat, minutes, price;
    };
    const Case cases[] = {
        {60, 100, 30, 40, 60, 100},
        {60, 100, 30, 40, 0, 100},
        {60, 100, 30, 40, 75, 120},
        {60, 100, 30, 40, 90, 140},
        {60, 100, 30, 40, 1400, 1887}, // 1,886.67
        {60, 100, 30, 40, 61, 101},    // 101.33
        {60, 100, 0, 40, 90, 100},     // a block of no minutes adds nothing
        // 100.4996 shows as 100.50, which rounds up; the raw price would round down.
        {0, 100, 10000, 1, 4996, 101},
    };
    for (const Case &c : cases) {
        // The case lists herbirsure before ekfiyat, but TimedProduct takes ekfiyat first; passing
        // them in the order of the case would swap block length and block price.
        const TimedProduct p{QStringLiteral("Bilardo"), c.sure, c.fiyat, c.ekfiyat, c.herbirsure};
        EXPECT_DOUBLE_EQ(timedLinePrice(p, c.minutes), c.price) << c.minutes << " min, block " << c.herbirsure;
    }
}

// A negative amount due under the per-product discount is refused for the current table only.
TEST(ComputeTotals, NegativeAmountDueStopsOnlyTheCurrentTable) {
    TableHeader h;
    h.total = h.subtotal = 50;
    h.manindyuz = 80;
    HallSettings hall;
    hall.urunind = true;
    // The parts add up to the header's total of 50: 40 open to discount and 10 excluded from it.
    // With 80 taken off, the amount due is 40 - 80 + 10 = -30.
    const DiscountSplit split{40, 10};
    const TotalsResult current = computeTotals(h, hall, 0, split, TotalsKind::CurrentTable);
    EXPECT_FALSE(current.write);
    const TotalsResult source = computeTotals(h, hall, 0, split, TotalsKind::TransferSource);
    EXPECT_TRUE(source.write);
    EXPECT_DOUBLE_EQ(source.subtotal, 40 - 80 + 10);
    EXPECT_DOUBLE_EQ(source.indtotal, 80);
    // Without the per-product discount a negative amount due is written as it comes.
    hall.urunind = false;
    // The plain rule also ends at 50 - 80 = -30, so it is the per-product switch, not the sign
    // alone, that stops the write.
    EXPECT_TRUE(computeTotals(h, hall, 0, split, TotalsKind::CurrentTable).write);
}

// The hall's service threshold is compared to the cent, not on the raw sum of the lines.
TEST(ComputeTotals, ServiceThresholdToTheCent) {
    struct Case {
        double subtotal, threshold, servpercent;
    };
    const Case cases[] = {
        {5.15 + 64.15 + 30.70, 100, 0}, // 100.00000000000001 as a double
        {100.004, 100, 0},
        {100.01, 100, 10},
        {0.1 + 0.2, 0.3, 0},
        {99.99, 100, 0},
    };
    HallSettings hall;
    hall.servisac = true;
    hall.add_service_percent = 10;
    for (const Case &c : cases) {
        TableHeader h;
        // Total and amount due are equal here, so these cases do not show which of them is
        // compared; the transfer source test further down does.
        h.total = h.subtotal = c.subtotal;
        hall.serviskota = c.threshold;
        EXPECT_EQ(computeTotals(h, hall, 0, {}, TotalsKind::CurrentTable).servpercent, c.servpercent)
            << c.subtotal << " against " << c.threshold;
    }
}

// ---------------------------------------------------------------------------------------------
// The database side: the sample restaurant, with tea excluded from discount.

struct Line {
    const char *code;
    const char *name;
    double total;
};

struct TotalsFixture : ::testing::Test {
    test::TestDatabase t;
    // Bound to the database inside t, so t has to be declared first: members are initialised in
    // the order of their declaration.
    Db &db = t.db();

    // The exclusion row for tea goes in after the sample data is loaded. It has an effect only in
    // halls where urunind is on.
    void SetUp() override {
        SampleRestaurant::load(db, t.dir(), Terminal);
        db.exec(QStringLiteral("INSERT INTO Q_ITEMS_IND (ADI, SFIYAT) VALUES (?, 25)"), {Tea});
    }

    // Inserts the lines in the order given and leaves those already there, so a test that needs a
    // fresh table has to delete first. With a quantity of 1, the unit price, mal and total are all
    // the line's total.
    void addLines(const QString &hall, const QString &table, const std::vector<Line> &lines) {
        for (const Line &l : lines)
            db.exec(QStringLiteral("INSERT INTO Q_master_detay (hall_name, Masa, ReceteKodu, ReceteAdi, adet, bfiyat, "
                                   "mal, total) VALUES (?, ?, ?, ?, 1, ?, ?, ?)"),
                    {hall, table, QString::fromLatin1(l.code), QString::fromUtf8(l.name), l.total, l.total, l.total});
    }
    TableHeader header(const QString &hall, const QString &table) { return readHeader(db, {hall, table}); }
    // A NULL column reads as 0 here, so an expected 0 does not prove that a value was stored.
    static double num(const QSqlRecord &r, const char *column) {
        return r.value(QString::fromLatin1(column)).toDouble();
    }
};

using TotalsDb = TotalsFixture;

// The total becomes the sum of the lines. The amount due takes off the percentage and the manual
// discount, then adds service, manual service and the cover charge. A hall service that applies is
// stored in servpercent, while a customer's discount shows up in indtotal but leaves the stored
// indpercent alone.
TEST_F(TotalsDb, RecomputesTheHeaderOfTheCurrentTable) {
    // The defaults are all zero, so a case that gives no hall values runs with the switches off.
    struct Hall {
        int servisac = 0;
        double serviskota = 0, add_service_percent = 0;
        int auto_cust_ind = 0, urunind = 0;
    };
    // Values the header holds before the recomputation. Designated initialisers must follow the
    // order of declaration, so moving a field here can stop the cases below from compiling.
    struct Seed {
        double total = 0, subtotal = 0, kuv_tut = 0, pax = 0, manser = 0, manindyuz = 0, servpercent = 0,
               indpercent = 0, indtotal = 0;
        const char *HESADI = "";
    };
    struct Expect {
        double total, subtotal, servpercent, indtotal;
    };
    struct Case {
        const char *name;
        Hall hall;
        Seed seed;
        std::vector<Line> lines;
        // Written to the sample customer's row whatever the case's HESADI says. That is how the
        // unknown customer case shows that a name without a match falls back to the stored 10
        // percent.
        double customerAutoInd;
        Expect expect;
    };
    // Service is taken on the full line sum, before discounts and without the cover charge: 100 +
    // 37.5 + 7 + 10 = 154.5, where kuv_tut is not multiplied by pax again. With tea excluded, 10
    // percent comes off 100 while service is charged on 150, so 150 - 10 + 15 = 155. Percentage
    // and manual discount add up: 5 + 3 = 8 off 50 leaves 42.
    const Case cases[] = {
        {"plain lines",
         {},
         {},
         {{"1001", "Mercimek Çorbası", 10}, {"1002", "Ezogelin Çorbası", 15}},
         0,
         {25, 25, 0, 0}},
        {"hall service at the threshold", {1, 100, 10}, {}, {{"2001", "Izgara Köfte", 100}}, 0, {100, 100, 0, 0}},
        {"hall service above the threshold",
         {1, 100, 10},
         {},
         {{"2001", "Izgara Köfte", 100.01}},
         0,
         {100.01, 110.011, 10, 0}},
        {"stored service stays below the threshold",
         {1, 100, 10},
         {.servpercent = 10},
         {{"2001", "Izgara Köfte", 50}},
         0,
         {50, 55, 10, 0}},
        {"table service replaces the hall's",
         {1, 10, 10},
         {.servpercent = 15},
         {{"2001", "Izgara Köfte", 200}},
         0,
         {200, 230, 15, 0}},
        {"customer discount",
         {.auto_cust_ind = 1},
         {.HESADI = "Deniz Yılmaz"},
         {{"2001", "Izgara Köfte", 200}},
         5,
         {200, 190, 0, 10}},
        {"customer discount off in the hall",
         {},
         {.indpercent = 10, .HESADI = "Deniz Yılmaz"},
         {{"2001", "Izgara Köfte", 200}},
         5,
         {200, 180, 0, 20}},
        {"customer without a discount of its own",
         {.auto_cust_ind = 1},
         {.indpercent = 10, .HESADI = "Deniz Yılmaz"},
         {{"2001", "Izgara Köfte", 200}},
         0,
         {200, 180, 0, 20}},
        {"unknown customer",
         {.auto_cust_ind = 1},
         {.indpercent = 10, .HESADI = "Masa notu"},
         {{"2001", "Izgara Köfte", 200}},
         5,
         {200, 180, 0, 20}},
        {"manual discount on top of the percentage",
         {},
         {.manindyuz = 3, .indpercent = 10},
         {{"1001", "Mercimek Çorbası", 50}},
         0,
         {50, 42, 0, 8}},
        {"cover charge, manual service and service",
         {},
         {.kuv_tut = 37.5, .pax = 3, .manser = 7, .servpercent = 10},
         {{"2001", "Izgara Köfte", 100}},
         0,
         {100, 154.5, 10, 0}},
        // Tea is excluded by its line name; the second tea line by its product code under another name.
        {"per-product discount",
         {.urunind = 1},
         {.indpercent = 10},
         {{"2001", "Izgara Köfte", 320}, {"4001", "Çay", 25}, {"4001", "Çay (demli)", 25}},
         0,
         {370, 338, 0, 32}},
        {"per-product discount with service",
         {.urunind = 1},
         {.servpercent = 10, .indpercent = 10},
         {{"2001", "Izgara Köfte", 100}, {"4001", "Çay", 50}},
         0,
         {150, 150 - 10 + 15, 10, 10}},
        {"per-product hall without a discount", {.urunind = 1}, {}, {{"4001", "Çay", 25}}, 0, {25, 25, 0, 0}},
        // The amount due would be 345 - 400: the line sum stands, the adjustments are kept.
        {"per-product discount below zero",
         {.urunind = 1},
         {.total = 999, .subtotal = 999, .manindyuz = 400, .servpercent = 5, .indtotal = 1},
         {{"2001", "Izgara Köfte", 320}, {"4001", "Çay", 25}},
         0,
         {345, 345, 5, 1}},
        {"no lines keeps the stored total", {}, {.total = 80, .subtotal = 80, .indpercent = 10}, {}, 0, {80, 72, 0, 8}},
    };
    const QString table = QStringLiteral("3");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, so lines left by the case before would be added to this
        // one's sum.
        db.exec(QStringLiteral("DELETE FROM Q_master_detay"));
        // Each case writes the whole set of switches, zeros included, so that nothing carries over
        // from the previous hall setup.
        db.exec(QStringLiteral("UPDATE Q_Admin SET servisac = ?, serviskota = ?, add_service_percent = ?, "
                               "auto_cust_ind = ?, urunind = ? WHERE hall_name = ?"),
                {c.hall.servisac, c.hall.serviskota, c.hall.add_service_percent, c.hall.auto_cust_ind, c.hall.urunind,
                 Salon});
        db.exec(QStringLiteral("UPDATE Q_Customer SET auto_ind = ? WHERE HESADI = ?"), {c.customerAutoInd, Customer});
        const Seed &s = c.seed;
        // This is an update, so the header row of table 3 must already come with the sample data.
        db.exec(QStringLiteral("UPDATE Q_master_table SET total = ?, subtotal = ?, kuv_tut = ?, pax = ?, manser = ?, "
                               "manindyuz = ?, servpercent = ?, indpercent = ?, indtotal = ?, HESADI = ? "
                               "WHERE hall_name = ? AND Masa = ?"),
                {s.total, s.subtotal, s.kuv_tut, s.pax, s.manser, s.manindyuz, s.servpercent, s.indpercent, s.indtotal,
                 QString::fromUtf8(s.HESADI), Salon, table});
        addLines(Salon, table, c.lines);

        Totals(db).recompute(Salon, table, TotalsKind::CurrentTable);

        const TableHeader h = header(Salon, table);
        // The amounts come from floating-point percentages and are not rounded to cents, as
        // 110.011 shows, hence the small tolerance.
        EXPECT_NEAR(h.total, c.expect.total, 1e-9);
        EXPECT_NEAR(h.subtotal, c.expect.subtotal, 1e-9);
        EXPECT_NEAR(h.servpercent, c.expect.servpercent, 1e-9);
        EXPECT_NEAR(h.indtotal, c.expect.indtotal, 1e-9);
        // Never written by the recomputation.
        EXPECT_DOUBLE_EQ(h.indpercent, s.indpercent);
        EXPECT_DOUBLE_EQ(h.kuv_tut, s.kuv_tut);
        EXPECT_DOUBLE_EQ(h.servtotal, 0);
    }
}

// A missing hall row counts as every switch off; a missing header row stays missing.
TEST_F(TotalsDb, MissingHallOrHeaderRow) {
    // The hall YOK gets a header but no settings row. The stored 10 percent still applies by the
    // plain rule, so 100 becomes 90.
    db.exec(
        QStringLiteral("INSERT INTO Q_master_table (hall_name, Masa, sira, indpercent) VALUES ('YOK', '1', 1, 10)"));
    addLines(QStringLiteral("YOK"), QStringLiteral("1"), {{"2001", "Izgara Köfte", 100}});
    Totals(db).recompute(QStringLiteral("YOK"), QStringLiteral("1"), TotalsKind::CurrentTable);
    const TableHeader h = header(QStringLiteral("YOK"), QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(h.total, 100);
    EXPECT_DOUBLE_EQ(h.subtotal, 90);

    // Table 99 has a line but no header; the recomputation must not create one.
    addLines(Salon, QStringLiteral("99"), {{"2001", "Izgara Köfte", 100}});
    Totals(db).recompute(Salon, QStringLiteral("99"), TotalsKind::CurrentTable);
    EXPECT_FALSE(header(Salon, QStringLiteral("99")).exists);
}

// The recomputation costs the same statements on a table of 5 lines as on one of 50, with every
// switch that reads more (the customer's discount, the per-product discount) on; nothing is prepared
// again once it has run.
TEST_F(TotalsDb, RecomputationRunsAFixedNumberOfStatementsWhateverTheTableHolds) {
    db.exec(QStringLiteral("UPDATE Q_Admin SET auto_cust_ind = 1, urunind = 1, servisac = 1 WHERE hall_name = ?"),
            {Salon});
    db.exec(QStringLiteral("UPDATE Q_master_table SET HESADI = ?, indpercent = 10 WHERE hall_name = ? AND Masa = '1'"),
            {Customer, Salon});
    // Lines are added in pairs until there are at least the number asked for, so asking for 5
    // leaves 6 and asking for 50 leaves exactly 50. The counters are read after the inserts, which
    // keeps those out of the difference.
    const auto recompute = [&](int lines) {
        while (
            db.scalar(QStringLiteral("SELECT COUNT(*) FROM Q_master_detay WHERE hall_name = ? AND Masa = '1'"), {Salon})
                .toInt() < lines)
            addLines(Salon, QStringLiteral("1"), {{"2001", "Izgara Köfte", 100}, {"4001", "Çay", 25}});
        const Db::Counts before = db.counts();
        Totals(db).recompute(Salon, QStringLiteral("1"), TotalsKind::CurrentTable);
        return Db::Counts{db.counts().executed - before.executed, db.counts().prepared - before.prepared};
    };
    // A warm-up whose counts are thrown away: the first run may prepare statements, and the zero
    // expected below holds only after it.
    recompute(2);
    const Db::Counts small = recompute(5), large = recompute(50);
    EXPECT_EQ(small.executed, large.executed);
    EXPECT_LE(large.executed, 4u); // the transaction, one read and one write
    EXPECT_EQ(small.prepared, 0u);
    EXPECT_EQ(large.prepared, 0u);
    // Shows that the large run really read all its lines: 25 pairs of 100 + 25.
    EXPECT_DOUBLE_EQ(header(Salon, QStringLiteral("1")).total, 25 * 125);
}

// ---------------------------------------------------------------------------------------------
// The main window's handlers.

struct MainWindowTotals : TotalsFixture {
    std::unique_ptr<Tanamenu_frm> main;
    WindowSet windows;
    // Borrowed from main, and no longer valid once TearDown has reset it.
    Tanamenu_frm *w = nullptr;

    // The base set-up runs first because the floor is built from the rows it loads.
    void SetUp() override {
        TotalsFixture::SetUp();
        test::buildFloor(db, Terminal, main, windows);
        w = main.get();
        w->context().lblpcadi = Terminal;
    }
    // The windows are let go before main, and both before the base tear-down, while the database
    // they were built on is still there.
    void TearDown() override {
        windows = WindowSet();
        main.reset();
        TotalsFixture::TearDown();
    }
};

// Tea counts towards the total but not towards the discount: 280 + 25 + 25 = 330, 20 percent of
// 280 is 56, and 330 - 56 = 274. The handler also leaves the excluded 50 and the new header in the
// Context, where the last two checks read them.
TEST_F(MainWindowTotals, ServisAutoRecomputesTheCurrentTableAndKeepsTheExcludedSum) {
    db.exec(QStringLiteral("UPDATE Q_Admin SET urunind = 1 WHERE hall_name = ?"), {Garden});
    db.exec(QStringLiteral("UPDATE Q_master_table SET indpercent = 20 WHERE hall_name = ? AND Masa = '22'"), {Garden});
    addLines(Garden, QStringLiteral("22"), {{"2002", "Tavuk Şiş", 280}, {"4001", "Çay", 25}, {"4001", "Çay", 25}});
    Context &c = w->context();
    // The handler finds its table through these two fields, so they must be set before the call.
    c.pos_ed = Garden;
    c.masano = QStringLiteral("22");

    w->servis_auto();

    const TableHeader h = header(Garden, QStringLiteral("22"));
    EXPECT_DOUBLE_EQ(h.total, 330);
    EXPECT_DOUBLE_EQ(h.indtotal, 56);
    EXPECT_DOUBLE_EQ(h.subtotal, 274);
    EXPECT_DOUBLE_EQ(c.NonDiscountTotal, 50);
    EXPECT_DOUBLE_EQ(c.masahar.subtotal, 274);
}

// The transfer source is recomputed from the totals its caller stored, not from the current table.
TEST_F(MainWindowTotals, ServisAuto2RecomputesTheTransferSource) {
    // Compared with the threshold of 50, the line sum of 80 would bring in 10 percent service,
    // while the stored amount due of 45 does not. The expected servpercent of 0 therefore shows
    // which of the two is used.
    db.exec(QStringLiteral("UPDATE Q_Admin SET servisac = 1, serviskota = 50, add_service_percent = 10, urunind = 1 "
                           "WHERE hall_name = ?"),
            {Salon});
    // Source table 4 after some lines went away: the caller stored its reduced total and amount due, the
    // amount due (45) below the hall's service threshold although the line sum (80) is above it.
    db.exec(QStringLiteral("UPDATE Q_master_table SET total = 80, subtotal = 45, indpercent = 10 "
                           "WHERE hall_name = ? AND Masa = '4'"),
            {Salon});
    addLines(Salon, QStringLiteral("4"), {{"2002", "Tavuk Şiş", 60}, {"4001", "Çay", 20}});
    // The current table is another one and stays as it is.
    db.exec(QStringLiteral("UPDATE Q_master_table SET total = 5, subtotal = 5 WHERE hall_name = ? AND Masa = '1'"),
            {Salon});
    // This line makes a wrong target visible: recomputing table 1 would turn its stored 5 into 25.
    addLines(Salon, QStringLiteral("1"), {{"4001", "Çay", 25}});
    Context &c = w->context();
    c.pos_ed = Salon;
    c.masano = QStringLiteral("1");
    c.masahar = header(Salon, QStringLiteral("1"));
    // The source table is named by edtpos and edtumasa, while pos_ed and masano go on naming the
    // current one.
    c.edtpos = Salon;
    c.edtumasa = QStringLiteral("4");

    w->servis_auto2();

    const TableHeader h = header(Salon, QStringLiteral("4"));
    EXPECT_DOUBLE_EQ(h.total, 80);
    EXPECT_DOUBLE_EQ(h.servpercent, 0);
    EXPECT_DOUBLE_EQ(h.indtotal, 6);
    EXPECT_DOUBLE_EQ(h.subtotal, 60 - 6 + 20);
    EXPECT_DOUBLE_EQ(header(Salon, QStringLiteral("1")).subtotal, 5);
    EXPECT_DOUBLE_EQ(c.masahar.subtotal, 5);
}

// At 75 minutes Bilardo costs 100 + 15 / 30 * 40 = 120 and Playstation 50 + 45 / 15 * 10 = 80.
// Langirt has no line on the table and must not gain one. The second Bilardo line keeps its 100
// and gets no time text.
TEST_F(MainWindowTotals, OyunekleRepricesTheFirstLineOfEachTimedProductThenRecomputes) {
    db.exec(QStringLiteral("INSERT INTO Q_oyun (oyun, sure, fiyat, ekfiyat, herbirsure) VALUES "
                           "('Bilardo', 60, 100, 40, 30), ('Playstation', 30, 50, 10, 15), ('Langirt', 10, 20, 5, 5)"));
    addLines(Salon, QStringLiteral("6"),
             {{"9001", "Bilardo", 100}, {"9002", "Playstation", 50}, {"9001", "Bilardo", 100}, {"4001", "Çay", 25}});
    // Odd values on purpose: they show that repricing neither changes quantity and unit price nor
    // multiplies by them.
    db.exec(QStringLiteral("UPDATE Q_master_detay SET adet = 2, bfiyat = 7"));
    Context &c = w->context();
    c.pos_ed = Salon;
    c.masano = QStringLiteral("6");
    c.oyunekle = 75;
    c.zaman = QStringLiteral("01:15:00");
    c.tane = 3;

    w->oyunekleClick();

    // Sorted by QD_ID so that the rows line up with the expected arrays, which follow the order of
    // insertion.
    const QList<QSqlRecord> lines = db.rows(QStringLiteral(
        "SELECT ReceteAdi, mal, total, ozellik, adet, bfiyat FROM Q_master_detay WHERE Masa = '6' ORDER BY QD_ID"));
    ASSERT_EQ(lines.size(), 4);
    const double expected[] = {120, 80, 100, 25}; // mal and total
    const char *ozellik[] = {"01:15:00", "01:15:00", "", ""};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(num(lines[i], "mal"), expected[i]);
        EXPECT_DOUBLE_EQ(num(lines[i], "total"), expected[i]);
        EXPECT_EQ(lines[i].value(QStringLiteral("ozellik")).toString(), QString::fromLatin1(ozellik[i]));
        EXPECT_DOUBLE_EQ(num(lines[i], "adet"), 2);
        EXPECT_DOUBLE_EQ(num(lines[i], "bfiyat"), 7);
    }
    // The header is summed from the new line totals, 325 in all, and not from quantity times unit
    // price, which would give 14 a line.
    EXPECT_DOUBLE_EQ(header(Salon, QStringLiteral("6")).subtotal, 120 + 80 + 100 + 25);
    EXPECT_DOUBLE_EQ(c.tane, 0);
}

TEST_F(MainWindowTotals, OyunekleDoesNothingWithoutATableOrTimedProducts) {
    addLines(Salon, QStringLiteral("6"), {{"9001", "Bilardo", 100}});
    Context &c = w->context();
    c.pos_ed = Salon;
    c.oyunekle = 75;

    // No timed products: not even the recomputation runs.
    c.masano = QStringLiteral("6");
    w->oyunekleClick();
    // The line of 100 was never summed into the header, so a recomputation would have left 100
    // here instead of 0.
    EXPECT_DOUBLE_EQ(header(Salon, QStringLiteral("6")).subtotal, 0);

    db.exec(QStringLiteral(
        "INSERT INTO Q_oyun (oyun, sure, fiyat, ekfiyat, herbirsure) VALUES ('Bilardo', 60, 100, 40, 30)"));
    // Now the product exists but no table is named. Had the line been repriced at 75 minutes, it
    // would read 120 instead of 100.
    c.masano.clear();
    w->oyunekleClick();
    EXPECT_DOUBLE_EQ(num(db.rows(QStringLiteral("SELECT total FROM Q_master_detay")).first(), "total"), 100);
}

} // namespace
