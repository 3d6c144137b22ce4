// The expense window: the save checks in their order, the "." key's limits, the expense row, today's list
// of the cashier with its sum and the navigator's delete, and the month and day names of the view.
#include "support/fixtures.h"

#include "app/db/db.h"
#include "backoffice/harcama/expense.h"
#include "backoffice/harcama/harcama_frm.h"
#include "platform/data_grid.h"
#include "platform/dialog_answers.h"
#include "platform/style.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlRecord>

using namespace molvet;

namespace {

class ExpenseTest : public test::FloorTest {
protected:
    void SetUp() override {
        FloorTest::SetUp();
        for (const char *place : {"Temizlik", "Market"})
            db().exec(QStringLiteral("INSERT INTO Q_masraflar (MASRAFYERI) VALUES (?)"), {QString::fromUtf8(place)});
        context().cash_ed = QStringLiteral("Ayşe");
        win = windows.harcama_frm;
        win->show();
    }
    void TearDown() override {
        win->hide();
        FloorTest::TearDown();
    }
    QLineEdit *field(const char *name) { return test::child<QLineEdit>(win, name); }
    void choose(int row) { test::child<QListWidget>(win, "ListView")->setCurrentRow(row); }
    qint64 stored() { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM Q_Kasa_Detay")).toLongLong(); }

    Tharcama_frm *win = nullptr;
};

} // namespace

TEST_F(ExpenseTest, SaveChecksInOrderAndTheDotLimits) {
    // The icon list holds the places by name.
    auto *list = test::child<QListWidget>(win, "ListView");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Market"));

    struct Case {
        int place; // row of the icon list, -1 none
        const char *amount;
        const char *message; // nullptr: no message
        bool saved;
    };
    const Case cases[] = {
        {-1, "", "Eksiksiz Bilgi Girişi Yapınız ", false},
        {0, "", "Tutar Sıfır ve Boş Olamaz", false},
        {0, "0", "Tutar Sıfır ve Boş Olamaz", false},
        // Any amount equal to zero.
        {0, "00", "Tutar Sıfır ve Boş Olamaz", false},
        {0, "0.00", "Tutar Sıfır ve Boş Olamaz", false},
        {0, "1234567890123", "'Tutar' en fazla 12 basamak ve 2 ondalık basamak olabilir", false},
        {-1, "0", "Tutar Sıfır ve Boş Olamaz", false},
        {-1, "25", nullptr, false},
        {0, "1.2.3", "'1.2.3' geçerli bir sayı değil", false},
        {1, "25.5", nullptr, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.amount);
        win->hide();
        win->show();
        DialogAnswers::clear();
        if (c.place >= 0)
            choose(c.place);
        field("tut")->setText(QString::fromLatin1(c.amount));
        if (c.message)
            DialogAnswers::push(AnswerOk);
        win->btn2Click();
        if (c.message) {
            ASSERT_EQ(DialogAnswers::shown().size(), 1);
            EXPECT_EQ(DialogAnswers::lastShown().text, QString::fromUtf8(c.message));
        } else {
            EXPECT_TRUE(DialogAnswers::shown().isEmpty());
        }
        EXPECT_EQ(stored(), c.saved ? 1 : 0);
    }

    // The "." key types into the field last clicked, replaces a lone "0" and stops at 50 and 10 characters.
    struct Dot {
        const char *target;
        QString before;
        QString after;
    };
    const Dot dots[] = {
        {"ddd", QStringLiteral("0"), QStringLiteral(".")},
        {"ddd", QString(49, QLatin1Char('a')), QString(49, QLatin1Char('a')) + QLatin1Char('.')},
        {"ddd", QString(50, QLatin1Char('a')), QString(50, QLatin1Char('a'))},
        {"tut", QStringLiteral("0"), QStringLiteral(".")},
        {"tut", QStringLiteral("123456789"), QStringLiteral("123456789.")},
        {"tut", QStringLiteral("1234567890"), QStringLiteral("1234567890")},
    };
    for (const Dot &d : dots) {
        SCOPED_TRACE(d.before.toStdString());
        if (QLatin1String(d.target) == QLatin1String("ddd"))
            win->dddClick();
        else
            win->tutClick();
        field(d.target)->setText(d.before);
        win->btnBirClick();
        EXPECT_EQ(field(d.target)->text(), d.after);
    }
}

TEST_F(ExpenseTest, ExpenseRowListSumAndDelete) {
    choose(1);
    field("tut")->setText(QStringLiteral("40"));
    win->btn2Click();
    // The place stays chosen; the detail and amount are emptied.
    EXPECT_EQ(field("msr")->text(), QStringLiteral("Temizlik"));
    EXPECT_TRUE(field("tut")->text().isEmpty());
    field("ddd")->setText(QStringLiteral("Deterjan"));
    field("tut")->setText(QStringLiteral("12,5"));
    win->btn2Click();
    // Another box's expense of today and an older one of this box stay out of the list.
    db().exec(QStringLiteral("INSERT INTO Q_Kasa_Detay (CARIHESAP_ID, HESADI, Tarih, Saat, Borc) "
                             "VALUES (1, 'Kemal', ?, '10:00:00', 99), (1, 'Ayşe', ?, '10:00:00', 77)"),
              {test::pinnedNow().date(), test::pinnedNow().date().addDays(-1)});

    const QList<QSqlRecord> rows = db().rows(
        QStringLiteral("SELECT CARIHESAP_ID, HESADI, Saat, Tarih, Detay, Q_odemetipi, Borc, Alacak, AADI, AYY, Gun "
                       "FROM Q_Masraf_graf WHERE HESADI = 'Ayşe' AND Tarih = ? ORDER BY KAYIT_NO"),
        {test::pinnedNow().date()});
    ASSERT_EQ(rows.size(), 2);
    const QSqlRecord &r = rows.first();
    EXPECT_EQ(r.value("CARIHESAP_ID").toLongLong(), 1);
    EXPECT_EQ(r.value("Saat").toString(), QStringLiteral("12:30:00"));
    EXPECT_EQ(r.value("Tarih").toDate(), test::pinnedNow().date());
    EXPECT_EQ(r.value("Detay").toString(), QStringLiteral("POS ODEME"));
    EXPECT_EQ(r.value("Q_odemetipi").toString(), QStringLiteral("NAKIT"));
    EXPECT_EQ(r.value("Borc").toDouble(), 40);
    EXPECT_EQ(r.value("Alacak").toDouble(), 0);
    EXPECT_EQ(r.value("AADI").toString(), QStringLiteral("Temizlik"));
    // 16 December 2026 is a Wednesday.
    EXPECT_EQ(r.value("AYY").toString(), QStringLiteral("Aralık"));
    EXPECT_EQ(r.value("Gun").toString(), QStringLiteral("Çarşamba"));
    EXPECT_EQ(rows.at(1).value("Detay").toString(), QStringLiteral("Deterjan"));
    EXPECT_EQ(rows.at(1).value("Borc").toDouble(), 12.5);

    win->hide();
    win->show();
    auto *grid = test::child<DataGrid>(win, "grid");
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->footerText(grid->column("Borc")), QStringLiteral("52,50"));
    grid->setFilter(grid->column("Detay"), QStringLiteral("deter"));
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->footerText(grid->column("Borc")), QStringLiteral("12,50"));

    // The navigator's delete asks and removes the current line (a filtered one) from the cash book.
    DialogAnswers::push(AnswerNo);
    Q_EMIT grid->deleteRequested(0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Q_Kasa_Detay WHERE HESADI = 'Ayşe'")).toLongLong(), 3);
    DialogAnswers::push(AnswerYes);
    Q_EMIT grid->deleteRequested(0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Q_Kasa_Detay WHERE Detay = 'Deterjan'")).toLongLong(),
              0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Q_Kasa_Detay")).toLongLong(), 3);
    grid->setFilter(grid->column("Detay"), QString());
    EXPECT_EQ(grid->rowCount(), 1);
}

// The window is a till's: the entry page with its keyboard fits an 800x600 screen under a 48 px caption
// strip, and the "." beside the amount is a touch target like the keyboard's keys.
TEST_F(ExpenseTest, EntryPageFitsASmallScreenByTouch) {
    EXPECT_LE(win->minimumSizeHint().height(), 600 - TouchTargetHeight);
    EXPECT_LE(win->minimumSizeHint().width(), 800);
    const QSize dot = test::child<QPushButton>(win, "btnNokta")
                          ->minimumSizeHint()
                          .expandedTo(test::child<QPushButton>(win, "btnNokta")->minimumSize());
    EXPECT_GE(dot.width(), TouchTargetHeight);
    EXPECT_GE(dot.height(), TouchTargetHeight);
}
