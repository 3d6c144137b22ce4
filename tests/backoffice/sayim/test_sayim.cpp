// The stock count: the sheet of a department from the stock left of its stock products (a missing
// quantity counted as 0, sold items left out), the refusal of a second sheet, the counted quantities
// written row by row, and "Sayım Iptal".
#include "support/fixtures.h"

#include "app/db/db.h"
#include "backoffice/sayim/sayim_frm.h"
#include "backoffice/sayim/stock_count.h"
#include "platform/data_grid.h"
#include "platform/dialog_answers.h"

#include <QComboBox>
#include <QPushButton>
#include <QSqlRecord>

using namespace molvet;

namespace {

class StockCountTest : public test::FloorTest {
protected:
    void SetUp() override {
        FloorTest::SetUp();
        for (const auto &[kodu, adi, urun] : {std::tuple{"P", "Portakal", 0}, {"R", "Rakı", 0}, {"S", "Soda", 1}})
            db().exec(
                QStringLiteral("INSERT INTO Q_ITEMS (KODU, ADI, GRUP, AMBMIKTAR, URUN) VALUES (?, ?, 'Bar', 'Kg', ?)"),
                {QString::fromLatin1(kodu), QString::fromUtf8(adi), urun});
        const struct {
            const char *kodu, *department;
            QVariant giren, cikan, zayi;
        } moves[] = {
            {"P", "BAR", 10, 0, QVariant()}, {"P", "BAR", 0, 3, QVariant()}, {"P", "BAR", QVariant(), QVariant(), 1},
            {"R", "BAR", 5, 2, QVariant()},  {"S", "BAR", 9, 1, QVariant()}, {"P", "MUTFAK", 4, 0, 0},
        };
        for (const auto &m : moves)
            db().exec(QStringLiteral("INSERT INTO Q_Items_mov (StokKodu, StokAdi, department, Giren, Cikan, Zayi) "
                                     "VALUES (?, 'satır adı', ?, ?, ?, ?)"),
                      {QString::fromLatin1(m.kodu), QString::fromLatin1(m.department), m.giren, m.cikan, m.zayi});
    }

    QList<QSqlRecord> sheet(const QString &department) {
        return db().rows(QStringLiteral("SELECT StokKodu, StokAdi, Grup, AMBMIKTAR, kalan, tarih, Saat, Adet "
                                        "FROM Q_ITEMS_INVENTORY2 WHERE department = ? ORDER BY StokKodu"),
                         {department});
    }
};

} // namespace

