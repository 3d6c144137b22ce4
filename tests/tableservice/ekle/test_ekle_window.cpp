// Order entry as the program builds it: the window's opening, adds and refusals on table 1 of the hall;
// on a table that already holds lines, what the main window's panel and the queued list show after each
// change, and the statements an add costs.
#include "order_fixture.h"
#include "support/dialogs.h"
#include "support/fixtures.h"
#include "support/keypad_typing.h"

#include "app/context.h"
#include "app/db/db.h"
#include "app/rights.h"
#include "app/sifresor/sifresor_frm.h"
#include "backoffice/kasaislem/cash_desk.h"
#include "platform/clock.h"
#include "platform/dialog_answers.h"
#include "platform/style.h"
#include "tableservice/anamenu/anamenu_frm.h"
#include "tableservice/anamenu/main_screen.h"
#include "tableservice/anamenu/table_panel_view.h"
#include "tableservice/common/kitchen.h"
#include "tableservice/common/totals.h"
#include "tableservice/ekle/ekle_frm.h"
#include "tableservice/ekle/order_entry.h"
#include "tableservice/oz_ekle/oz_ekle_frm.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <stdlib.h>
#include <thread>
#include <unistd.h>

using namespace molvet;
using namespace molvet::test::order;

namespace {

const QString Table = QStringLiteral("1");

// ---------------------------------------------------------------------------------------------
// The window.

// A pseudo-terminal pair standing in for a scale on a serial port: the window opens the slave path.
struct PseudoTerminal {
    int master = -1;
    QString slave;
    PseudoTerminal() {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0)
            slave = QString::fromLocal8Bit(ptsname(master));
    }
    ~PseudoTerminal() {
        if (master >= 0)
            ::close(master);
    }
    // Writes the reading after a pause, while the window waits on the port.
    std::thread sendLater(QByteArray bytes) {
        return std::thread([this, bytes] {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            [[maybe_unused]] const ssize_t n = ::write(master, bytes.constData(), size_t(bytes.size()));
        });
    }
};

// Order entry as the program builds it, on table 1 of the hall with its waiter taken.
struct OrderWindow : OrderFixture<test::FloorTest> {
    Tsifresor_frm *code = nullptr;
    Tekle_frm *w = nullptr;

    void SetUp() override {
        OrderFixture::SetUp();
        Context &c = main->context();
        c.pos_ed = Salon;
        c.masano = QStringLiteral("1");
        c.lblpcadi = Terminal;
        c.CurrentWaiter = Ali;
        code = windows.sifresor_frm;
        w = windows.ekle_frm;
    }
    void TearDown() override {
        w->hide();
        OrderFixture::TearDown();
    }
    OrderEntry entry() { return OrderEntry(db, {main->context().adi_ed}); }
    void open() {
        w->show();
        ASSERT_GT(test::child<QListWidget>(w, "AdvSmoothTileList2")->count(), 0);
    }
    QListWidgetItem *tile(QListWidget *list, const QString &text) {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->data(Qt::UserRole).toString() == text)
                return list->item(i);
        return nullptr;
    }
    void choose(const QString &group, const QString &product) {
        QListWidgetItem *g = tile(test::child<QListWidget>(w, "AdvSmoothTileList2"), group);
        ASSERT_NE(g, nullptr);
        w->AdvSmoothTileList2TileClick(g);
        QListWidgetItem *p = tile(test::child<QListWidget>(w, "AdvSmoothTileList1"), product);
        ASSERT_NE(p, nullptr);
        w->AdvSmoothTileList1TileClick(p);
    }
    void typeQuantity(const QString &keys) {
        w->pnlSonucClick();
        test::typeOnKeypad(w, keys);
    }
    void ekle() { test::child<QPushButton>(w, "btnBtnEkle")->click(); }
    test::ModalWatch codeWatch;
    // Answers the code dialog once it is shown: the keys, then "OK"; an empty entry (or a refused code)
    // presses "Close".
    void answerCode(const QString &keys) {
        codeWatch = test::whenModalShown([this, keys](QWidget *modal) {
            ASSERT_EQ(modal, code);
            test::answerCodeDialog(code, keys.isEmpty() ? QStringList() : QStringList{keys});
        });
    }
};

TEST_F(OrderWindow, OpeningCapturesTheTableAndTheKeypadFollowsItsRule) {
    set(QStringLiteral(
            "UPDATE Q_master_table SET masaadi = 'Pencere', gelissaat = '0' WHERE hall_name = ? AND Masa = '1'"),
        {Salon});
    open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Ürün Ekle Masa No:..1 Masa Adı:..Pencere  Garson:..Ali Garson"));
    EXPECT_EQ(w->opening().waiter, Ali);
    EXPECT_EQ(w->opening().gelissaat, QStringLiteral("12:30:00"));
    EXPECT_TRUE(test::child<QRadioButton>(w, "b15t")->isChecked());
    EXPECT_EQ(test::child<QListWidget>(w, "AdvSmoothTileList2")->count(), 4);
    EXPECT_EQ(test::child<QListWidget>(w, "AdvSmoothTileList2")->item(0)->text(), Soups);
    typeQuantity(QStringLiteral("0.5"));
    EXPECT_EQ(test::child<QPushButton>(w, "pnlSonuc")->text(), QStringLiteral("0.5"));
    typeQuantity(QStringLiteral("123456"));
    EXPECT_EQ(test::child<QPushButton>(w, "pnlSonuc")->text(), QStringLiteral("12345"));
}

// "Ekle" on a table already open takes no waiter code: caption and header name the table's waiter.
TEST_F(OrderWindow, AnOpenTableWithoutAWaiterCodeShowsItsWaiter) {
    set(QStringLiteral("UPDATE Q_master_table SET masaadi = 'Pencere', waiter = 'Veli Garson' WHERE hall_name = ? AND "
                       "Masa = '1'"),
        {Salon});
    main->context().CurrentWaiter.clear();
    open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Ürün Ekle Masa No:..1 Masa Adı:..Pencere  Garson:..Veli Garson"));
    EXPECT_TRUE(test::child<QLabel>(w, "lblmasa")->text().contains(QStringLiteral("Garson: Veli Garson")));
}

