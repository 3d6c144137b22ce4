// A close posts the rows it decided on: another terminal adds, returns, moves or reprices a line while a
// close asks its question, waits for the register or takes the reason, and the close stops with nothing
// written and every line still on a table; a split part posts only the lines chosen, as they were chosen.
// While the register prints, the table's own operations on another terminal are refused, so that the
// receipt lists the lines posted.
#include "support/fixtures.h"

#include "app/data/table_header.h"
#include "app/db/db.h"
#include "app/rights.h"
#include "payment/close/close_context.h"
#include "payment/close/closing.h"
#include "payment/hesap/room_charge.h"
#include "payment/hesapbol/split_bill.h"
#include "payment/hesapbol/split_context.h"
#include "platform/clock.h"
#include "tableservice/adjust/adjust_context.h"
#include "tableservice/adjust/bill_adjustments.h"
#include "tableservice/ekle/order_entry.h"
#include "tableservice/returns/returns.h"
#include "tableservice/transfer/transfer_context.h"
#include "tableservice/transfer/transfers.h"

#include <QSqlDatabase>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <tuple>

using namespace molvet;

namespace {

const QDate Day(2026, 12, 16);

// The moments a close hands to someone else: each runs what the other terminal does meanwhile.
struct Prompts : ClosePrompts, FiscalPrompts {
    QStringList told;
    std::function<void()> meanwhile;
    void runMeanwhile() {
        if (meanwhile)
            std::exchange(meanwhile, nullptr)();
    }
    void tell(const TaskText &text) override { told << text.instruction; }
    bool confirm(const TaskText &) override {
        runMeanwhile();
        return true;
    }
    bool askRight(int) override {
        runMeanwhile();
        return true;
    }
    QString askReason() override {
        runMeanwhile();
        return QStringLiteral("Sahip");
    }
    FiscalPrompts &fiscal() override { return *this; }
    bool confirmLimit(const QString &) override { return true; }
    QString askTaxNumber() override { return QStringLiteral("1234567890"); }
    void notice(const QString &text) override { told << text; }
};

struct Prints : ClosingPrints {
    void closingReceipt(const QString &) override {}
    void closingFooter(const QString &) override {}
    void transferBill(const QString &) override {}
};

// What another terminal does to SALON 5 (Köfte 1 × 320, Çay 2 × 25, due 370), on a connection of its own,
// as the table service writes it: the line and the headers' totals relatively.
struct Change {
    const char *name;
    std::function<void(Db &)> apply;
    int linesLeft;  // SALON 5's lines afterwards
    int linesInAll; // SALON 5's and 6's
};

const Change Changes[] = {
    {"line added",
     [](Db &o) {
         o.exec(
             "INSERT INTO Q_master_detay (hall_name, Masa, ReceteKodu, ReceteAdi, department, mal, bfiyat, adet, "
             "total, waiter, Adsno) VALUES ('SALON', '5', '1001', 'Künefe', 'MUTFAK', 25, 90, 1, 90, 'Ali Garson', 1)");
         o.exec("UPDATE Q_master_table SET subtotal = subtotal + 90, total = total + 90 "
                "WHERE hall_name = 'SALON' AND Masa = '5'");
     },
     3, 3},
    {"line returned",
     [](Db &o) {
         o.exec("DELETE FROM Q_master_detay WHERE hall_name = 'SALON' AND Masa = '5' AND ReceteKodu = '4001'");
         o.exec("UPDATE Q_master_table SET subtotal = subtotal - 50, total = total - 50 "
                "WHERE hall_name = 'SALON' AND Masa = '5'");
     },
     1, 1},
    {"line moved to SALON 6",
     [](Db &o) {
         o.exec(
             "UPDATE Q_master_detay SET Masa = '6' WHERE hall_name = 'SALON' AND Masa = '5' AND ReceteKodu = '4001'");
         o.exec("UPDATE Q_master_table SET subtotal = subtotal - 50, total = total - 50 "
                "WHERE hall_name = 'SALON' AND Masa = '5'");
         o.exec("UPDATE Q_master_table SET subtotal = subtotal + 50, total = total + 50 "
                "WHERE hall_name = 'SALON' AND Masa = '6'");
     },
     1, 2},
    {"price changed",
     [](Db &o) {
         o.exec("UPDATE Q_master_detay SET bfiyat = 30, total = 60 "
                "WHERE hall_name = 'SALON' AND Masa = '5' AND ReceteKodu = '4001'");
         o.exec("UPDATE Q_master_table SET subtotal = subtotal + 10, total = total + 10 "
                "WHERE hall_name = 'SALON' AND Masa = '5'");
     },
     2, 2},
};

// The rows a close writes; a refused close leaves every one of them as it was.
const char *const MoneyTables[] = {
    "SELECT adisyon, islem, tutar, tarih FROM Q_adisyon ORDER BY ADS_NO",
    "SELECT Q_odemetipi, Alacak, ADEGIS FROM Q_Kasa_Detay ORDER BY KAYIT_NO",
    "SELECT HESNO, Q_odemetipi, Borc, Alacak FROM Q_Customer_details ORDER BY KAYIT_NO",
    "SELECT Islem, StokKodu, Adet, Tutar FROM Q_Items_mov ORDER BY S_ID",
    "SELECT HESNO, usedkredi, garson_maxodenmez1 FROM Q_Customer ORDER BY CARIHESAP_ID",
    "SELECT rezno, detay, borc, topborc FROM folioextra ORDER BY auto_no",
};

struct BasisTest : test::SampleDbTest {
    Prompts prompts;
    Prints prints;
    Context ctx;
    std::unique_ptr<Db> other;
    const QString otherName = QStringLiteral("other_terminal");

