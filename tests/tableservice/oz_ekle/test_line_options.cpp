#include "support/dialogs.h"
#include "support/fixtures.h"
#include "support/keypad_typing.h"

#include "app/context.h"
#include "app/data/table_header.h"
#include "app/db/db.h"
#include "app/sifresor/sifresor_frm.h"
#include "platform/clock.h"
#include "platform/dialog_answers.h"
#include "platform/style.h"
#include "tableservice/oz_ekle/line_options.h"
#include "tableservice/oz_ekle/oz_ekle_frm.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace molvet;

namespace {

const QString Salon = QString::fromUtf8(SampleRestaurant::Hall);
const QString Group = QStringLiteral("MENULER");
const QString Product = QStringLiteral("Köfte Menü");
const QString Ayse = QString::fromUtf8(SampleRestaurant::CashierName);

// The options window of the program's window set, with its code dialog, on the main window's context.
struct OptionsWindowFixture : test::FloorTest {
    Toz_ekle_frm *win = nullptr;
    Context *ctxp = nullptr;

    void SetUp() override {
        FloorTest::SetUp();
        Clock::pin(QDateTime(QDate(2024, 3, 5), QTime(12, 34, 56))); // unpinned with the fixture's clock
        ctxp = &context();
        ctx().pos_ed = Salon;
        ctx().masano = QStringLiteral("3");
        ctx().cash_ed = Ayse;
        db().exec(QStringLiteral("INSERT INTO Q_ITEMS_ORTAK (ADI, OZELLIK, FIYAT) VALUES (?, 'Acılı', 1.5), "
                                 "(?, 'Bol Soğanlı', 2), ('TATLILAR', 'Dondurmalı', 4)"),
                  {Group, Group});
        db().exec(QStringLiteral("INSERT INTO Q_ITEMS_DETAYX (receno, DETAY, FIYAT) VALUES ('K1', 'Yoğurtlu', 3), "
                                 "('K1', 'Cacıklı', 2.25), ('K2', 'Başka', 9)"));
        db().exec(QStringLiteral("INSERT INTO Q_Items_D_Urun (MD_ID, GRUP, KODU, ADI) VALUES (1, ?, 'AY1', 'Ayran'), "
                                 "(2, ?, 'KL1', 'Kola'), (3, 'TATLILAR', 'SU1', 'Su')"),
                  {Group, Group});
        db().exec(QStringLiteral("UPDATE Q_master_table SET waiter = 'Ali Garson' WHERE hall_name = ? AND Masa = '3'"),
                  {Salon});
        win = windows.oz_ekle_frm;
    }
    Context &ctx() { return *ctxp; }
    QListWidget *salonliste() { return test::child<QListWidget>(win, QStringLiteral("salonliste")); }
    QComboBox *altreceteADI() { return test::child<QComboBox>(win, QStringLiteral("altreceteADI")); }
    void click(const char *button) { test::child<QPushButton>(win, QString::fromLatin1(button))->click(); }

