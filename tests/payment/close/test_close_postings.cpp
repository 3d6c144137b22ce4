// What a close writes per table in one statement: the number of statements a close runs stays the same
// whatever the size of the bill, and the stock rows keep the name the bill showed, so the reprint of a
// closed bill lists what was sold.
#include "support/fixtures.h"

#include "app/db/db.h"
#include "app/printer.h"
#include "payment/close/close_context.h"
#include "payment/close/closing.h"
#include "payment/kapaliadisyon/closed_bills.h"
#include "tests/payment/close/silent_close.h"

#include <QSqlRecord>

#include <gtest/gtest.h>

using namespace molvet;

namespace {

const QDate Day(2026, 12, 16);

class ClosePostings : public test::SampleDbTest {
public:
    test::Quiet prompts;
    test::NoPrints prints;
    Context ctx;

    void SetUp() override {
        SampleDbTest::SetUp();
        db().exec("INSERT INTO Q_ITEMS (KODU, ADI, GRUP, BIRIMAGR) VALUES ('9001', 'Mercimek', 'Hammadde', 1000), "
                  "('9002', 'Kıyma', 'Hammadde', 1000), ('9003', 'Soğan', 'Hammadde', 1000)");
        db().exec("INSERT INTO Q_ITEMS_DETAY (ReceteKodu, StokKodu, StokAdi, Miktar, Tutar, AMBMIKTAR, firemik, "
                  "firetut) VALUES ('1001', '9001', 'Mercimek', 0.15, 6, 'KG', 0, 0), "
                  "('2001', '9002', 'Kıyma', 0.15, 60, 'KG', 0.02, 8), ('2001', '9003', 'Soğan', 0.05, 2, 'KG', 0, 0)");
    }

    // Table SALON 5 billed with these lines (name, code, quantity, price); the context on it.
    double bill(const QList<std::tuple<QString, QString, double, double>> &lines) {
        ctx = Context();
        ctx.pos_ed = "SALON";
        ctx.masano = "5";
        ctx.cash_ed = QString::fromUtf8(SampleRestaurant::CashierName);
        ctx.lblpcadi = Terminal;
        ctx.adi_ed = db().allocateBillNumber();
        double total = 0;
        for (const auto &[name, code, quantity, price] : lines) {
            db().exec("INSERT INTO Q_master_detay (hall_name, Masa, ReceteKodu, ReceteAdi, department, bfiyat, adet, "
                      "total, waiter, Adsno) VALUES ('SALON', '5', ?, ?, 'MUTFAK', ?, ?, ?, 'Ali Garson', ?)",
                      {code, name, price, quantity, price * quantity, ctx.adi_ed});
            total += price * quantity;
        }
        db().exec("UPDATE Q_master_table SET waiter = 'Ali Garson', Adsno = ?, adisyaz = 1, total = ?, subtotal = ? "
                  "WHERE hall_name = 'SALON' AND Masa = '5'",
                  {ctx.adi_ed, total, total});
        return total;
    }
    double billOf(int lines) {
        QList<std::tuple<QString, QString, double, double>> l;
        for (int i = 0; i < lines; ++i)
            l.append(i % 2 == 0 ? std::tuple{QStringLiteral("Mercimek Çorbası 1.5"), QStringLiteral("1001"), 1.0, 135.0}
                                : std::tuple{QStringLiteral("Izgara Köfte"), QStringLiteral("2001"), 2.0, 320.0});
        return bill(l);
    }
    Closing closing() { return Closing(db(), closeRequest(ctx), prompts, prints); }
};

// Each close, on a bill of 2 lines and of 40 (each line with a recipe, the quick close with waste rows):
// the same number of statements, and every movement row written.
TEST_F(ClosePostings, StatementsStayFixedWhateverTheBillSize) {
    struct Case {
        const char *name;
        std::function<CloseResult(ClosePostings &, double total)> close;
        int rowsPerTwoLines; // movement rows of a Mercimek and a Köfte line
    };
    const Case cases[] = {
        {"two payment types",
         [](ClosePostings &t, double total) {
             return t.closing().closeTable({{"NAKIT", total - 100}, {"KREDI KARTI", 100}}, Day);
         },
         5},
        {"quick close with waste", [](ClosePostings &t, double) { return t.closing().closeQuick("NAKIT"); }, 6},
        {"complimentary",
         [](ClosePostings &t, double) { return t.closing().closeFree(FreeCloseKind::Complimentary, Day); }, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QList<quint64> statements;
        for (const int lines : {2, 2, 40}) { // the first once to warm the connection
            const double total = billOf(lines);
            const double number = ctx.adi_ed;
            const quint64 before = db().counts().executed;
            ASSERT_TRUE(c.close(*this, total).closed());
            statements << db().counts().executed - before;
            EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Q_Items_mov WHERE adsno = ?", {number}).toInt(),
                      c.rowsPerTwoLines * lines / 2);
        }
        EXPECT_EQ(statements[1], statements[2]);
    }
}

// A line sold with a portion: the sale row keeps the name the bill showed, the ingredient row keeps
// none; the reprint lists "Mercimek Corbasi 1.5" where the product alone would read "Mercimek Corbasi".
TEST_F(ClosePostings, ReprintShowsTheLineAsSold) {
    const double total = bill({{"Mercimek Çorbası 1.5", "1001", 1, 135}, {"Çay", "4001", 2, 25}});
    const double number = ctx.adi_ed;
    ASSERT_TRUE(closing().closeTable({{"NAKIT", total}}, Day).closed());
    QStringList names;
    for (const QSqlRecord &r :
         db().rows("SELECT StokAdi, ReceteAdi FROM Q_Items_mov WHERE adsno = ? ORDER BY S_ID", {number}))
        names << r.value(0).toString() + "|" + r.value(1).toString();
    EXPECT_EQ(names, (QStringList{"Mercimek Çorbası|Mercimek Çorbası 1.5", "Mercimek|", "Çay|Çay"}));

    ClosedBills bills(db());
    const std::optional<ClosedBillRow> row = bills.bill(number);
    ASSERT_TRUE(row);
    const LineBuffer lines = ClosedBills::reprint(*row, bills.movements(number));
    // By hand: the rows by product name (the ingredient "Mercimek" first, "Çay" last), each name folded,
    // cut and padded to 20, the quantity in 3, the amount in 18.
    const QStringList expected{
        "SALON   5",
        "",
        "\x1B!\x0E",
        "Tarih  : 16.12.2026",
        "Garson : Ali Garson",
        "Mercimek              1              6,00",
        "Mercimek Corbasi 1.5  1            135,00",
        "Cay                   2             50,00",
        "\x1B!\x14",
        "   GENEL   TOPLAM  :             185,00",
        "\x1B!\x0E",
        "",
        "",
        "\x1B!",
        "\x1B",
        "\x1Bi",
        "",
        "",
    };
    EXPECT_EQ(lines.lines(), expected);
}

} // namespace

