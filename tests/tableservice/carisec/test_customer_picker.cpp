// The customer picker and the new customer card: the cards offered (never a hall's own account) and
// their searches, "Cari Seç" and "Cari Iptal" on a table with its totals, the wristband refusal, a
// room from "Rooms", "B/A Güncelle", and the new card's checks and row.
#include "support/dialogs.h"
#include "support/fixtures.h"

#include "app/db/db.h"
#include "app/numbers.h"
#include "platform/dialog_answers.h"
#include "platform/style.h"
#include "tableservice/carisec/carisec_frm.h"
#include "tableservice/carisec/customer_picker.h"
#include "tableservice/carisec/yenimusteri_frm.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

inline void PrintTo(const QStringList &texts, std::ostream *os) {
    *os << '"' << texts.join("\", \"").toStdString() << '"';
}

using namespace molvet;

namespace {

const QString Salon = QString::fromUtf8(SampleRestaurant::Hall);
const QString Table = QStringLiteral("4");
const QString Deniz = QStringLiteral("Deniz Yılmaz");

class PickerTest : public test::FloorTest {
protected:
    void SetUp() override {
        test::FloorTest::SetUp();
        main->prepareFromLogin(QString::fromUtf8(SampleRestaurant::CashierName), Terminal, Salon);
        context().pos_ed = Salon;
        context().masano = Table;
        picker = windows.carisec_frm;
    }
    void TearDown() override {
        for (QWidget *w :
             {static_cast<QWidget *>(windows.carisec_frm), static_cast<QWidget *>(windows.yenimusteri_frm)})
            if (w)
                w->hide();
        test::FloorTest::TearDown();
    }

    // Lines of 120 and 80 on the table, billed and printed; the header as given.
    void billTable(const QString &headerSet = {}) {
        for (double total : {120.0, 80.0})
            db().exec("INSERT INTO Q_master_detay (hall_name, Masa, ReceteKodu, ReceteAdi, adet, bfiyat, total) "
                      "VALUES (?, ?, '2003', 'Karışık Izgara', 1, ?, ?)",
                      {Salon, Table, total, total});
        db().exec("UPDATE Q_master_table SET total = 200, subtotal = 200, adisyaz = 1, Adsno = 1001, waiter = "
                  "'Ali Garson' WHERE hall_name = ? AND Masa = ?",
                  {Salon, Table});
        if (!headerSet.isEmpty())
            db().exec("UPDATE Q_master_table SET " + headerSet + " WHERE hall_name = ? AND Masa = ?", {Salon, Table});
    }
    QSqlRecord header() {
        return db()
            .rows("SELECT HESADI, total, subtotal, indtotal, indpercent, servpercent, servtotal, adisyaz "
                  "FROM Q_master_table WHERE hall_name = ? AND Masa = ?",
                  {Salon, Table})
            .first();
    }
    static qint64 c(const QSqlRecord &r, const char *column) { return cents(r.value(column).toDouble()); }

    // Runs fn on the picker once it is shown modally.
    void onPicker(std::function<void(Tcarisec_frm *)> fn) {
        pickerWatch = test::whenModalShown([fn](QWidget *w) { fn(qobject_cast<Tcarisec_frm *>(w)); });
    }
    test::ModalWatch pickerWatch;
    static void press(QWidget *w, const char *name) { test::child<QPushButton>(w, name)->click(); }
    static QStringList cardNames(QWidget *w) {
        QStringList names;
        auto *list = test::child<QListWidget>(w, "DBAdvCardList1");
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->text().section('\n', 0, 0);
        return names;
    }
    void pressCariSec() {
        auto *button = test::child<QPushButton>(main.get(), "AdvGlowButton18");
        button->setEnabled(true);
        button->click();
    }