    void open(const QString &productCode = QStringLiteral("K1"), double fiy = 15, double quantity = 1) {
        win->setInput({Group, Product, productCode, fiy, quantity});
        win->show();
    }
    QStringList listed() {
        QStringList texts;
        for (int i = 0; i < salonliste()->count(); ++i)
            texts << salonliste()->item(i)->text();
        return texts;
    }
    void tick(const QString &text) {
        const auto found = salonliste()->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        salonliste()->setCurrentItem(found.first()); // selecting ticks it
    }
    void chooseComponent(const QString &name) {
        const int index = altreceteADI()->findText(name);
        ASSERT_GE(index, 0) << name.toStdString();
        altreceteADI()->setCurrentIndex(index);
    }
    void key(const QString &caption) {
        auto *keyboard = win->findChild<QWidget *>(QStringLiteral("TouchKeyboard1"));
        ASSERT_NE(keyboard, nullptr);
        for (QPushButton *b : keyboard->findChildren<QPushButton *>())
            if (b->text() == caption) {
                b->click();
                return;
            }
        FAIL() << "no key " << caption.toStdString();
    }
    // Answers the code dialog that "Ikram Işle" opens: types the code and presses OK, then, when the dialog
    // is still open (a refused code), closes it.
    void answerCode(const QString &digits) {
        codeWatch = test::whenModalShown([digits](QWidget *w) { test::answerCodeDialog(w, {digits}); });
    }
    test::ModalWatch codeWatch;
    int count(const char *table) {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt();
    }
};

// Opening lists the group's options in their order of entry, then the product's own by their text, and
// offers the group's menu components after "Menu Secim"; a product with a code starts from an extra price
// of 0, one without keeps the extra price it had.
TEST_F(OptionsWindowFixture, OpeningListsGroupThenProductOptionsAndTheGroupsComponents) {
    win->setEdttop(7);
    open(QString());
    EXPECT_EQ(listed(), QStringList({QStringLiteral("Acılı"), QStringLiteral("Bol Soğanlı")}));
    EXPECT_DOUBLE_EQ(win->edttop(), 7);
    win->hide();

    open(QStringLiteral("K1"));
    EXPECT_EQ(listed(), QStringList({QStringLiteral("Acılı"), QStringLiteral("Bol Soğanlı"), QStringLiteral("Cacıklı"),
                                     QStringLiteral("Yoğurtlu")}));
    EXPECT_DOUBLE_EQ(win->edttop(), 0);
    EXPECT_EQ(altreceteADI()->currentText(), NoMenuChoice);
    QStringList components;
    for (int i = 0; i < altreceteADI()->count(); ++i)
        components << altreceteADI()->itemText(i);
    EXPECT_EQ(components, QStringList({NoMenuChoice, QStringLiteral("Ayran"), QStringLiteral("Kola")}));
}

// The options' edge case: 1.50 and 2 ticked give 3.5 and a note of a blank and each option's text, after
// what was typed; the marker takes the note. Showing again starts with an empty note and nothing ticked,
// while the extra price and the marker survive until order entry resets them.
TEST_F(OptionsWindowFixture, TamamAddsTheTickedOptionsToTheNoteAndTheExtraPrice) {
    open(QString());
    key(QStringLiteral("Ş"));
    key(QStringLiteral("I"));
    tick(QStringLiteral("Acılı"));
    tick(QStringLiteral("Bol Soğanlı"));
    click("AdvGlowButton3");

    EXPECT_FALSE(win->isVisible());
    EXPECT_DOUBLE_EQ(win->edttop(), 3.5);
    EXPECT_EQ(win->note(), QStringLiteral("ŞI Acılı Bol Soğanlı"));
    EXPECT_EQ(win->pnldeger(), win->note());
    EXPECT_EQ(count("Q_master_detay"), 0);

    open(QString());
    EXPECT_EQ(win->note(), QString());
    for (int i = 0; i < salonliste()->count(); ++i)
        EXPECT_EQ(salonliste()->item(i)->checkState(), Qt::Unchecked);
    EXPECT_DOUBLE_EQ(win->edttop(), 3.5);
    EXPECT_EQ(win->pnldeger(), QStringLiteral("ŞI Acılı Bol Soğanlı"));
}

// Nothing ticked and an empty memo: the marker becomes the empty text (a note that applies, empty).
TEST_F(OptionsWindowFixture, TamamWithNothingTickedSetsAnEmptyMarker) {
    win->setPnldeger(QStringLiteral("0"));
    open();
    click("AdvGlowButton3");
    EXPECT_EQ(win->pnldeger(), QString());
    EXPECT_DOUBLE_EQ(win->edttop(), 0);
    EXPECT_EQ(count("Q_master_detay") + count("Q_master_delete"), 0);
}

// A component chosen for a quantity of 2: a zero-priced "BAR" line of 2 and its queue row, under one new
// line-link number, with the table's waiter and the main product as the note.
TEST_F(OptionsWindowFixture, AMenuComponentWritesItsLineAndQueueRow) {
    const double before = db().scalar(QStringLiteral("SELECT SILME_NO FROM Q_SETUP")).toDouble();
    open(QStringLiteral("K1"), 15, 2);
    chooseComponent(QStringLiteral("Kola"));
    click("AdvGlowButton3");

    const auto lines =
        db().rows(QStringLiteral("SELECT sil, hall_name, Masa, ReceteKodu, ReceteAdi, department, mal, "
                                 "bfiyat, total, adet, yaz, sip_time, waiter, ozellik FROM Q_master_detay"));
    ASSERT_EQ(lines.size(), 1);
    const QSqlRecord &l = lines.first();
    EXPECT_DOUBLE_EQ(l.value("sil").toDouble(), before + 1);
    EXPECT_EQ(l.value("hall_name").toString(), Salon);
    EXPECT_EQ(l.value("Masa").toString(), QStringLiteral("3"));
    EXPECT_EQ(l.value("ReceteKodu").toString(), QStringLiteral("KL1"));
    EXPECT_EQ(l.value("ReceteAdi").toString(), QStringLiteral("Kola"));
    EXPECT_EQ(l.value("department").toString(), QStringLiteral("BAR"));
    EXPECT_DOUBLE_EQ(l.value("mal").toDouble() + l.value("bfiyat").toDouble() + l.value("total").toDouble(), 0);
    EXPECT_DOUBLE_EQ(l.value("adet").toDouble(), 2);
    EXPECT_EQ(l.value("yaz").toInt(), 0);
    EXPECT_EQ(l.value("sip_time").toString(), QStringLiteral("12:34:56"));
    EXPECT_EQ(l.value("waiter").toString(), QStringLiteral("Ali Garson"));
    EXPECT_EQ(l.value("ozellik").toString(), Product);

    const auto queue = db().rows(QStringLiteral("SELECT sil, gndr, hall_name, masa, ReceteKodu, ReceteAdi, adet, "
                                                "department, articel_id, total, ozellik FROM Q_master_delete"));
    ASSERT_EQ(queue.size(), 1);
    const QSqlRecord &q = queue.first();
    EXPECT_DOUBLE_EQ(q.value("sil").toDouble(), before + 1);
    EXPECT_EQ(q.value("gndr").toString(), QStringLiteral("gonder"));
    EXPECT_EQ(q.value("hall_name").toString(), Salon);
    EXPECT_EQ(q.value("masa").toString(), QStringLiteral("3"));
    EXPECT_EQ(q.value("ReceteKodu").toString(), QStringLiteral("KL1"));
    EXPECT_EQ(q.value("ReceteAdi").toString(), QStringLiteral("Kola"));
    EXPECT_DOUBLE_EQ(q.value("adet").toDouble(), 2);
    EXPECT_EQ(q.value("department").toString(), QStringLiteral("BAR"));
    EXPECT_EQ(q.value("articel_id").toInt(), 1);
    EXPECT_DOUBLE_EQ(q.value("total").toDouble(), 0);
    EXPECT_EQ(q.value("ozellik").toString(), Product);
    EXPECT_EQ(win->pnldeger(), QString());
}

// Without a waiter on the header the component line takes the waiter taking the order, captured when the
// window opened.
TEST_F(OptionsWindowFixture, AComponentLineFallsBackToTheWaiterTakingTheOrder) {
    db().exec(QStringLiteral("UPDATE Q_master_table SET waiter = '' WHERE hall_name = ? AND Masa = '3'"), {Salon});
    ctx().CurrentWaiter = QStringLiteral("Veli Garson");
    open();
    ctx().CurrentWaiter.clear();
    chooseComponent(QStringLiteral("Ayran"));
    click("AdvGlowButton3");
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT waiter FROM Q_master_detay")).toString(),
              QStringLiteral("Veli Garson"));
}