TEST_F(OrderWindow, AddFromTheTilesAtTheHallsPriceLevelThenCleanUp) {
    set(QStringLiteral("UPDATE Q_Admin SET fiyattipi = 2 WHERE hall_name = ?"), {Salon});
    set(QStringLiteral("UPDATE Q_ITEMS SET sfiyat2 = 95 WHERE KODU = '1001'"));
    open();
    choose(Soups, Mercimek);
    EXPECT_EQ(test::child<QLineEdit>(w, "fiy")->text(), QStringLiteral("95"));
    typeQuantity(QStringLiteral("2"));
    test::child<QRadioButton>(w, "b15d")->setChecked(true);
    ekle();
    EXPECT_EQ(DialogAnswers::shown().size(), 0);
    const QList<QSqlRecord> l = lines();
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(str(l[0], "ReceteAdi"), Mercimek + QStringLiteral(" D"));
    EXPECT_EQ(num(l[0], "total"), 380);
    EXPECT_EQ(test::child<QTableWidget>(w, "cxGrid1DBTableView1")->rowCount(), 1);
    EXPECT_EQ(test::child<QPushButton>(w, "pnlSonuc")->text(), QStringLiteral("0"));
    EXPECT_TRUE(test::child<QLineEdit>(w, "edt_urun")->text().isEmpty());
    EXPECT_TRUE(test::child<QRadioButton>(w, "b15t")->isChecked());
    EXPECT_TRUE(test::child<QPushButton>(main.get(), "btnGonder")->isEnabled());
    EXPECT_EQ(test::child<QStandardItemModel>(main.get(), "masadetay")->rowCount(), 1);

    // A double click on the queued line takes it off again.
    test::child<QTableWidget>(w, "cxGrid1DBTableView1")->setCurrentCell(0, 0);
    w->cxGrid1DBTableView1DblClick();
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_EQ(test::child<QTableWidget>(w, "cxGrid1DBTableView1")->rowCount(), 0);
}

TEST_F(OrderWindow, RefusalsOfTheAdd) {
    open();
    // No product chosen.
    typeQuantity(QStringLiteral("3"));
    DialogAnswers::push(AnswerTamam);
    ekle();
    EXPECT_EQ(DialogAnswers::lastShown().instruction, order_prompts::NoProduct.instruction);
    EXPECT_EQ(DialogAnswers::lastShown().title, QStringLiteral("D I K K A T"));
    EXPECT_EQ(test::child<QPushButton>(w, "pnlSonuc")->text(), QStringLiteral("0"));

    // Above 10 asks; cancelling keeps the quantity.
    choose(Soups, Mercimek);
    typeQuantity(QStringLiteral("10.5"));
    DialogAnswers::push(order_prompts::AnswerStop);
    ekle();
    EXPECT_EQ(DialogAnswers::lastShown().instruction, order_prompts::MoreThanTen.instruction);
    EXPECT_EQ(DialogAnswers::lastShown().buttons,
              QStringList({QStringLiteral("Devam Et Onaylıyorum"), QStringLiteral("İşlemi İptal Et")}));
    EXPECT_EQ(test::child<QPushButton>(w, "pnlSonuc")->text(), QStringLiteral("10.5"));
    EXPECT_TRUE(lines().isEmpty());
    // 10 itself asks nothing.
    DialogAnswers::clear();
    typeQuantity(QStringLiteral("10"));
    ekle();
    EXPECT_EQ(DialogAnswers::shown().size(), 0);
    EXPECT_EQ(num(lines()[0], "adet"), 10);

    // A price level that reads no price.
    set(QStringLiteral("UPDATE Q_Admin SET fiyattipi = 7 WHERE hall_name = ?"), {Salon});
    choose(Soups, Mercimek);
    typeQuantity(QStringLiteral("1"));
    DialogAnswers::push(AnswerTamam);
    ekle();
    EXPECT_EQ(DialogAnswers::lastShown().instruction, order_prompts::NoPrice.instruction);
    EXPECT_EQ(test::child<QPushButton>(w, "pnlSonuc")->text(), QStringLiteral("0"));

    // A price of 0 adds nothing and says nothing.
    set(QStringLiteral("UPDATE Q_Admin SET fiyattipi = 1 WHERE hall_name = ?"), {Salon});
    set(QStringLiteral("UPDATE Q_ITEMS SET SFIYAT = 0 WHERE KODU = '1002'"));
    DialogAnswers::clear();
    choose(Soups, QStringLiteral("Ezogelin Çorbası"));
    EXPECT_EQ(test::child<QLineEdit>(w, "fiy")->text(), QStringLiteral("0.00"));
    ekle();
    EXPECT_EQ(DialogAnswers::shown().size(), 0);
    EXPECT_EQ(lines().size(), 1);
    EXPECT_EQ(DialogAnswers::pendingCount(), 0);
}

TEST_F(OrderWindow, DailyStockRefusesWhenNothingIsLeft) {
    set(QStringLiteral("UPDATE Q_admin_c SET kritik = 1"));
    set(QStringLiteral("UPDATE Q_ITEMS SET BGNSAT = 5 WHERE KODU = '1001'"));
    open();
    choose(Soups, Mercimek);
    typeQuantity(QStringLiteral("5"));
    DialogAnswers::push(AnswerOk);
    ekle();
    EXPECT_EQ(DialogAnswers::lastShown().text, order_prompts::OutOfStock);
    EXPECT_TRUE(lines().isEmpty());

    DialogAnswers::clear();
    typeQuantity(QStringLiteral("4"));
    ekle();
    EXPECT_EQ(lines().size(), 1);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT BGNSAT FROM Q_ITEMS WHERE KODU = '1001'")).toDouble(), 1);
    choose(Soups, Mercimek);
    typeQuantity(QStringLiteral("1"));
    DialogAnswers::push(AnswerOk);
    ekle();
    EXPECT_EQ(DialogAnswers::lastShown().text, order_prompts::OutOfStock);
    EXPECT_EQ(lines().size(), 1);
}

