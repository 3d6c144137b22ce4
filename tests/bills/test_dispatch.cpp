// "Adisyon" on a table: the refusals, the bill number (kept on a reprint, never handed out twice), the
// number on the header and the lines, the audit row, the "Yazdırma" box and the hand-over to a format.
#include "support/fixtures.h"

#include "app/context.h"
#include "app/db/db.h"
#include "bills/bill_context.h"
#include "bills/dispatch.h"
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <optional>

using namespace molvet;
using namespace molvet::bills;

namespace {

const QString Salon = QString::fromUtf8(SampleRestaurant::Hall);

struct Dispatch : test::SampleDbTest {
    Context ctx;
    int timedUpdates = 0;
    QList<int> printed;       // formats handed the bill
    bool formatPrints = true; // what the format answers

    void SetUp() override {
        SampleDbTest::SetUp();
        ctx.pos_ed = Salon;
        ctx.cash_ed = QString::fromUtf8(SampleRestaurant::CashierName);
    }

    // An occupied table with lines at these totals; its header's amounts are their sum.
    void openTable(const QString &table, const QList<double> &totals) {
        double sum = 0;
        for (double t : totals) {
            db().exec(QStringLiteral("INSERT INTO Q_master_detay (hall_name, Masa, ReceteAdi, adet, bfiyat, total) "
                                     "VALUES (?, ?, 'Ayran', 1, ?, ?)"),
                      {Salon, table, t, t});
            sum += t;
        }
        db().exec(QStringLiteral("UPDATE Q_master_table SET waiter = 'Ali Garson', total = ?, subtotal = ? "
                                 "WHERE hall_name = ? AND Masa = ?"),
                  {sum, sum, Salon, table});
    }

    // The table chosen on the map (its number read into the context, as the panel refresh does), then "Adisyon".
    BillDispatch::Outcome print(const QString &table, bool printingOff = false) {
        ctx.masano = table;
        ctx.adi_ed = table.isEmpty() ? 0 : headerAdsno(table);
        BillDispatch dispatch(db(), dispatchRequest(ctx));
        return keepDispatch(ctx, dispatch.print(printingOff, {[this](const TableHeader &read) {
                                                                  ++timedUpdates;
                                                                  return read;
                                                              },
                                                              [this](int format, double) {
                                                                  printed << format;
                                                                  return formatPrints;
                                                              }}));
    }

    double number(const QString &sql, const QVariantList &values = {}) { return db().scalar(sql, values).toDouble(); }
    double headerAdsno(const QString &table) {
        return number(QStringLiteral("SELECT Adsno FROM Q_master_table WHERE hall_name = ? AND Masa = ?"),
                      {Salon, table});
    }
    double adisyaz(const QString &table) {
        return number(QStringLiteral("SELECT adisyaz FROM Q_master_table WHERE hall_name = ? AND Masa = ?"),
                      {Salon, table});
    }
    int journalRows() { return int(number(QStringLiteral("SELECT COUNT(*) FROM Q_adisyon"))); }
    int auditRows() { return int(number(QStringLiteral("SELECT COUNT(*) FROM Q_bugs WHERE sebep = 'Adisyon Yaz'"))); }
};

TEST_F(Dispatch, FirstBillIsNumberedOneOnHeaderLinesJournalAndLog) {
    openTable(QStringLiteral("3"), {40, 25.5});
    EXPECT_EQ(print(QStringLiteral("3")), BillDispatch::Outcome::Printed);

    EXPECT_EQ(ctx.adi_ed, 1);
    EXPECT_EQ(headerAdsno(QStringLiteral("3")), 1);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Q_master_detay WHERE Masa = '3' AND Adsno = 1")), 2);
    // The placeholder holds the number alone.
    ASSERT_EQ(journalRows(), 1);
    EXPECT_EQ(number(QStringLiteral("SELECT adisyon FROM Q_adisyon")), 1);
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT islem FROM Q_adisyon")).isNull());
    // The audit row carries the bill number and the header's total as a number.
    const QList<QSqlRecord> log =
        db().rows(QStringLiteral("SELECT URUN_ADI, ADET, adisyon, masa FROM Q_bugs WHERE sebep = 'Adisyon Yaz'"));
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0].value(0).toString(), "Ads: 1");
    EXPECT_DOUBLE_EQ(log[0].value(1).toDouble(), 65.5);
    EXPECT_EQ(log[0].value(2).toDouble(), 1);
    EXPECT_EQ(log[0].value(3).toString(), "3");
    EXPECT_EQ(timedUpdates, 1);
    EXPECT_EQ(printed, QList<int>{1});
}