// "Menu Secim" writes nothing, nor does a component taken out of the group while the window was open.
TEST_F(OptionsWindowFixture, NoComponentOrAVanishedOneWritesNothing) {
    open();
    click("AdvGlowButton3");
    open();
    chooseComponent(QStringLiteral("Kola"));
    db().exec(QStringLiteral("DELETE FROM Q_Items_D_Urun WHERE ADI = 'Kola'"));
    click("AdvGlowButton3");
    EXPECT_FALSE(win->isVisible());
    EXPECT_EQ(count("Q_master_detay") + count("Q_master_delete"), 0);
}

// A component of another group is not found in this one.
using LineOptionsLogic = test::SampleDbTest;

TEST_F(LineOptionsLogic, AComponentOfAnotherGroupIsIgnored) {
    db().exec(
        QStringLiteral("INSERT INTO Q_Items_D_Urun (MD_ID, GRUP, KODU, ADI) VALUES (3, 'TATLILAR', 'SU1', 'Su')"));
    LineOptionsRequest request;
    request.table = {Salon, QStringLiteral("3")};
    LineOptions logic(db(), request);
    EXPECT_FALSE(logic.writeMenuComponent(Group, QStringLiteral("Su"), Product, 1, QString()));
    EXPECT_TRUE(logic.writeMenuComponent(QStringLiteral("TATLILAR"), QStringLiteral("Su"), Product, 1, QString()));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Q_master_detay")).toInt(), 1);
}

