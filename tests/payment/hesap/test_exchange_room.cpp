// The payment window's exchange page and its room charge, driven as the cashier does: the currency and
// its rate of the day, the value, "Kaydet" with its refusals, and "Oda Kredi" on a hotel table with the
// folio's totals, the account and journal rows and the table freed.
#include "support/fixtures.h"

#include "app/db/db.h"
#include "app/dorek_data_frm.h"
#include "app/numbers.h"
#include "payment/hesap/exchange.h"
#include "payment/hesap/hesap_frm.h"
#include "payment/hesap/room_charge.h"
#include "platform/dialog_answers.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlRecord>

#include <gtest/gtest.h>

inline void PrintTo(const QStringList &texts, std::ostream *os) {
    *os << "\n  " << texts.join("\n  ").toStdString();
}

using namespace molvet;

namespace {

const QString Salon = QString::fromUtf8(SampleRestaurant::Hall);
const QString Table = QStringLiteral("4");
const QString Cashier = QString::fromUtf8(SampleRestaurant::CashierName);

// Every row of a statement, each as its values joined by "|" (numbers in their shortest form).
QStringList rowsOf(Db &db, const QString &sql) {
    QStringList out;
    for (const QSqlRecord &r : db.rows(sql)) {
        QStringList cells;
        for (int i = 0; i < r.count(); ++i) {
            const QVariant v = r.value(i);
            cells << (v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 12) : v.toString());
        }
        out << cells.join('|');
    }
    return out;
}

class PaymentPagesTest : public test::FloorTest {
protected:
    void SetUp() override {
        test::FloorTest::SetUp();
        main->prepareFromLogin(Cashier, Terminal, Salon);
        context().pos_ed = Salon;
        context().masano = Table;
        context().adi_ed = 1001;
        context().panel.kuv_ed = 2;
        // The table billed: two lines of 100 and 50, a discount of 10, the bill's journal placeholder.
        db().exec("UPDATE Q_master_table SET waiter = 'Ali Garson', adisyaz = 1, Adsno = 1001, total = 150, "
                  "subtotal = 140, indtotal = 10, HESADI = '101' WHERE hall_name = ? AND Masa = ?",
                  {Salon, Table});
        db().exec("INSERT INTO Q_master_detay (hall_name, Masa, ReceteKodu, ReceteAdi, adet, bfiyat, total, waiter) "
                  "VALUES (?, ?, '2003', 'Karışık Izgara', 1, 100, 100, 'Ali Garson'), "
                  "(?, ?, '3001', 'Sütlaç', 2, 25, 50, 'Ali Garson')",
                  {Salon, Table, Salon, Table});
        db().exec("INSERT INTO Q_adisyon (adisyon, hall_name, masa) VALUES (1001, ?, ?)", {Salon, Table});
    }
    void TearDown() override {
        if (w)
            w->hide();
        test::FloorTest::TearDown();
    }

    Thesap_frm *open() {
        w = windows.hesap_frm;
        w->setAmountDue(140);
        w->show();
        QCoreApplication::processEvents();
        return w;
    }
    QLineEdit *edit(const char *name) { return test::child<QLineEdit>(w, QString::fromLatin1(name)); }
    void press(const char *name) { test::child<QPushButton>(w, QString::fromLatin1(name))->click(); }
    int count(const char *table) {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(table)).toInt();
    }
    // What every operation here may write.
    QList<int> written() {
        return {count("exchanget"),   count("Q_Kasa_Detay"), count("folioextra"),    count("Q_Customer_details"),
                count("Q_Items_mov"), count("Q_bugs"),       count("Q_master_detay")};
    }

    Thesap_frm *w = nullptr;
};

TEST_F(PaymentPagesTest, ANewInstallationOffersThreeCurrencies) {
    EXPECT_EQ(rowsOf(db(), "SELECT kisa, ad FROM kurtanim ORDER BY kisa"),
              (QStringList{"EUR|Euro", "GBP|İngiliz Sterlini", "USD|Amerikan Doları"}));
    EXPECT_EQ(count("Q_Pda_Rack"), 0);
}

