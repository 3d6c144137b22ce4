/*
 * Checks how an order gets onto a table, first as pure rules fed with plain values, then through
 * OrderEntry on a sample database. The rule tests cover price, stock, plan, barcode and extras
 * without a connection. In the database tests a request goes through add, quickAdd or quickCard,
 * and the line, its queue row and the table's header are then read back with lines(), queue() and
 * header(). These tests share the fixture's db and orderRequest, so settings are written with
 * set() before the call that depends on them. Expected amounts rest on the sample prices, such as
 * 320 for Kofte.
 */
#include "order_fixture.h"

#include "app/db/db.h"
#include "app/rights.h"
#include "backoffice/kasaislem/cash_desk.h"
#include "platform/clock.h"
#include "tableservice/common/kitchen.h"
#include "tableservice/common/totals.h"
#include "tableservice/ekle/order_entry.h"

#include <QSqlField>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

using namespace molvet;
using namespace molvet::test::order;

namespace {

// Builds a row in memory, in the order given. Each field takes its type from its value, so a
// double stays a double when the rule reads it. Names go through Latin-1, so keep them to plain
// column names.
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
    // Four different values, one per column, so a level that reads the wrong column shows at once.
    // Level 1 reads SFIYAT, and levels 2 to 4 read the column carrying their number.
    const QSqlRecord row = recordOf({{"SFIYAT", 10.0}, {"sfiyat2", 20.0}, {"sfiyat3", 0.0}, {"sfiyat4", -1.0}});
    EXPECT_EQ(priceForLevel(row, 1).value, 10.0);
    EXPECT_EQ(priceForLevel(row, 2).value, 20.0);
    EXPECT_TRUE(priceForLevel(row, 3).readable); // a price of 0 is a price (the add drops it later)
    // The value -1 is a marker, not an amount: the price has to be asked for.
    EXPECT_TRUE(priceForLevel(row, 4).asksPrice());
    // The levels next to the valid range, 0 and 5, give an unreadable carrier instead of falling
    // back to level 1.
    EXPECT_FALSE(priceForLevel(row, 0).readable);
    EXPECT_FALSE(priceForLevel(row, 5).readable);
    // A row without the column ends the same way as an unknown level, so callers have one case to
    // handle.
    EXPECT_FALSE(priceForLevel(QSqlRecord(), 1).readable);
}

TEST(OrderRules, UnitPriceFromTheCarrier) {
    // Makes a readable carrier. The unreadable one is tested separately below through the default
    // PriceCarrier.
    const auto carrier = [](double v) { return PriceCarrier{true, v}; };
    EXPECT_EQ(unitPrice(carrier(10), 2.5, {}), 12.5);
    EXPECT_EQ(unitPrice(carrier(-1), 2.5, 40.0), 42.5); // asked price plus the extras
    // An asked price that got no answer counts as 0, so with no extras the unit price is 0 as
    // well.
    EXPECT_EQ(unitPrice(carrier(-1), 0, {}), 0);
    EXPECT_EQ(unitPrice(carrier(-5), 2.5, {}), -5); // a negative price as it is
    // Exactly -1 asks and -5 passes through, but -0.5 is neither: it comes out as 0, and the 2.5
    // of extras is not added.
    EXPECT_EQ(unitPrice(carrier(-0.5), 2.5, {}), 0);
    EXPECT_EQ(unitPrice(carrier(0), 2.5, {}), 0);
    EXPECT_EQ(unitPrice(PriceCarrier{}, 2.5, {}), 0);
}