// The component line is a line of the table like any other: while another terminal is closing the table
// it is refused, and nothing is written.
TEST_F(LineOptionsLogic, AComponentWaitsForNoCloseOfAnotherTerminal) {
    db().exec(
        QStringLiteral("INSERT INTO Q_Items_D_Urun (MD_ID, GRUP, KODU, ADI) VALUES (3, 'TATLILAR', 'SU1', 'Su')"));
    db().exec(QStringLiteral("UPDATE Q_master_table SET kapanis_pc = 'TERM-9', kapanis_zamani = ? "
                             "WHERE hall_name = ? AND Masa = '3'"),
              {Clock::now().toString(Qt::ISODateWithMs), Salon});
    LineOptionsRequest request;
    request.table = {Salon, QStringLiteral("3")};
    LineOptions logic(db(), request);
    EXPECT_THROW(logic.writeMenuComponent(QStringLiteral("TATLILAR"), QStringLiteral("Su"), Product, 1, QString()),
                 TableClosingError);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Q_master_detay")).toInt(), 0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Q_master_delete")).toInt(), 0);
}

// Handed its request without a context: the table's waiter falls back to the request's waiter taking the
// order, and the audit row of an item on the house names the request's table, bill, operator and header
// total; the result carries the hand-off values it set (the others as handed in) and the day written.
TEST_F(LineOptionsLogic, TheRequestNamesTheWaiterAndTheAuditRow) {
    LineOptionsRequest request;
    request.table = {Salon, QStringLiteral("3")};
    request.currentWaiter = QStringLiteral("Veli Garson");
    request.bill = 42;
    request.operatorName = QStringLiteral("Mehmet Müdür");
    request.log.LogService = 7.5;
    request.log.LogQuantity = 3;
    request.headerTotal = 120;
    LineOptions logic(db(), request);

    db().exec(QStringLiteral("UPDATE Q_master_table SET waiter = '' WHERE hall_name = ? AND Masa = '3'"), {Salon});
    EXPECT_EQ(logic.tableWaiter(), QStringLiteral("Veli Garson"));
    db().exec(QStringLiteral("UPDATE Q_master_table SET waiter = 'Ali Garson' WHERE hall_name = ? AND Masa = '3'"),
              {Salon});
    EXPECT_EQ(logic.tableWaiter(), QStringLiteral("Ali Garson"));

    const LineOptionsResult result = logic.logComplimentary(Product, 2);
    EXPECT_EQ(result.logDay, Clock::today());
    EXPECT_EQ(result.log.LogReason, QStringLiteral("Urun Ikram"));
    EXPECT_EQ(result.log.LogItem, Product + QStringLiteral(" Adet: 2"));
    EXPECT_DOUBLE_EQ(result.log.LogQuantity, 0);
    EXPECT_DOUBLE_EQ(result.log.LogService, 7.5);
    const auto rows = db().rows(QStringLiteral("SELECT username, hall_name, masa, adisyon, total, servis FROM Q_bugs"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value("username").toString(), QStringLiteral("Mehmet Müdür"));
    EXPECT_EQ(rows[0].value("hall_name").toString(), Salon);
    EXPECT_EQ(rows[0].value("masa").toString(), QStringLiteral("3"));
    EXPECT_DOUBLE_EQ(rows[0].value("adisyon").toDouble(), 42);
    EXPECT_DOUBLE_EQ(rows[0].value("total").toDouble(), 120);
    EXPECT_DOUBLE_EQ(rows[0].value("servis").toDouble(), 7.5);
}

// "Ikram Işle" refused (a code without the right, then "Close") changes nothing and leaves the window open.
TEST_F(OptionsWindowFixture, ComplimentaryRefusedChangesNothing) {
    win->setPnldeger(QStringLiteral("0"));
    open(QString(), 15, 2);
    win->setEdttop(1.5);
    answerCode(QString::fromLatin1(SampleRestaurant::PlainCashierCode));
    click("AdvGlowButton2");
    EXPECT_TRUE(win->isVisible());
    EXPECT_DOUBLE_EQ(win->edttop(), 1.5);
    EXPECT_EQ(win->pnldeger(), QStringLiteral("0"));
    EXPECT_EQ(count("Q_bugs"), 0);
}

// Accepted: the extra price takes the price carrier back off, the audit row names the item and its
// quantity, the marker keeps its value and the window closes.
TEST_F(OptionsWindowFixture, ComplimentaryAcceptedZeroesThePriceAndLogsIt) {
    win->setPnldeger(QStringLiteral("0"));
    open(QString(), 15, 2);
    key(QStringLiteral("A"));
    answerCode(QString::fromLatin1(SampleRestaurant::CashierCode));
    click("AdvGlowButton2");
    EXPECT_FALSE(win->isVisible());
    EXPECT_DOUBLE_EQ(win->edttop(), -15);
    EXPECT_EQ(win->pnldeger(), QStringLiteral("0"));

    const auto rows =
        db().rows(QStringLiteral("SELECT sebep, URUN_ADI, ADET, deta, username, hall_name, masa FROM Q_bugs"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value("sebep").toString(), QStringLiteral("Urun Ikram"));
    EXPECT_EQ(rows[0].value("URUN_ADI").toString(), Product + QStringLiteral(" Adet: 2"));
    EXPECT_DOUBLE_EQ(rows[0].value("ADET").toDouble(), 0);
    EXPECT_EQ(rows[0].value("deta").toString(), QStringLiteral("Özellik Ekle"));
    EXPECT_EQ(rows[0].value("username").toString(), Ayse);
    EXPECT_EQ(rows[0].value("hall_name").toString(), Salon);
    EXPECT_EQ(rows[0].value("masa").toString(), QStringLiteral("3"));
    // The main window's context keeps the audit values and the day of the row.
    EXPECT_EQ(ctx().log.LogReason, QStringLiteral("Urun Ikram"));
    EXPECT_EQ(ctx().tarih, Clock::today());
}

// The on-screen keyboard types at the cursor, small letters by Turkish casing, and erases; "Temizle"
// clears the note and the extra price; the note stops at the order line's note width.
TEST_F(OptionsWindowFixture, KeyboardTypesTheNoteAndTemizleClearsIt) {
    open();
    key(QStringLiteral("İ"));
    key(QStringLiteral("Aa"));
    key(QStringLiteral("i"));
    key(QStringLiteral("ı"));
    key(QStringLiteral("ç"));
    key(QStringLiteral("Boşluk"));
    key(QStringLiteral("7"));
    key(QStringLiteral("←"));
    EXPECT_EQ(win->note(), QStringLiteral("İiıç "));

    win->setEdttop(2);
    click("AdvGlowButton1");
    EXPECT_EQ(win->note(), QString());
    EXPECT_DOUBLE_EQ(win->edttop(), 0);
    EXPECT_EQ(test::child<QLineEdit>(win, QStringLiteral("edttop"))->text(), QStringLiteral("0"));

    for (int i = 0; i < 205; ++i)
        key(QStringLiteral("a"));
    EXPECT_EQ(win->note().size(), 200);
}

// Drawn as the program draws it, the window fits an 800 × 600 screen under a title bar, "Tamam" inside.
TEST_F(OptionsWindowFixture, FitsTheSmallestScreenUnderATitleBar) {
    constexpr int TitleBar = 20;
    ASSERT_TRUE(applyWindowStyle(*qApp, QStringLiteral("Iceberg Classico")));
    open();
    EXPECT_LE(win->minimumSizeHint().width(), 800);
    EXPECT_LE(win->minimumSizeHint().height(), 600 - TitleBar);
    win->resize(800, 600 - TitleBar);
    QCoreApplication::processEvents();
    for (const char *name : {"AdvGlowButton1", "AdvGlowButton2", "AdvGlowButton3"}) {
        auto *b = test::child<QPushButton>(win, QString::fromLatin1(name));
        EXPECT_LE(b->mapTo(win, QPoint(b->width(), b->height())).y(), win->height()) << name;
        EXPECT_LE(b->mapTo(win, QPoint(b->width(), b->height())).x(), win->width()) << name;
    }
}

// Options that would not fit the note beside what was typed are refused: the window stays open with the
// note, the ticks and the extra price as they were, so that nothing is charged the kitchen never sees.
TEST_F(OptionsWindowFixture, TamamRefusesOptionsThatDoNotFitTheNote) {
    win->setPnldeger(QStringLiteral("0"));
    open(QString());
    const QString typed(195, QLatin1Char('a'));
    test::child<QPlainTextEdit>(win, QStringLiteral("mmo1"))->setPlainText(typed);
    tick(QStringLiteral("Acılı"));
    DialogAnswers::push(AnswerOk);
    click("AdvGlowButton3");
    EXPECT_EQ(DialogAnswers::pendingCount(), 0);
    EXPECT_TRUE(win->isVisible());
    EXPECT_EQ(DialogAnswers::lastShown().kind, QStringLiteral("message"));
    EXPECT_EQ(win->note(), typed);
    EXPECT_DOUBLE_EQ(win->edttop(), 0);
    EXPECT_EQ(win->pnldeger(), QStringLiteral("0"));

    // With room for it, the same option is taken.
    test::child<QPlainTextEdit>(win, QStringLiteral("mmo1"))->setPlainText(typed.left(194));
    click("AdvGlowButton3");
    EXPECT_FALSE(win->isVisible());
    EXPECT_EQ(win->note(), typed.left(194) + QStringLiteral(" Acılı"));
    EXPECT_DOUBLE_EQ(win->edttop(), 1.5);
}

} // namespace
