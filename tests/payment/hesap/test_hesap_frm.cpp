// The payment window driven as the cashier does: the keypad and its targets, "Tümü", "Kalan", the
// change, the grid's own entry, "&Kapat", the reason window, and the main window's payment buttons.
#include "support/dialogs.h"
#include "support/fixtures.h"
#include "support/keypad_typing.h"

#include "app/db/db.h"
#include "app/numbers.h"
#include "payment/hesap/hesap_frm.h"
#include "payment/hesap/odenmez_detay_frm.h"
#include "payment/hesap/payment_lines.h"
#include "platform/dialog_answers.h"
#include "platform/window_base.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace molvet;

namespace {

const QString Salon = QString::fromUtf8(SampleRestaurant::Hall);
const QString Table = QStringLiteral("4");

class PaymentWindowTest : public test::FloorTest {
protected:
    void SetUp() override {
        test::FloorTest::SetUp();
        main->prepareFromLogin(QString::fromUtf8(SampleRestaurant::CashierName), Terminal, Salon);
        context().pos_ed = Salon;
        context().masano = Table;
        bill(100);
    }
    void TearDown() override {
        if (w)
            w->hide();
        test::FloorTest::TearDown();
    }

    // The table billed for subtotal, with one line.
    void bill(double subtotal) {
        db().exec(QStringLiteral("UPDATE Q_master_table SET waiter = 'Ali Garson', adisyaz = 1, Adsno = 1001, "
                                 "subtotal = ?, total = ? WHERE hall_name = ? AND Masa = ?"),
                  {subtotal, subtotal, Salon, Table});
        db().exec(QStringLiteral("INSERT INTO Q_master_detay (hall_name, Masa, ReceteAdi, adet, bfiyat, total) "
                                 "VALUES (?, ?, 'Izgara Köfte', 1, ?, ?)"),
                  {Salon, Table, subtotal, subtotal});
    }

    // The window shown as its opener shows it, without the modal loop.
    Thesap_frm *open(double due) {
        w = windows.hesap_frm;
        w->setAmountDue(due);
        w->show();
        QCoreApplication::processEvents();
        return w;
    }
    QTableWidget *grid() { return test::child<QTableWidget>(w, QStringLiteral("dbgrd1")); }
    QString field(const char *name) { return test::child<QLineEdit>(w, QString::fromLatin1(name))->text(); }
    void press(const char *name) { test::child<QPushButton>(w, QString::fromLatin1(name))->click(); }
    // A touch on a payment line's amount.
    void touchLine(int row) {
        QTableWidget *g = grid();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(row, 1)).center());
    }
    QString lineText(int row) { return grid()->item(row, 1)->text(); }
    QList<PaymentRow> stored() { return PaymentLines(db(), {Salon, Table}).rows(); }

    Thesap_frm *w = nullptr;
};

// The lines shown are the offered types in their order, the amount due is shown as given, and the keypad
// types nowhere until a line or the received field is touched; "Tümü" fills the first line at once.
TEST_F(PaymentWindowTest, ShownWithTheLinesAndAKeypadThatWaitsForATarget) {
    open(100);
    ASSERT_EQ(grid()->rowCount(), 4);
    EXPECT_EQ(grid()->item(0, 0)->text(), "NAKIT");
    EXPECT_EQ(grid()->item(3, 0)->text(), "YEMEK CEKI");
    EXPECT_EQ(field("tutar_ed"), "100");
    test::typeOnKeypad(w, QStringLiteral("5"));
    EXPECT_EQ(field("nakit_ed"), "0");
    EXPECT_EQ(field("puzeri"), "0");
    EXPECT_EQ(lineText(0), "");

    press("btn4");
    EXPECT_EQ(lineText(0), "100");
    ASSERT_TRUE(stored()[0].tutar.has_value());
    EXPECT_EQ(cents(*stored()[0].tutar), 10000);
}

// The keypad on a touched line: "0" on an empty entry stays "0", digits and "." build the amount, which
// the line stores as it is typed; 15 characters take no more; the back key and "Sil".
TEST_F(PaymentWindowTest, KeypadBuildsTheTouchedLinesAmount) {
    open(100);
    touchLine(1);
    test::typeOnKeypad(w, QStringLiteral("0"));
    EXPECT_EQ(field("nakit_ed"), "0");
    test::typeOnKeypad(w, QStringLiteral("5.25"));
    EXPECT_EQ(field("nakit_ed"), "5.25");
    EXPECT_EQ(lineText(1), "5,25");
    EXPECT_EQ(lineText(0), "") << "only the touched line takes the keys";
    press("btnGeriAl");
    EXPECT_EQ(lineText(1), "5,2");
    press("btnSil");
    EXPECT_EQ(field("nakit_ed"), "0");
    EXPECT_EQ(lineText(1), "0");

    test::typeOnKeypad(w, QStringLiteral("12345678901234567890"));
    EXPECT_EQ(field("nakit_ed"), "123456789012345");
    press("btnUcSifir");
    EXPECT_EQ(field("nakit_ed").size(), 15);
}