    void SetUp() override {
        SampleDbTest::SetUp();
        QSqlDatabase link = database.openAnother(otherName);
        ASSERT_TRUE(link.isOpen());
        other = std::make_unique<Db>(link);
        db().exec("UPDATE Q_ITEMS SET DEPARTMENT = 'KDV10' WHERE KDV = 10");
        db().exec("UPDATE Q_ITEMS SET DEPARTMENT = 'KDV20' WHERE KDV = 20");
        db().exec("INSERT INTO Q_yazarkasa_dep (DEPARTMENT, kdv, KSM) VALUES ('KDV10', 10, '1'), ('KDV20', 20, '2')");
        db().exec("UPDATE Q_Customer SET ustlimit = -1, garson_maxodenmez = -1");
        db().exec("UPDATE Q_Admin SET odenmezcari = 0, odenmez_ikram = 0, otel = 1");
        db().exec("INSERT INTO folioex (rezno, odano, musteriadi, topalacak) VALUES (700, '101', 'John Smith', 0)");
        bill();
    }
    void TearDown() override {
        Clock::setWaiter(nullptr);
        other.reset();
        QSqlDatabase::removeDatabase(otherName);
        SampleDbTest::TearDown();
    }

    void bill(const QString &customer = {}) {
        ASSERT_EQ(db().allocateBillNumber(), 1);
        db().exec("INSERT INTO Q_master_detay (hall_name, Masa, ReceteKodu, ReceteAdi, department, mal, bfiyat, adet, "
                  "total, waiter, Adsno) VALUES ('SALON', '5', '2001', 'Izgara Köfte', 'MUTFAK', 140, 320, 1, 320, "
                  "'Ali Garson', 1), ('SALON', '5', '4001', 'Çay', 'BAR', 8, 25, 2, 50, 'Ali Garson', 1)");
        db().exec("UPDATE Q_master_table SET waiter = 'Ali Garson', Adsno = 1, adisyaz = 1, pax = 2, total = 370, "
                  "subtotal = 370, HESADI = ? WHERE hall_name = 'SALON' AND Masa = '5'",
                  {customer});
        ctx.pos_ed = "SALON";
        ctx.masano = "5";
        ctx.adi_ed = 1;
        ctx.cash_ed = QString::fromUtf8(SampleRestaurant::CashierName);
        ctx.lblpcadi = Terminal;
        ctx.panel.cari_ed = customer;
        ctx.panel.kuv_ed = 2;
        ctx.panel.toplam_ed = 370;
    }
    void onTheTable(const char *customer) {
        db().exec("UPDATE Q_master_table SET HESADI = ? WHERE hall_name = 'SALON' AND Masa = '5'",
                  {QString::fromUtf8(customer)});
        ctx.panel.cari_ed = QString::fromUtf8(customer);
    }
    // A register that prints every receipt; what the other terminal does happens during its wait.
    void withRegister() {
        db().exec("INSERT INTO Q_Yazarkasa (KASA, \"limit\", kasaaktif) VALUES ('KASA-1', 100000, 1)");
        Clock::setWaiter([this](qint64) {
            prompts.runMeanwhile();
            other->exec("UPDATE Q_Yazarkasa_total SET onay = 1");
        });
    }
    Db &db() { return SampleDbTest::db(); }
    Closing closing() { return Closing(db(), closeRequest(ctx), prompts, prints); }
    ClosingBasis basis() { return ClosingBasis::read(db(), {"SALON", "5"}); }