TEST_F(OrderWindow, AskedPriceClosedWritesNothingAndAnsweredIsThePrice) {
    set(QStringLiteral("UPDATE Q_admin_c SET kritik = 1"));
    set(QStringLiteral("UPDATE Q_ITEMS SET SFIYAT = -1, BGNSAT = 5 WHERE KODU = '1001'"));
    open();
    choose(Soups, Mercimek);
    typeQuantity(QStringLiteral("2"));
    answerCode(QString());
    ekle();
    EXPECT_EQ(code->Tag(), CodeMode::ManualPrice);
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT BGNSAT FROM Q_ITEMS WHERE KODU = '1001'")).toDouble(), 5);

    answerCode(QStringLiteral("55"));
    ekle();
    ASSERT_EQ(lines().size(), 1);
    EXPECT_EQ(num(lines()[0], "bfiyat"), 55);
    EXPECT_EQ(num(lines()[0], "total"), 110);
}

TEST_F(OrderWindow, TickedExtrasGoIntoTheNoteAndThePrice) {
    set(QStringLiteral(
        "INSERT INTO Q_ITEMS_DETAYX (receno, DETAY, FIYAT, KODU) VALUES ('2001', 'Ekstra Peynir', 12, 'P1')"));
    set(QStringLiteral("INSERT INTO Q_ITEMS_ORTAK (ADI, OZELLIK, FIYAT) VALUES (?, 'Acılı', 0)"), {Mains});
    open();
    choose(Mains, Kofte);
    ASSERT_EQ(w->sannal().size(), 2);
    EXPECT_EQ(w->sannal()[0].detay, QStringLiteral("Ekstra Peynir"));
    EXPECT_EQ(test::child<QTabWidget>(w, "AdvNavBar1")->currentWidget(), test::child<QWidget>(w, "AdvNavBarPanel2"));
    // The ticks are touch targets: rows of a finger's height, and a touch on an option's name ticks it.
    auto *extras = test::child<QTableWidget>(w, "cxGrid2DBTableView1");
    EXPECT_GE(extras->rowHeight(0), TouchTargetHeight);
    EXPECT_GE(extras->columnWidth(2), TouchTargetHeight);
    QTest::mouseClick(extras->viewport(), Qt::LeftButton, {}, extras->visualItemRect(extras->item(0, 0)).center());
    EXPECT_EQ(extras->item(0, 2)->checkState(), Qt::Checked);
    extras->item(1, 2)->setCheckState(Qt::Checked);
    typeQuantity(QStringLiteral("1"));
    ekle();
    const QList<QSqlRecord> l = lines();
    ASSERT_EQ(l.size(), 2);
    const QString note = QStringLiteral(" - Ekstra Peynir - 1 - Acılı - 1");
    EXPECT_EQ(str(l[0], "ReceteKodu"), QStringLiteral("P1"));
    EXPECT_EQ(str(l[1], "ozellik"), note);
    EXPECT_EQ(num(l[1], "bfiyat"), 332);
    EXPECT_EQ(test::child<QTabWidget>(w, "AdvNavBar1")->currentWidget(), test::child<QWidget>(w, "AdvNavBarPanel1"));
}

// "Extra" shows the options window, and the add shows it again for a product with options.
TEST_F(OrderWindow, ExtraShowsTheOptionsWindowAndAProductWithOptionsShowsItAgain) {
    set(QStringLiteral("UPDATE Q_ITEMS SET secenek = 1 WHERE KODU = '2001'"));
    Toz_ekle_frm *options = windows.oz_ekle_frm;
    open();
    choose(Mains, Kofte);
    int shown = 0;
    test::ModalWatch again;
    std::function<void(QWidget *)> tamam = [&](QWidget *modal) {
        ASSERT_EQ(modal, options);
        if (++shown == 1)
            again = test::whenModalShown(tamam);
        test::child<QPushButton>(options, "AdvGlowButton3")->click();
    };
    const auto modal3 = test::whenModalShown(tamam);
    test::child<QPushButton>(w, "btn3")->click();
    EXPECT_EQ(shown, 2);
    ASSERT_EQ(lines().size(), 1);
    EXPECT_EQ(num(lines()[0], "adet"), 1);
    EXPECT_EQ(options->pnldeger(), QStringLiteral("0")); // reset after the add
}

TEST_F(OrderWindow, CourseCallAddHoldsTheItem) {
    open();
    choose(Mains, Kofte);
    test::child<QPushButton>(w, "btn1")->click();
    ASSERT_EQ(lines().size(), 1);
    EXPECT_EQ(str(lines()[0], "ozellik"), QStringLiteral("(Urunu Hazirla, MARS bekle!)"));
    EXPECT_EQ(num(lines()[0], "adet"), 1);
    EXPECT_EQ(count("Q_mars"), 1);
}

TEST_F(OrderWindow, LeavingClearsTheWaiter) {
    open();
    choose(Mains, Kofte);
    typeQuantity(QStringLiteral("1"));
    ekle();
    test::child<QPushButton>(w, "btn5")->click();
    EXPECT_TRUE(main->context().CurrentWaiter.isEmpty());
    EXPECT_TRUE(queue().isEmpty());
    EXPECT_EQ(num(lines()[0], "yaz"), 1);
    EXPECT_FALSE(w->isVisible());

    main->context().CurrentWaiter = Ali;
    open();
    test::child<QPushButton>(w, "btn6")->click();
    EXPECT_TRUE(main->context().CurrentWaiter.isEmpty());
    EXPECT_FALSE(test::child<QPushButton>(main.get(), "btnHesapKes")->isEnabled());
}