// A split payment: 40 in cash, "Kalan" puts what remains on the next line, and the change of the amount
// received is shown for the screen only.
TEST_F(PaymentWindowTest, KalanPutsWhatRemainsAndTheChangeIsShown) {
    open(87.5);
    touchLine(0);
    test::typeOnKeypad(w, QStringLiteral("40"));
    touchLine(1);
    press("btn5");
    EXPECT_EQ(lineText(1), "47,5");
    touchLine(1);
    press("btn5");
    EXPECT_EQ(lineText(1), "47,5") << "the line's own amount counts: touching it made it 0 first";

    test::child<QLineEdit>(w, QStringLiteral("puzeri"))->setFocus();
    QTest::mouseClick(test::child<QLineEdit>(w, QStringLiteral("puzeri")), Qt::LeftButton);
    test::typeOnKeypad(w, QStringLiteral("100"));
    EXPECT_EQ(field("puzeri"), "100");
    EXPECT_EQ(field("p1"), "12,5");
    EXPECT_EQ(lineText(1), "47,5") << "the received amount is no payment line";
    const QList<PaymentRow> rows = stored();
    EXPECT_EQ(cents(*rows[0].tutar), 4000);
    EXPECT_EQ(cents(*rows[1].tutar), 4750);
}

// An amount typed into the grid is stored when it is a number not below 0; otherwise the window says so
// and the line keeps what it had.
TEST_F(PaymentWindowTest, GridEntryRefusesNegativeAndNonNumericAmounts) {
    open(100);
    struct Case {
        const char *typed;
        const char *shown; // what the line shows afterwards
        const char *kind;  // the dialog shown, empty for none
    };
    const Case cases[] = {{"30", "30", ""}, {"-5", "30", "task"}, {"abc", "30", "warning"}, {"12,5", "12,5", ""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        DialogAnswers::clear();
        DialogAnswers::push(AnswerTamam);
        grid()->item(2, 1)->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(lineText(2), QString::fromUtf8(c.shown));
        if (*c.kind) {
            ASSERT_EQ(DialogAnswers::shown().size(), 1);
            EXPECT_EQ(DialogAnswers::lastShown().kind, QString::fromLatin1(c.kind));
        } else {
            EXPECT_TRUE(DialogAnswers::shown().isEmpty());
        }
    }
    DialogAnswers::clear();
    DialogAnswers::push(AnswerTamam);
    grid()->item(2, 1)->setText(QStringLiteral("-1"));
    EXPECT_EQ(DialogAnswers::lastShown().instruction, NegativeAmount.instruction);
    EXPECT_EQ(cents(*stored()[2].tutar), 1250);
}

// "&Kapat" leaves the table billed and drops its payment lines.
TEST_F(PaymentWindowTest, KapatDropsTheLinesAndLeavesTheTableBilled) {
    open(100);
    press("btn4");
    press("btn2");
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT adisyaz FROM Q_master_table WHERE hall_name = ? AND Masa = ?"),
                          {Salon, Table})
                  .toInt(),
              1);
}

// The reason takes no more than the movements hold after the kind, on either database, and Enter
// closes the window.
TEST_F(PaymentWindowTest, ReasonIsLimitedToWhatTheMovementsHold) {
    Todenmez_detay_frm *reason = windows.odenmez_detay_frm;
    reason->show();
    QCoreApplication::processEvents();
    auto *edt = test::child<QLineEdit>(reason, QStringLiteral("edt"));
    QPushButton *key = nullptr;
    for (QPushButton *b : reason->findChildren<QPushButton *>())
        if (b->text() == QStringLiteral("Ş"))
            key = b;
    ASSERT_NE(key, nullptr);
    for (int i = 0; i < ReasonLimit + 20; ++i)
        key->click();
    EXPECT_EQ(edt->text().size(), ReasonLimit);

    // The longest kind with the longest reason fits both movements.
    const QString text = reason->reason();
    db().exec(QStringLiteral("INSERT INTO Q_Customer_details (HESNO, Detay) VALUES ('X', ?)"),
              {QStringLiteral("ODENMEZ  ") + text});
    db().exec(QStringLiteral("INSERT INTO Q_Items_mov (StokKodu, ack) VALUES ('X', ?)"),
              {QStringLiteral("ODENMEZ") + text});
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Detay FROM Q_Customer_details WHERE HESNO = 'X'")).toString(),
              QStringLiteral("ODENMEZ  ") + text);

    QTest::keyClick(edt, Qt::Key_Return);
    EXPECT_FALSE(reason->isVisible());
    EXPECT_EQ(reason->reason(), text);
    reason->show();
    EXPECT_TRUE(reason->reason().isEmpty()) << "shown again, the window starts empty";
    reason->hide();
}

// "Hesap" opens the payment window with the table's amount due and its lines, the payment buttons
// disabled while it is open; "&Kapat" leaves them disabled.
TEST_F(PaymentWindowTest, HesapOpensThePaymentWindow) {
    auto *panel = test::child<QWidget>(main.get(), QStringLiteral("mssdetya"));
    auto *hesap = test::child<QPushButton>(panel, QStringLiteral("btnHesapKes"));
    hesap->setEnabled(true);
    QString due;
    int lines = 0;
    bool buttonsOff = false;
    test::whenModalShown([&](QWidget *modal) {
        if (modal == windows.hesap_frm) {
            due = test::child<QLineEdit>(modal, QStringLiteral("tutar_ed"))->text();
            lines = test::child<QTableWidget>(modal, QStringLiteral("dbgrd1"))->rowCount();
            buttonsOff =
                !hesap->isEnabled() && !test::child<QPushButton>(panel, QStringLiteral("btncokhizli"))->isEnabled();
            test::child<QPushButton>(modal, QStringLiteral("btn2"))->click();
        } else {
            modal->close();
        }
    });
    hesap->click();
    EXPECT_EQ(due, "100");
    EXPECT_EQ(lines, 4);
    EXPECT_TRUE(buttonsOff);
    EXPECT_FALSE(hesap->isEnabled());
    EXPECT_TRUE(stored().isEmpty());
}

} // namespace