    Tcarisec_frm *picker = nullptr;
};

// "Cari Seç" in a hall that applies the customer's own discount: the account chosen by its name goes
// onto the table, its 10 % comes off the line total, and the printed bill no longer counts as printed.
// An account registered to the wristband system is refused first and the picker stays open.
TEST_F(PickerTest, CariSecPutsTheAccountOnTheTableWithItsDiscount) {
    db().exec("UPDATE Q_Admin SET auto_cust_ind = 1 WHERE hall_name = ?", {Salon});
    db().exec("UPDATE Q_Customer SET auto_ind = 10 WHERE HESADI = ?", {Deniz});
    db().exec("INSERT INTO Q_Customer (HESNO, HESADI, Grup, ustlimit) VALUES ('120.002', 'Deniz Bileklik', "
              "'Müşteri', -1)");
    db().exec("INSERT INTO A_Pool (C_ID) VALUES ('120.002')");
    billTable();
    context().panel.cari_ed.clear();

    bool refusedAndOpen = false;
    onPicker([&](Tcarisec_frm *w) {
        auto *name = test::child<QLineEdit>(w, "Edit2");
        name->setText("Deniz B");
        EXPECT_EQ(cardNames(w), QStringList{"Deniz Bileklik"});
        DialogAnswers::push(AnswerOk);
        press(w, "btn5");
        refusedAndOpen = w->isVisible() && DialogAnswers::lastShown().text == customer_picker::WristbandCustomer &&
                         context().panel.cari_ed.isEmpty();
        name->setText("Deniz Y");
        press(w, "btn5");
    });
    pressCariSec();
    EXPECT_TRUE(refusedAndOpen);
    EXPECT_EQ(context().panel.cari_ed, Deniz);
    const QSqlRecord h = header();
    EXPECT_EQ(h.value("HESADI").toString(), Deniz);
    EXPECT_EQ(c(h, "indtotal"), 2000);
    EXPECT_EQ(c(h, "subtotal"), 18000);
    EXPECT_EQ(c(h, "indpercent"), 0);
    EXPECT_EQ(h.value("adisyaz").toInt(), 0);
    EXPECT_EQ(context().masahar.HESADI, Deniz);
}

// "Cari Seç" on a table without lines shows nothing; "&Kapat" leaves the table's account as it was and
// a bill whose amount did not change stays printed.
TEST_F(PickerTest, CariSecOnAFreeTableOrClosedPickerChangesNothing) {
    context().panel.cari_ed = Deniz;
    pressCariSec();
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(header().value("HESADI").toString(), "");

    billTable(QStringLiteral("HESADI = '") + Deniz + "'");
    onPicker([](Tcarisec_frm *w) { press(w, "SpeedButton2"); });
    pressCariSec();
    const QSqlRecord h = header();
    EXPECT_EQ(h.value("HESADI").toString(), Deniz);
    EXPECT_EQ(c(h, "subtotal"), 20000);
    EXPECT_EQ(h.value("adisyaz").toInt(), 1);
}

// "Cari Iptal" on a table with a customer, a discount and a service: the customer, the discount and the
// service are gone, the amount due is the line total again, the bill is no longer printed, and cari_ed
// is empty.
TEST_F(PickerTest, CariIptalTakesTheCustomerOffAndRecomputes) {
    billTable(QStringLiteral("HESADI = '") + Deniz +
              "', indpercent = 10, indtotal = 20, servpercent = 5, servtotal = 10, subtotal = 190");
    context().panel.cari_ed = Deniz;
    onPicker([](Tcarisec_frm *w) { press(w, "btncip"); });
    EXPECT_EQ(picker->pick(PickerMode::Table), QDialog::Accepted);
    const QSqlRecord h = header();
    EXPECT_EQ(h.value("HESADI").toString(), "");
    for (const char *zero : {"indpercent", "indtotal", "servpercent", "servtotal"})
        EXPECT_EQ(c(h, zero), 0) << zero;
    EXPECT_EQ(c(h, "total"), 20000);
    EXPECT_EQ(c(h, "subtotal"), 20000);
    EXPECT_EQ(h.value("adisyaz").toInt(), 0);
    EXPECT_TRUE(context().panel.cari_ed.isEmpty());
    EXPECT_EQ(cents(context().masahar.subtotal), 20000);
}

// As a plain chooser (the invoice, the account window) the picker only returns the card: no "Cari Iptal",
// and neither cari_ed nor the table changes. A room double-clicked on "Rooms" goes into cari_ed when
// the picker works for the table.
TEST_F(PickerTest, ChooserModeOnlyReturnsTheCardAndRoomsGoToTheTable) {
    billTable();
    context().panel.cari_ed = QStringLiteral("önceki");
    bool cancelHidden = false;
    onPicker([&](Tcarisec_frm *w) {
        cancelHidden = !test::child<QPushButton>(w, "btncip")->isVisible();
        test::child<QLineEdit>(w, "Edit2")->setText("Deniz");
        press(w, "btn5");
    });
    EXPECT_EQ(picker->pick(PickerMode::Choose), QDialog::Accepted);
    EXPECT_TRUE(cancelHidden);
    ASSERT_TRUE(picker->currentCard().has_value());
    EXPECT_EQ(picker->currentCard()->HESNO, "120.001");
    EXPECT_EQ(picker->currentCard()->Adres, "Moda Cad. 5 Kadıköy");
    EXPECT_EQ(context().panel.cari_ed, "önceki");
    EXPECT_EQ(header().value("HESADI").toString(), "");

    db().exec("INSERT INTO Q_Pda_Rack (odano, musteriadi, pansiyon, uyruk) VALUES ('102', 'Anna Berg', 'HB', 'SE'), "
              "('101', 'John Smith', 'AI', 'UK')");
    onPicker([](Tcarisec_frm *w) {
        auto *rooms = test::child<QTableWidget>(w, "cxGrid1DBCardView1");
        ASSERT_EQ(rooms->rowCount(), 2);
        EXPECT_EQ(rooms->item(0, 0)->text(), "101");
        Q_EMIT rooms->cellDoubleClicked(0, 1);
    });
    EXPECT_EQ(picker->pick(PickerMode::Table), QDialog::Accepted);
    EXPECT_EQ(context().panel.cari_ed, "101");
    EXPECT_EQ(picker->chosenRoom(), "101");
}

// The searches, on both databases alike: a prefix of the name or of the accounting code, its case
// ignored the Turkish way (the keyboard types capitals), never a hall's own "Kasa" account, a typed
// "%" or "_" taken literally.
TEST_F(PickerTest, SearchesNeverOfferTheHallsOwnAccounts) {
    db().exec("INSERT INTO Q_Customer (HESNO, HESADI, Grup, muhasebekodu) VALUES "
              "('130.1', 'SALİH USTA', 'Müşteri', 'M-77'), ('130.2', 'SA%LA', 'Müşteri', 'M-78'), "
              "('130.3', 'Salon Dostu', NULL, 'K-1'), ('130.4', 'Öztürk Yapı Ltd. Şti.', 'Müşteri', 'ab12'), "
              "('130.5', 'Deniz Otel', 'Müşteri', 'AC-1'), ('130.6', 'İLKER IŞIK', 'Müşteri', 'x_1'), "
              "('130.7', 'ılık su', 'Müşteri', 'xy1'), ('130.8', 'Çağrı Ümit', 'Müşteri', 'ÇĞ-1')");
    CustomerPicker p(db());
    const auto names = [&](CardSearch how, const char *text) {
        QStringList out;
        for (const PickerCard &card : p.cards(how, QString::fromUtf8(text)))
            out << card.HESADI;
        out.sort();
        return out;
    };
    QStringList every = {"Deniz Otel", "Deniz Yılmaz",          "SA%LA",     "SALİH USTA", "Salon Dostu", "ılık su",
                         "Çağrı Ümit", "Öztürk Yapı Ltd. Şti.", "İLKER IŞIK"};
    const QStringList deniz = {"Deniz Otel", "Deniz Yılmaz"};
    const QStringList ozturk = {"Öztürk Yapı Ltd. Şti."};
    struct Case {
        CardSearch how;
        const char *text;
        QStringList expected;
    } cases[] = {
        {CardSearch::All, "", every},
        {CardSearch::ByName, "", every},
        {CardSearch::ByName, "SA", {"SA%LA", "SALİH USTA", "Salon Dostu"}}, // the hall "SALON" is a "Kasa" account
        {CardSearch::ByName, "sa", {"SA%LA", "SALİH USTA", "Salon Dostu"}},
        {CardSearch::ByName, "SA%", {"SA%LA"}},
        {CardSearch::ByName, "S%", {}},
        {CardSearch::ByName, "ÖZT", ozturk},
        {CardSearch::ByName, "Özt", ozturk},
        {CardSearch::ByName, "özt", ozturk},
        {CardSearch::ByName, "ÖZTÜRK YAPI LTD. ŞTİ.", ozturk},
        {CardSearch::ByName, "DE", deniz},
        {CardSearch::ByName, "deniz", deniz},
        {CardSearch::ByName, "DENİZ", deniz},
        {CardSearch::ByName, "DENIZ", {}}, // I is the capital of ı, not of i
        {CardSearch::ByName, "ilk", {"İLKER IŞIK"}},
        {CardSearch::ByName, "İlker ış", {"İLKER IŞIK"}},
        {CardSearch::ByName, "ILI", {"ılık su"}},
        {CardSearch::ByName, "ÇAĞRI Ü", {"Çağrı Ümit"}},
        {CardSearch::ByCode, "AB", ozturk},
        {CardSearch::ByCode, "ab", ozturk},
        {CardSearch::ByCode, "M-7", {"SALİH USTA", "SA%LA"}},
        {CardSearch::ByCode, "K", {"Salon Dostu"}}, // a card without a group is a customer's
        {CardSearch::ByCode, "X_", {"İLKER IŞIK"}},
        {CardSearch::ByCode, "çğ", {"Çağrı Ümit"}},
    };
    for (Case &k : cases) {
        SCOPED_TRACE(k.text);
        k.expected.sort();
        EXPECT_EQ(names(k.how, k.text), k.expected);
    }

    // The picker shown again runs the last search with the empty text.
    onPicker([](Tcarisec_frm *w) {
        test::child<QLineEdit>(w, "edt1")->setText("M-77");
        EXPECT_EQ(cardNames(w), QStringList{"SALİH USTA"});
        press(w, "SpeedButton2");
    });
    picker->pick(PickerMode::Table);
    onPicker([](Tcarisec_frm *w) {
        EXPECT_EQ(cardNames(w).size(), 9);
        press(w, "SpeedButton2");
    });
    picker->pick(PickerMode::Table);
}

// A click on a search field shows the touch keyboard, which types into that field; the picker with the
// keyboard still fits the smallest screen under a title bar, its buttons inside it, and closing it hides
// the keyboard.
TEST_F(PickerTest, TouchKeyboardTypesIntoTheClickedSearch) {
    // Measured as the program draws it.
    ASSERT_TRUE(applyWindowStyle(*qApp, QStringLiteral("Iceberg Classico")));
    onPicker([](Tcarisec_frm *w) {
        constexpr int TitleBar = 20;
        auto *name = test::child<QLineEdit>(w, "Edit2");
        QTest::mouseClick(name, Qt::LeftButton);
        auto *keyboard = test::child<QWidget>(w, "otom");
        EXPECT_TRUE(keyboard->isVisible());
        EXPECT_LE(w->minimumSizeHint().height(), 600 - TitleBar);
        EXPECT_LE(w->minimumSizeHint().width(), 800);
        // On the small screen the window is held at what the screen has (the test's screen is larger, so
        // only the smallest size is measured); the buttons stay inside the window whatever its height.
        QCoreApplication::processEvents();
        for (const char *button : {"btn5", "SpeedButton2", "btncip"}) {
            auto *b = test::child<QPushButton>(w, button);
            EXPECT_LE(b->mapTo(w, QPoint(0, b->height())).y(), w->height()) << button;
            EXPECT_GE(b->height(), TouchTargetHeight) << button;
        }
        EXPECT_GE(test::child<QWidget>(w, "DBAdvCardList1")->height(), TouchTargetHeight) << "the list shrinks, stays";
        for (QPushButton *key : keyboard->findChildren<QPushButton *>())
            if (key->text() == QStringLiteral("D")) {
                key->click();
                break;
            }
        EXPECT_EQ(name->text(), "D");
        EXPECT_EQ(cardNames(w), QStringList{"Deniz Yılmaz"});
        press(w, "SpeedButton2");
    });
    picker->pick(PickerMode::Table);
    EXPECT_FALSE(test::child<QWidget>(picker, "otom")->isVisible());
}

// "B/A Güncelle": after "Yes", each card with movements carries their sums (two movements, summed
// once each); a card without movements keeps its balance; "No" changes nothing.
TEST_F(PickerTest, BalancesFromTheMovements) {
    db().exec("UPDATE Q_Customer SET Borc = 7, Alacak = 2, Bakiye = 5 WHERE HESADI = ?", {Deniz});
    db().exec("INSERT INTO Q_Customer (HESNO, HESADI, Grup, Borc, Alacak, Bakiye) "
              "VALUES ('140.1', 'Hareketli', 'Müşteri', 1, 1, 0)");
    db().exec("INSERT INTO Q_Customer_details (HESNO, HESADI, Borc, Alacak) VALUES ('140.1', 'Hareketli', 100, 30), "
              "('140.1', 'Hareketli', 50, 0), ('999', 'Kartsız', 10, 0)");
    const auto balance = [&](const char *hesno) {
        const QSqlRecord r =
            db().rows("SELECT Borc, Alacak, Bakiye FROM Q_Customer WHERE HESNO = ?", {QString::fromLatin1(hesno)})
                .first();
        return QList<qint64>{c(r, "Borc"), c(r, "Alacak"), c(r, "Bakiye")};
    };

    onPicker([](Tcarisec_frm *w) {
        DialogAnswers::push(AnswerNo);
        press(w, "btn31");
        EXPECT_EQ(DialogAnswers::lastShown().title, customer_picker::UpdateCaption);
        DialogAnswers::push(AnswerYes);
        press(w, "btn31");
        press(w, "SpeedButton2");
    });
    picker->pick(PickerMode::Table);
    EXPECT_EQ(balance("140.1"), (QList<qint64>{15000, 3000, 12000}));
    EXPECT_EQ(balance("120.001"), (QList<qint64>{700, 200, 500}));
}

// The new card's checks in order, each writing nothing, and the card it adds.
TEST_F(PickerTest, NewCard) {
    Tyenimusteri_frm *w = windows.yenimusteri_frm;
    const auto count = [&] { return db().scalar("SELECT COUNT(*) FROM Q_Customer").toInt(); };
    struct Case {
        const char *name, *phone;
        const char *message; // "" when the card is refused silently (the name gets the focus)
    } refused[] = {
        {"", "0555 111", ""},
        {"Yeni Müşteri", "", "Telefon veya Kod Yazınız "},
        {"Deniz Yılmaz", "0555 222", ""},
        {"Yeni Müşteri", "120.001", nullptr}, // another card's account number
    };
    const int before = count();
    for (const Case &k : refused) {
        SCOPED_TRACE(k.name + std::string("/") + k.phone);
        DialogAnswers::clear();
        w->show();
        test::child<QLineEdit>(w, "unv")->setText(QString::fromUtf8(k.name));
        test::child<QLineEdit>(w, "tel")->setText(QString::fromUtf8(k.phone));
        DialogAnswers::push(AnswerOk);
        press(w, "btn1");
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(count(), before);
        const QString message = k.message ? QString::fromUtf8(k.message) : customer_picker::PhoneTaken;
        EXPECT_EQ(DialogAnswers::shown().isEmpty() ? QString() : DialogAnswers::lastShown().text, message);
        w->hide();
    }

    for (const bool codeTicked : {true, false}) {
        SCOPED_TRACE(codeTicked);
        w->show();
        const QString name = codeTicked ? "Ece Kaya" : "Can Ak";
        const QString phone = codeTicked ? "0532 000 11 22" : "0532 000 11 23";
        test::child<QLineEdit>(w, "unv")->setText(name);
        test::child<QLineEdit>(w, "tel")->setText(phone);
        test::child<QLineEdit>(w, "ad1")->setText("Bağdat Cad. 1");
        test::child<QLineEdit>(w, "verd")->setText("Kadıköy");
        test::child<QLineEdit>(w, "vno")->setText("1234567890");
        test::child<QCheckBox>(w, "chk1")->setChecked(codeTicked);
        press(w, "btn1");
        EXPECT_FALSE(w->isVisible());
        const QList<QSqlRecord> rows = db().rows("SELECT muhasebekodu, ustlimit, Grup, Telefon, Adres, Verda, Verno, "
                                                 "HESNO FROM Q_Customer WHERE HESADI = ?",
                                                 {name});
        ASSERT_EQ(rows.size(), 1);
        const QSqlRecord &r = rows.first();
        EXPECT_EQ(r.value("muhasebekodu").toString(), codeTicked ? phone : QString());
        EXPECT_EQ(c(r, "ustlimit"), -100);
        EXPECT_EQ(r.value("Grup").toString(), "MUSTERI");
        EXPECT_EQ(r.value("Telefon").toString(), phone);
        EXPECT_EQ(r.value("HESNO").toString(), phone);
        EXPECT_EQ(r.value("Adres").toString(), "Bağdat Cad. 1");
        EXPECT_EQ(r.value("Verda").toString(), "Kadıköy");
        EXPECT_EQ(r.value("Verno").toString(), "1234567890");
    }
    // The limits of the fields.
    EXPECT_EQ(test::child<QLineEdit>(w, "unv")->maxLength(), 40);
    EXPECT_EQ(test::child<QLineEdit>(w, "tel")->maxLength(), 15);
    EXPECT_EQ(test::child<QLineEdit>(w, "ad1")->maxLength(), 240);
}

} // namespace
