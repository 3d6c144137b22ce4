// The fiscal-register bridge end to end: the receipt rows it commits, the fixed wait during which the
// stand-in agent answers through its own connection, and the answer it reads back.
#include "support/fake_fiscal_agent.h"
#include "support/fixtures.h"

#include "app/db/db.h"
#include "payment/yazarkasa/yazarkasa.h"
#include "payment/yazarkasa/yazarkasa_window.h"
#include "platform/clock.h"
#include "platform/dialog_answers.h"
#include "platform/task_dialog.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

// Readable failures for texts.
inline void PrintTo(const QString &text, std::ostream *os) {
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList &texts, std::ostream *os) {
    *os << texts.join(" | ").toStdString();
}

using namespace molvet;
using Answer = test::FakeFiscalAgent::Answer;

namespace {

constexpr double Bill = 1236;

struct Line {
    const char *code;
    const char *name; // empty: the product's name
    double quantity;
    double price;
};

struct FiscalBridgeTest : test::SampleDbTest {
    test::FakeFiscalAgent agent{database};
    Context ctx;
    qint64 before = 0;

    void SetUp() override {
        SampleDbTest::SetUp();
        Clock::pin(QDateTime(QDate(2026, 3, 15), QTime(13, 45, 0))); // unpinned with the fixture's clock
        // Register departments by VAT rate, and the products' register departments.
        db().exec("INSERT INTO Q_yazarkasa_dep (DEPARTMENT, kdv, KSM) VALUES ('KDV10', 10, '1'), ('KDV20', 20, '2')");
        db().exec("UPDATE Q_ITEMS SET DEPARTMENT = 'KDV10' WHERE KDV = 10");
        db().exec("UPDATE Q_ITEMS SET DEPARTMENT = 'KDV20' WHERE KDV = 20");
        db().exec("INSERT INTO Q_Yazarkasa (KASA, \"limit\", kasaaktif) VALUES ('KASA-1', 5000, 1)");
        db().exec("UPDATE Q_Customer SET Verda = ?, Verno = ? WHERE HESADI = ?",
                  {"Kadıköy", "1112223334", "Deniz Yılmaz"});
    }

    // Table SALON 5 with these lines under bill 1236; the context is set on it as the payment window
    // leaves it for a single cash payment of the amount due.
    void openTable(const QList<Line> &lines, double discount = 0, double extra = 0) {
        double sum = 0;
        for (const Line &l : lines) {
            const QString code = QString::fromLatin1(l.code);
            const QString name = *l.name ? QString::fromUtf8(l.name)
                                         : db().scalar("SELECT ADI FROM Q_ITEMS WHERE KODU = ?", {code}).toString();
            db().exec("INSERT INTO Q_master_detay (hall_name, Masa, ReceteKodu, ReceteAdi, bfiyat, adet, total, Adsno) "
                      "VALUES ('SALON', '5', ?, ?, ?, ?, ?, ?)",
                      {code, name, l.price, l.quantity, l.price * l.quantity, Bill});
            sum += l.price * l.quantity;
        }
        db().exec("UPDATE Q_master_table SET waiter = 'Ali Garson', Adsno = ?, total = ?, subtotal = ?, indtotal = ? "
                  "WHERE hall_name = 'SALON' AND Masa = '5'",
                  {Bill, sum, sum - discount + extra, discount});
        QSqlQuery q = db().exec("SELECT * FROM Q_master_table WHERE hall_name = 'SALON' AND Masa = '5'");
        EXPECT_TRUE(q.next());
        ctx.masahar = TableHeader::from(q.record());
        ctx.pos_ed = QStringLiteral("SALON");
        ctx.masano = QStringLiteral("5");
        ctx.adi_ed = Bill;
        ctx.panel.cari_ed = fiscal::WalkInCustomer;
        ctx.panel.toplam_ed = sum - discount + extra;
        ctx.kasa.result = fiscal::NotPrinted;
        ctx.kasa.paymentCode = QStringLiteral("1");
        ctx.kasa.amount = ctx.panel.toplam_ed;
        ctx.kasa.bankIndex = QStringLiteral("1");
    }
    void openTwoLines() { openTable({{"1001", "", 2, 90}, {"4002", "", 2, 70}}); }

