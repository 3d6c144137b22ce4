// The check handed over to the outside back-office database with the close: the rows on both sides,
// the discount spread over the check lines, and a failure on either side taking both back.
#include "closing_fixture.h"

using namespace molvet;
using namespace molvet::test::closes;

namespace {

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
    CloseResult close() {
        return Closing(sql(), closeRequest(ctx), prompts, prints, outside.get()).closeTable(entered, Day);
    }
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

} // namespace