// A reprint keeps the table's number and reserves none; lines added since get the number too.
TEST_F(Dispatch, ReprintKeepsTheNumberAndNumbersNewLines) {
    openTable(QStringLiteral("1"), {10});
    openTable(QStringLiteral("2"), {20});
    print(QStringLiteral("1"));
    print(QStringLiteral("2"));
    ASSERT_EQ(ctx.adi_ed, 2);

    db().exec(QStringLiteral("INSERT INTO Q_master_detay (hall_name, Masa, ReceteAdi, adet, total) "
                             "VALUES (?, '2', 'Kola', 1, 15)"),
              {Salon});
    EXPECT_EQ(print(QStringLiteral("2")), BillDispatch::Outcome::Printed);
    EXPECT_EQ(ctx.adi_ed, 2);
    EXPECT_EQ(headerAdsno(QStringLiteral("2")), 2);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Q_master_detay WHERE Masa = '2' AND Adsno = 2")), 2);
    EXPECT_EQ(journalRows(), 2);
    EXPECT_EQ(auditRows(), 3);
}

// The refusals before any number: nothing is written and nothing printed.
TEST_F(Dispatch, RefusalsWriteNothing) {
    struct Case {
        const char *what;
        QString table;
        std::function<void(Db &)> setUp;
        BillDispatch::Outcome outcome;
        int timedUpdates;
    };
    const Case cases[] = {
        {"no table", QString(), [](Db &) {}, BillDispatch::Outcome::Nothing, 0},
        {"amount due below 0", QStringLiteral("4"),
         [](Db &db) { db.exec(QStringLiteral("UPDATE Q_master_table SET subtotal = -0.01 WHERE Masa = '4'")); },
         BillDispatch::Outcome::Nothing, 0},
        // Anywhere among the lines, not only the first.
        {"a line below 0", QStringLiteral("4"),
         [](Db &db) {
             db.exec(QStringLiteral("INSERT INTO Q_master_detay (hall_name, Masa, ReceteAdi, total) "
                                    "VALUES ('SALON', '4', 'Pilav', -1)"));
         },
         BillDispatch::Outcome::PriceMissing, 0},
        {"no format", QStringLiteral("4"),
         [](Db &db) { db.exec(QStringLiteral("UPDATE Q_Admin SET which_prnt = NULL")); },
         BillDispatch::Outcome::NoFormatChosen, 1},
        // An empty setting reaches the number column as 0.
        {"format left empty", QStringLiteral("4"),
         [](Db &db) { db.exec(QStringLiteral("UPDATE Q_Admin SET which_prnt = 0")); },
         BillDispatch::Outcome::NoFormatChosen, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        db().exec(QStringLiteral("DELETE FROM Q_master_detay"));
        db().exec(QStringLiteral("UPDATE Q_Admin SET which_prnt = 1"));
        openTable(QStringLiteral("4"), {30, 12});
        c.setUp(db());
        timedUpdates = 0;
        printed.clear();
        EXPECT_EQ(print(c.table), c.outcome);
        EXPECT_EQ(timedUpdates, c.timedUpdates);
        EXPECT_TRUE(printed.isEmpty());
        EXPECT_EQ(ctx.adi_ed, 0);
        EXPECT_EQ(journalRows(), 0);
        EXPECT_EQ(auditRows(), 0);
        EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Q_master_detay WHERE Adsno <> 0")), 0);
        EXPECT_EQ(headerAdsno(QStringLiteral("4")), 0);
    }
}

// After the number and the log: the box "Yazdırma", a format outside 1 to 9 and a format that refuses.
TEST_F(Dispatch, AfterNumberingTheBillIsMarkedOnlyWhenPrintedOrPrintingIsOff) {
    struct Case {
        const char *what;
        int format;
        bool printingOff;
        bool formatPrints;
        BillDispatch::Outcome outcome;
        QList<int> printed;
        int adisyaz;
    };
    const Case cases[] = {
        {"printing off", 1, true, true, BillDispatch::Outcome::NumberedOnly, {}, 1},
        {"format 10", 10, false, true, BillDispatch::Outcome::UnknownFormat, {}, 0},
        {"format 9", 9, false, true, BillDispatch::Outcome::Printed, {9}, 0},
        {"format refuses", 4, false, false, BillDispatch::Outcome::NotPrinted, {4}, 0},
    };
    int expectedNumber = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString table = QString::number(++expectedNumber);
        db().exec(QStringLiteral("UPDATE Q_Admin SET which_prnt = ?"), {c.format});
        openTable(table, {18});
        printed.clear();
        formatPrints = c.formatPrints;
        EXPECT_EQ(print(table, c.printingOff), c.outcome);
        EXPECT_EQ(printed, c.printed);
        EXPECT_EQ(ctx.adi_ed, expectedNumber);
        EXPECT_EQ(headerAdsno(table), expectedNumber);
        EXPECT_EQ(auditRows(), expectedNumber);
        // A format marks the bill itself; the stand-in here does not.
        EXPECT_EQ(adisyaz(table), c.adisyaz);
    }
}

