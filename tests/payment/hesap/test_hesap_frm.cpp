// The payment window driven as the cashier does: the keypad and its targets, "Tümü", "Kalan", the
// change, the grid's own entry, "&Kapat", the reason window, and the main window's payment buttons.
#include "support/dialogs.h"
#include "support/fixtures.h"
#include "support/keypad_typing.h"

#include "app/db/db.h"
#include "app/dorek_data_frm.h"
#include "app/numbers.h"
#include "app/sifresor/sifresor_frm.h"
#include "payment/close/closing.h"
#include "payment/hesap/hesap_frm.h"
#include "payment/hesap/odenmez_detay_frm.h"
#include "payment/hesap/payment_lines.h"
#include "payment/hizlihesap/hizlihesap_frm.h"
#include "platform/clock.h"
#include "platform/dialog_answers.h"
#include "platform/style.h"
#include "platform/window_base.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlRecord>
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
        context().adi_ed = 1001;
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
        // The bill's journal placeholder, as the bill print leaves it.
        db().exec(QStringLiteral("INSERT INTO Q_adisyon (adisyon, hall_name, masa) VALUES (1001, ?, ?)"),
                  {Salon, Table});
    }
    // The table's customer, on the header and on the panel.
    void customer(const QString &name) {
        db().exec(QStringLiteral("UPDATE Q_master_table SET HESADI = ? WHERE hall_name = ? AND Masa = ?"),
                  {name, Salon, Table});
        context().panel.cari_ed = name;
    }
    void setHall(const QString &assignments) {
        db().exec(QStringLiteral("UPDATE Q_Admin SET %1 WHERE hall_name = ?").arg(assignments), {Salon});
    }
    bool tableFree() {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM Q_master_detay WHERE hall_name = ? AND Masa = ?"),
                           {Salon, Table})
                   .toInt() == 0;
    }
    // The cash book's rows of the bill: payment type and amount in cents, in the order booked.
    QStringList cashBook() {
        QStringList out;
        for (const QSqlRecord &r : db().rows(QStringLiteral("SELECT Q_odemetipi, Alacak FROM Q_Kasa_Detay "
                                                            "WHERE ADEGIS = '1001' ORDER BY KAYIT_NO")))
            out << QStringLiteral("%1 %2").arg(r.value(0).toString()).arg(cents(r.value(1).toDouble()));
        return out;
    }
    // Types amount on the line at row.
    void pay(int row, const QString &amount) {
        touchLine(row);
        test::typeOnKeypad(w, amount);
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

    // An amount holds 12 digits before the separator and 2 after: a key beyond that is not taken, and
    // a notice names the field.
    DialogAnswers::clear();
    test::typeOnKeypad(w, QStringLiteral("12345678901234567890"));
    EXPECT_EQ(field("nakit_ed"), "123456789012");
    EXPECT_EQ(lineText(1), "123456789012");
    ASSERT_FALSE(DialogAnswers::shown().isEmpty());
    EXPECT_EQ(DialogAnswers::lastShown().text,
              QStringLiteral("'Tutar' en fazla 12 basamak ve 2 ondalık basamak olabilir"));
    press("btnUcSifir");
    EXPECT_EQ(field("nakit_ed"), "123456789012");
    test::typeOnKeypad(w, QStringLiteral(".999"));
    EXPECT_EQ(field("nakit_ed"), "123456789012.99");
    EXPECT_EQ(cents(*stored()[1].tutar), 12345678901299);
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
    const Case cases[] = {{"30", "30", ""},           {"-5", "30", "task"},
                          {"abc", "30", "warning"},   {"1000000000000", "30", "warning"},
                          {"0,125", "30", "warning"}, {"12,5", "12,5", ""}};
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

    // Typed into the cell's own editor, as the cashier does.
    grid()->setCurrentCell(3, 1);
    grid()->editItem(grid()->item(3, 1));
    auto *editor = grid()->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("7.5"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(lineText(3), "7,5");
    EXPECT_EQ(cents(*stored()[3].tutar), 750);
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
    const auto watch = test::whenModalShown([&](QWidget *modal) {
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

// "Oda Kredi" shows exactly in a hotel hall, each time the window is shown.
TEST_F(PaymentWindowTest, RoomChargeShowsOnlyInAHotelHall) {
    for (const int otel : {1, 0, 1}) {
        SCOPED_TRACE(otel);
        setHall(QStringLiteral("otel = %1").arg(otel));
        open(100);
        EXPECT_EQ(test::child<QPushButton>(w, QStringLiteral("btn7"))->isVisible(), otel == 1);
        w->hide();
    }
}

// A terminal that asks the payment right: the code of a user with the right opens the window.
TEST_F(PaymentWindowTest, PaymentRightsCodeOpensTheWindow) {
    db().exec(QStringLiteral("UPDATE Q_admin_c SET sifreliodeme = 1"));
    auto *panel = test::child<QWidget>(main.get(), QStringLiteral("mssdetya"));
    QStringList opened;
    test::ModalWatch payment;
    const auto modal2 = test::whenModalShown([&](QWidget *code) {
        opened << code->objectName();
        payment = test::whenModalShown([&](QWidget *modal) {
            opened << modal->objectName();
            test::child<QPushButton>(modal, QStringLiteral("btn2"))->click();
        });
        test::typeOnKeypad(code, QString::fromLatin1(SampleRestaurant::CashierCode));
        test::child<QPushButton>(code, QStringLiteral("btnGiris"))->click();
    });
    main->setPaymentEnabled(true);
    test::child<QPushButton>(panel, QStringLiteral("btnHesapKes"))->click();
    EXPECT_EQ(opened, (QStringList{"sifresor_frm", "hesap_frm"}));
}

// A terminal that hands checks to the outside back-office database: without the link the window says so
// and opens without payment lines; with it (an SQLite file standing in), a "GENIUS" payment hands the
// check over.
TEST_F(PaymentWindowTest, OutsideLinkOfATerminalThatHandsChecksOver) {
    db().exec(QStringLiteral("UPDATE Q_admin_c SET ibmaktar = 1"));
    db().exec(QStringLiteral("INSERT INTO Q_odemetipi (odemetipi, SIRA, POS) VALUES ('GENIUS', 5, 1)"));
    const QString name = QString::fromLatin1(Tdorek_data_frm::IbmConnectionName);
    ASSERT_FALSE(QSqlDatabase::contains(name));
    DialogAnswers::clear();
    open(100);
    EXPECT_EQ(DialogAnswers::lastShown().text, OutsideLinkFailed);
    EXPECT_EQ(grid()->rowCount(), 0);
    EXPECT_TRUE(stored().isEmpty());
    w->hide();

    // The bill printed again with the transfer block is spooled in the current directory.
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(database.dir());
    {
        QSqlDatabase link = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        link.setDatabaseName(database.dir() + QStringLiteral("/outside.db"));
        ASSERT_TRUE(link.open());
        Db outside(link);
        outside.exec(QStringLiteral("CREATE TABLE CHECK_HEADER (ID INTEGER, TABLE_NUM INTEGER, FK_POS INTEGER, "
                                    "FK_USER INTEGER, FK_OPENING_USER INTEGER, FK_CLOSING_USER INTEGER, TRANS_DATE "
                                    "DATE, GROSS_TOTAL DOUBLE, BILL_NUMBER VARCHAR(20), DISCOUNT_PERCENT DOUBLE, "
                                    "FK_TRANSACTION_HEADER INTEGER)"));
        outside.exec(QStringLiteral(
            "CREATE TABLE CHECK_LINE (ID INTEGER, LINE_NO INTEGER, FK_CHECK_HEADER INTEGER, FK_CHECK_LINE INTEGER, "
            "ITEM_TYPE INTEGER, VAT_PERCENT DOUBLE, FK_DEPARTMENT_VAT VARCHAR(20), AMOUNT DOUBLE, FK_UNIT INTEGER, "
            "FK_PAYMENT_TYPE INTEGER, UNIT_PRICE DOUBLE, ORG_UNIT_PRICE DOUBLE, FK_STOCK_CARD VARCHAR(50), "
            "STOCK_CODE VARCHAR(50), DESCRIPTION VARCHAR(200), BARCODE VARCHAR(50), CREATE_DATE DATE, MODIFY_DATE "
            "DATE, FK_USER_CREATE INTEGER, FK_USER_MODIFY INTEGER, FK_STORE_LU INTEGER, FK_STORE_LS INTEGER, "
            "UPDATESEQ INTEGER, CURRENCY_UNIT_PRICE DOUBLE, MULDIV DOUBLE, DISCOUNT_TOTAL DOUBLE)"));
        open(100);
        ASSERT_EQ(grid()->rowCount(), 5);
        EXPECT_EQ(grid()->item(4, 0)->text(), "GENIUS");
        pay(4, QStringLiteral("100"));
        press("btn1");
        EXPECT_FALSE(w->isVisible());
        EXPECT_TRUE(tableFree());
        EXPECT_EQ(outside.scalar(QStringLiteral("SELECT ID FROM CHECK_HEADER")).toInt(), 1001);
        EXPECT_EQ(outside.scalar(QStringLiteral("SELECT COUNT(*) FROM CHECK_LINE")).toInt(), 1);
        link.close();
    }
    QSqlDatabase::removeDatabase(name);
    QDir::setCurrent(cwd);
}

// A cash close end to end: the whole amount on the cash line, "Hesap Al"; the cash book has the payment,
// the table is free, the payment lines are gone and the window has closed.
TEST_F(PaymentWindowTest, CashCloseThroughTheWindow) {
    open(100);
    press("btn4");
    press("btn1");
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(cashBook(), QStringList{"NAKIT 10000"});
    EXPECT_TRUE(tableFree());
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_TRUE(context().masano.isEmpty());
}

// A split payment books each line with an amount, in the lines' order; "Seç Kapat" puts the whole amount
// on the touched line and closes at once.
TEST_F(PaymentWindowTest, SplitPaymentAndSecKapat) {
    open(100);
    pay(1, QStringLiteral("60"));
    pay(0, QStringLiteral("40"));
    press("btn1");
    EXPECT_EQ(cashBook(), (QStringList{"NAKIT 4000", "KREDI KARTI 6000"}));
    EXPECT_TRUE(tableFree());

    bill(75);
    context().masano = Table;
    context().adi_ed = 1001;
    db().exec(QStringLiteral("DELETE FROM Q_Kasa_Detay"));
    open(75);
    touchLine(3);
    press("SpeedButton1");
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(cashBook(), QStringList{"YEMEK CEKI 7500"});
}

// The close's refusals keep the window open with its lines and write nothing: amounts that do not add up
// to the amount due to the cent, and a walk-in's credit.
TEST_F(PaymentWindowTest, RefusedClosesKeepTheWindowOpen) {
    struct Case {
        const char *name;
        QList<QPair<int, const char *>> amounts;
        const TaskText *told;
    };
    const Case cases[] = {
        {"short by a cent", {{0, "99.99"}}, &closing::SumMismatch},
        {"more than due", {{0, "60"}, {1, "60"}}, &closing::SumMismatch},
        {"walk-in on credit", {{0, "40"}, {2, "60"}}, &closing::WalkInCredit},
    };
    open(100);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        w->hide();
        open(100);
        for (const auto &[row, amount] : c.amounts)
            pay(row, QString::fromLatin1(amount));
        DialogAnswers::clear();
        DialogAnswers::push(AnswerTamam);
        press("btn1");
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(DialogAnswers::lastShown().instruction, c.told->instruction);
        EXPECT_TRUE(cashBook().isEmpty());
        EXPECT_FALSE(tableFree());
        EXPECT_EQ(stored().size(), 4);
    }
}

// A line another terminal adds while the window is open: "Hesap Al" on the amount shown refuses with
// "Toplamları Kontrol Ediniz", writes nothing and shows the new amount due; paid in full, the table
// closes with every line booked.
TEST_F(PaymentWindowTest, ALineAddedWhileTheWindowIsOpenIsPaidOrNothingIs) {
    open(100);
    press("btn4");
    db().exec(QStringLiteral("INSERT INTO Q_master_detay (hall_name, Masa, ReceteAdi, adet, bfiyat, total) "
                             "VALUES (?, ?, 'Çay', 1, 25, 25)"),
              {Salon, Table});
    db().exec(QStringLiteral("UPDATE Q_master_table SET subtotal = subtotal + 25, total = total + 25 "
                             "WHERE hall_name = ? AND Masa = ?"),
              {Salon, Table});
    DialogAnswers::clear();
    DialogAnswers::push(AnswerTamam);
    press("btn1");
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(DialogAnswers::lastShown().instruction, closing::SumMismatch.instruction);
    EXPECT_TRUE(cashBook().isEmpty());
    EXPECT_EQ(field("tutar_ed"), "125");

    press("btn4");
    press("btn1");
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(cashBook(), QStringList{"NAKIT 12500"});
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Q_Items_mov WHERE urun = 1")).toInt(), 2);
    EXPECT_TRUE(tableFree());
}

// A table another terminal closed while this window was open: the close says so, the window closes and
// the panel shows the table free; nothing is booked twice.
TEST_F(PaymentWindowTest, ATableClosedOnAnotherTerminalIsToldAndTheWindowCloses) {
    open(100);
    press("btn4");
    db().exec(QStringLiteral("DELETE FROM Q_master_detay WHERE hall_name = ? AND Masa = ?"), {Salon, Table});
    db().exec(QStringLiteral("UPDATE Q_master_table SET Adsno = 0, subtotal = 0, total = 0, waiter = '' "
                             "WHERE hall_name = ? AND Masa = ?"),
              {Salon, Table});
    DialogAnswers::clear();
    DialogAnswers::push(AnswerTamam);
    press("btn1");
    EXPECT_EQ(DialogAnswers::lastShown().instruction, closing::ClosedElsewhere.instruction);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(context().masano.isEmpty());
    EXPECT_TRUE(cashBook().isEmpty());
    EXPECT_TRUE(stored().isEmpty());
}

// Without the outside link the window opens without payment lines, and its complimentary close posts on
// today's date.
TEST_F(PaymentWindowTest, WithoutTheOutsideLinkAFreeClosePostsOnToday) {
    db().exec(QStringLiteral("UPDATE Q_admin_c SET ibmaktar = 1"));
    setHall(QStringLiteral("odenmezcari = 0, odenmez_ikram = 0"));
    DialogAnswers::clear();
    open(100);
    ASSERT_EQ(DialogAnswers::lastShown().text, OutsideLinkFailed);
    EXPECT_EQ(test::child<QDateEdit>(w, QStringLiteral("tarih"))->date(), Clock::today());
    const auto reasonWatch = test::whenModalShown([](QWidget *reasonWindow) {
        QTest::keyClick(test::child<QLineEdit>(reasonWindow, QStringLiteral("edt")), Qt::Key_Return);
    });
    press("btn_ikram");
    QCoreApplication::processEvents();
    EXPECT_TRUE(tableFree());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT tarih FROM Q_adisyon WHERE adisyon = 1001")).toDate(), Clock::today());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT MIN(tarih) FROM Q_Items_mov")).toDate(), Clock::today());
}