// 100 euros at the day's 30.5: the value 3050, one exchange row and the two cash-book rows (the euros
// taken in, the cash paid out); the page is emptied and the table is not touched.
TEST_F(PaymentPagesTest, ExchangeBooksTheDaysRate) {
    db().exec("INSERT INTO kur (kurdate, kisa, ad, tlal, tlsat) VALUES (?, 'EUR', 'Euro', 30, 30.5), "
              "(?, 'EUR', 'Euro', 29, 29.5)",
              {Clock::today(), Clock::today().addDays(-1)});
    open();
    auto *dvz = test::child<QComboBox>(w, "dvz");
    ASSERT_EQ(dvz->count(), 3);
    EXPECT_EQ(dvz->currentText(), "");
    dvz->setCurrentText("EUR");
    EXPECT_EQ(edit("fiy")->text(), FloatToStr(30.5));
    edit("mik")->setText("100");
    EXPECT_EQ(edit("topla")->text(), "3050");
    press("AdvGlassButton1");

    EXPECT_TRUE(DialogAnswers::shown().isEmpty());
    const QString day = Clock::today().toString(Qt::ISODate);
    EXPECT_EQ(rowsOf(db(), "SELECT kisa, kisacevir, toplam, kur, miktar, istar, emp FROM exchanget"),
              QStringList{"EUR|TL|3050|30.5|100|" + day + "|" + Cashier});
    EXPECT_EQ(
        rowsOf(db(), "SELECT HESADI, Saat, Tarih, Detay, Q_odemetipi, Borc, Alacak, AHESAP, AADI "
                     "FROM Q_Kasa_Detay ORDER BY KAYIT_NO"),
        (QStringList{Cashier + "|12:30:00|" + day + "|EUR  Döviz Bozdurma|EUR|0|100|" + Cashier + "|" + Cashier,
                     Cashier + "|12:30:00|" + day + "|EUR  Döviz Bozdurma|NAKIT|3050|0|" + Cashier + "|" + Cashier}));
    for (const char *f : {"fiy", "mik", "topla"})
        EXPECT_EQ(edit(f)->text(), "") << f;
    EXPECT_EQ(dvz->currentText(), "");
    EXPECT_EQ(rowsOf(db(), "SELECT subtotal, adisyaz FROM Q_master_table WHERE hall_name = 'SALON' AND Masa = '4'"),
              QStringList{"140|1"});
}

// "Kaydet" refuses in its order, each time writing nothing: no currency, no rate for today, no
// quantity, no value, and a rate or quantity that is not a number above 0.
TEST_F(PaymentPagesTest, ExchangeRefusalsWriteNothing) {
    db().exec("INSERT INTO kur (kurdate, kisa, tlsat) VALUES (?, 'EUR', 30.5), (?, 'USD', 28)",
              {Clock::today(), Clock::today().addDays(-1)});
    open();
    auto *dvz = test::child<QComboBox>(w, "dvz");
    // The day has no rate for the dollar: the rate stays empty.
    dvz->setCurrentText("USD");
    EXPECT_EQ(edit("fiy")->text(), "");
    edit("mik")->setText("10");
    DialogAnswers::push(AnswerTamam);
    press("AdvGlassButton1");
    EXPECT_EQ(DialogAnswers::lastShown().instruction, exchange::RateEmpty.instruction);
    // A quantity that is not a number is worth "0".
    dvz->setCurrentText("EUR");
    edit("mik")->setText("abc");
    EXPECT_EQ(edit("topla")->text(), "0");

    struct Case {
        const char *code, *rate, *quantity, *total;
        const TaskText &refusal;
    } cases[] = {
        {"", "30.5", "100", "3050", exchange::TypeEmpty},     {"EUR", "", "100", "3050", exchange::RateEmpty},
        {"EUR", "30.5", "", "3050", exchange::QuantityEmpty}, {"EUR", "30.5", "100", "", exchange::TotalEmpty},
        {"EUR", "30.5", "abc", "0", exchange::NotANumber},    {"EUR", "30.5", "0", "0", exchange::NotANumber},
        {"EUR", "0", "100", "0", exchange::NotANumber},       {"EUR", "30.5", "-5", "-152.5", exchange::NotANumber},
        {"EUR", "x", "100", "0", exchange::NotANumber},
    };
    Exchange exchange(db());
    for (const Case &k : cases) {
        SCOPED_TRACE(std::string(k.code) + "/" + k.rate + "/" + k.quantity + "/" + k.total);
        const ExchangeStop stop =
            exchange.book({QString::fromLatin1(k.code), QString::fromLatin1(k.rate), QString::fromLatin1(k.quantity),
                           QString::fromLatin1(k.total), Clock::today(), Cashier});
        EXPECT_EQ(exchangeStopText(stop).instruction, k.refusal.instruction);
    }
    EXPECT_EQ(count("exchanget"), 0);
    EXPECT_EQ(count("Q_Kasa_Detay"), 0);
}

