// The split bill window driven as the cashier does: "Hesap Bölme" on the main window, the quantity
// asked in the code dialog, the discount on the numeric pad, the payment card and "Hesap Al".
#include "support/dialogs.h"
#include "support/fixtures.h"
#include "support/keypad_typing.h"

#include "app/db/db.h"
#include "app/printer.h"
#include "payment/hesapbol/hesapbol_frm.h"
#include "payment/hesapbol/split_bill.h"
#include "platform/dialog_answers.h"
#include "platform/window_base.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLCDNumber>
#include <QListWidget>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace molvet;

namespace {

const QString Salon = QString::fromUtf8(SampleRestaurant::Hall);

class SplitWindowTest : public test::FloorTest {
protected:
    void SetUp() override {
        test::FloorTest::SetUp();
        main->prepareFromLogin(QString::fromUtf8(SampleRestaurant::CashierName), Terminal, Salon);
        ASSERT_EQ(db().allocateBillNumber(), 1);
        db().exec(
            "INSERT INTO Q_master_detay (hall_name, Masa, ReceteKodu, ReceteAdi, department, mal, bfiyat, adet, "
            "total, waiter) VALUES ('SALON', '4', '2001', 'Izgara Köfte', 'MUTFAK', 25, 10, 5, 50, 'Veli Garson')");
        db().exec("INSERT INTO Q_master_detay (hall_name, Masa, ReceteKodu, ReceteAdi, department, mal, bfiyat, adet, "
                  "total, waiter) VALUES ('SALON', '4', '4001', 'Çay', 'BAR', 4, 25, 1, 25, 'Ali Garson')");
        db().exec("UPDATE Q_master_table SET waiter = 'Ali Garson', Adsno = 1, adisyaz = 1, total = 75, subtotal = 75 "
                  "WHERE hall_name = 'SALON' AND Masa = '4'");
        context().pos_ed = Salon;
        context().masano = QStringLiteral("4");
        context().adi_ed = 1;
        QDir::setCurrent(database.dir());
    }
    void TearDown() override {
        QDir::setCurrent(cwd);
        if (w)
            w->hide();
        test::FloorTest::TearDown();
    }