    QString run(TaskDialog *taskDialog = nullptr) {
        before = Clock::monotonicMs();
        yakasaClick(db(), ctx, nullptr, taskDialog);
        return ctx.kasa.result;
    }
    qint64 waited() const { return Clock::monotonicMs() - before; }

    QList<QSqlRecord> receipt(double bill = Bill) {
        QList<QSqlRecord> out;
        QSqlQuery q = db().exec("SELECT * FROM Q_Yazarkasa_total WHERE adsno = ? ORDER BY K_ID", {bill});
        while (q.next())
            out << q.record();
        return out;
    }
    static QList<ShownDialog> shown(const char *kind) {
        QList<ShownDialog> out;
        for (const ShownDialog &d : DialogAnswers::shown())
            if (d.kind == QLatin1String(kind))
                out << d;
        return out;
    }
    static QStringList notices() {
        QStringList out;
        for (const ShownDialog &d : shown("notice"))
            out << d.text;
        return out;
    }
    // Refusals before the receipt: nothing written, no wait.
    void expectNothingHandedOver() {
        EXPECT_TRUE(receipt().isEmpty());
        EXPECT_TRUE(agent.waits().isEmpty());
        EXPECT_EQ(waited(), 0);
    }
};

struct ReceiptRow {
    const char *department;
    double tutar;
    const char *payment;
    int bankIndex;
    const char *stokAdi;
    double fiyat;
};

void expectRows(const QList<QSqlRecord> &rows, const QList<ReceiptRow> &expected, double fistutar,
                const QString &buyer = {}, const QString &taxOffice = {}, const QString &taxNumber = {}) {
    ASSERT_EQ(rows.size(), expected.size());
    for (int i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        const QSqlRecord &r = rows[i];
        const ReceiptRow &e = expected[i];
        EXPECT_EQ(r.value("DEPARTMENT").toString(), QString::fromUtf8(e.department));
        EXPECT_DOUBLE_EQ(r.value("TUTAR").toDouble(), e.tutar);
        EXPECT_DOUBLE_EQ(r.value("adsno").toDouble(), Bill);
        EXPECT_DOUBLE_EQ(r.value("Adet").toDouble(), 1);
        EXPECT_EQ(r.value("odemetipi").toString(), QString::fromUtf8(e.payment));
        EXPECT_EQ(r.value("BankaIndex").toInt(), e.bankIndex);
        EXPECT_EQ(r.value("TaksitSayisi").toInt(), 0);
        EXPECT_DOUBLE_EQ(r.value("fistutar").toDouble(), fistutar);
        EXPECT_EQ(r.value("StokAdi").toString(), QString::fromUtf8(e.stokAdi));
        EXPECT_DOUBLE_EQ(r.value("Fiyat").toDouble(), e.fiyat);
        EXPECT_EQ(r.value("HESADI").toString(), buyer);
        EXPECT_EQ(r.value("verda").toString(), taxOffice);
        EXPECT_EQ(r.value("verno").toString(), taxNumber);
    }
}

} // namespace

// Below the limit: one row per line and one for the single payment, committed before the wait (the
// agent reads them through its own connection during it); the agent's approval gives "12".
TEST_F(FiscalBridgeTest, ApprovedReceiptOfSinglePayment) {
    openTwoLines();
    EXPECT_EQ(run(), fiscal::Printed);

    EXPECT_EQ(agent.waits(), QList<qint64>{9000});
    EXPECT_EQ(waited(), 9000);
    EXPECT_EQ(agent.rowsSeen().size(), 3);
    const auto rows = receipt();
    expectRows(
        rows,
        {{"1", 0, "1", 1, "Mercimek Çorbası", 180}, {"2", 0, "1", 1, "Türk Kahvesi", 140}, {"", 320, "1", 1, "", 0}},
        320);
    EXPECT_EQ(rows[0].value("onay").toInt(), 1); // the agent's answer stays on the bill's first row
    EXPECT_TRUE(DialogAnswers::shown().isEmpty());
}

// The item rows carry no amount (TUTAR empty), the payment row does: the agent tells them apart so.
TEST_F(FiscalBridgeTest, ItemRowsHaveAnEmptyAmount) {
    openTwoLines();
    EXPECT_EQ(run(), fiscal::Printed);
    const auto rows = receipt();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_TRUE(rows[0].value("TUTAR").isNull());
    EXPECT_TRUE(rows[1].value("TUTAR").isNull());
    EXPECT_FALSE(rows[2].value("TUTAR").isNull());
    EXPECT_DOUBLE_EQ(rows[2].value("TUTAR").toDouble(), 320);
}