// The complimentary and unpaid closes: the hall's approval switches and the customer's allowance refuse
// before anything is written, each with its words; a close that passes asks the reason and books it.
TEST_F(PaymentWindowTest, ComplimentaryAndUnpaidClosesFollowTheirRules) {
    struct Case {
        const char *name;
        const char *button;
        const char *hall;    // Q_Admin assignments
        const char *card;    // the customer's allowance and what is used of it; empty: walk-in
        bool codeGiven;      // the transfer right's code, when the hall asks for it
        const QString *told; // the refusal's words; null: the close goes through
    };
    const QString chooseCustomer = closing::ChooseCustomer.instruction;
    const QString cancelled = closing::FreeCloseCancelled.instruction;
    const QString allowance = closing::AllowanceExceeded.instruction;
    const Case cases[] = {
        {"customer required", "btn_odenmez", "odenmezcari = 1", "", true, &chooseCustomer},
        {"code refused", "btn_ikram", "odenmez_ikram = 1", "", false, &cancelled},
        {"code refused, unpaid", "btn_odenmez", "odenmez_ikram = 1", "", false, &cancelled},
        {"allowance 0", "btn_ikram", "odenmez_ikram = 0", "garson_maxodenmez = 0", true, &allowance},
        {"allowance used up", "btn_odenmez", "odenmez_ikram = 0", "garson_maxodenmez = 150, garson_maxodenmez1 = 60",
         true, &allowance},
        {"within the allowance", "btn_odenmez", "odenmez_ikram = 1", "garson_maxodenmez = 150, garson_maxodenmez1 = 50",
         true, nullptr},
        {"no allowance", "btn_ikram", "odenmezcari = 1", "garson_maxodenmez = -1", true, nullptr},
        {"walk-in", "btn_ikram", "odenmez_ikram = 0", "", true, nullptr},
    };
    const QString deniz = QStringLiteral("Deniz Yılmaz");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setHall(QStringLiteral("odenmezcari = 0, odenmez_ikram = 0"));
        setHall(QString::fromLatin1(c.hall));
        if (*c.card) {
            customer(deniz);
            db().exec(QStringLiteral("UPDATE Q_Customer SET garson_maxodenmez1 = 0 WHERE HESADI = ?"), {deniz});
            db().exec(QStringLiteral("UPDATE Q_Customer SET %1 WHERE HESADI = ?").arg(QString::fromLatin1(c.card)),
                      {deniz});
        } else {
            customer(QString());
        }
        context().masano = Table;
        open(100);
        DialogAnswers::clear();
        DialogAnswers::push(AnswerTamam);
        // Only a close that asks the code or gets as far as the reason shows a window.
        const bool asksCode = QString::fromLatin1(c.hall) == QLatin1String("odenmez_ikram = 1");
        const auto giveReason = [](QWidget *reasonWindow) {
            auto *edt = test::child<QLineEdit>(reasonWindow, QStringLiteral("edt"));
            edt->setText(QStringLiteral("Doğum günü"));
            QTest::keyClick(edt, Qt::Key_Return);
        };
        test::ModalWatch codeAsked, reasonAsked;
        if (asksCode) {
            const bool given = c.codeGiven;
            codeAsked = test::whenModalShown([this, given, giveReason, &reasonAsked](QWidget *modal) {
                if (!given) {
                    test::child<QPushButton>(modal, QStringLiteral("btnIptal"))->click();
                    return;
                }
                test::typeOnKeypad(modal, QString::fromLatin1(SampleRestaurant::CashierCode));
                test::child<QPushButton>(modal, QStringLiteral("btnGiris"))->click();
                reasonAsked = test::whenModalShown(giveReason);
            });
        } else if (!c.told) {
            reasonAsked = test::whenModalShown(giveReason);
        }
        press(c.button);
        QCoreApplication::processEvents();
        const QString kind = QString::fromLatin1(c.button) == QLatin1String("btn_ikram") ? closing::ComplimentaryKind
                                                                                         : closing::UnpaidKind;
        if (c.told) {
            EXPECT_TRUE(w->isVisible());
            EXPECT_FALSE(tableFree());
            bool said = false;
            for (const ShownDialog &d : DialogAnswers::shown()) {
                said = said || d.instruction == *c.told || d.text == *c.told;
                if (d.instruction == allowance) {
                    EXPECT_EQ(d.title, "D I K K A T");
                }
            }
            EXPECT_TRUE(said) << c.told->toStdString();
            EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Q_Customer_details")).toInt(), 0);
            w->hide();
        } else {
            EXPECT_FALSE(w->isVisible());
            EXPECT_TRUE(tableFree());
            const QList<QSqlRecord> moves =
                db().rows(QStringLiteral("SELECT Detay FROM Q_Customer_details ORDER BY KAYIT_NO"));
            ASSERT_FALSE(moves.isEmpty());
            EXPECT_EQ(moves.first().value(0).toString(), kind + QStringLiteral("  Doğum günü"));
            EXPECT_TRUE(windows.odenmez_detay_frm->reason().isEmpty()) << "the clean-up empties the reason";
            db().exec(QStringLiteral("DELETE FROM Q_Customer_details"));
            db().exec(QStringLiteral("DELETE FROM Q_adisyon"));
            bill(100);
        }
    }
}