    QStringList rows(const char *sql) {
        QStringList out;
        for (const QSqlRecord &r : db().rows(QString::fromLatin1(sql))) {
            QStringList cells;
            for (int i = 0; i < r.count(); ++i)
                cells << r.value(i).toString();
            out << cells.join('|');
        }
        return out;
    }
    std::vector<QStringList> money() {
        std::vector<QStringList> all;
        for (const char *sql : MoneyTables)
            all.push_back(rows(sql));
        return all;
    }
    int linesOn(const char *table) {
        return db()
            .scalar("SELECT COUNT(*) FROM Q_master_detay WHERE hall_name = 'SALON' AND Masa = ?",
                    {QString::fromLatin1(table)})
            .toInt();
    }
};

// A close, with the moment at which the other terminal acts.
struct CloseCase {
    const char *name;
    // Sets the close up and returns it; meanwhile is what the other terminal does, to be run at the moment
    // the close hands over.
    std::function<CloseResult(BasisTest &, const std::function<void()> &meanwhile)> run;
};

const CloseCase Closes[] = {
    {"Hesap Al in cash, changed after the window opened",
     [](BasisTest &t, const std::function<void()> &meanwhile) {
         const ClosingBasis b = t.basis();
         meanwhile();
         return t.closing().closeTable(b, {{"NAKIT", 370}}, Day);
     }},
    {"Hesap Al on credit, changed during the credit question",
     [](BasisTest &t, const std::function<void()> &meanwhile) {
         t.onTheTable("Deniz Yılmaz");
         t.prompts.meanwhile = meanwhile;
         return t.closing().closeTable(t.basis(), {{"KREDI", 370}}, Day);
     }},
    {"Hesap Al with the register, changed during its wait",
     [](BasisTest &t, const std::function<void()> &meanwhile) {
         t.withRegister();
         t.prompts.meanwhile = meanwhile;
         return t.closing().closeTable(t.basis(), {{"NAKIT", 370}}, Day);
     }},
    {"Ödenmez, changed while the reason is typed",
     [](BasisTest &t, const std::function<void()> &meanwhile) {
         t.prompts.meanwhile = meanwhile;
         return t.closing().closeFree(t.basis(), FreeCloseKind::Unpaid, Day);
     }},
    {"Ikram with the register, changed during its wait",
     [](BasisTest &t, const std::function<void()> &meanwhile) {
         t.withRegister();
         t.prompts.meanwhile = meanwhile;
         return t.closing().closeFree(t.basis(), FreeCloseKind::Complimentary, Day);
     }},
    {"one-touch close, changed during the payment code",
     [](BasisTest &t, const std::function<void()> &meanwhile) {
         t.db().exec("UPDATE Q_admin_c SET sifreliodeme = 1");
         t.prompts.meanwhile = meanwhile;
         return t.closing().closeOneTouch("NAKIT");
     }},
    {"one-touch close, changed during the register's wait",
     [](BasisTest &t, const std::function<void()> &meanwhile) {
         t.withRegister();
         t.prompts.meanwhile = meanwhile;
         return t.closing().closeOneTouch("NAKIT");
     }},
    {"quick close, changed during the register's wait",
     [](BasisTest &t, const std::function<void()> &meanwhile) {
         t.withRegister();
         t.prompts.meanwhile = meanwhile;
         return t.closing().closeQuick(t.basis(), "KREDI KARTI");
     }},
    {"room charge, changed during its question",
     [](BasisTest &t, const std::function<void()> &meanwhile) {
         t.onTheTable("101");
         t.prompts.meanwhile = meanwhile;
         Closing c = t.closing();
         return RoomCharge(t.db(), t.prompts).charge(c, t.basis(), Day);
     }},
};

struct DuringAClose : BasisTest, ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(DuringAClose, AChangeStopsItWithNothingWritten) {
    const CloseCase &close = Closes[std::get<0>(GetParam())];
    const Change &change = Changes[std::get<1>(GetParam())];
    SCOPED_TRACE(std::string(close.name) + " / " + change.name);
    const auto before = money();
    const CloseResult r = close.run(*this, [&] { change.apply(*other); });
    EXPECT_EQ(r.stop, CloseStop::SumMismatch);
    EXPECT_TRUE(prompts.told.contains(closing::SumMismatch.instruction)) << prompts.told.join(", ").toStdString();
    EXPECT_EQ(money(), before);
    // Every line is still on a table.
    EXPECT_EQ(linesOn("5"), change.linesLeft);
    EXPECT_EQ(linesOn("5") + linesOn("6"), change.linesInAll);
    EXPECT_EQ(ctx.masano, "5");
    // The close that stopped leaves no mark: the table takes lines again.
    EXPECT_EQ(readHeader(db(), {"SALON", "5"}).kapanis_pc, "");
}

// Without a change the same closes go through: the table is free and its two lines booked (the
// register, where there is one, handed the amount posted).
TEST_P(DuringAClose, UnchangedItGoesThrough) {
    if (std::get<1>(GetParam()) != 0)
        GTEST_SKIP() << "once per close";
    const CloseCase &close = Closes[std::get<0>(GetParam())];
    SCOPED_TRACE(close.name);
    const CloseResult r = close.run(*this, [] {});
    EXPECT_TRUE(r.closed()) << int(r.stop) << " " << prompts.told.join(", ").toStdString();
    EXPECT_EQ(linesOn("5"), 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Q_Items_mov WHERE urun = 1").toInt(), 2);
    for (const QString &paid : rows("SELECT TUTAR FROM Q_Yazarkasa_total WHERE TUTAR IS NOT NULL"))
        EXPECT_EQ(paid, "370");
}

INSTANTIATE_TEST_SUITE_P(ClosesAndChanges, DuringAClose,
                         ::testing::Combine(::testing::Range(0, int(std::size(Closes))),
                                            ::testing::Range(0, int(std::size(Changes)))));

// The register is handed the amount the one-touch and quick closes post, not the panel's older total.
TEST_F(BasisTest, TheRegisterGetsTheAmountPosted) {
    withRegister();
    ctx.panel.toplam_ed = 300; // the panel before the last line came
    ASSERT_TRUE(closing().closeOneTouch("NAKIT").closed());
    EXPECT_EQ(rows("SELECT TUTAR, fistutar FROM Q_Yazarkasa_total WHERE TUTAR IS NOT NULL"), QStringList{"370|370"});
    EXPECT_EQ(rows("SELECT Q_odemetipi, Alacak FROM Q_Kasa_Detay"), QStringList{"NAKIT|370"});
}

// A table another terminal closed meanwhile: the close says so and writes nothing.
TEST_F(BasisTest, ATableClosedElsewhereIsTold) {
    const ClosingBasis b = basis();
    other->exec("DELETE FROM Q_master_detay WHERE hall_name = 'SALON' AND Masa = '5'");
    other->exec(
        "UPDATE Q_master_table SET Adsno = 0, subtotal = 0, total = 0 WHERE hall_name = 'SALON' AND Masa = '5'");
    const auto before = money();
    const CloseResult r = closing().closeTable(b, {{"NAKIT", 370}}, Day);
    EXPECT_EQ(r.stop, CloseStop::NotPayable);
    EXPECT_TRUE(r.closedElsewhere);
    EXPECT_EQ(prompts.told, QStringList{closing::ClosedElsewhere.instruction});
    EXPECT_EQ(money(), before);
}

// A split part posts the lines chosen as they were chosen: a line added elsewhere stays on the table and
// the part posts; the chosen line returned, moved or repriced meanwhile refuses the whole part.
struct SplitDuringAChange : BasisTest, ::testing::WithParamInterface<int> {};

TEST_P(SplitDuringAChange, PostsOnlyTheLinesChosen) {
    const Change &change = Changes[GetParam()];
    SCOPED_TRACE(change.name);
    SplitBill split(db(), splitRequest(ctx), nullptr, database.dir());
    SplitList list;
    for (const TableLine &l : split.tableLines()) {
        if (l.ReceteKodu == "4001") {
            ASSERT_EQ(list.add(l, 2), SplitList::Move::Added);
        }
    }
    change.apply(*other);
    const auto before = money();
    const SplitPostResult r = split.post(list.lines(), "NAKIT", 50, 0, Day);
    if (change.linesLeft == 3) {
        ASSERT_TRUE(r.posted());
        EXPECT_EQ(rows("SELECT StokKodu, Adet, Tutar FROM Q_Items_mov WHERE urun = 1"), QStringList{"4001|2|50"});
        EXPECT_EQ(linesOn("5"), 2); // Köfte and the line added
    } else {
        EXPECT_EQ(r.stop, SplitPostStop::LinesChanged);
        EXPECT_EQ(money(), before);
        EXPECT_EQ(linesOn("5") + linesOn("6"), change.linesInAll);
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, SplitDuringAChange, ::testing::Range(0, int(std::size(Changes))));

// The table's operations as the table service runs them, on another terminal's connection.
struct Operation {
    const char *name;
    std::function<void(BasisTest &, Context &)> run;
};

double lineOf(BasisTest &t, const char *code) {
    return t.db()
        .scalar("SELECT QD_ID FROM Q_master_detay WHERE hall_name = 'SALON' AND Masa = '5' AND "
                "ReceteKodu = ?",
                {QString::fromLatin1(code)})
        .toDouble();
}

const Operation Operations[] = {
    {"quick card added",
     [](BasisTest &t, Context &) {
         OrderEntry(*t.other).quickCard({"SALON", "5"}, {"3002", "Künefe", "Tatlılar", 160, 60});
     }},
    {"line returned",
     [](BasisTest &t, Context &) {
         Returns::Request r;
         r.QD_ID = lineOf(t, "4001");
         r.quantity = 1;
         r.cashier = r.auditWaiter = QStringLiteral("Kasa");
         r.day = Day;
         Returns(*t.other, {"SALON", "5"}).giveBack(r);
     }},
    {"line moved to SALON 6",
     [](BasisTest &t, Context &c) {
         Transfers(*t.other, transferRequest(c))
             .moveItem({"SALON", "5"}, qint64(lineOf(t, "4001")), {"SALON", "6"}, std::nullopt,
                       QStringLiteral("Ali Garson"));
     }},
    {"SALON 6 moved onto it",
     [](BasisTest &t, Context &c) {
         t.other->exec("INSERT INTO Q_master_detay (hall_name, Masa, ReceteKodu, ReceteAdi, department, mal, bfiyat, "
                       "adet, total, waiter) VALUES ('SALON', '6', '3002', 'Künefe', 'MUTFAK', 60, 160, 1, 160, "
                       "'Ali Garson')");
         t.other->exec("UPDATE Q_master_table SET waiter = 'Ali Garson', total = 160, subtotal = 160 "
                       "WHERE hall_name = 'SALON' AND Masa = '6'");
         Transfers(*t.other, transferRequest(c)).moveTable({"SALON", "6"}, {"SALON", "5"});
     }},
    {"price changed",
     [](BasisTest &t, Context &c) {
         BillAdjustments(*t.other, adjustmentRequest(c)).changePrice(qint64(lineOf(t, "4001")), 30);
     }},
    {"discount given",
     [](BasisTest &t, Context &c) {
         BillAdjustments(*t.other, adjustmentRequest(c)).setDiscount(AdjustmentKind::Percent, 10, "Kasa");
     }},
    {"closed on another terminal",
     [](BasisTest &t, Context &c) {
         Prompts prompts;
         Prints prints;
         Closing(*t.other, closeRequest(c), prompts, prints).closeTable({{"NAKIT", 370}}, Day);
     }},
};

// The closes that hand the receipt to the register, by their index in Closes.
const int RegisterCloses[] = {2, 4, 6, 7};

struct WhileTheRegisterPrints : BasisTest, ::testing::WithParamInterface<std::tuple<int, int>> {
    Context otherTerminal;
    void SetUp() override {
        BasisTest::SetUp();
        otherTerminal = ctx;
        otherTerminal.lblpcadi = QStringLiteral("TERM-2");
    }
    QStringList stockRows() { return rows("SELECT StokKodu, Adet FROM Q_Items_mov WHERE urun = 1 ORDER BY S_ID"); }
};

TEST_P(WhileTheRegisterPrints, AnotherTerminalIsRefusedAndTheReceiptIsPosted) {
    const CloseCase &close = Closes[RegisterCloses[std::get<0>(GetParam())]];
    const Operation &operation = Operations[std::get<1>(GetParam())];
    SCOPED_TRACE(std::string(close.name) + " / " + operation.name);
    QStringList receipt;
    bool refused = false;
    const CloseResult r = close.run(*this, [&] {
        receipt = rows("SELECT StokAdi, Fiyat FROM Q_Yazarkasa_total WHERE TUTAR IS NULL ORDER BY K_ID");
        try {
            operation.run(*this, otherTerminal);
        } catch (const TableClosingError &e) {
            refused = e.message() == TableClosingText;
        }
    });
    EXPECT_TRUE(refused);
    ASSERT_TRUE(r.closed()) << int(r.stop) << " " << prompts.told.join(", ").toStdString();
    EXPECT_EQ(receipt, (QStringList{"Izgara Köfte|320", "Çay|50"})); // a line's total as its price
    EXPECT_EQ(stockRows(), (QStringList{"2001|1", "4001|2"}));
    EXPECT_EQ(linesOn("5") + linesOn("6"), operation.name == std::string("SALON 6 moved onto it") ? 1 : 0);
    EXPECT_EQ(readHeader(db(), {"SALON", "5"}).kapanis_pc, "");
}

INSTANTIATE_TEST_SUITE_P(ClosesAndOperations, WhileTheRegisterPrints,
                         ::testing::Combine(::testing::Range(0, int(std::size(RegisterCloses))),
                                            ::testing::Range(0, int(std::size(Operations)))));

// The register did not print (refused, silent or unusable): the close takes its mark away and the table
// takes lines again at once.
TEST_F(BasisTest, ARegisterThatDidNotPrintFreesTheTable) {
    db().exec("INSERT INTO Q_Yazarkasa (KASA, \"limit\", kasaaktif) VALUES ('KASA-1', 100000, 1)");
    Clock::setWaiter([this](qint64) {
        other->exec("UPDATE Q_Yazarkasa_total SET hatakodu = 'KAGIT YOK'");
        EXPECT_EQ(readHeader(*other, {"SALON", "5"}).kapanis_pc, Terminal);
    });
    EXPECT_EQ(closing().closeTable(basis(), {{"NAKIT", 370}}, Day).stop, CloseStop::Register);
    EXPECT_TRUE(OrderEntry(*other).quickCard({"SALON", "5"}, {"3002", "Künefe", "Tatlılar", 160, 60}));
    EXPECT_EQ(linesOn("5"), 3);
    EXPECT_EQ(readHeader(db(), {"SALON", "5"}).kapanis_pc, "");
}

// The mark of a terminal that ended mid-close holds the table only for the mark's lifetime; a mark from
// a clock running ahead holds as long.
TEST_F(BasisTest, AStaleMarkNoLongerHoldsTheTable) {
    const auto add = [&] {
        return OrderEntry(*other).quickCard({"SALON", "5"}, {"3002", "Künefe", "Tatlılar", 160, 60});
    };
    for (const qint64 ahead : {qint64(0), qint64(30000)}) {
        db().exec("UPDATE Q_master_table SET kapanis_pc = 'TERM-9', kapanis_zamani = ? "
                  "WHERE hall_name = 'SALON' AND Masa = '5'",
                  {Clock::now().addMSecs(ahead).toString(Qt::ISODateWithMs)});
        EXPECT_THROW(add(), TableClosingError);
        Clock::advance(ClosingMarkLifetimeMs - 1000);
        EXPECT_THROW(add(), TableClosingError);
        Clock::advance(ahead + 2000);
        EXPECT_NO_THROW(add());
    }
    EXPECT_EQ(linesOn("5"), 4);
}

} // namespace
