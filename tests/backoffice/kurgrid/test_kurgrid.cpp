// The exchange-rate grid: rows typed, changed and deleted by hand; a rate typed for today is the one
// a currency hall's bill prints; a second row of one day and currency is refused.
#include "support/fixtures.h"

#include "app/db/db.h"
#include "backoffice/kurgrid/yazarkasa_frm.h"
#include "bills/bill_context.h"
#include "bills/bill_data.h"
#include "bills/bill_formats.h"
#include "platform/clock.h"
#include "platform/data_grid.h"
#include "platform/dialog_answers.h"

#include <QSqlRecord>

using namespace molvet;

namespace {

class RateGridTest : public test::FloorTest {
protected:
    void SetUp() override {
        FloorTest::SetUp();
        db().exec(QStringLiteral("DELETE FROM kur"));
        db().exec(QStringLiteral("INSERT INTO kur (kurdate, kisa, ad, tlal, tlsat) VALUES (?, 'USD', 'USD', 34, 34.2)"),
                  {Clock::today().addDays(-1)});
        win = windows.yazarkasa_frm;
        win->show();
        grid = test::child<DataGrid>(win, "cxGrid1");
    }
    void TearDown() override {
        win->hide();
        FloorTest::TearDown();
    }
    // Types a new row, one value per column, and posts it.
    bool typeRow(const QVariant &day, const QString &code, const QVariant &buying, const QVariant &selling) {
        const int row = grid->rowCount();
        grid->editCell(row, grid->column(QStringLiteral("kurdate")), day);
        grid->editCell(row, grid->column(QStringLiteral("kisa")), code);
        grid->editCell(row, grid->column(QStringLiteral("tlal")), buying);
        grid->editCell(row, grid->column(QStringLiteral("tlsat")), selling);
        return grid->post();
    }
    qint64 rates() { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM kur")).toLongLong(); }

    Tyazarkasa_frm *win = nullptr;
    DataGrid *grid = nullptr;
};

} // namespace

// Four columns over every row by day; a row typed for today with a code in small letters and blanks is
// stored as the code, without a name, and a currency hall's bill prints its euro total at that rate.
TEST_F(RateGridTest, RateTypedForTodayIsPrintedOnTheBill) {
    ASSERT_EQ(grid->columns().size() - (grid->column(QStringLiteral("auto_no")) >= 0 ? 1 : 0), 4);
    ASSERT_EQ(grid->rowCount(), 1);
    ASSERT_TRUE(typeRow(Clock::today().toString(QStringLiteral("dd.MM.yyyy")), QStringLiteral(" eur "),
                        QStringLiteral("35"), QStringLiteral("35,1")));
    const QSqlRecord r =
        db().rows(QStringLiteral("SELECT kurdate, kisa, ad, tlal, tlsat FROM kur WHERE kisa = 'EUR'")).first();
    EXPECT_EQ(r.value(0).toDate(), Clock::today());
    EXPECT_EQ(r.value(2).toString(), QString());
    EXPECT_EQ(r.value(3).toDouble(), 35);
    EXPECT_EQ(r.value(4).toDouble(), 35.1);

    // Table 1 of the hall, with a subtotal of 702: 702 / 35.1 = 20 euro.
    const QString hall = QString::fromUtf8(SampleRestaurant::Hall);
    db().exec(QStringLiteral("UPDATE Q_Admin SET DVZ = 1 WHERE hall_name = ?"), {hall});
    db().exec(QStringLiteral("UPDATE Q_master_table SET waiter = 'Ali Garson', total = 702, subtotal = 702 "
                             "WHERE hall_name = ? AND Masa = '1'"),
              {hall});
    context().pos_ed = hall;
    context().masano = QStringLiteral("1");
    const bills::BillData bill = bills::BillReader(db()).read(bills::billRequest(context()));
    const QStringList lines = bills::composeBill(1, bill, false).lines();
    EXPECT_TRUE(lines.contains(QStringLiteral("  Eur       :                  20"))) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.filter(QStringLiteral("  Usd")).isEmpty());
}

// A second row of one day and currency is refused and stays in editing; a changed rate and a deleted row
// are stored.
TEST_F(RateGridTest, DuplicateDayAndCurrencyIsRefusedAndRowsChangeAndGo) {
    const QString yesterday = Clock::today().addDays(-1).toString(QStringLiteral("dd.MM.yyyy"));
    DialogAnswers::clear();
    DialogAnswers::push(AnswerOk);
    EXPECT_FALSE(typeRow(yesterday, QStringLiteral("usd"), 1, 2));
    EXPECT_TRUE(grid->editing());
    const ShownDialog shown = DialogAnswers::lastShown();
    EXPECT_TRUE((shown.text + shown.content).contains(QStringLiteral("Bu kayıt zaten var")))
        << shown.text.toStdString();
    grid->cancelEdits();
    EXPECT_EQ(rates(), 1);

    // A rate needs its day and its code.
    DialogAnswers::push(AnswerOk);
    EXPECT_FALSE(typeRow(QString(), QStringLiteral("GBP"), 1, 2));
    grid->cancelEdits();
    EXPECT_EQ(rates(), 1);

    // A rate is given and above 0, or the row is refused naming the field.
    const QString today = Clock::today().toString(QStringLiteral("dd.MM.yyyy"));
    const struct {
        const char *buying, *selling, *named;
    } bad[] = {{"0", "0", "Alış Fiyatı"},
               {"-3", "-3", "Alış Fiyatı"},
               {"", "", "Alış Fiyatı"},
               {"abc", "1", "Alış Fiyatı"},
               {"34", "0", "Satış Fiyatı"}};
    for (const auto &c : bad) {
        DialogAnswers::clear();
        DialogAnswers::push(AnswerOk);
        EXPECT_FALSE(
            typeRow(today, QStringLiteral("EUR"), QString::fromLatin1(c.buying), QString::fromLatin1(c.selling)))
            << c.buying << " / " << c.selling;
        const ShownDialog refused = DialogAnswers::lastShown();
        EXPECT_TRUE((refused.text + refused.content).contains(QString::fromUtf8(c.named)))
            << refused.text.toStdString();
        grid->cancelEdits();
        EXPECT_EQ(rates(), 1);
    }
    // Nor does a stored rate become 0.
    grid->setCurrentRow(0);
    grid->editCell(0, grid->column(QStringLiteral("tlal")), QStringLiteral("0"));
    DialogAnswers::push(AnswerOk);
    EXPECT_FALSE(grid->post());
    grid->cancelEdits();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT tlal FROM kur WHERE kisa = 'USD'")).toDouble(), 34);

    grid->setCurrentRow(0);
    grid->editCell(0, grid->column(QStringLiteral("tlsat")), QStringLiteral("34,5"));
    ASSERT_TRUE(grid->post());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT tlsat FROM kur WHERE kisa = 'USD'")).toDouble(), 34.5);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT ad FROM kur WHERE kisa = 'USD'")).toString(), QStringLiteral("USD"));

    DialogAnswers::push(AnswerYes);
    Q_EMIT grid->deleteRequested(0);
    EXPECT_EQ(rates(), 0);
}