TEST_F(OrderWindow, QuickCodesAndWeighedBarcodes) {
    set(QStringLiteral("INSERT INTO Q_Terazi_par (Baslama, stokkodu, kilo, gram, barkodsayisi, ikidbarcode) "
                       "VALUES (3, 4, 2, 3, 13, 0)"));
    open();
    // A quick number on Enter.
    QTest::keyClicks(test::child<QLineEdit>(w, "h_kod"), QStringLiteral("8"));
    QTest::keyClick(test::child<QLineEdit>(w, "h_kod"), Qt::Key_Return);
    ASSERT_EQ(lines().size(), 1);
    EXPECT_EQ(str(lines()[0], "ReceteAdi"), QStringLiteral("Çay"));
    EXPECT_EQ(num(lines()[0], "adet"), 1);
    EXPECT_TRUE(test::child<QLineEdit>(w, "h_kod")->text().isEmpty());

    // A weighed barcode: looked up on the key pressed after its 13th character.
    QTest::keyClicks(test::child<QLineEdit>(w, "h_kod"), QStringLiteral("2800110125057"));
    EXPECT_EQ(lines().size(), 1);
    QTest::keyClick(test::child<QLineEdit>(w, "h_kod"), Qt::Key_Shift);
    ASSERT_EQ(lines().size(), 2);
    EXPECT_EQ(str(lines()[1], "ReceteKodu"), QStringLiteral("4004")); // quick number 11
    EXPECT_DOUBLE_EQ(num(lines()[1], "adet"), 1.25);
    EXPECT_DOUBLE_EQ(num(lines()[1], "total"), 43.75);
    EXPECT_TRUE(test::child<QLineEdit>(w, "h_kod")->text().isEmpty());

    // Neither a quick number nor a known product adds nothing.
    QTest::keyClicks(test::child<QLineEdit>(w, "h_kod"), QStringLiteral("2899990125057"));
    QTest::keyClick(test::child<QLineEdit>(w, "h_kod"), Qt::Key_Return);
    EXPECT_EQ(lines().size(), 2);
    EXPECT_EQ(DialogAnswers::shown().size(), 0);

    // Two barcodes in one entry.
    set(QStringLiteral("UPDATE Q_Terazi_par SET ikidbarcode = 1, barkodsayisi = 30"));
    QTest::keyClicks(test::child<QLineEdit>(w, "h_kod"), QStringLiteral("28000301250572800040035007"));
    QTest::keyClick(test::child<QLineEdit>(w, "h_kod"), Qt::Key_Return);
    const QList<QSqlRecord> l = lines();
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ(str(l[2], "ReceteAdi"), Kofte);
    EXPECT_DOUBLE_EQ(num(l[2], "adet"), 1.25);
    EXPECT_EQ(str(l[3], "ReceteAdi"), QStringLiteral("Tavuk Şiş"));
    EXPECT_DOUBLE_EQ(num(l[3], "adet"), 0.35);
    EXPECT_DOUBLE_EQ(num(l[3], "total"), 98);
    EXPECT_EQ(count("Q_bugs"), 2); // the full add logs, the quick add does not
    EXPECT_TRUE(test::child<QLineEdit>(w, "h_kod")->text().isEmpty());
    EXPECT_EQ(test::child<QPushButton>(w, "pnlSonuc")->text(), QStringLiteral("0"));
}

TEST_F(OrderWindow, ScaleOnAPseudoTerminal) {
    PseudoTerminal pty;
    ASSERT_FALSE(pty.slave.isEmpty());
    set(QStringLiteral("UPDATE Q_admin_c SET teraziport = ?"), {pty.slave});
    set(QStringLiteral("UPDATE Q_ITEMS SET terazi = 1 WHERE KODU = '2001'"));
    w->setScaleTimeoutMs(1500);
    open();
    EXPECT_TRUE(test::child<QCheckBox>(w, "teraziaktf")->isChecked());

    std::thread scale = pty.sendLater("W:0.350kg NET\r\n");
    choose(Mains, Kofte);
    scale.join();
    ASSERT_EQ(lines().size(), 1);
    EXPECT_DOUBLE_EQ(num(lines()[0], "adet"), 0.35);
    EXPECT_DOUBLE_EQ(num(lines()[0], "total"), 112);

    scale = pty.sendLater("W:1.250kg NET\r\n");
    choose(Mains, Kofte);
    scale.join();
    ASSERT_EQ(lines().size(), 2);
    EXPECT_DOUBLE_EQ(num(lines()[1], "adet"), 1.25);

    // A silent scale: a message and nothing added.
    w->setScaleTimeoutMs(200);
    DialogAnswers::push(AnswerTamam);
    choose(Mains, Kofte);
    EXPECT_EQ(DialogAnswers::lastShown().instruction, order_prompts::ScaleNoWeight.instruction);
    EXPECT_EQ(lines().size(), 2);

    // A port that is not there.
    set(QStringLiteral("UPDATE Q_admin_c SET teraziport = '/dev/molvet-no-such-port'"));
    DialogAnswers::push(AnswerTamam);
    choose(Mains, Kofte);
    EXPECT_EQ(DialogAnswers::lastShown().instruction, order_prompts::ScalePortClosed.instruction);
    EXPECT_EQ(lines().size(), 2);
}

TEST_F(OrderWindow, WasteNeedsAnAdminCode) {
    open();
    choose(Mains, Kofte);
    typeQuantity(QStringLiteral("2"));
    answerCode(QString());
    test::child<QPushButton>(w, "btn2")->click();
    EXPECT_EQ(count("Q_Items_zayi"), 0);
    EXPECT_EQ(test::child<QPushButton>(w, "pnlSonuc")->text(), QStringLiteral("2"));
    answerCode(QStringLiteral("2222"));
    test::child<QPushButton>(w, "btn2")->click();
    const QList<QSqlRecord> z = db.rows(QStringLiteral("SELECT * FROM Q_Items_zayi"));
    ASSERT_EQ(z.size(), 1);
    EXPECT_EQ(num(z[0], "Adet"), 2);
    EXPECT_EQ(str(z[0], "waiter"), QStringLiteral("Mehmet Müdür"));
    EXPECT_EQ(test::child<QPushButton>(w, "pnlSonuc")->text(), QStringLiteral("0"));
    EXPECT_TRUE(lines().isEmpty());
}