// The payment buttons' opening checks: a bill below 0 opens nothing and says nothing, a line without its
// price says so, a refused payment code opens nothing and leaves the buttons enabled.
TEST_F(PaymentWindowTest, EntryPointsStopOnTheirChecks) {
    auto *panel = test::child<QWidget>(main.get(), QStringLiteral("mssdetya"));
    struct Case {
        const char *name;
        const char *sql;
        bool codeAsked;
        const QString *told;
    };
    const QString priceMissing = closing::PriceMissing.instruction;
    const Case cases[] = {
        {"bill below 0", "UPDATE Q_master_table SET subtotal = -1", false, nullptr},
        {"line without its price", "UPDATE Q_master_detay SET total = -5", false, &priceMissing},
        {"payment code refused", "UPDATE Q_admin_c SET sifreliodeme = 1", true, nullptr},
    };
    for (const char *button : {"btnHesapKes", "btn1", "btncokhizli"}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(button) + ": " + c.name);
            db().exec(QStringLiteral("UPDATE Q_master_table SET subtotal = 100"));
            db().exec(QStringLiteral("UPDATE Q_master_detay SET total = 100"));
            db().exec(QStringLiteral("UPDATE Q_admin_c SET sifreliodeme = 0"));
            db().exec(QString::fromLatin1(c.sql));
            context().masano = Table;
            auto *b = test::child<QPushButton>(panel, QString::fromLatin1(button));
            main->setPaymentEnabled(true);
            DialogAnswers::clear();
            DialogAnswers::push(AnswerTamam);
            QStringList opened;
            // Only the code dialog may come: the watch is a probe when none is due.
            auto modal5 = test::whenModalShown(
                [&](QWidget *modal) {
                    opened << modal->objectName();
                    if (modal == windows.sifresor_frm)
                        test::child<QPushButton>(modal, QStringLiteral("btnIptal"))->click();
                    else
                        modal->close();
                },
                500);
            b->click();
            // A modal comes inside the click; what the click left queued runs before the checks.
            QCoreApplication::processEvents();
            if (!c.codeAsked)
                modal5.cancel();
            EXPECT_EQ(opened, c.codeAsked ? QStringList{"sifresor_frm"} : QStringList{});
            EXPECT_TRUE(b->isEnabled());
            EXPECT_FALSE(tableFree());
            if (c.told)
                EXPECT_EQ(DialogAnswers::lastShown().instruction, *c.told);
            else
                EXPECT_TRUE(DialogAnswers::shown().isEmpty() ||
                            DialogAnswers::lastShown().kind != QLatin1String("task"));
        }
    }
}