TEST_F(FiscalBridgeTest, AgentAnswerDecidesTheResult) {
    struct Case {
        Answer answer;
        const char *errorText;
        QString result;
        const char *notice; // nullptr: none
    };
    const Case cases[] = {
        {Answer::Approve, "", fiscal::Printed, nullptr},
        {Answer::Refuse, "E-105 KAGIT YOK", fiscal::NotPrinted, "KASA YAZDIRMA HATASI E-105 KAGIT YOK"},
        {Answer::Silent, "", fiscal::NotPrinted, "KASA YAZDIRMA HATASI "}};
    openTwoLines();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.notice ? c.notice : "approved");
        DialogAnswers::clear();
        agent.answerWith(c.answer, QString::fromLatin1(c.errorText));
        ctx.kasa.result = fiscal::NotPrinted;
        EXPECT_EQ(run(), c.result);
        EXPECT_EQ(waited(), 9000);
        EXPECT_EQ(notices(), c.notice ? QStringList{QString::fromLatin1(c.notice)} : QStringList());
        // The rows stay until the next try for the bill, which replaces them.
        EXPECT_EQ(receipt().size(), 3);
    }
}

// A second try deletes the rows of the first before it writes its own; other bills keep theirs.
TEST_F(FiscalBridgeTest, SecondTryReplacesTheEarlierRows) {
    db().exec("INSERT INTO Q_Yazarkasa_total (adsno, onay, StokAdi) VALUES (999, 1, 'Baska')");
    openTwoLines();
    agent.answerWith(Answer::Silent);
    EXPECT_EQ(run(), fiscal::NotPrinted);
    const double lastOfFirst = receipt().last().value("K_ID").toDouble();

    agent.answerWith(Answer::Approve);
    EXPECT_EQ(run(), fiscal::Printed);
    const auto rows = receipt();
    ASSERT_EQ(rows.size(), 3);
    for (const QSqlRecord &r : rows)
        EXPECT_GT(r.value("K_ID").toDouble(), lastOfFirst);
    EXPECT_EQ(receipt(999).size(), 1);
}

TEST_F(FiscalBridgeTest, NoRegisterConfiguredPrintsAtOnce) {
    db().exec("DELETE FROM Q_Yazarkasa");
    openTwoLines();
    EXPECT_EQ(run(), fiscal::Printed);
    expectNothingHandedOver();
    EXPECT_TRUE(DialogAnswers::shown().isEmpty());
}

TEST_F(FiscalBridgeTest, RegisterOutOfUseRefusesAfterClearingTheEarlierRows) {
    db().exec("INSERT INTO Q_Yazarkasa_total (adsno, StokAdi) VALUES (?, 'Eski')", {Bill});
    agent.keepRegisterUsable(false);
    openTwoLines();
    EXPECT_EQ(run(), fiscal::NotPrinted);
    EXPECT_EQ(notices(), QStringList{"Kasa Baglantı Hatası - KASA KULLANIM DIŞI"});
    expectNothingHandedOver();
}

// From the limit on (as numbers, to the cent; a limit of 0 at every receipt) the question is asked and
// the named customer's card gives the buyer data; below it the buyer data stay empty.
TEST_F(FiscalBridgeTest, ReceiptLimitAsksFromTheLimitOn) {
    struct Case {
        double due;
        double limit;
        const char *instruction; // nullptr: not asked
    };
    const Case cases[] = {{500, 500, "500  TL Fiş Limiti Aşıldı"},
                          {500, 500.01, nullptr},
                          {35, 0, "0  TL Fiş Limiti Aşıldı"},
                          {1234.56, 1234.56, "1234,56  TL Fiş Limiti Aşıldı"},
                          {1234.56, 1234.57, nullptr}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.limit);
        DialogAnswers::clear();
        db().exec("DELETE FROM Q_master_detay");
        db().exec("UPDATE Q_Yazarkasa SET \"limit\" = ?", {c.limit});
        openTable({{"2001", "", 1, c.due}});
        ctx.panel.cari_ed = QStringLiteral("Deniz Yılmaz");
        // A card of another customer still cached: the bridge finds the right one.
        {
            QSqlQuery card = db().exec("SELECT * FROM Q_Customer WHERE HESADI = 'SALON'");
            ASSERT_TRUE(card.next());
            ctx.caribul = CustomerCard::from(card.record());
        }
        // Asked or not, the answer queued is the one that would show a wrong question at once.
        DialogAnswers::push(c.instruction ? 100 : 101);

        EXPECT_EQ(run(), fiscal::Printed) << notices().join(" | ").toStdString();
        const auto tasks = shown("task");
        if (c.instruction) {
            ASSERT_EQ(tasks.size(), 1);
            EXPECT_EQ(tasks[0].instruction, QString::fromUtf8(c.instruction));
            expectRows(receipt(), {{"1", 0, "1", 1, "Izgara Köfte", c.due}, {"", c.due, "1", 1, "", 0}}, c.due,
                       "Deniz Yılmaz", "Kadıköy", "1112223334");
        } else {
            EXPECT_TRUE(tasks.isEmpty());
            EXPECT_EQ(DialogAnswers::pendingCount(), 1);
            expectRows(receipt(), {{"1", 0, "1", 1, "Izgara Köfte", c.due}, {"", c.due, "1", 1, "", 0}}, c.due);
        }
    }
}