TEST_F(OrderWindow, QuickSaleCardOfTheMainWindow) {
    set(QStringLiteral("UPDATE Q_master_table SET waiter = ? WHERE hall_name = ? AND Masa = '1'"), {Ali, Salon});
    auto *card = new QListWidgetItem(QStringLiteral("Çay"), test::child<QListWidget>(main.get(), "DBAdvCardList1"));
    card->setData(Qt::UserRole, QStringLiteral("4001"));
    card->setData(Qt::UserRole + 1, QStringLiteral("Çay"));
    card->setData(Qt::UserRole + 2, 25.0);
    card->setData(Qt::UserRole + 3, QStringLiteral("İçecekler"));
    card->setData(Qt::UserRole + 4, 4.0);
    test::child<QListWidget>(main.get(), "DBAdvCardList1")->setCurrentItem(card);
    main->DBAdvCardList1Click();
    ASSERT_EQ(lines().size(), 1);
    EXPECT_EQ(str(lines()[0], "ReceteAdi"), QStringLiteral("Çay"));
    EXPECT_EQ(num(lines()[0], "bfiyat"), 25);

    // Without a current table nothing is added.
    main->context().masano.clear();
    DialogAnswers::push(AnswerOk);
    main->DBAdvCardList1Click();
    EXPECT_EQ(lines().size(), 1);
}

// A card goes only onto a table opened by a waiter: a table without one, or no table at all, is told
// "Masa Seçiniz" and gets nothing.
TEST_F(OrderWindow, QuickSaleCardNeedsAnOpenedTable) {
    auto *list = test::child<QListWidget>(main.get(), "DBAdvCardList1");
    auto *card = new QListWidgetItem(QStringLiteral("Çay"), list);
    card->setData(Qt::UserRole, QStringLiteral("4001"));
    card->setData(Qt::UserRole + 1, QStringLiteral("Çay"));
    card->setData(Qt::UserRole + 2, 25.0);
    card->setData(Qt::UserRole + 3, QStringLiteral("İçecekler"));
    list->setCurrentItem(card);
    const struct {
        const char *table;
        const char *waiter;
        int lines;
    } cases[] = {{"1", "", 0}, {"", "", 0}, {"1", "Ali Garson", 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.table);
        set(QStringLiteral("UPDATE Q_master_table SET waiter = ? WHERE hall_name = ? AND Masa = '1'"),
            {QString::fromUtf8(c.waiter), Salon});
        main->context().masano = QString::fromUtf8(c.table);
        DialogAnswers::clear();
        if (c.lines == 0)
            DialogAnswers::push(AnswerOk);
        main->DBAdvCardList1Click();
        EXPECT_EQ(lines().size(), c.lines);
        if (c.lines == 0) {
            EXPECT_EQ(DialogAnswers::lastShown().text, QStringLiteral("Masa Seçiniz"));
            EXPECT_TRUE(queue().isEmpty());
            EXPECT_EQ(num(header(), "subtotal"), 0);
        } else {
            EXPECT_EQ(str(lines()[0], "waiter"), Ali);
        }
        EXPECT_EQ(DialogAnswers::pendingCount(), 0);
    }
}

// The longest inputs composed into the lines: a product name of the full 100 characters with the widest
// portion, a typed note that leaves just the room the ticked extras take, an extra with a product code
// (its line carries the note as its name) and a held item. All are added, sent and totalled as composed
// on either database.
TEST_F(OrderWindow, LongestNamePortionNoteAndExtrasAreAddedSentAndTotalled) {
    const QString name = QString(99, QChar(u'Ş')) + QStringLiteral("K");
    set(QStringLiteral("INSERT INTO Q_ITEMS (KODU, ADI, GRUP, BIRIM, SFIYAT, sfiyat2, sfiyat3, sfiyat4, MALIYET, "
                       "URUN) VALUES ('2999', ?, ?, 'Adet', 100, 100, 100, 100, 40, 1)"),
        {name, Mains});
    set(QStringLiteral("INSERT INTO Q_ITEMS_DETAYX (receno, DETAY, FIYAT, KODU) VALUES ('2999', 'Peynir', 12, 'P1')"));
    set(QStringLiteral("INSERT INTO Q_ITEMS_ORTAK (ADI, OZELLIK, FIYAT) VALUES (?, 'Acılı', 3)"), {Mains});
    const QString extras = QStringLiteral(" - Peynir - 1 - Acılı - 1");
    const QString typed = QString(LineNoteWidth - int(extras.size()), QChar(u'ğ'));
    const QString note = typed + extras;
    ASSERT_EQ(note.size(), LineNoteWidth);

    open();
    choose(Mains, name);
    test::child<QPlainTextEdit>(windows.oz_ekle_frm, "mmo1")->setPlainText(typed);
    test::child<QTableWidget>(w, "cxGrid2DBTableView1")->item(0, 2)->setCheckState(Qt::Checked);
    test::child<QTableWidget>(w, "cxGrid2DBTableView1")->item(1, 2)->setCheckState(Qt::Checked);
    typeQuantity(QStringLiteral("2"));
    test::child<QRadioButton>(w, "b15")->setChecked(true);
    ekle();
    // The held item with the widest portion.
    choose(Mains, name);
    test::child<QRadioButton>(w, "b15")->setChecked(true);
    test::child<QPushButton>(w, "btn1")->click();
    EXPECT_EQ(DialogAnswers::shown().size(), 0);

    const QString portioned = name + QStringLiteral(" 1.5");
    const QList<QSqlRecord> l = lines();
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(str(l[0], "ReceteKodu"), QStringLiteral("P1"));
    EXPECT_EQ(str(l[0], "ReceteAdi"), note);
    EXPECT_EQ(str(l[1], "ReceteAdi"), portioned);
    EXPECT_EQ(str(l[1], "ozellik"), note);
    EXPECT_DOUBLE_EQ(num(l[1], "bfiyat"), 172.5); // (100 + 12 + 3) x 1.5
    EXPECT_DOUBLE_EQ(num(l[1], "total"), 345);
    EXPECT_EQ(str(l[2], "ReceteAdi"), portioned);
    EXPECT_DOUBLE_EQ(num(l[2], "total"), 150);
    const QList<QSqlRecord> q = queue();
    ASSERT_EQ(q.size(), 2);
    EXPECT_EQ(str(q[0], "ReceteAdi"), portioned);
    EXPECT_EQ(str(q[0], "ozellik"), note);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT MADI FROM Q_mars")).toString(), portioned);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT URUN_ADI FROM Q_bugs WHERE sebep = 'Ekle' ORDER BY S_ID")).toString(),
              portioned);

    const KitchenSend::Result sent = KitchenSend(db, TableRef{Salon, QStringLiteral("1")}, database.dir()).send(false);
    EXPECT_TRUE(sent.failedDepartments.isEmpty());
    EXPECT_FALSE(sent.tickets.isEmpty());
    EXPECT_TRUE(queue().isEmpty());
    Totals(db).recompute(Salon, QStringLiteral("1"), TotalsKind::CurrentTable);
    EXPECT_DOUBLE_EQ(num(header(), "subtotal"), 495);
}