class RoomChargeTest : public PaymentPagesTest {
protected:
    void SetUp() override {
        PaymentPagesTest::SetUp();
        db().exec("UPDATE Q_Admin SET otel = 1 WHERE hall_name = ?", {Salon});
        // Room 101 (as the hotel program pads it) had an earlier stay; the latest folio is reservation 700,
        // with 40 paid and two earlier charges.
        db().exec("INSERT INTO folioex (rezno, odano, musteriadi, topalacak) VALUES (500, '101 ', 'Eski Misafir', 0), "
                  "(700, '101 ', 'John Smith', 40)");
        db().exec("INSERT INTO folioextra (rezno, odano, musteriadi, detay, borc, topborc, topalacak, kalan) VALUES "
                  "(500, '101', 'Eski Misafir', '900', 80, 80, 0, 80), "
                  "(700, '101', 'John Smith', '990', 100, 300, 40, 260), "
                  "(700, '101', 'John Smith', '995', 200, 300, 40, 260)");
    }
    QStringList folio() {
        return rowsOf(db(), "SELECT rezno, odano, musteriadi, detay, borc, alacak, topborc, topalacak, kalan, emp, "
                            "ack FROM folioextra ORDER BY auto_no");
    }
};

// "Oda Kredi" with two earlier charges on the room's latest reservation: a third charge of the bill's
// 140, every charge of that reservation at the new totals (earlier stays untouched), the hall account's
// movement, the journal row, the stock rows (the discount of 10 on 150 rounds to 7 %), and the table
// free; no cash-book, audit or register row.
TEST_F(RoomChargeTest, ChargesTheBillToTheLatestFolio) {
    open();
    auto *btn7 = test::child<QPushButton>(w, "btn7");
    ASSERT_TRUE(btn7->isVisible());
    DialogAnswers::push(AnswerYes);
    btn7->click();

    EXPECT_EQ(DialogAnswers::lastShown().text, room_charge::ChargeQuestion.instruction);
    EXPECT_EQ(folio(),
              (QStringList{"500|101|Eski Misafir|900|80|0|80|0|80||", "700|101|John Smith|990|100|0|440|40|400||",
                           "700|101|John Smith|995|200|0|440|40|400||",
                           "700|101 |John Smith|1001|140|0|440|40|400|" + Cashier + "|SALON"}));
    const QString day = Clock::today().toString(Qt::ISODate);
    EXPECT_EQ(rowsOf(db(), "SELECT Pax, Saat, Tarih, HESNO, HESADI, Grup, ads, Detay, Q_odemetipi, Borc, Alacak, "
                           "Garson, Salon, indirim FROM Q_Customer_details"),
              QStringList{"2|12:30:00|" + day + "|SALON|101|Kasa|1001|KREDI|KREDI|140|0|Ali Garson|SALON|10"});
    EXPECT_EQ(rowsOf(db(), "SELECT adisyon, detay, islem, tarih, saat, kasiyer, garson, cari, tutar, ind, servis, "
                           "hall_name, masa FROM Q_adisyon"),
              QStringList{"1001|0|KREDI|" + day + "|12:30:00|" + Cashier + "|Ali Garson|101|140|10|0|SALON|4"});
    EXPECT_EQ(rowsOf(db(), "SELECT Islem, StokKodu, Adet, Tutar, HESNO, hesgrup FROM Q_Items_mov ORDER BY S_ID"),
              (QStringList{"Satış|2003|1|93|SALON|Kasa", "Satış|3001|2|46.5|SALON|Kasa"}));
    EXPECT_EQ(rowsOf(db(), "SELECT subtotal, Adsno, HESADI, waiter FROM Q_master_table "
                           "WHERE hall_name = 'SALON' AND Masa = '4'"),
              QStringList{"0|0||"});
    EXPECT_EQ(count("Q_master_detay"), 0);
    EXPECT_EQ(count("Q_Kasa_Detay"), 0);
    EXPECT_EQ(count("Q_bugs"), 0);
    EXPECT_EQ(count("Q_yazarkasa_C"), 0);
    EXPECT_TRUE(context().masano.isEmpty());
    EXPECT_FALSE(w->isVisible());
}

