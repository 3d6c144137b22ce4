// The customer cards window: rows posted through the card rules (refused rows stay in editing, only
// changed columns written, a new card numbered), the delete rule without a question, the bank accounts
// of the current card, the balance update, the monthly charges' question and the print-out.
#include "support/dialogs.h"
#include "support/fixtures.h"

#include "app/db/db.h"
#include "backoffice/caritanim/caritanim_frm.h"
#include "backoffice/caritanim/customer_cards.h"
#include "platform/data_grid.h"
#include "platform/dialog_answers.h"

#include <QPushButton>
#include <QSqlRecord>
#include <QTabWidget>
#include <QToolButton>

using namespace molvet;

namespace {

class CardsWindowTest : public test::FloorTest {
protected:
    void SetUp() override {
        FloorTest::SetUp();
        db().exec("INSERT INTO Q_Cust_Grp (CARGRUP) VALUES ('Tedarik')");
        db().exec(
            "INSERT INTO Q_Customer (HESNO, HESADI, Grup, Bakiye, aktif) VALUES ('320.001', 'Firma A', 'Tedarik', "
            "150, 1)");
        db().exec(
            "INSERT INTO Q_Customer (HESNO, HESADI, Grup, Bakiye, aktif) VALUES ('320.002', 'Firma B', 'Tedarik', "
            "0, 1)");
        win = windows.caritanim_frm;
        win->show();
        cards = win->cardsGrid();
    }
    void TearDown() override {
        win->hide();
        FloorTest::TearDown();
    }
    int row(const char *name) {
        const int c = cards->column("HESADI");
        for (int r = 0; r < cards->rowCount(); ++r)
            if (cards->value(r, c).toString() == QString::fromUtf8(name))
                return r;
        return -1;
    }
    QSqlRecord stored(const char *name) {
        return db().rows("SELECT * FROM Q_Customer WHERE HESADI = ?", {QString::fromUtf8(name)}).value(0);
    }
    int count() { return db().scalar("SELECT COUNT(*) FROM Q_Customer").toInt(); }

    Tcaritanim_frm *win = nullptr;
    DataGrid *cards = nullptr;
};

} // namespace

// A new card without a name, then without a group, is refused with its text and stays in editing; with
// both it is stored with the next account number, no credit limit and active. A text in the amount
// column is refused the same way.
TEST_F(CardsWindowTest, NewCardsGoThroughTheRules) {
    const int before = count();
    const int line = cards->rowCount();
    cards->editCell(line, cards->column("Telefon"), "0212 555");
    DialogAnswers::push(AnswerOk);
    EXPECT_FALSE(cards->post());
    EXPECT_EQ(DialogAnswers::lastShown().text, customer_cards::NameEmpty);
    EXPECT_TRUE(cards->editing());
    cards->editCell(line, cards->column("HESADI"), "Yeni Firma");
    DialogAnswers::push(AnswerOk);
    EXPECT_FALSE(cards->post());
    EXPECT_EQ(DialogAnswers::lastShown().text, customer_cards::GroupEmpty);
    cards->editCell(line, cards->column("maas"), "yüz");
    cards->editCell(line, cards->column("Grup"), "Tedarik");
    DialogAnswers::push(AnswerOk);
    EXPECT_FALSE(cards->post());
    EXPECT_TRUE(DialogAnswers::lastShown().text.contains(QStringLiteral("geçerli bir sayı değil")))
        << DialogAnswers::lastShown().text.toStdString();
    EXPECT_EQ(count(), before);
    cards->editCell(line, cards->column("maas"), "100.5");
    EXPECT_TRUE(cards->post());
    const QSqlRecord r = stored("Yeni Firma");
    EXPECT_EQ(r.value("HESNO").toString(), QStringLiteral("120.002"));
    EXPECT_DOUBLE_EQ(r.value("ustlimit").toDouble(), -1);
    EXPECT_EQ(r.value("aktif").toInt(), 1);
    EXPECT_DOUBLE_EQ(r.value("maas").toDouble(), 100.5);
    EXPECT_EQ(r.value("Telefon").toString(), QStringLiteral("0212 555"));
}