// Whatever an add prepared (the ticked extras' marker, note and extra price, or the course call's note and
// marker) is dropped when the add does not complete, at every point where it stops: the next plain line
// has its own price, no note and no held item.
TEST_F(OrderWindow, AnAbandonedAddLeavesNothingForTheNextLine) {
    set(QStringLiteral("INSERT INTO Q_ITEMS_DETAYX (receno, DETAY, FIYAT) VALUES ('2001', 'Limon', 5)"));
    const double mercimek = db.scalar(QStringLiteral("SELECT SFIYAT FROM Q_ITEMS WHERE KODU = '1001'")).toDouble();
    Toz_ekle_frm *options = windows.oz_ekle_frm;
    struct Case {
        const char *stop;
        const char *setup;    // run before the attempt
        const char *undo;     // run after the plain line
        const char *quantity; // typed before the attempt
        std::function<void()> answer;
        const char *note = ""; // typed into the options window's note before the attempt (not for "Marş",
                               // which puts its own note in its place)
    };
    const std::function<void()> none = [] {};
    const Case cases[] = {
        {"not a number", "", "", "",
         [this] {
             test::child<QPushButton>(w, "pnlSonuc")->setText(QStringLiteral("x"));
             DialogAnswers::push(AnswerOk);
         }},
        {"above 10 stopped", "", "", "11", [] { DialogAnswers::push(order_prompts::AnswerStop); }},
        {"no stock left", "UPDATE Q_ITEMS SET BGNSAT = 1 WHERE KODU = '2001'",
         "UPDATE Q_ITEMS SET BGNSAT = 0 WHERE KODU = '2001'", "1", [] { DialogAnswers::push(AnswerOk); }},
        {"asked price closed", "UPDATE Q_ITEMS SET SFIYAT = -1 WHERE KODU = '2001'",
         "UPDATE Q_ITEMS SET SFIYAT = 320 WHERE KODU = '2001'", "1", [this] { answerCode(QString()); }},
        {"price 0", "UPDATE Q_ITEMS SET SFIYAT = 0 WHERE KODU = '2001'",
         "UPDATE Q_ITEMS SET SFIYAT = 320 WHERE KODU = '2001'", "1", none},
        {"no credit", "UPDATE Q_Admin SET aqua = 1", "UPDATE Q_Admin SET aqua = 0", "1",
         [] { DialogAnswers::push(AnswerTamam); }},
        {"note too long", "", "", "1", [] { DialogAnswers::push(AnswerTamam); },
         "0123456789012345678901234567890"
         "123456789012345678901234567890"
         "123456789012345678901234567890"
         "123456789012345678901234567890"
         "123456789012345678901234567890"
         "123456789012345678901234567890"
         "12345678901234"},
    };
    set(QStringLiteral("UPDATE Q_admin_c SET kritik = 1"));
    open();
    for (const bool mars : {false, true}) {
        for (const Case &c : cases) {
            if (mars && *c.note)
                continue;
            SCOPED_TRACE(std::string(c.stop) + (mars ? " (Marş)" : ""));
            if (*c.setup)
                set(QString::fromLatin1(c.setup));
            // A prepaid table whose credit takes a soup but not the köfte.
            set(QStringLiteral("UPDATE Q_master_table SET subtotal = -100, total = -100 WHERE hall_name = ? "
                               "AND Masa = '1'"),
                {Salon});
            DialogAnswers::clear();
            choose(Mains, Kofte);
            test::child<QPlainTextEdit>(options, "mmo1")->setPlainText(QString::fromLatin1(c.note));
            test::child<QTableWidget>(w, "cxGrid2DBTableView1")->item(0, 2)->setCheckState(Qt::Checked);
            if (*c.quantity)
                typeQuantity(QString::fromLatin1(c.quantity));
            c.answer();
            if (mars) {
                test::child<QPushButton>(w, "btn1")->click();
            } else {
                ekle();
            }
            EXPECT_TRUE(lines().isEmpty());
            EXPECT_EQ(DialogAnswers::pendingCount(), 0);

            choose(Soups, Mercimek);
            typeQuantity(QStringLiteral("1"));
            ekle();
            const QList<QSqlRecord> l = lines();
            ASSERT_EQ(l.size(), 1);
            EXPECT_EQ(str(l[0], "ReceteAdi"), Mercimek);
            EXPECT_DOUBLE_EQ(num(l[0], "bfiyat"), mercimek);
            EXPECT_EQ(str(l[0], "ozellik"), QString());
            EXPECT_EQ(str(queue()[0], "ozellik"), QString());
            EXPECT_EQ(count("Q_mars"), 0);
            EXPECT_EQ(options->pnldeger(), QStringLiteral("0"));
            EXPECT_DOUBLE_EQ(options->edttop(), 0);

            if (*c.undo)
                set(QString::fromLatin1(c.undo));
            set(QStringLiteral("DELETE FROM Q_master_detay"));
            set(QStringLiteral("DELETE FROM Q_master_delete"));
            set(QStringLiteral("DELETE FROM Q_mars"));
        }
    }
}