TEST_F(FiscalBridgeTest, GivingUpAtTheLimitQuestion) {
    db().exec("UPDATE Q_Yazarkasa SET \"limit\" = 100");
    openTwoLines();
    TaskDialog TaskDialog1;
    DialogAnswers::push(101);
    EXPECT_EQ(run(&TaskDialog1), fiscal::NotPrinted);
    expectNothingHandedOver();

    const auto tasks = shown("task");
    ASSERT_EQ(tasks.size(), 1);
    EXPECT_EQ(tasks[0].title, "D I K K A T");
    EXPECT_EQ(tasks[0].instruction, "100  TL Fiş Limiti Aşıldı");
    EXPECT_EQ(tasks[0].content, " Vergi No Yaz ve Devam Et");
    EXPECT_EQ(tasks[0].expandedText, "Devam Etmek İçin Onaylayınız");
    EXPECT_EQ(tasks[0].footer, "");
    EXPECT_EQ(tasks[0].buttons, (QStringList{"Devam Et Onaylıyorum", "İşlemi İptal Et Cari Sec"}));
    EXPECT_EQ(TaskDialog1.defaultAnswer(), 100);
}

// The main window's question answers itself with its default after the terminal's question time.
TEST_F(FiscalBridgeTest, LimitQuestionLeftUnansweredGoesOn) {
    db().exec("UPDATE Q_Yazarkasa SET \"limit\" = 100");
    openTwoLines();
    ctx.panel.cari_ed = QStringLiteral("Deniz Yılmaz");
    TaskDialog TaskDialog1;
    TaskDialog1.setTimeoutMs(30);
    EXPECT_EQ(run(&TaskDialog1), fiscal::Printed);
    EXPECT_EQ(receipt().first().value("verno").toString(), "1112223334");
}

// A walk-in above the limit is asked for the tax number; without one nothing reaches the register.
TEST_F(FiscalBridgeTest, WalkInAboveTheLimitGivesTheTaxNumber) {
    struct Case {
        const char *customer;
        const char *typed;
        QString result;
    };
    const Case cases[] = {{"Günlük Müsteri", "", fiscal::NotPrinted},
                          {"Günlük Müsteri", "   ", fiscal::NotPrinted},
                          {"Günlük Müsteri", "1234567890", fiscal::Printed},
                          {"", "9876543210", fiscal::Printed}};
    db().exec("UPDATE Q_Yazarkasa SET \"limit\" = 0");
    openTwoLines();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        DialogAnswers::clear();
        db().exec("DELETE FROM Q_Yazarkasa_total");
        ctx.panel.cari_ed = QString::fromUtf8(c.customer);
        DialogAnswers::push(100);
        DialogAnswers::pushText(QString::fromLatin1(c.typed));
        const qint64 waitsBefore = agent.waits().size();

        EXPECT_EQ(run(), c.result);
        const auto tasks = shown("task");
        ASSERT_EQ(tasks.size(), 2);
        EXPECT_EQ(tasks[1].title, "DIKKAT");
        EXPECT_EQ(tasks[1].content, "Vergi Numarası Yazınız");
        if (c.result == fiscal::NotPrinted) {
            EXPECT_TRUE(receipt().isEmpty());
            EXPECT_EQ(agent.waits().size(), waitsBefore);
        } else {
            expectRows(receipt(),
                       {{"1", 0, "1", 1, "Mercimek Çorbası", 180},
                        {"2", 0, "1", 1, "Türk Kahvesi", 140},
                        {"", 320, "1", 1, "", 0}},
                       320, "", "", QString::fromLatin1(c.typed));
        }
    }
}