TEST_F(StockCountTest, SheetFromTheStockLeftAndASecondSheetRefused) {
    // The view counts a missing quantity as 0 in every sum.
    const QList<QSqlRecord> left = db().rows(
        QStringLiteral("SELECT giren, cikan, zayi, kalan FROM Q_KALANS WHERE StokKodu = 'P' AND department = 'BAR'"));
    ASSERT_EQ(left.size(), 1);
    EXPECT_DOUBLE_EQ(left[0].value(0).toDouble(), 10);
    EXPECT_DOUBLE_EQ(left[0].value(1).toDouble(), 3);
    EXPECT_DOUBLE_EQ(left[0].value(2).toDouble(), 1);
    EXPECT_DOUBLE_EQ(left[0].value(3).toDouble(), 6);

    const QDateTime at = test::pinnedNow();
    const sayim::Started first = sayim::startCount(db(), QStringLiteral("BAR"), at);
    EXPECT_FALSE(first.refused);
    EXPECT_EQ(first.rows, 2);
    const QList<QSqlRecord> rows = sheet(QStringLiteral("BAR"));
    ASSERT_EQ(rows.size(), 2); // S is a sold item
    EXPECT_EQ(rows[0].value("StokKodu").toString(), QStringLiteral("P"));
    EXPECT_EQ(rows[0].value("StokAdi").toString(), QStringLiteral("Portakal"));
    EXPECT_EQ(rows[0].value("Grup").toString(), QStringLiteral("Bar"));
    EXPECT_EQ(rows[0].value("AMBMIKTAR").toString(), QStringLiteral("Kg"));
    EXPECT_DOUBLE_EQ(rows[0].value("kalan").toDouble(), 6);
    EXPECT_EQ(rows[0].value("tarih").toDate(), at.date());
    EXPECT_EQ(rows[0].value("Saat").toString(), QStringLiteral("12:30:00"));
    EXPECT_EQ(rows[1].value("StokKodu").toString(), QStringLiteral("R"));
    EXPECT_DOUBLE_EQ(rows[1].value("kalan").toDouble(), 3);

    // A second sheet of the department is refused and writes nothing, also from another terminal.
    const sayim::Started again = sayim::startCount(db(), QStringLiteral("BAR"), at);
    EXPECT_TRUE(again.refused);
    {
        Db other(database.openAnother(QStringLiteral("sayim_other")));
        EXPECT_TRUE(sayim::startCount(other, QStringLiteral("BAR"), at).refused);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("sayim_other"));
    EXPECT_EQ(sheet(QStringLiteral("BAR")).size(), 2);

    // A department without movements gives an empty sheet, and picking it again is not refused.
    db().exec(QStringLiteral("INSERT INTO Q_Department (DEPARTMENT) VALUES ('DEPO')"));
    EXPECT_EQ(sayim::startCount(db(), QStringLiteral("DEPO"), at).rows, 0);
    EXPECT_FALSE(sayim::startCount(db(), QStringLiteral("DEPO"), at).refused);
    // The other department's sheet is its own.
    EXPECT_EQ(sayim::startCount(db(), QStringLiteral("MUTFAK"), at).rows, 1);
}

TEST_F(StockCountTest, WindowPicksCountsAndCancels) {
    Tsayim_frm *win = windows.sayim_frm;
    win->show();
    auto *dp = test::child<QComboBox>(win, "dp");
    EXPECT_EQ(dp->currentIndex(), -1);
    ASSERT_GE(dp->findText(QStringLiteral("BAR")), 0);

    dp->setCurrentIndex(dp->findText(QStringLiteral("BAR")));
    win->dpPropertiesCloseUp();
    auto *grid = test::child<DataGrid>(win, "MSQuery1");
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->value(0, grid->column(QStringLiteral("StokKodu"))).toString(), QStringLiteral("P"));

    // The counted quantity is written to its row.
    const int adet = grid->column(QStringLiteral("Adet"));
    grid->setCurrentRow(1);
    grid->editCell(1, adet, QStringLiteral("2,5"));
    ASSERT_TRUE(grid->post());
    EXPECT_DOUBLE_EQ(sheet(QStringLiteral("BAR"))[1].value("Adet").toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(sheet(QStringLiteral("BAR"))[0].value("Adet").toDouble(), 0);

    // Picking the department again: refused, the sheet is shown as it is.
    DialogAnswers::push(AnswerOk);
    win->dpPropertiesCloseUp();
    EXPECT_EQ(DialogAnswers::lastShown().text, sayim::AlreadyCountedText);
    grid = test::child<DataGrid>(win, "MSQuery1");
    EXPECT_EQ(grid->rowCount(), 2);

    // "Sayım Iptal": No keeps the sheet, Yes deletes it and closes the window.
    DialogAnswers::push(AnswerNo);
    test::child<QPushButton>(win, "Button2")->click();
    EXPECT_EQ(DialogAnswers::lastShown().text, sayim::CancelQuestion);
    EXPECT_EQ(sheet(QStringLiteral("BAR")).size(), 2);
    EXPECT_TRUE(win->isVisible());
    DialogAnswers::push(AnswerYes);
    test::child<QPushButton>(win, "Button2")->click();
    EXPECT_TRUE(sheet(QStringLiteral("BAR")).isEmpty());
    EXPECT_FALSE(win->isVisible());
    EXPECT_EQ(sayim::startCount(db(), QStringLiteral("BAR"), test::pinnedNow()).rows, 2);
}