// Without a barcode layout (or with a length of 0) a code is looked up on Enter only: "10" is quick
// number 10, never quick number 1 on the key that follows the "1".
TEST_F(OrderWindow, QuickCodesWithoutABarcodeLayoutWaitForEnter) {
    const struct {
        const char *layout;
    } cases[] = {{""},
                 {"INSERT INTO Q_Terazi_par (Baslama, stokkodu, kilo, gram, barkodsayisi, ikidbarcode) "
                  "VALUES (3, 4, 2, 3, 0, 1)"}};
    open();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.layout);
        if (*c.layout)
            set(QString::fromLatin1(c.layout));
        QLineEdit *field = test::child<QLineEdit>(w, "h_kod");
        QTest::keyClicks(field, QStringLiteral("10"));
        EXPECT_TRUE(lines().isEmpty());
        EXPECT_EQ(field->text(), QStringLiteral("10"));
        QTest::keyClick(field, Qt::Key_Return);
        const QList<QSqlRecord> l = lines();
        ASSERT_EQ(l.size(), 1);
        EXPECT_EQ(str(l[0], "ReceteKodu"), QStringLiteral("4003")); // quick number 10
        // A long code is not taken apart as a weighed barcode either.
        QTest::keyClicks(field, QStringLiteral("2800110125057"));
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(lines().size(), 1);
        EXPECT_TRUE(field->text().isEmpty());
        set(QStringLiteral("DELETE FROM Q_master_detay"));
        set(QStringLiteral("DELETE FROM Q_master_delete"));
    }
}

// "Ikram Işle" puts the item on the house: a fixed price is taken off, and a price that would be asked is
// not asked at all. Either way the line is stored at 0 with its audit row.
TEST_F(OrderWindow, ComplimentaryItemIsStoredAtZero) {
    Toz_ekle_frm *options = windows.oz_ekle_frm;
    const struct { double price; } cases[] = {{320}, {-1}};
    open();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.price);
        set(QStringLiteral("UPDATE Q_ITEMS SET SFIYAT = ? WHERE KODU = '2001'"), {c.price});
        choose(Mains, Kofte);
        const auto modal4 = test::whenModalShown([this, options](QWidget *modal) {
            ASSERT_EQ(modal, options);
            answerCode(QString::fromLatin1(SampleRestaurant::CashierCode));
            test::child<QPushButton>(options, "AdvGlowButton2")->click();
        });
        test::child<QPushButton>(w, "btn3")->click();
        const QList<QSqlRecord> l = lines();
        ASSERT_EQ(l.size(), 1);
        EXPECT_DOUBLE_EQ(num(l[0], "bfiyat"), 0);
        EXPECT_DOUBLE_EQ(num(l[0], "total"), 0);
        EXPECT_EQ(code->Tag(), CodeMode::ComplimentaryRight); // no price was asked
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Q_bugs WHERE sebep = 'Urun Ikram'")).toInt(), 1);
        EXPECT_FALSE(options->complimentary());
        set(QStringLiteral("DELETE FROM Q_master_detay"));
        set(QStringLiteral("DELETE FROM Q_master_delete"));
        set(QStringLiteral("DELETE FROM Q_bugs"));
    }
}

// ---------------------------------------------------------------------------------------------
// The panel and the queued list over a table that holds lines.

// Every cell of the panel as the waiter sees it: the lines with their colour and line number, the totals
// per product, the header grid and the amount due.
QStringList panelCells(QWidget *panel) {
    QStringList cells;
    for (const char *name : {"masadetay", "detaytop"}) {
        const auto *model = panel->findChild<QStandardItemModel *>(QString::fromLatin1(name));
        for (int r = 0; r < model->rowCount(); ++r)
            for (int c = 0; c < model->columnCount(); ++c) {
                const QStandardItem *item = model->item(r, c);
                const QBrush brush = item->background();
                cells << QStringLiteral("%1[%2,%3] %4 %5 %6 %7")
                             .arg(QString::fromLatin1(name))
                             .arg(r)
                             .arg(c)
                             .arg(item->text(), brush.style() == Qt::NoBrush ? QString() : brush.color().name(),
                                  item->data(Qt::UserRole).toString());
            }
    }
    const auto *header = panel->findChild<QTableWidget *>(QStringLiteral("cxDBVerticalGrid1"));
    for (int r = 0; r < header->rowCount(); ++r)
        cells << QStringLiteral("header[%1] %2").arg(r).arg(header->item(r, 0) ? header->item(r, 0)->text() : "-");
    cells << panel->findChild<QLabel *>(QStringLiteral("cxDBVerticalGrid2"))->text();
    return cells;
}

