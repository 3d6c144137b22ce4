// The audit-log writer: one Q_bugs row per call, from the current context and the hand-off values.
#include "support/test_database.h"

#include "app/context_audit.h"
#include "app/gunluk.h"
#include "platform/clock.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

using namespace molvet;

namespace {

// Each test gets its own database and Context, filled by SetUp with one open bill. A test changes
// just the fields it is about, calls gunluk and compares the stored rows, so a changed default
// here also changes what the tests below expect.
struct GunlukTest : ::testing::Test {
    test::TestDatabase t;
    Context ctx;

    void SetUp() override {
        // Hour, minute and second are single digits on purpose: the row must hold "09:05:07",
        // which shows that each part is padded with a zero.
        Clock::pin(QDateTime(QDate(2026, 3, 15), QTime(9, 5, 7)));
        ctx.pos_ed = QStringLiteral("SALON");
        ctx.masano = QStringLiteral("4");
        ctx.adi_ed = 1236;
        ctx.cash_ed = QStringLiteral("Ayşe Kasiyer");
        ctx.islemyapan = QStringLiteral("1");
        ctx.masahar.exists = true;
        ctx.masahar.total = 412.5;
    }
    // The pinned time is static state of Clock, not of the fixture; left pinned, it would carry
    // over into later tests of the same program.
    void TearDown() override { Clock::unpin(); }

    // The rows written so far, oldest first.
    QList<QSqlRecord> rows() {
        QList<QSqlRecord> out;
        // SQL promises no order without ORDER BY, and the tests match r[i] to the i-th gunluk
        // call.
        QSqlQuery q = t.db().exec(QStringLiteral("SELECT * FROM Q_bugs ORDER BY S_ID"));
        while (q.next())
            out << q.record();
        return out;
    }
};

} // namespace

TEST_F(GunlukTest, WritesTheRowFromContextAndHandOffValues) {
    ctx.log.LogReason = QStringLiteral("Fiyat Değişim");
    ctx.log.LogItem = QStringLiteral("Izgara Köfte");
    ctx.log.LogQuantity = 2;
    ctx.log.LogDetail = QStringLiteral("Ads: 1236  Pos SALON Masa: 4");
    gunluk(t.db(), ctx);

    // No test sets tarih: gunluk itself stores the pinned day in the context, so the call changes
    // the Context it is given.
    EXPECT_EQ(ctx.tarih, QDate(2026, 3, 15));
    const auto r = rows();
    ASSERT_EQ(r.size(), 1);
    const QSqlRecord &row = r.first();
    EXPECT_EQ(row.value("GUN").toDate(), QDate(2026, 3, 15));
    EXPECT_EQ(row.value("ZAMAN").toString(), "09:05:07"); // always 8 characters
    EXPECT_EQ(row.value("sebep").toString(), "Fiyat Değişim");
    EXPECT_EQ(row.value("URUN_ADI").toString(), "Izgara Köfte");
    EXPECT_DOUBLE_EQ(row.value("ADET").toDouble(), 2);
    EXPECT_EQ(row.value("hall_name").toString(), "SALON");
    EXPECT_EQ(row.value("masa").toString(), "4");
    EXPECT_DOUBLE_EQ(row.value("total").toDouble(), 412.5);
    EXPECT_DOUBLE_EQ(row.value("adisyon").toDouble(), 1236);
    // "Fiyat Değişim" is not a transfer reason, so both transfer columns stay empty although hall
    // and table are known.
    EXPECT_EQ(row.value("item_trans").toString(), "");
    EXPECT_EQ(row.value("bill_trans").toString(), "");
    EXPECT_EQ(row.value("deta").toString(), "Ads: 1236  Pos SALON Masa: 4");
    EXPECT_DOUBLE_EQ(row.value("indirim").toDouble(), 0);
    EXPECT_DOUBLE_EQ(row.value("servis").toDouble(), 0);
}

// "1" names the logged-in cashier; after a rights check every later row names the user who passed it.
TEST_F(GunlukTest, OperatorIsTheCashierUntilARightsCheckPasses) {
    ctx.log.LogReason = QStringLiteral("Servis");
    gunluk(t.db(), ctx);
    // Stands in for a passed rights check by replacing the "1" from SetUp. The third call leaves
    // the field alone, so its row shows that gunluk does not put the cashier back.
    ctx.islemyapan = QStringLiteral("Veli Garson");
    gunluk(t.db(), ctx);
    ctx.log.LogReason = QStringLiteral("Adisyon Yaz");
    gunluk(t.db(), ctx);

    const auto r = rows();
    ASSERT_EQ(r.size(), 3);
    const char *expected[] = {"Ayşe Kasiyer", "Veli Garson", "Veli Garson"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r[i].value("garson").toString(), QString::fromUtf8(expected[i])) << i;
        EXPECT_EQ(r[i].value("username").toString(), QString::fromUtf8(expected[i])) << i;
    }
}

TEST_F(GunlukTest, TransferReasonsFillTheirTransferColumn) {
    ctx.pos_ed = QStringLiteral("BAR");
    ctx.masano = QStringLiteral("7");
    struct Case {
        const char *reason;
        const char *itemTrans;
        const char *billTrans;
    };
    // Hall and table are joined by two spaces. All three rows come from one context, so the empty
    // item_trans of "H.Trans" also shows that nothing lingers from the "U.Trans" row before it.
    const Case cases[] = {{"U.Trans", "BAR  7", ""}, {"H.Trans", "", "BAR  7"}, {"HESAP ODEME", "", ""}};
    for (const Case &c : cases) {
        ctx.log.LogReason = QString::fromLatin1(c.reason);
        gunluk(t.db(), ctx);
    }
    const auto r = rows();
    ASSERT_EQ(r.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].reason);
        EXPECT_EQ(r[i].value("item_trans").toString(), QString::fromLatin1(cases[i].itemTrans));
        EXPECT_EQ(r[i].value("bill_trans").toString(), QString::fromLatin1(cases[i].billTrans));
    }
}

// The widest hall and table still fit the transfer column (PostgreSQL refuses a longer text).
TEST_F(GunlukTest, WidestHallAndTableFitTheTransferText) {
    // 50 characters of hall, 2 spaces and 80 of table make a text of 132, which must come back
    // uncut.
    ctx.pos_ed = QString(50, QLatin1Char('H'));
    ctx.masano = QString(80, QLatin1Char('9'));
    ctx.log.LogReason = QStringLiteral("U.Trans");
    gunluk(t.db(), ctx);
    const auto r = rows();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].value("item_trans").toString(), ctx.pos_ed + "  " + ctx.masano);
}

// The service figure is set only by the discount operations and never cleared: later rows repeat it.
TEST_F(GunlukTest, ServiceFigureIsRepeatedByLaterRows) {
    ctx.log.LogReason = QStringLiteral("Indirim Tut.");
    // Set once, before the first call; the second row can get its 380 just from the value still in
    // the context.
    ctx.log.LogService = 380;
    gunluk(t.db(), ctx);
    ctx.log.LogReason = QStringLiteral("Urun Ikram");
    ctx.log.LogItem = QStringLiteral("Çay");
    gunluk(t.db(), ctx);
    const auto r = rows();
    ASSERT_EQ(r.size(), 2);
    EXPECT_DOUBLE_EQ(r[0].value("servis").toDouble(), 380);
    EXPECT_DOUBLE_EQ(r[1].value("servis").toDouble(), 380);
    // The new reason proves that the second row was built from the current values, with the
    // service figure alone carried over.
    EXPECT_EQ(r[1].value("sebep").toString(), "Urun Ikram");
}