// The cash button closes the whole bill in its caption's payment type at once and leaves the payment
// buttons disabled; "Hızlı Hesap" offers no credit type and closes in the touched card's type.
TEST_F(PaymentWindowTest, CashButtonAndQuickCloseClose) {
    auto *panel = test::child<QWidget>(main.get(), QStringLiteral("mssdetya"));
    main->setPaymentEnabled(true);
    test::child<QPushButton>(panel, QStringLiteral("btn1"))->click();
    EXPECT_EQ(cashBook(), QStringList{"NAKIT 10000"});
    EXPECT_TRUE(tableFree());
    EXPECT_FALSE(test::child<QPushButton>(panel, QStringLiteral("btncokhizli"))->isEnabled());

    db().exec(QStringLiteral("DELETE FROM Q_Kasa_Detay"));
    bill(100);
    context().masano = Table;
    context().adi_ed = 1001;
    main->setPaymentEnabled(true);
    QStringList cards;
    const auto modal6 = test::whenModalShown([&](QWidget *modal) {
        auto *list = test::child<QListWidget>(modal, QStringLiteral("DBAdvCardList1"));
        for (int i = 0; i < list->count(); ++i)
            cards << list->item(i)->text();
        QListWidgetItem *card = list->findItems(QStringLiteral("KREDI KARTI"), Qt::MatchExactly).value(0);
        ASSERT_NE(card, nullptr);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(card).center());
    });
    test::child<QPushButton>(panel, QStringLiteral("btncokhizli"))->click();
    EXPECT_EQ(cards, (QStringList{"NAKIT", "KREDI KARTI", "YEMEK CEKI"}));
    EXPECT_EQ(cashBook(), QStringList{"KREDI KARTI 10000"});
    EXPECT_TRUE(tableFree());
    EXPECT_FALSE(windows.hizlihesap_frm->isVisible());
}