// The daily stock is held in BGNSAT. A positive value is a limit, while 0 or a negative value
// means that no stock is kept for the product.
TEST(OrderRules, DailyStock) {
    struct Case {
        double bgnsat, quantity;
        bool refused;
        std::optional<double> remaining;
    };
    // The sale has to leave something over: 5 - 4 = 1 passes, while 5 - 5 = 0 is refused like 5 -
    // 6. With 0 or -3 in stock nothing is refused and no remainder is given, even for 50.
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

// The order of the checks is the rule here. Several rows would fail more than one check, and the
// expected result tells which check has to come first.
TEST(OrderRules, ThePlanAsksAboveTenFirstThenRefusesThenOpensTheOptions) {
    const PriceCarrier fixed{true, 10};
    // The three values are the product's KODU, whether it has options, and its BGNSAT, where 0
    // means no daily stock.
    const ProductRow plain{QStringLiteral("1001"), false, 0};
    const ProductRow withOptions{QStringLiteral("2001"), true, 0};
    const ProductRow fiveLeft{QStringLiteral("1001"), false, 5};
    struct Case {
        const char *what;
        double quantity;
        // True on the second pass, once the question about more than ten has been answered. The
        // first two rows are the same oversized, productless input before and after that answer.
        bool confirmed;
        const char *urun;
        PriceCarrier carrier;
        std::optional<ProductRow> product;
        bool keepsStock;
        bool ask;
        AddRefusal refusal;
        double planned;
        bool dailyStock, showOptions;
    };
    // The limit is above 10, so 10 itself is not asked about. A quantity of 0 is planned as 1.
    // With 5 in stock, 5 is refused and 4 passes, but the same 5 passes on a terminal that keeps
    // no stock. A missing product row gives no stock check and no refusal.
    const Case cases[] = {
        {"above 10 is asked before anything", 10.5, false, "", {}, {}, false, true, AddRefusal::None, 1, false, false},
        {"then no product", 10.5, true, "", fixed, {}, false, false, AddRefusal::NoProduct, 10.5, false, false},
        {"10 itself", 10, false, "Mercimek", fixed, plain, false, false, AddRefusal::None, 10, false, false},
        {"no price", 3, false, "Mercimek", {}, plain, false, false, AddRefusal::NoPrice, 3, false, false},
        {"nothing entered is one", 0, false, "Mercimek", fixed, plain, false, false, AddRefusal::None, 1, false, false},
        {"the stock used up", 5, false, "Mercimek", fixed, fiveLeft, true, false, AddRefusal::OutOfStock, 5, true,
         false},
        {"within the stock", 4, false, "Mercimek", fixed, fiveLeft, true, false, AddRefusal::None, 4, true, false},
        {"a terminal without the stock", 5, false, "Mercimek", fixed, fiveLeft, false, false, AddRefusal::None, 5,
         false, false},
        {"no product row", 1, false, "Mercimek", fixed, {}, true, false, AddRefusal::None, 1, false, false},
        {"a product with options", 1, false, "Köfte", fixed, withOptions, false, false, AddRefusal::None, 1, false,
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const AddInput input{Soups, QString::fromUtf8(c.urun), c.quantity, c.carrier, c.confirmed};
        const AddPlan plan = planAdd(input, c.product, c.keepsStock);
        EXPECT_EQ(plan.askMoreThanTen, c.ask);
        EXPECT_EQ(plan.refusal, c.refusal);
        // While the question is open the rest of the plan is not checked, so the quantity of 1 in
        // that row is never compared.
        if (c.ask)
            continue;
        EXPECT_DOUBLE_EQ(plan.quantity, c.planned);
        EXPECT_EQ(plan.dailyStock, c.dailyStock);
        EXPECT_EQ(plan.showOptions, c.showOptions);
    }
}

// Follows a plan from its carrier to the line's price: whether the price must be asked, what the
// line then costs, and the two flags that go with it.
TEST(OrderRules, ThePriceQuestionAndOnTheHouse) {
    const std::optional<double> none;
    struct Case {
        const char *what;
        double carrier;
        double extra;
        bool complimentary; // "Ikram Işle" in the options window
        std::optional<double> asked;
        bool asksPrice;
        double price;
        bool onTheHouse, extraUsed;
    };
    // A price is asked when the carrier is -1 and the line is not complimentary. The asked price
    // then takes the extras: 40 + 2.5 = 42.5. A complimentary line starts from 0 instead, so
    // extras of 2.5 leave 2.5 with onTheHouse still set. A fixed price ignores the complimentary
    // mark, but extras that bring it to 0, as in 10 - 10, set onTheHouse.
    const Case cases[] = {
        {"fixed price with extras", 10, 2.5, false, none, false, 12.5, false, true},
        {"extras bring a fixed price to 0", 10, -10, false, none, false, 0, true, true},
        {"a fixed price without extras", 10, 0, false, none, false, 10, false, true},
        {"ikram on a fixed price changes nothing", 10, 0, true, none, false, 10, false, true},
        {"asked price with extras", -1, 2.5, false, 40.0, true, 42.5, false, true},
        {"ikram on an asked price", -1, 0, true, none, false, 0, true, true},
        {"ikram on an asked price keeps the extras", -1, 2.5, true, none, false, 2.5, true, true},
        {"price 0: no extras used, nothing on the house", 0, 5, false, none, false, 0, false, false},
        {"a negative price as it is", -5, 2, false, none, false, -5, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Only the carrier is filled in, so the expected prices depend on it and on the three
        // arguments, not on the plan's quantity or stock fields.
        AddPlan plan;
        plan.carrier = PriceCarrier{true, c.carrier};
        EXPECT_EQ(plan.asksPrice(c.complimentary), c.asksPrice);
        const LinePrice line = plan.price(c.extra, c.complimentary, c.asked);
        EXPECT_DOUBLE_EQ(line.price, c.price);
        EXPECT_EQ(line.onTheHouse, c.onTheHouse);
        EXPECT_EQ(line.extraUsed, c.extraUsed);
    }
}

TEST(OrderRules, WeighedBarcodeAndScaleReading) {
    // The product number is read from the third character over 4 digits, followed by 2 digits of
    // whole units and 3 of thousandths. In 2800120125057 that gives 0012, then 01 and 250, so
    // 1.25.
    const BarcodeLayout layout{3, 4, 2, 3, 13, false};
    const WeighedBarcode b = splitWeighedBarcode(QStringLiteral("2800120125057"), layout);
    EXPECT_EQ(b.productNumber, QStringLiteral("0012"));
    ASSERT_TRUE(b.quantity);
    EXPECT_DOUBLE_EQ(*b.quantity, 1.25);
    // The leading zeros of the fraction count: 00 and 035 make 0.035, not 0.35.
    EXPECT_DOUBLE_EQ(*splitWeighedBarcode(QStringLiteral("2800120003507"), layout).quantity, 0.035);
    // Letters where the whole units should be leave the quantity empty instead of turning it into
    // 0.
    EXPECT_FALSE(splitWeighedBarcode(QStringLiteral("280012AB25057"), layout).quantity);

    EXPECT_DOUBLE_EQ(*scaleWeight("W:1.250kg NET\r\n"), 1.25);
    EXPECT_DOUBLE_EQ(*scaleWeight("W:0.350kg NET\r\n"), 0.35);
    // Text without a usable number gives no weight. A reading of 0.000 is treated the same way, so
    // an empty scale never yields a quantity of 0.
    EXPECT_FALSE(scaleWeight(""));
    EXPECT_FALSE(scaleWeight("W:"));
    EXPECT_FALSE(scaleWeight("W:0.000kg NET\r\n"));
    EXPECT_FALSE(scaleWeight("W:ERR  kg NET\r\n"));
}

TEST(OrderRules, OpeningValuesAndExtras) {
    TableHeader empty;
    // Midnight in gelissaat stands for a table with no arrival time yet, so the time passed in
    // replaces it.
    empty.gelissaat = QStringLiteral("00:00:00");
    const OpeningValues v = captureOpening(empty, Ali, QStringLiteral("12:00:00"));
    EXPECT_EQ(v.waiter, Ali);
    // With no header value to keep, waipwd is filled from the waiter's name as well.
    EXPECT_EQ(v.waipwd, Ali);
    EXPECT_EQ(v.gelissaat, QStringLiteral("12:00:00"));
    TableHeader kept;
    kept.waiter = QStringLiteral("Veli");
    kept.waipwd = QStringLiteral("V");
    kept.gelissaat = QStringLiteral("09:30:00");
    // The same waiter and time are passed again, but whatever the header already holds wins. A
    // second waiter adding to an open table does not take it over.
    const OpeningValues k = captureOpening(kept, Ali, QStringLiteral("12:00:00"));
    EXPECT_EQ(k.waiter, QStringLiteral("Veli"));
    EXPECT_EQ(k.waipwd, QStringLiteral("V"));
    EXPECT_EQ(k.gelissaat, QStringLiteral("09:30:00"));

    QList<ExtraRow> extras{{QStringLiteral("Acılı"), 1.5, true, {}, QStringLiteral("1")},
                           {QStringLiteral("Soğansız"), 9, false, {}, QStringLiteral("1")},
                           {QStringLiteral("Peynir"), 2, true, QStringLiteral("9001"), QStringLiteral("1")}};
    // The third argument is the extra price collected so far: 1 + 1.5 + 2 = 4.5. The unticked row
    // counts neither in the note nor in the price, or the result would be 13.5. A ticked row
    // counts with or without a code.
    const ExtrasApplied a = applyExtras(extras, QStringLiteral("not"), 1);
    EXPECT_EQ(a.note, QStringLiteral("not - Acılı - 1 - Peynir - 1"));
    EXPECT_DOUBLE_EQ(a.extraPrice, 4.5);
}

// ---------------------------------------------------------------------------------------------
// The add and its rows.

// The order logic on table 1 of the hall, handed its request without a context: bill 77, the terminal
// keeping no daily stock.
struct OrderDb : OrderFixture<test::SampleDbTest> {
    const TableRef tableOne{Salon, QStringLiteral("1")};
    // Tests that need another switch change this first and then build a new entry. The second
    // value is the terminal's daily-stock switch.
    OrderRequest orderRequest{77, false};

    // Gives a fresh OrderEntry for each call on the shared connection. Results therefore cannot
    // depend on something an earlier entry remembered, and what survives between calls is in the
    // database or in db itself.
    OrderEntry entry() { return OrderEntry(db, orderRequest); }
};

// The plan reads the product row only when neither the question nor a refusal comes first, and takes
// the early stock refusal from the row as it stands. The terminal's daily-stock switch is the request's:
// the terminal's row is not read again, whatever it holds now.
TEST_F(OrderDb, ThePlanReadsTheProductOnlyWhenNothingComesBefore) {
    set(QStringLiteral("UPDATE Q_admin_c SET kritik = 0"));
    // The terminal's row was just set to 0 while the request says true. A plan that reported a
    // daily stock from the row would fail the check after the loop.
    orderRequest.terminalKeepsStock = true;
    set(QStringLiteral("UPDATE Q_ITEMS SET BGNSAT = 3 WHERE KODU = '1001'"));
    const PriceCarrier fixed{true, 45};
    struct Case {
        const char *what;
        AddInput input;
        // How many statements the plan may send. Zero proves that the answer came from the input
        // alone.
        quint64 statements;
        AddRefusal refusal;
    };
    // With BGNSAT at 3, a quantity of 3 leaves 0 and is refused, while 2 leaves 1 and passes. An
    // unknown product costs the read too, but a missing row is no reason to refuse here.
    const Case cases[] = {
        {"above 10", {Soups, Mercimek, 11, fixed}, 0, AddRefusal::None},
        {"no product", {Soups, QString(), 1, fixed}, 0, AddRefusal::NoProduct},
        {"no price", {Soups, Mercimek, 1, {}}, 0, AddRefusal::NoPrice},
        {"the stock used up", {Soups, Mercimek, 3, fixed}, 1, AddRefusal::OutOfStock},
        {"within the stock", {Soups, Mercimek, 2, fixed}, 1, AddRefusal::None},
        {"no such product", {Soups, QStringLiteral("Yok"), 1, fixed}, 1, AddRefusal::None},
    };
    OrderEntry e = entry();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The counters run on for the whole connection, so each case is measured as a difference
        // from its own start.
        const Db::Counts before = db.counts();
        const AddPlan plan = e.plan(c.input);
        EXPECT_EQ(db.counts().executed - before.executed, c.statements);
        EXPECT_EQ(plan.refusal, c.refusal);
    }
    EXPECT_TRUE(e.plan({Soups, Mercimek, 2, fixed}).dailyStock);
    set(QStringLiteral("UPDATE Q_admin_c SET kritik = 1"));
    // The opposite pairing: the row now says 1 and the request false. Again the request decides,
    // so a quantity of 3 against a stock of 3 is planned without a stock check.
    orderRequest.terminalKeepsStock = false;
    EXPECT_FALSE(entry().plan({Soups, Mercimek, 3, fixed}).dailyStock);
}

TEST_F(OrderDb, AnAddWritesTheLineTheQueueRowTheHeaderAndTheAuditRowTogether) {
    set(QStringLiteral("UPDATE Q_master_table SET kuv_tut = 15 WHERE hall_name = ? AND Masa = '1'"), {Salon});
    // Two portions at 90 make 180 on the line. The table's cover charge of 15, set above, appears
    // in the header's amount due but not on the line.
    LineRequest r = request(Soups, Mercimek, 2, 90);
    r.note = QStringLiteral("az tuzlu");
    ASSERT_EQ(entry().add(tableOne, r), AddResult::Added);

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
    // The cost follows the quantity too: 50 for two portions, so 25 each.
    EXPECT_EQ(num(l[0], "mal"), 50);
    // A new line starts with yaz at 0. Saving the order without printing later turns it to 1.
    EXPECT_EQ(num(l[0], "yaz"), 0);
    EXPECT_EQ(str(l[0], "sip_time"), QStringLiteral("12:30:00"));
    EXPECT_EQ(str(l[0], "waiter"), Ali);

    const QList<QSqlRecord> q = queue();
    ASSERT_EQ(q.size(), 1);
    // The value in sil ties the queue row to its line. The removal of a queued line depends on
    // this link, so both rows must get the same number and it must not be 0.
    EXPECT_EQ(num(q[0], "sil"), num(l[0], "sil"));
    EXPECT_GT(num(q[0], "sil"), 0);
    EXPECT_EQ(str(q[0], "gndr"), QStringLiteral("gonder"));
    EXPECT_EQ(num(q[0], "articel_id"), 1);
    EXPECT_EQ(num(q[0], "total"), 180);
    EXPECT_EQ(str(q[0], "ozellik"), QStringLiteral("az tuzlu"));

    // The cover charge enters the amount due once; the total is the lines' sum, as the recomputation in
    // the add's transaction leaves it.
    QSqlRecord h = header();
    // 180 + 15 = 195 is due, while total stays at the lines' 180.
    EXPECT_EQ(num(h, "subtotal"), 195);
    EXPECT_EQ(num(h, "total"), 180);
    EXPECT_EQ(num(h, "ILAVESIP"), 1);
    EXPECT_EQ(str(h, "waiter"), Ali);
    EXPECT_EQ(str(h, "gelissaat"), QStringLiteral("12:00:00"));
    EXPECT_EQ(h.value(QStringLiteral("today")).toDate(), QDate(2024, 5, 6));
    set(QStringLiteral("UPDATE Q_master_table SET adisyaz = 1 WHERE hall_name = ? AND Masa = '1'"), {Salon});
    // The second add runs with adisyaz set to 1 by hand, to show that a new line puts it back to
    // 0.
    ASSERT_EQ(entry().add(tableOne, request(Soups, Mercimek, 1, 90)), AddResult::Added);
    h = header();
    // 180 + 90 + 15 = 285. Had the second add charged the cover again, this would be 300.
    EXPECT_EQ(num(h, "subtotal"), 285);
    EXPECT_EQ(num(h, "adisyaz"), 0);
    // The list l still holds the first line as read before the second add, so this compares the
    // links of two separate adds.
    EXPECT_NE(num(lines()[1], "sil"), num(l[0], "sil"));

    const QList<QSqlRecord> bugs = db.rows(QStringLiteral("SELECT * FROM Q_bugs ORDER BY S_ID"));
    // One audit row for each of the two adds, written under the bill number from the request.
    ASSERT_EQ(bugs.size(), 2);
    EXPECT_EQ(str(bugs[0], "sebep"), QStringLiteral("Ekle"));
    EXPECT_EQ(str(bugs[0], "deta"), QStringLiteral("Ekle"));
    EXPECT_EQ(str(bugs[0], "garson"), Ali);
    EXPECT_EQ(str(bugs[0], "username"), Ali);
    EXPECT_EQ(str(bugs[0], "URUN_ADI"), Mercimek);
    EXPECT_EQ(num(bugs[0], "ADET"), 2);
    EXPECT_EQ(num(bugs[0], "total"), 180);
    EXPECT_EQ(num(bugs[0], "adisyon"), 77);
    // Neither table gets a row from a plain add: the request did not set mars, and the group's
    // department is the kitchen's, not a display's.
    EXPECT_EQ(count("Q_Pda_screen"), 0);
    EXPECT_EQ(count("Q_mars"), 0);
}

// The amount due follows the table's discount percentage inside the add's own transaction (and the
// removal's and the quick add's), so a close on another terminal never sees the line without it.
TEST_F(OrderDb, TheAmountDueFollowsTheTablesPercentageWhenTheAddCommits) {
    set(QStringLiteral("UPDATE Q_master_table SET indpercent = 10 WHERE hall_name = ? AND Masa = '1'"), {Salon});
    // 10 % of 180 is 18, which leaves 162 due.
    ASSERT_EQ(entry().add(tableOne, request(Soups, Mercimek, 2, 90)), AddResult::Added);
    EXPECT_EQ(num(header(), "subtotal"), 162);
    EXPECT_EQ(num(header(), "indtotal"), 18);
    // Quick code 3 is Kofte at 320, so the lines come to 500, the discount to 50 and the amount
    // due to 450.
    entry().quickAdd(tableOne, entry().fastSale(3), 1, {Ali, Ali, QStringLiteral("12:00:00")});
    EXPECT_EQ(num(header(), "subtotal"), 450);
    // The first row in the queue is the soup. Taking it off leaves 320, and the discount shrinks
    // with it to 32, so 288 is due.
    entry().removeQueued(tableOne, num(queue().first(), "QT_ID"));
    EXPECT_EQ(num(header(), "subtotal"), 288);
    EXPECT_EQ(num(header(), "indtotal"), 32);
}

// The add writes the amount due with the line: with the hall's service over its threshold, the
// customer's own discount, a manual discount and service and the cover charge, it leaves the header as
// the recomputation from the lines leaves it.
TEST_F(OrderDb, TheAddLeavesTheHeaderAsTheRecomputationWould) {
    // The table is linked to its customer by this name in HESADI, so the same text has to be used
    // in both updates for the 5 % discount to apply.
    const QString customer = QString::fromUtf8("Deniz Yılmaz");
    set(QStringLiteral("UPDATE Q_Admin SET servisac = 1, serviskota = 100, add_service_percent = 10, "
                       "auto_cust_ind = 1 WHERE hall_name = ?"),
        {Salon});
    set(QStringLiteral("UPDATE Q_Customer SET auto_ind = 5 WHERE HESADI = ?"), {customer});
    set(QStringLiteral("UPDATE Q_master_table SET HESADI = ?, kuv_tut = 15, manindyuz = 7, manser = 3 "
                       "WHERE hall_name = ? AND Masa = '1'"),
        {customer, Salon});
    // 90 stays under the threshold: 90 - (4.5 + 7) + 3 + 15. With 45.50 more it is over it:
    // 135.50 - (6.775 + 7) + 3 + 15 + 13.55.
    const struct { double price, due; } adds[] = {{90, 96.5}, {45.5, 153.275}};
    // The second amount is added on top of the first, so each expected value is for the whole
    // table so far, not for the one line.
    for (const auto &a : adds) {
        SCOPED_TRACE(a.price);
        ASSERT_EQ(entry().add(tableOne, request(Soups, Mercimek, 1, a.price)), AddResult::Added);
        const QSqlRecord added = header();
        EXPECT_NEAR(num(added, "subtotal"), a.due, 1e-9);
        // The header is read before and after this call. The recomputation rewrites it from the
        // lines, so any difference means that the add had left a wrong amount behind.
        Totals(db).recompute(Salon, QStringLiteral("1"), TotalsKind::CurrentTable);
        const QSqlRecord again = header();
        for (const char *column : {"total", "subtotal", "servpercent", "indtotal"})
            EXPECT_NEAR(num(added, column), num(again, column), 1e-9) << column;
    }
}

// Portions, fixed menus, the first-line constant and zero prices, as the price and name of the line.
// A read whose table is gone fails with the database's error: a missing price or an empty list would
// hide the failure behind a normal answer.
TEST_F(OrderDb, ReadsOfAFailingDatabaseThrow) {
    const struct {
        const char *what;
        const char *table;
        // Each read is stored as a function, so that it can run twice: once with its table present
        // and once with the table renamed.
        std::function<void()> read;
    } cases[] = {
        {"product's price", "Q_ITEMS", [&] { entry().priceCarrier(Salon, Soups, Mercimek); }},
        {"product chosen", "Q_ITEMS", [&] { entry().choice(Salon, Soups, Mercimek); }},
        {"expense places", "Q_masraflar", [&] { cashdesk::expensePlaces(db); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString table = QString::fromLatin1(c.table);
        // Running it first shows that the read itself works, so the exception below can be put
        // down to the missing table. Renaming instead of dropping keeps the rows, and the second
        // case needs the same table back.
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
        // NaN stands for no row, since 0 and -1 are both meaningful constants and are tested as
        // such.
        double constant; // Q_CONSTANT, NaN: no row
        bool fixmenu;
        bool onTheHouse;
        bool secondLine;              // the table already has a line
        std::optional<double> bfiyat; // empty: nothing is added
        const char *suffix;
    };
    const double none = std::nan("");
    // The portion changes the price of 10: double gives 20, one and a half gives 15, and small
    // takes the hall's 60 % for 6. A price of 0 drops the line unless it is a fixed menu or on the
    // house. A constant of 25 replaces the first line's price, -1 makes it 0, and 0 leaves it
    // alone.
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
        // Lines and constant are cleared for every case, otherwise a line left from the case
        // before would stop the next one from being the table's first.
        SCOPED_TRACE(c.what);
        set(QStringLiteral("DELETE FROM Q_master_detay"));
        set(QStringLiteral("DELETE FROM Q_CONSTANT"));
        if (!std::isnan(c.constant))
            set(QStringLiteral("INSERT INTO Q_CONSTANT (CONSTANT) VALUES (?)"), {c.constant});
        set(QStringLiteral("UPDATE Q_ITEMS SET fixmenu = ? WHERE KODU = '1001'"), {c.fixmenu ? 1 : 0});
        // This row has no ReceteKodu, so it makes the table non-empty without showing up in the
        // query by code below.
        if (c.secondLine)
            set(QStringLiteral("INSERT INTO Q_master_detay (hall_name, Masa, ReceteAdi) VALUES (?, '1', 'x')"),
                {Salon});
        LineRequest r = request(Soups, Mercimek, 3, c.price);
        r.portion = c.portion;
        r.onTheHouse = c.onTheHouse;
        const AddResult result = entry().add(tableOne, r);
        const QList<QSqlRecord> l = db.rows(QStringLiteral("SELECT * FROM Q_master_detay WHERE ReceteKodu = '1001'"));
        // An empty expectation means that the add gives up: it reports Abandoned and leaves no
        // line behind.
        if (!c.bfiyat) {
            EXPECT_EQ(result, AddResult::Abandoned);
            EXPECT_TRUE(l.isEmpty());
            continue;
        }
        ASSERT_EQ(result, AddResult::Added);
        ASSERT_EQ(l.size(), 1);
        EXPECT_DOUBLE_EQ(num(l[0], "bfiyat"), *c.bfiyat);
        // The portion changes the unit price and not the quantity: one and a half is 15 a piece,
        // so three of them make 45.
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
    // Three kinds of extras: ticked with a code, not ticked, and ticked without a code. The first
    // alone should get a line of its own.
    r.extras = {{QStringLiteral("Ekmek"), 0, true, QStringLiteral("9001"), QStringLiteral("1")},
                {QStringLiteral("Limon"), 0, false, QStringLiteral("9002"), QStringLiteral("1")},
                {QStringLiteral("Acı"), 0, true, {}, QStringLiteral("1")}};
    // The stock is taken off on the request's word. A caller that leaves this unset sells without
    // lowering BGNSAT.
    r.dailyStock = true;
    r.mars = true;
    ASSERT_EQ(entry().add(tableOne, r), AddResult::Added);

    const QList<QSqlRecord> l = lines();
    ASSERT_EQ(l.size(), 2); // the ticked extra with a code first, then the line
    EXPECT_EQ(str(l[0], "ReceteKodu"), QStringLiteral("9001"));
    // The extra's line carries the request's whole note as its name, at no charge and with a
    // quantity of 1, whatever the main line's quantity of 4.
    EXPECT_EQ(str(l[0], "ReceteAdi"), r.note);
    EXPECT_EQ(num(l[0], "total"), 0);
    EXPECT_EQ(num(l[0], "adet"), 1);
    // Sharing the link is what lets the removal of the main line take the extra with it.
    EXPECT_EQ(num(l[0], "sil"), num(l[1], "sil"));
    // The extra has no queue row of its own; the main line's row stands for both.
    EXPECT_EQ(queue().size(), 1);
    // 5 in stock less the 4 sold leaves 1.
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
    ASSERT_EQ(entry().add(tableOne, request(Mains, Kofte, 1, 320)), AddResult::Added);
    EXPECT_EQ(count("Q_Pda_screen"), 1);
}

// Two terminals adding to one table at once: every line counts in the header, and no line link is
// handed out twice.
TEST_F(OrderDb, TwoTerminalsAddingToOneTableLoseNoAmount) {
    constexpr int kEach = 25;
    std::atomic<int> ready{0};
    std::atomic<int> failures{0};
    // The name is captured by value because the string passed in is a temporary that is gone
    // before the thread runs.
    auto terminal = [&](const QString &name) {
        return QThread::create([&, name] {
            {
                // A Qt database connection may be used only in the thread that opened it, so each
                // thread opens its own here. The enclosing block ends before removeDatabase, which
                // needs every copy of the connection to be gone.
                QSqlDatabase connection = t.openAnother(name);
                Db other(connection);
                OrderEntry e(other, orderRequest);
                // Each thread reports in and waits for the other, so that the adds overlap instead
                // of running one after the other.
                ++ready;
                while (ready.load() < 2)
                    QThread::yieldCurrentThread();
                try {
                    for (int i = 0; i < kEach; ++i)
                        e.add(tableOne, request(Soups, Mercimek, 1, 90));
                } catch (const DbError &) {
                    // An exception leaving the thread's function would end the whole program, so
                    // it is counted here and checked after both threads have finished.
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
    // The limit is in milliseconds. If the two adds block each other, the test fails after a
    // minute instead of hanging.
    ASSERT_TRUE(a->wait(60000));
    ASSERT_TRUE(b->wait(60000));
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(lines().size(), 2 * kEach);
    // 50 lines at 90 make 4500. If one add overwrote the other's header, its amount would be
    // missing here although both lines exist.
    EXPECT_EQ(num(header(), "subtotal"), 2 * kEach * 90);
    EXPECT_EQ(num(header(), "total"), 2 * kEach * 90);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(DISTINCT sil) FROM Q_master_delete")).toInt(), 2 * kEach);
}

TEST_F(OrderDb, PrepaidHallRefusesWithoutCreditAndWritesNothing) {
    set(QStringLiteral("UPDATE Q_Admin SET aqua = 1 WHERE hall_name = ?"), {Salon});
    set(QStringLiteral("UPDATE Q_master_table SET subtotal = -100, total = -100 WHERE hall_name = ? AND Masa = '1'"),
        {Salon});
    // Remembered so that the refusal can be shown to use up no line link.
    const double link = db.scalar(QStringLiteral("SELECT SILME_NO FROM Q_SETUP")).toDouble();
    // The credit is a negative amount due: -100 means that 100 is left to spend, and 320 is more
    // than that.
    EXPECT_EQ(entry().add(tableOne, request(Mains, Kofte, 1, 320)), AddResult::NoCredit);
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_TRUE(queue().isEmpty());
    EXPECT_EQ(count("Q_bugs"), 0);
    EXPECT_EQ(num(header(), "subtotal"), -100);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT SILME_NO FROM Q_SETUP")).toDouble(), link);
    // Enough credit: added.
    EXPECT_EQ(entry().add(tableOne, request(Soups, Mercimek, 1, 90)), AddResult::Added);
    // -100 + 90 = -10, so 10 of the credit remains.
    EXPECT_EQ(num(header(), "subtotal"), -10);
}

TEST_F(OrderDb, RemovingAQueuedLineTakesItOffTheTableAndGivesTheStockBack) {
    set(QStringLiteral("UPDATE Q_ITEMS SET BGNSAT = 5 WHERE KODU = '1001'"));
    LineRequest r = request(Soups, Mercimek, 2, 90);
    r.dailyStock = true;
    r.extras = {{QStringLiteral("Ekmek"), 0, true, QStringLiteral("9001"), QStringLiteral("1")}};
    ASSERT_EQ(entry().add(tableOne, r), AddResult::Added);
    ASSERT_EQ(entry().add(tableOne, request(Mains, Kofte, 1, 320)), AddResult::Added);
    // Two soups at 90 and one Kofte at 320 make 500.
    ASSERT_EQ(num(header(), "total"), 500);

    // The removal is given the queue row's key, not the line's. It has to find the line and its
    // extra from there.
    entry().removeQueued(tableOne, num(queue()[0], "QT_ID"));
    const QList<QSqlRecord> l = lines();
    ASSERT_EQ(l.size(), 1); // the soup's extra went with it
    EXPECT_EQ(str(l[0], "ReceteKodu"), QStringLiteral("2001"));
    ASSERT_EQ(queue().size(), 1);
    EXPECT_EQ(num(header(), "total"), 320);
    EXPECT_EQ(num(header(), "subtotal"), 320);
    // The add took 2 of the 5 and the removal put them back.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT BGNSAT FROM Q_ITEMS WHERE KODU = '1001'")).toDouble(), 5);
    // A product without a daily stock keeps 0.
    entry().removeQueued(tableOne, num(queue()[0], "QT_ID"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT BGNSAT FROM Q_ITEMS WHERE KODU = '2001'")).toDouble(), 0);
    EXPECT_TRUE(lines().isEmpty());
}

// What reached the driver while fn ran.
template <class Fn> Db::Counts statementsOf(Db &db, Fn fn) {
    const Db::Counts before = db.counts();
    fn();
    // The order matches the fields of Counts: executed first, then prepared.
    return {db.counts().executed - before.executed, db.counts().prepared - before.prepared};
}

// An add, a removal and a quick add cost the same statements on a table of 5 lines as on one of 50,
// and once each has run, nothing is prepared again.
TEST_F(OrderDb, TillOperationsRunAFixedNumberOfStatementsWhateverTheTableHolds) {
    // Read once before anything is measured, so that the look-up of the quick code is not charged
    // to the quick add.
    const QSqlRecord fast = entry().fastSale(3);
    const OpeningValues opening{Ali, Ali, QStringLiteral("12:00:00")};
    struct Cost {
        Db::Counts add, removal, quickAdd;
    };
    const auto measure = [&](int lines) {
        // Fills the queue up to the wanted number of lines. It also stops when an add is not
        // accepted, which keeps it from looping forever.
        while (queue().size() < lines && entry().add(tableOne, request(Mains, Kofte, 1, 320)) == AddResult::Added) {
        }
        Cost cost;
        cost.add = statementsOf(db, [&] { entry().add(tableOne, request(Soups, Mercimek, 1, 90)); });
        // Read outside the measured calls, because queue() sends a statement of its own.
        const double added = num(queue().last(), "QT_ID");
        cost.removal = statementsOf(db, [&] { entry().removeQueued(tableOne, added); });
        cost.quickAdd = statementsOf(db, [&] { entry().quickAdd(tableOne, fast, 1, opening); });
        return cost;
    };
    // Everything has been prepared once by the first round.
    measure(1);
    const Cost small = measure(5);
    const Cost large = measure(50);
    // Each round adds a soup, removes it and quick-adds one line, so it ends one line above its
    // target: 50 + 1.
    ASSERT_EQ(queue().size(), 51);

    // Statements, transaction boundaries included, and the header's lock, which reads on both databases
    // whether a close holds the table. The embedded file moves the line link and reads it in two.
    const quint64 lock = 1, link = db.isSqlite() ? 1 : 0;
    const struct {
        const char *what;
        // A pointer to member, so the loop can pick the same operation out of both measurements.
        Db::Counts Cost::*op;
        quint64 most;
    } ops[] = {{"add", &Cost::add, 8}, {"removal", &Cost::removal, 11}, {"quick add", &Cost::quickAdd, 10}};
    for (const auto &op : ops) {
        SCOPED_TRACE(op.what);
        EXPECT_EQ((small.*op.op).executed, (large.*op.op).executed);
        // The upper limit for an add is 8 + 1 + 1 = 10 on SQLite and 9 on the other database.
        EXPECT_LE((large.*op.op).executed, op.most + lock + link);
        EXPECT_EQ((small.*op.op).prepared, 0u);
        EXPECT_EQ((large.*op.op).prepared, 0u);
    }
}

// What a touch on a product reads: its price with its row in one statement, as the reads of each
// alone give them, and its extras in one more, the product's by their text, then the group's in order.
TEST_F(OrderDb, AChosenProductReadsItsPriceRowAndExtrasInTwoStatements) {
    set(QStringLiteral("UPDATE Q_ITEMS SET secenek = 1, BGNSAT = 4 WHERE KODU = '1001'"));
    set(QStringLiteral("UPDATE Q_Admin SET fiyattipi = 2 WHERE hall_name = ?"), {Salon});
    for (const char *name : {"Limon", "Ekmek"})
        set(QStringLiteral("INSERT INTO Q_ITEMS_DETAYX (receno, DETAY, FIYAT, KODU) VALUES ('1001', ?, 1.5, '9001')"),
            {QString::fromLatin1(name)});
    // These names hold letters outside Latin-1, so they are read as UTF-8, unlike the two names
    // above.
    for (const char *name : {"Soğansız", "Acılı"})
        set(QStringLiteral("INSERT INTO Q_ITEMS_ORTAK (ADI, OZELLIK, FIYAT) VALUES (?, ?, 2)"),
            {Soups, QString::fromUtf8(name)});
    OrderEntry e = entry();
    // A known product, an unknown one and an empty name. In all three the combined read must agree
    // with the separate ones, including when there is no row.
    for (const QString &product : {Mercimek, QStringLiteral("Yok"), QString()}) {
        SCOPED_TRACE(product.toStdString());
        const ProductChoice chosen = e.choice(Salon, Soups, product);
        const PriceCarrier alone = e.priceCarrier(Salon, Soups, product);
        EXPECT_EQ(chosen.carrier.readable, alone.readable);
        EXPECT_EQ(chosen.carrier.value, alone.value);
        const std::optional<ProductRow> row = e.product(Soups, product);
        ASSERT_EQ(chosen.row.has_value(), row.has_value());
        if (row) {
            EXPECT_EQ(chosen.row->KODU, row->KODU);
            EXPECT_TRUE(chosen.row->secenek);
            EXPECT_EQ(chosen.row->BGNSAT, 4);
        }
    }
    // Guards the comparisons above: they would also hold if both reads had failed to find a price.
    EXPECT_TRUE(e.choice(Salon, Soups, Mercimek).carrier.readable);
    // With no product name there is nothing to look up, so the database is not asked at all.
    EXPECT_EQ(statementsOf(db, [&] { e.choice(Salon, Soups, QString()); }).executed, 0u);

    QList<ExtraRow> extras;
    EXPECT_EQ(statementsOf(db, [&] { extras = e.extras(Soups, QStringLiteral("1001")); }).executed, 1u);
    QStringList shown;
    for (const ExtraRow &x : extras)
        shown << x.detay + " " + x.kodu + " " + QString::number(x.fyt);
    // Limon was inserted before Ekmek, so the product's extras are sorted by text. The group's
    // extras keep the order in which they were inserted, and having no code they show two spaces.
    EXPECT_EQ(shown, (QStringList{"Ekmek 9001 1.5", "Limon 9001 1.5", "Soğansız  2", "Acılı  2"}));
    // Without a product code the group's two extras are still offered.
    EXPECT_EQ(e.extras(Soups, QString()).size(), 2);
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
        // The row is not put back, so this case has to stay last.
        if (!c.hallHasGroup)
            set(QStringLiteral("DELETE FROM Q_Admin_Second WHERE hall_name = ? AND GRUP = ?"), {Salon, Soups});
        // Here 77 is the product's quick code from SATNO, not the bill number.
        const QSqlRecord row = entry().fastSale(77);
        ASSERT_FALSE(row.isEmpty());
        EXPECT_EQ(str(row, "DEPARTMENT"), QStringLiteral("MUTFAK")); // the first over all halls
        entry().quickAdd(tableOne, row, 1, {Ali, Ali, QStringLiteral("12:00:00")});
        ASSERT_EQ(queue().size(), 1);
        // The row passed in says MUTFAK in both cases, so SICAK can come only from quickAdd
        // looking up the hall's own row for the group.
        EXPECT_EQ(str(queue()[0], "department"), QString::fromLatin1(c.department));
        EXPECT_EQ(str(lines()[0], "department"), QString::fromLatin1(c.department));
    }
}

TEST_F(OrderDb, SavingWithoutPrintingMarksTheLinesSent) {
    ASSERT_EQ(entry().add(tableOne, request(Soups, Mercimek, 1, 90)), AddResult::Added);
    set(QStringLiteral("INSERT INTO Q_master_delete (hall_name, masa, iade) VALUES (?, '1', 1)"), {Salon});
    set(QStringLiteral("INSERT INTO Q_master_delete (hall_name, masa) VALUES (?, '2')"), {Salon});
    // The queue now holds the added line, a row with iade set, and a row of table 2. Everything
    // queued for table 1 goes, and table 2 keeps its row.
    entry().saveWithoutPrinting(tableOne);
    EXPECT_TRUE(queue().isEmpty());
    EXPECT_EQ(queue(QStringLiteral("2")).size(), 1);
    EXPECT_EQ(num(lines()[0], "yaz"), 1);
}

TEST_F(OrderDb, QuickAddWritesNoCoverAuditOrNote) {
    set(QStringLiteral("UPDATE Q_master_table SET kuv_tut = 15 WHERE hall_name = ? AND Masa = '1'"), {Salon});
    const QSqlRecord fast = entry().fastSale(3);
    ASSERT_EQ(str(fast, "ADI"), Kofte);
    entry().quickAdd(tableOne, fast, 1.25, {Ali, QStringLiteral("pw"), QStringLiteral("12:00:00")});
    const QList<QSqlRecord> l = lines();
    ASSERT_EQ(l.size(), 1);
    // 1.25 × 320 = 400, and the cost follows at 1.25 × 140 = 175. Quantities need not be whole.
    EXPECT_DOUBLE_EQ(num(l[0], "total"), 400);
    EXPECT_DOUBLE_EQ(num(l[0], "mal"), 175);
    EXPECT_EQ(str(l[0], "department"), QStringLiteral("MUTFAK"));
    // The opening waiter is not copied to the line. The opening values go to the header, as waipwd
    // shows below.
    EXPECT_EQ(str(l[0], "waiter"), QString());
    EXPECT_EQ(queue().size(), 1);
    // The quick add itself adds no cover; the recomputation in its transaction counts the table's cover
    // charge in the amount due, as for every table.
    EXPECT_EQ(num(header(), "subtotal"), 415);
    EXPECT_EQ(str(header(), "waipwd"), QStringLiteral("pw"));
    EXPECT_EQ(count("Q_bugs"), 0);
    // An unknown quick code gives an empty record, which the caller has to check before passing it
    // on to quickAdd.
    EXPECT_TRUE(entry().fastSale(99).isEmpty());
}

TEST_F(OrderDb, QuickSaleCardAddsTheCoverChargeToAnEmptyTable) {
    set(QStringLiteral("UPDATE Q_master_table SET kuv_tut = 15, waiter = ? WHERE hall_name = ? AND Masa = '1'"),
        {Ali, Salon});
    // The card brings its own code, name, group, price and cost. The department and category come
    // from the group's settings.
    OrderEntry::Card card{QStringLiteral("4001"), QStringLiteral("Çay"), QStringLiteral("İçecekler"), 25, 4};
    entry().quickCard(tableOne, card);
    entry().quickCard(tableOne, card);
    const QList<QSqlRecord> l = lines();
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(str(l[0], "department"), QStringLiteral("BAR"));
    EXPECT_EQ(str(l[0], "categori"), QStringLiteral("İçecek"));
    // The card names no waiter, so the one already on the table's header is used.
    EXPECT_EQ(str(l[0], "waiter"), Ali);
    EXPECT_EQ(num(l[0], "adet"), 1);
    EXPECT_EQ(num(l[0], "mal"), 4);
    EXPECT_EQ(queue().size(), 2);
    // 2 × 25 + 15 = 65: the cover charge counts once, although two cards were sold.
    EXPECT_EQ(num(header(), "subtotal"), 65);
    EXPECT_EQ(num(header(), "total"), 50);
}

TEST_F(OrderDb, WasteBooksTheProductAndItsRecipeWithoutTouchingTheTable) {
    set(QStringLiteral("INSERT INTO Q_ITEMS (KODU, ADI, GRUP, BIRIMAGR) VALUES ('K1', 'Kıyma', 'Et', 1000)"));
    set(QStringLiteral("INSERT INTO Q_ITEMS_DETAY (ReceteKodu, StokKodu, StokAdi, Fiyati, Miktar, AMBMIKTAR, afiyat) "
                       "VALUES ('2001', 'K1', 'Kıyma', 300, 0.15, 'KG', 280)"));
    // Wastes two portions. Price and cost come from the product: 2 × 320 = 640 and 2 × 140 = 280.
    ASSERT_TRUE(entry().waste(Salon, Mains, Kofte, 2, QStringLiteral("Mehmet Müdür")));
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
    // The recipe takes 0.15 for each portion, so two portions move 0.3 of the ingredient.
    EXPECT_DOUBLE_EQ(num(m[0], "Adet"), 0.3);
    EXPECT_DOUBLE_EQ(num(m[0], "Zayi"), 0.3);
    // The recipe's Fiyati and afiyat are already for one portion, so they are multiplied by the 2
    // portions and not by 0.3: 2 × 300 = 600 and 2 × 280 = 560.
    EXPECT_DOUBLE_EQ(num(m[0], "Tutar"), 600);
    EXPECT_DOUBLE_EQ(num(m[0], "Maliyet"), 560);
    // The unit is taken from the ingredient's BIRIMAGR, not from the KG in the recipe row.
    EXPECT_EQ(str(m[0], "Birim"), QStringLiteral("1000"));
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_EQ(count("Q_bugs"), 0);
    // A product that cannot be found is reported by the return value and not by an exception.
    EXPECT_FALSE(entry().waste(Salon, Mains, QStringLiteral("Yok"), 1, QString()));
}

} // namespace