    // The window shown as its opener shows it, without the modal loop.
    void open() {
        w = windows.hesapbol_frm;
        w->show();
        QCoreApplication::processEvents();
    }
    void press(const char *name) { test::child<QPushButton>(w, QString::fromLatin1(name))->click(); }
    QTableWidget *grid(const char *name) { return test::child<QTableWidget>(w, QString::fromLatin1(name)); }
    // Moves the left grid's line at row, answering the code dialog's quantity with keys when it asks.
    void move(int row, const QString &keys = {}) {
        grid("cxGrid1")->setCurrentCell(row, 0);
        test::ModalWatch modal;
        if (!keys.isEmpty())
            modal = test::whenModalShown([keys](QWidget *code) {
                test::typeOnKeypad(code, keys);
                test::child<QPushButton>(code, QStringLiteral("btnGiris"))->click();
            });
        press("solaat");
    }
    void chooseCard(const QString &type) {
        auto *cards = test::child<QListWidget>(w, QStringLiteral("DBAdvCardList1"));
        const auto found = cards->findItems(type, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        cards->setCurrentItem(found.first());
        Q_EMIT cards->itemClicked(found.first());
    }
    double shown() { return test::child<QLCDNumber>(w, QStringLiteral("para"))->value(); }
    QStringList rows(const char *sql) {
        QStringList out;
        for (const QSqlRecord &r : db().rows(QString::fromLatin1(sql))) {
            QStringList cells;
            for (int i = 0; i < r.count(); ++i)
                cells << r.value(i).toString();
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }

    Thesapbol_frm *w = nullptr;
    QString cwd = QDir::currentPath();
};

// A part of 2 köfte and the çay: the quantity asked for the line of 5, none for the line of 1, a line
// moved twice refused, the post, and the window left open on the rest of the table.
TEST_F(SplitWindowTest, MovesLinesAndPostsAPart) {
    open();
    ASSERT_EQ(grid("cxGrid1")->rowCount(), 2);
    move(0, QStringLiteral("2"));
    move(1);
    EXPECT_DOUBLE_EQ(shown(), 45);
    DialogAnswers::clear();
    DialogAnswers::push(AnswerTamam);
    move(1);
    EXPECT_EQ(DialogAnswers::lastShown().instruction, splitbill::AlreadyAdded.instruction);
    ASSERT_EQ(grid("cxGrid2")->rowCount(), 2);
    EXPECT_EQ(grid("cxGrid2")->item(0, 1)->text(), "2");

    // "Çıkar" takes the çay off again.
    grid("cxGrid2")->setCurrentCell(1, 0);
    press("AdvGlowButton3");
    EXPECT_DOUBLE_EQ(shown(), 20);

    // No type chosen yet.
    DialogAnswers::clear();
    DialogAnswers::push(AnswerTamam);
    press("AdvGlowButton2");
    EXPECT_EQ(DialogAnswers::lastShown().instruction, splitbill::ChoosePaymentType.instruction);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Q_Kasa_Detay"), (QStringList{"0"}));

    chooseCard("NAKIT");
    press("AdvGlowButton2");
    EXPECT_EQ(rows("SELECT adisyon, islem, tutar FROM Q_adisyon WHERE islem IS NOT NULL"), (QStringList{"2|NAKIT|20"}));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(grid("cxGrid2")->rowCount(), 0);
    EXPECT_TRUE(w->chosenPaymentType().isEmpty());
    EXPECT_DOUBLE_EQ(shown(), 0);
    ASSERT_EQ(grid("cxGrid1")->rowCount(), 2);
    EXPECT_EQ(grid("cxGrid1")->item(0, 1)->text(), "3");
    EXPECT_TRUE(QFile::exists(printer("adisyon1")));
}

// A receipt that cannot be spooled reaches the error box after the part was posted; the list is emptied
// all the same, so it cannot be posted twice.
TEST_F(SplitWindowTest, AFailedReceiptDoesNotLeaveTheListToBePostedAgain) {
    ASSERT_TRUE(QDir(database.dir()).mkdir(QStringLiteral("hesbol.txt")));
    open();
    move(0, QStringLiteral("2"));
    chooseCard("NAKIT");
    EXPECT_THROW(w->AdvGlowButton2Click(), SpoolFileError);
    EXPECT_EQ(rows("SELECT adet FROM Q_master_detay WHERE ReceteKodu = '2001'"), (QStringList{"3"}));
    EXPECT_EQ(grid("cxGrid2")->rowCount(), 0);
    DialogAnswers::clear();
    DialogAnswers::push(AnswerTamam);
    press("AdvGlowButton2");
    EXPECT_EQ(DialogAnswers::lastShown().instruction, splitbill::ChoosePaymentType.instruction);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Q_adisyon WHERE islem IS NOT NULL"), (QStringList{"1"}));
}

// A discount equal to the list's sum leaves nothing to pay: "Tutar Sıfır". The audit row is written for the
// given discount and for a cancelled one alike.
TEST_F(SplitWindowTest, DiscountEqualToTheSumLeavesNothingToPay) {
    db().exec("UPDATE Q_Admin SET ask_disc = 0");
    open();
    move(0, QStringLiteral("2"));
    const auto modal2 = test::whenModalShown([](QWidget *pad) {
        test::typeOnKeypad(pad, QStringLiteral("20"));
        test::child<QPushButton>(pad, QStringLiteral("btnGiris"))->click();
    });
    press("AdvGlowButton4");
    EXPECT_DOUBLE_EQ(shown(), 0);
    chooseCard("NAKIT");
    DialogAnswers::clear();
    DialogAnswers::push(AnswerTamam);
    press("AdvGlowButton2");
    EXPECT_EQ(DialogAnswers::lastShown().instruction, splitbill::AmountZero.instruction);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Q_adisyon WHERE islem IS NOT NULL"), (QStringList{"0"}));

    // A cancelled pad gives a discount of 0, and its audit row is written all the same.
    const auto modal3 =
        test::whenModalShown([](QWidget *pad) { test::child<QPushButton>(pad, QStringLiteral("btnIptal"))->click(); });
    press("AdvGlowButton4");
    EXPECT_DOUBLE_EQ(shown(), 20);
    EXPECT_EQ(rows("SELECT sebep, servis, total FROM Q_bugs ORDER BY S_ID"),
              (QStringList{"Indirim Tut.|0|20", "Indirim Tut.|20|20"}));
}

// A hall that asks the "Admin" code before the pad: a refused code gives no discount.
TEST_F(SplitWindowTest, DiscountAsksTheAdminCodeWhereTheHallSaysSo) {
    db().exec("UPDATE Q_Admin SET ask_disc = 1");
    open();
    move(0, QStringLiteral("2"));
    QStringList opened;
    test::ModalWatch padShown;
    const auto modal4 = test::whenModalShown([&](QWidget *code) {
        opened << code->objectName();
        padShown = test::whenModalShown([&](QWidget *pad) {
            opened << pad->objectName();
            test::typeOnKeypad(pad, QStringLiteral("5"));
            test::child<QPushButton>(pad, QStringLiteral("btnGiris"))->click();
        });
        test::typeOnKeypad(code, QString::fromLatin1(SampleRestaurant::AdminCode));
        test::child<QPushButton>(code, QStringLiteral("btnGiris"))->click();
    });
    press("AdvGlowButton4");
    EXPECT_EQ(opened, (QStringList{"sifresor_frm", "indt_frm"}));
    EXPECT_DOUBLE_EQ(shown(), 15);
    chooseCard("NAKIT");
    press("AdvGlowButton2");
    EXPECT_EQ(rows("SELECT tutar, ind FROM Q_adisyon WHERE islem = 'NAKIT'"), (QStringList{"15|5"}));
}

// "Hesap Bölme" on the main window opens the window modally with the payment buttons off; with a fiscal
// register configured it says so and does not open.
TEST_F(SplitWindowTest, HesapBolmeOpensTheWindowUnlessARegisterIsActive) {
    auto *panel = test::child<QWidget>(main.get(), QStringLiteral("mssdetya"));
    auto *button = test::child<QPushButton>(panel, QStringLiteral("btnhesapbol"));
    button->setEnabled(true);
    int lines = -1;
    bool paymentOff = false;
    const auto modal5 = test::whenModalShown([&](QWidget *modal) {
        if (modal == windows.hesapbol_frm) {
            lines = test::child<QTableWidget>(modal, QStringLiteral("cxGrid1"))->rowCount();
            paymentOff = !test::child<QPushButton>(panel, QStringLiteral("btnHesapKes"))->isEnabled();
            test::child<QPushButton>(modal, QStringLiteral("AdvGlowButton1"))->click();
        } else {
            modal->close();
        }
    });
    button->click();
    EXPECT_EQ(lines, 2);
    EXPECT_TRUE(paymentOff);

    db().exec("INSERT INTO Q_Yazarkasa (KASA) VALUES ('X')");
    DialogAnswers::clear();
    DialogAnswers::push(AnswerTamam);
    button->click();
    EXPECT_EQ(DialogAnswers::lastShown().instruction, splitbill::RegisterActive.instruction);
    EXPECT_FALSE(windows.hesapbol_frm->isVisible());
}

// A terminal that hands checks to the outside database, without the link: told, and the window opens.
TEST_F(SplitWindowTest, WithoutTheOutsideLinkTheWindowSaysSoAndOpens) {
    db().exec("UPDATE Q_admin_c SET ibmaktar = 1");
    DialogAnswers::clear();
    DialogAnswers::push(AnswerTamam);
    open();
    EXPECT_EQ(DialogAnswers::lastShown().instruction, splitbill::OutsideLinkFailed.instruction);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(grid("cxGrid1")->rowCount(), 2);
}

} // namespace