// "Hızlı Hesap" can be left without a choice by touch: "Kapat" closes it and the table stays open.
TEST_F(PaymentWindowTest, QuickCloseCanBeLeftWithoutAChoice) {
    auto *panel = test::child<QWidget>(main.get(), QStringLiteral("mssdetya"));
    main->setPaymentEnabled(true);
    const auto modal = test::whenModalShown([](QWidget *window) {
        auto *close = test::child<QPushButton>(window, QStringLiteral("btnKapat"));
        EXPECT_TRUE(close->isVisible());
        EXPECT_TRUE(close->isEnabled());
        EXPECT_GE(close->height(), TouchTargetHeight);
        close->click();
    });
    test::child<QPushButton>(panel, QStringLiteral("btncokhizli"))->click();
    EXPECT_FALSE(windows.hizlihesap_frm->isVisible());
    EXPECT_FALSE(tableFree());
    EXPECT_TRUE(cashBook().isEmpty());
}

// Drawn as the program draws it, the payment window fits an 800 × 600 screen under a title bar, its
// closing buttons inside it.
TEST_F(PaymentWindowTest, FitsTheSmallestScreenUnderATitleBar) {
    constexpr int TitleBar = 20;
    ASSERT_TRUE(applyWindowStyle(*qApp, QStringLiteral("Iceberg Classico")));
    open(100);
    EXPECT_LE(w->minimumSizeHint().width(), 800);
    EXPECT_LE(w->minimumSizeHint().height(), 600 - TitleBar);
    w->resize(800, 600 - TitleBar);
    QCoreApplication::processEvents();
    for (const char *name : {"btn1", "SpeedButton1", "btn2"}) {
        auto *b = test::child<QPushButton>(w, QString::fromLatin1(name));
        EXPECT_LE(b->mapTo(w, QPoint(b->width(), b->height())).y(), w->height()) << name;
        EXPECT_LE(b->mapTo(w, QPoint(b->width(), b->height())).x(), w->width()) << name;
    }
}

} // namespace