// An edit writes only what was changed: a balance another terminal changed meanwhile stays.
TEST_F(CardsWindowTest, AnEditWritesOnlyTheChangedColumns) {
    db().exec("UPDATE Q_Customer SET Bakiye = 175, usedkredi = 40 WHERE HESNO = '320.001'");
    cards->editCell(row("Firma A"), cards->column("Telefon"), "0216 111");
    EXPECT_TRUE(cards->post());
    const QSqlRecord r = stored("Firma A");
    EXPECT_EQ(r.value("Telefon").toString(), QStringLiteral("0216 111"));
    EXPECT_DOUBLE_EQ(r.value("Bakiye").toDouble(), 175);
    EXPECT_DOUBLE_EQ(r.value("usedkredi").toDouble(), 40);
}

// The delete key asks nothing: a card with a balance stays with the notice, one without goes.
TEST_F(CardsWindowTest, DeleteFollowsTheRuleWithoutAQuestion) {
    auto *del = test::child<QToolButton>(cards, "navDelete");
    cards->setCurrentRow(row("Firma A"));
    DialogAnswers::push(AnswerOk);
    del->click();
    EXPECT_EQ(DialogAnswers::lastShown().title, customer_cards::RefusalTitle);
    EXPECT_EQ(DialogAnswers::lastShown().text, customer_cards::HasMovements);
    EXPECT_TRUE(stored("Firma A").value("HESNO").isValid());
    DialogAnswers::clear();
    cards->setCurrentRow(row("Firma B"));
    // An answer kept ready shows that no question takes it.
    DialogAnswers::push(AnswerNo);
    del->click();
    EXPECT_TRUE(DialogAnswers::shown().isEmpty());
    EXPECT_TRUE(DialogAnswers::hasPending());
    EXPECT_FALSE(stored("Firma B").value("HESNO").isValid());
    EXPECT_EQ(row("Firma B"), -1);
}

// The bank accounts are those of the current card; a new one takes its account number.
TEST_F(CardsWindowTest, BankAccountsFollowTheCurrentCard) {
    db().exec("INSERT INTO Q_Customer_banka (HESNO, banka, iban) VALUES ('320.001', 'Banka 1', 'TR01')");
    cards->setCurrentRow(row("Firma B"));
    EXPECT_EQ(win->bankGrid()->rowCount(), 0);
    cards->setCurrentRow(row("Firma A"));
    DataGrid *bank = win->bankGrid();
    ASSERT_EQ(bank->rowCount(), 1);
    EXPECT_EQ(bank->text(0, bank->column("iban")), QStringLiteral("TR01"));
    bank->editCell(1, bank->column("banka"), "Banka 2");
    EXPECT_TRUE(bank->post());
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Q_Customer_banka WHERE HESNO = '320.001'").toInt(), 2);
}

// "b.a.Güncelle" shows the recomputed balances; "Aylık Borçlandırma" asks under the month's name and
// posts only on Yes; "Yazdır" previews the grid.
TEST_F(CardsWindowTest, BalanceUpdateMonthlyChargesAndPrint) {
    db().exec("INSERT INTO Q_Customer_details (HESNO, Tarih, Saat, Borc, Alacak) "
              "VALUES ('320.001', '2026-12-01', '10:00:00', 90, 15)");
    test::child<QPushButton>(win, "btn3")->click();
    cards = win->cardsGrid();
    EXPECT_EQ(cards->text(row("Firma A"), cards->column("Bakiye")), QStringLiteral("75,00"));

    db().exec("UPDATE Q_Customer SET borclandirma = 'B', maas = 30 WHERE HESNO = '320.002'");
    auto monthly = [this] {
        return db()
            .scalar("SELECT COUNT(*) FROM Q_Customer_details WHERE Islem = ?", {QStringLiteral("Aralık")})
            .toInt();
    };
    DialogAnswers::push(AnswerNo);
    test::child<QPushButton>(win, "btn1")->click();
    EXPECT_EQ(DialogAnswers::lastShown().title, QStringLiteral("Aralık"));
    EXPECT_EQ(DialogAnswers::lastShown().text, customer_cards::MonthlyQuestion);
    EXPECT_EQ(monthly(), 0);
    DialogAnswers::push(AnswerYes);
    test::child<QPushButton>(win, "btn1")->click();
    EXPECT_EQ(monthly(), 1);

    bool previewed = false;
    const auto watch = test::whenModalShown([&](QWidget *modal) {
        previewed = modal->objectName() == QLatin1String("preview");
        modal->close();
    });
    test::child<QPushButton>(win, "btn2")->click();
    EXPECT_TRUE(previewed);
}