// The highest bill cancelled (its journal rows deleted): its number is not handed out again.
TEST_F(Dispatch, ACancelledHighestNumberIsNeverGivenAgain) {
    for (const char *table : {"1", "2"}) {
        openTable(QString::fromLatin1(table), {10});
        print(QString::fromLatin1(table));
    }
    ASSERT_EQ(ctx.adi_ed, 2);
    db().exec(QStringLiteral("DELETE FROM Q_adisyon WHERE adisyon = 2"));
    db().exec(QStringLiteral("UPDATE Q_master_table SET Adsno = 0 WHERE Masa = '2'"));
    print(QStringLiteral("2"));
    EXPECT_EQ(ctx.adi_ed, 3);
    // Closed bills written with higher numbers than the mark (an older journal) count too.
    db().exec(QStringLiteral("INSERT INTO Q_adisyon (adisyon, islem) VALUES (40, 'NAKIT')"));
    EXPECT_EQ(db().allocateBillNumber(), 41);
}

// The dispatch run on a request alone: the bill number it gave, the header after the timed-item update,
// the audit values and their day come back in the result, and the print step is handed the number.
TEST_F(Dispatch, ResultCarriesWhatTheCallerKeeps) {
    openTable(QStringLiteral("6"), {30, 12});
    DispatchRequest request;
    request.table = {Salon, QStringLiteral("6")};
    request.operatorName = QStringLiteral("Mehmet Müdür");
    request.log.LogService = 7.5;
    request.log.LogDetail = QStringLiteral("earlier");
    double printedUnder = 0;
    const BillDispatch::Result r = BillDispatch(db(), request)
                                       .print(false, {[](const TableHeader &read) {
                                                          TableHeader updated = read;
                                                          updated.total = 50;
                                                          return updated;
                                                      },
                                                      [&](int, double bill) {
                                                          printedUnder = bill;
                                                          return true;
                                                      }});
    EXPECT_EQ(r.outcome, BillDispatch::Outcome::Printed);
    ASSERT_TRUE(r.bill);
    EXPECT_EQ(*r.bill, 1);
    EXPECT_EQ(printedUnder, 1);
    ASSERT_TRUE(r.header);
    EXPECT_DOUBLE_EQ(r.header->total, 50);
    EXPECT_DOUBLE_EQ(r.header->subtotal, 42);
    ASSERT_TRUE(r.log);
    EXPECT_EQ(r.log->LogReason, "Adisyon Yaz");
    EXPECT_EQ(r.log->LogItem, "Ads: 1");
    EXPECT_DOUBLE_EQ(r.log->LogQuantity, 50);
    EXPECT_EQ(r.log->LogDetail, QString());
    EXPECT_DOUBLE_EQ(r.log->LogService, 7.5);
    EXPECT_EQ(r.logDay, Clock::today());
    // The audit row names the request's operator and the header's total after the update.
    const QList<QSqlRecord> log = db().rows(QStringLiteral("SELECT username, total, servis FROM Q_bugs"));
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0].value(0).toString(), QStringLiteral("Mehmet Müdür"));
    EXPECT_DOUBLE_EQ(log[0].value(1).toDouble(), 50);
    EXPECT_DOUBLE_EQ(log[0].value(2).toDouble(), 7.5);

    // A reprint keeps the request's number; a refusal before the number gives none.
    request.bill = 1;
    EXPECT_EQ(BillDispatch(db(), request).print(true, {}).bill, std::optional<double>(1));
    db().exec(QStringLiteral("UPDATE Q_Admin SET which_prnt = 0"));
    const BillDispatch::Result refused = BillDispatch(db(), request).print(false, {});
    EXPECT_EQ(refused.outcome, BillDispatch::Outcome::NoFormatChosen);
    EXPECT_FALSE(refused.bill);
    EXPECT_FALSE(refused.log);
    EXPECT_TRUE(refused.header);
}

} // namespace