// On a terminal that hands checks to the outside back-office database (an SQLite file standing in), the
// room charge hands nothing over: no check, no counter moved.
TEST_F(RoomChargeTest, NothingGoesToTheOutsideDatabase) {
    db().exec("UPDATE Q_admin_c SET ibmaktar = 1");
    const QList<QStringList> counters = {rowsOf(db(), "SELECT kasano, masa FROM Q_IBM_ENT")};
    const QString name = QString::fromLatin1(Tdorek_data_frm::IbmConnectionName);
    {
        QSqlDatabase link = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        link.setDatabaseName(database.dir() + QStringLiteral("/outside.db"));
        ASSERT_TRUE(link.open());
        Db outside(link);
        outside.exec("CREATE TABLE CHECK_HEADER (ID INTEGER, TABLE_NUM INTEGER)");
        outside.exec("CREATE TABLE CHECK_LINE (ID INTEGER, FK_CHECK_HEADER INTEGER)");
        open();
        DialogAnswers::push(AnswerYes);
        press("btn7");
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(count("Q_master_detay"), 0);
        EXPECT_EQ(outside.scalar("SELECT COUNT(*) FROM CHECK_HEADER").toInt(), 0);
        EXPECT_EQ(outside.scalar("SELECT COUNT(*) FROM CHECK_LINE").toInt(), 0);
        EXPECT_EQ(QList<QStringList>{rowsOf(db(), "SELECT kasano, masa FROM Q_IBM_ENT")}, counters);
        link.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// A table whose account is no room of a folio, and "Hayır" to the question: nothing is written and the
// window stays open. A hall without the hotel switch shows no "Oda Kredi".
TEST_F(RoomChargeTest, NoRoomOrNoWritesNothing) {
    const QStringList folioBefore = folio();
    const QList<int> before = written();

    db().exec("UPDATE Q_master_table SET HESADI = 'Deniz Yılmaz' WHERE hall_name = ? AND Masa = ?", {Salon, Table});
    open();
    DialogAnswers::push(AnswerTamam);
    press("btn7");
    EXPECT_EQ(DialogAnswers::lastShown().instruction, room_charge::RoomNotFound.instruction);
    EXPECT_EQ(DialogAnswers::shown().size(), 1);
    w->hide();

    db().exec("UPDATE Q_master_table SET HESADI = '101' WHERE hall_name = ? AND Masa = ?", {Salon, Table});
    open();
    DialogAnswers::push(AnswerNo);
    press("btn7");
    EXPECT_EQ(DialogAnswers::lastShown().text, room_charge::ChargeQuestion.instruction);
    EXPECT_TRUE(w->isVisible());

    EXPECT_EQ(folio(), folioBefore);
    EXPECT_EQ(written(), before);
    EXPECT_EQ(rowsOf(db(), "SELECT islem FROM Q_adisyon"), QStringList{""});
    EXPECT_EQ(context().masano, Table);
    w->hide();

    db().exec("UPDATE Q_Admin SET otel = 0 WHERE hall_name = ?", {Salon});
    open();
    EXPECT_FALSE(test::child<QPushButton>(w, "btn7")->isVisible());
}

} // namespace