// A close handed its request without a context: the result says whether the table is free and carries
// what the caller keeps (the header as read, the register's values of this close, the payment text, the
// audit values with the figure handed in, today); the audit row names the request's operator and bill.
TEST_F(ClosePostings, ResultCarriesWhatTheCallerKeeps) {
    db().exec("UPDATE Q_Admin SET hesapkapanis = 1");
    struct Case {
        const char *name;
        std::function<CloseResult(Closing &, double total)> close;
        CloseStop stop;
        const char *paymentText; // nullptr: none set
        bool audited;
        bool panelCleared;
    };
    const Case cases[] = {
        {"cash",
         [](Closing &c, double total) {
             return c.closeTable({{"NAKIT", total}}, Day);
         },
         CloseStop::None, "NAKIT 50", true, false},
        {"one-touch", [](Closing &c, double) { return c.closeOneTouch("NAKIT"); }, CloseStop::None, "NAKIT", true,
         true},
        {"quick", [](Closing &c, double) { return c.closeQuick("KREDI KARTI"); }, CloseStop::None, "KREDI KARTI", true,
         false},
        {"amounts short of the bill",
         [](Closing &c, double total) {
             return c.closeTable({{"NAKIT", total - 1}}, Day);
         },
         CloseStop::SumMismatch, nullptr, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const double total = bill({{"Çay", "4001", 2, 25}});
        CloseRequest request;
        request.table = {"SALON", "5"};
        request.bill = ctx.adi_ed;
        request.cashier = ctx.cash_ed;
        request.operatorName = "Mehmet Müdür";
        request.terminal = Terminal;
        request.covers = 2;
        request.paymentText = "earlier";
        request.log.LogService = 7.5;
        Closing closing(db(), request, prompts, prints);

        const CloseResult r = c.close(closing, total);
        EXPECT_EQ(r.stop, c.stop);
        EXPECT_EQ(r.tableFree, c.stop == CloseStop::None);
        ASSERT_TRUE(r.changes.header);
        EXPECT_EQ(r.changes.header->Adsno, request.bill);
        EXPECT_DOUBLE_EQ(r.changes.header->subtotal, 50);
        // No register is configured: the values are this close's own, nothing carried.
        ASSERT_TRUE(r.changes.registerValues);
        EXPECT_EQ(r.changes.registerValues->paymentCode, QString());
        EXPECT_EQ(r.changes.paymentText, c.paymentText ? std::optional<QString>(c.paymentText) : std::nullopt);
        EXPECT_EQ(r.changes.panelCleared, c.panelCleared);
        const QList<QSqlRecord> audit =
            db().rows("SELECT garson, total, servis FROM Q_bugs WHERE adisyon = ?", {request.bill});
        if (!c.audited) {
            EXPECT_FALSE(r.changes.log);
            EXPECT_TRUE(audit.isEmpty());
            continue;
        }
        ASSERT_TRUE(r.changes.log);
        EXPECT_EQ(r.changes.log->LogReason, closing::PaymentLogReason);
        EXPECT_DOUBLE_EQ(r.changes.log->LogService, 7.5);
        EXPECT_EQ(r.changes.today, test::pinnedNow().date());
        ASSERT_EQ(audit.size(), 1);
        EXPECT_EQ(audit[0].value(0).toString(), "Mehmet Müdür");
        EXPECT_DOUBLE_EQ(audit[0].value(1).toDouble(), 50);
        EXPECT_DOUBLE_EQ(audit[0].value(2).toDouble(), 7.5);
    }
}