// A line whose product has no register department (none, the text "NULL", one the register does not
// know, or no product at all) stops the receipt before any row is written.
TEST_F(FiscalBridgeTest, LineWithoutRegisterDepartmentRefuses) {
    db().exec("INSERT INTO Q_yazarkasa_dep (DEPARTMENT, kdv, KSM) VALUES ('NULL', 0, '9')");
    struct Case {
        const char *code;
        const char *department;
    };
    const Case cases[] = {{"3001", ""}, {"3001", "NULL"}, {"3001", "SERVIS"}, {"9999", ""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.code) + "/" + c.department);
        DialogAnswers::clear();
        db().exec("DELETE FROM Q_master_detay");
        db().exec("UPDATE Q_ITEMS SET DEPARTMENT = ? WHERE KODU = '3001'", {c.department});
        openTable({{"1001", "", 1, 90}, {c.code, "Sütlaç", 1, 110}, {"4001", "", 1, 25}});
        EXPECT_EQ(run(), fiscal::NotPrinted);
        EXPECT_EQ(notices(), QStringList{"Urun Kdv Departmanı Boş , Urun Tanımlarından Düzenleme Yapınız"});
        expectNothingHandedOver();
    }
}

// Three lines paid in two types with a discount: the item rows, one row per payment of Q_yazarkasa_C
// and the discount row, all with the lines' sum before the discount as the receipt total. The last
// line was added after the bill print (no bill number of its own): the payment rows still carry the bill.
TEST_F(FiscalBridgeTest, SeveralPaymentTypesAndDiscount) {
    openTable({{"1001", "Mercimek Çorbası Büyük Kase", 1, 90}, {"2003", "", 1, 450}, {"4002", "", 2, 70}}, 68);
    db().exec("UPDATE Q_master_detay SET Adsno = 0 WHERE ReceteKodu = '4002'");
    db().exec("INSERT INTO Q_yazarkasa_C (adsno, TUTAR, odemetipi, BankaIndex) VALUES (?, '400', '1', 1), "
              "(?, '212', '2', 2), (999, '50', '3', 3)",
              {Bill, Bill});
    ctx.kasa.bankIndex.clear();

    EXPECT_EQ(run(), fiscal::Printed);
    expectRows(receipt(),
               {{"1", 0, "1", 0, "Mercimek Çorbası Büy", 90},
                {"1", 0, "1", 0, "Karışık Izgara", 450},
                {"2", 0, "1", 0, "Türk Kahvesi", 140},
                {"", 400, "1", 1, "", 0},
                {"", 212, "2", 2, "", 0},
                {"", 68, "INDIRIM", 0, "", 0}},
               680);
}

// The receipt total: the lines' sum when a discount makes it differ from the amount due, else the
// amount due (which may hold more than the lines, e.g. the cover charge).
TEST_F(FiscalBridgeTest, ReceiptTotal) {
    struct Case {
        double discount;
        double extra; // added to the amount due beyond the lines and the discount
        double fistutar;
    };
    const Case cases[] = {{0, 0, 320}, {0, 30, 350}, {32, 0, 320}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.discount << "/" << c.extra);
        db().exec("DELETE FROM Q_master_detay");
        openTable({{"1001", "", 2, 90}, {"4002", "", 2, 70}}, c.discount, c.extra);
        EXPECT_EQ(run(), fiscal::Printed);
        const auto rows = receipt();
        ASSERT_FALSE(rows.isEmpty());
        for (const QSqlRecord &r : rows)
            EXPECT_DOUBLE_EQ(r.value("fistutar").toDouble(), c.fistutar);
    }
}

// The agent sees only committed rows: the bridge cannot run inside a caller's open transaction.
TEST_F(FiscalBridgeTest, RefusedInsideAnOpenTransaction) {
    openTwoLines();
    db().transaction([&] { EXPECT_THROW(run(), DbError); });
    EXPECT_TRUE(agent.waits().isEmpty());
}