// Order entry on a table that holds lines.
struct EkleWindow : OrderWindow {
    // Lines of earlier rounds: every third one not sent yet, two products and a nameless line.
    void fill(int from, int to) {
        db.transaction([&] {
            for (int i = from; i < to; ++i)
                db.exec(QStringLiteral("INSERT INTO Q_master_detay (hall_name, Masa, ReceteKodu, ReceteAdi, adet, "
                                       "bfiyat, total, mal, yaz, sip_time, waiter) "
                                       "VALUES (?, ?, '1001', ?, 1, 12.5, 12.5, 4.1, ?, '12:00:00', 'Ali Garson')"),
                        {Salon, Table,
                         i % 5 == 4 ? QVariant(QMetaType(QMetaType::QString)) : QVariant(i % 2 ? Kofte : Mercimek),
                         i % 3 == 0 ? 0 : 1});
        });
    }
    void add(const QString &group, const QString &product, const QString &quantity) {
        choose(group, product);
        typeQuantity(quantity);
        ekle();
    }
    QStringList shownPanel() { return panelCells(test::child<QWidget>(main.get(), "mssdetya")); }
    QStringList wholeRead() {
        TablePanelView fresh;
        fresh.showTablePanel(MainScreen(db).tablePanel(Salon, Table));
        return panelCells(&fresh);
    }
    // The queued list and the print queue of the table: name and QT_ID of each row.
    QStringList shownQueue() {
        QStringList rows;
        const auto *list = test::child<QTableWidget>(w, "cxGrid1DBTableView1");
        for (int r = 0; r < list->rowCount(); ++r)
            rows << list->item(r, 0)->text() + " " + list->item(r, 0)->data(Qt::UserRole).toString();
        return rows;
    }
    QStringList wholeQueue() {
        QStringList rows;
        for (const QSqlRecord &q : db.rows(QStringLiteral("SELECT ReceteAdi, QT_ID FROM Q_master_delete "
                                                          "WHERE hall_name = ? AND masa = ? ORDER BY QT_ID"),
                                           {Salon, Table}))
            rows << q.value(0).toString() + " " + q.value(1).toString();
        return rows;
    }
};

// The panel changes only the rows an add, a removal or a send touched; whatever the steps, it shows
// what a whole read of the table shows, and so does the queued list.
TEST_F(EkleWindow, PanelAndQueueFollowEveryChangeAsAWholeReadShowsIt) {
    fill(0, 7);
    main->reopenTable();
    w->show();
    ASSERT_EQ(shownPanel(), wholeRead());

    struct Step {
        const char *what;
        std::function<void()> run;
        int queued; // -1: the send, after which the window is left
    } steps[] = {
        {"a new product", [&] { add(Mains, Kofte, "2"); }, 1},
        {"a product shown already", [&] { add(Soups, Mercimek, "3"); }, 2},
        {"a line of another terminal, then an add",
         [&] {
             fill(7, 8);
             add(Soups, Mercimek, "1");
         },
         3},
        {"the first queued line taken off",
         [&] {
             test::child<QTableWidget>(w, "cxGrid1DBTableView1")->setCurrentCell(0, 0);
             w->cxGrid1DBTableView1DblClick();
         },
         2},
        {"the kitchen send", [&] { main->btnGonderClick(); }, -1},
        {"an add after the send", [&] { add(Mains, Kofte, "1"); }, 1},
    };
    for (const Step &s : steps) {
        s.run();
        EXPECT_EQ(shownPanel(), wholeRead()) << s.what;
        if (s.queued >= 0) {
            EXPECT_EQ(shownQueue(), wholeQueue()) << s.what;
            EXPECT_EQ(shownQueue().size(), s.queued) << s.what;
        }
    }
}

// An add through the window costs the same statements on a table of 5 lines and on one of 50, and
// beside the add's own (its transaction, 10 with the header's lock) only the group's products and the
// terminal's tile columns, the chosen product's price with its row, its extras, the lines appended to
// the main window's panel with the header, and the queued list (one more on the embedded file, which
// moves the line link and reads it in two).
TEST_F(EkleWindow, AnAddCostsTheSameStatementsWhateverTheTablesSize) {
    fill(0, 4);
    main->reopenTable();
    w->show();
    add(Soups, Mercimek, "1"); // every statement once prepared
    QList<quint64> executed, prepared;
    for (const int lines : {5, 50}) {
        const int shown = int(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Q_master_detay WHERE hall_name = ? "
                                                       "AND Masa = ?"),
                                        {Salon, Table})
                                  .toInt());
        fill(shown, lines);
        main->reopenTable();
        const Db::Counts before = db.counts();
        add(Mains, Kofte, "1");
        executed << db.counts().executed - before.executed;
        prepared << db.counts().prepared - before.prepared;
        EXPECT_EQ(shownPanel(), wholeRead()) << lines;
    }
    EXPECT_EQ(executed[0], executed[1]);
    EXPECT_EQ(prepared[0], prepared[1]);
    EXPECT_LE(executed[0], db.isSqlite() ? 17u : 16u);
}

// On an 800 × 600 screen whose window manager takes a title bar, order entry fits whole and its queued
// lines keep room for several rows; the portions are touch-sized, their drawn boxes too.
TEST_F(EkleWindow, FitsTheSmallestScreenWithItsQueuedLinesAndTouchSizedPortions) {
    constexpr int TitleBar = 20;
    // Measured as the program draws it.
    ASSERT_TRUE(applyWindowStyle(*qApp, QStringLiteral("Iceberg Classico")));
    w->show();
    EXPECT_LE(w->minimumSizeHint().width(), 800);
    EXPECT_LE(w->minimumSizeHint().height(), 600 - TitleBar);
    w->setWindowState(Qt::WindowNoState);
    w->resize(800, 600 - TitleBar);
    QCoreApplication::processEvents();
    auto *lists = test::child<QTabWidget>(w, "AdvNavBar1");
    EXPECT_LE(lists->geometry().bottom(), w->height());
    EXPECT_GE(lists->height(), 3 * TouchTargetHeight);
    for (const char *name : {"b15d", "b15", "b15t", "az"}) {
        SCOPED_TRACE(name);
        auto *portion = test::child<QRadioButton>(w, name);
        EXPECT_GE(portion->height(), TouchTargetHeight);
        EXPECT_GE(portion->width(), TouchTargetHeight);
        QStyleOptionButton option;
        option.initFrom(portion);
        EXPECT_GE(portion->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, portion).height(), 32);
    }
}

} // namespace
