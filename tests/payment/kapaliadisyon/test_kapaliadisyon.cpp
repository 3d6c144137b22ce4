// The closed-bills window on a day of journal rows written as closes write them: the list by role mark,
// the change of a payment type, the reprint on the current hall's printer and the cancellation of a whole
// bill, its tickets compared byte for byte with golden/.
#include "support/dialogs.h"
#include "support/fixtures.h"
#include "support/keypad_typing.h"

#include "app/context.h"
#include "app/db/db.h"
#include "app/indt/indt_frm.h"
#include "app/rights.h"
#include "app/sifresor/sifresor_frm.h"
#include "payment/kapaliadisyon/closed_bills.h"
#include "payment/kapaliadisyon/kapaliadisyon_frm.h"
#include "platform/data_grid.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace molvet;

namespace {

QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray golden(const QString &name) {
    const QByteArray bytes = readAll(QDir(QStringLiteral(MOLVET_CLOSED_BILLS_GOLDEN_DIR)).filePath(name));
    EXPECT_FALSE(bytes.isEmpty()) << "golden file " << name.toStdString();
    return bytes;
}

const QString Card = QStringLiteral("120.901");
const QString Customer = QStringLiteral("Çağrı Öz");

class ClosedBillsTest : public test::FloorTest {
protected:
    Tkapaliadisyon_frm *w = nullptr;
    QDate today, yesterday;
    QString salon, bahce;

    void SetUp() override {
        test::FloorTest::SetUp();
        salon = QString::fromUtf8(SampleRestaurant::Hall);
        bahce = QString::fromUtf8(SampleRestaurant::Garden);
        main->prepareFromLogin(QString::fromUtf8(SampleRestaurant::CashierName), Terminal, salon);
        context().pos_ed = salon;
        today = test::pinnedNow().date();
        yesterday = today.addDays(-1);
        context().tarih = today;
        w = windows.kapaliadisyon_frm;
        w->setSpoolDir(database.dir());
        w->setOperatorName(QStringLiteral("Mehmet Müdür"));

        db().exec("INSERT INTO Q_odemetipi (odemetipi, SIRA, POS) VALUES ('VISA', 5, 1), ('IKRAM', 6, 0)");
        db().exec(
            "INSERT INTO Q_Customer (HESNO, HESADI, Grup, ustlimit, usedkredi) VALUES (?, ?, 'Musteri', 2000, 630)",
            {Card, Customer});
        // 100 yesterday; 101 cash; 102 all on credit; 103 half credit, half cash; 104 on the house; 105 open.
        journal(100, "NAKIT", yesterday, salon, "2", 75);
        journal(101, "NAKIT", today, salon, "3", 120.5, {}, 5, 10);
        journal(102, "KREDI", today, salon, "4", 80, Card);
        journal(103, "KREDI", today, bahce, "21", 550, Card, 2.5);
        journal(103, "NAKIT", today, bahce, "21", 550, Card, 2.5);
        journal(104, "IKRAM", today, salon, "5", 35);
        db().exec("INSERT INTO Q_adisyon (adisyon, tarih) VALUES (105, ?)", {today});
        for (const auto &[bill, type, amount] : {std::tuple{100, "NAKIT", 75.0},
                                                 {101, "NAKIT", 120.5},
                                                 {102, "KREDI", 80.0},
                                                 {103, "KREDI", 550.0},
                                                 {103, "NAKIT", 550.0},
                                                 {104, "IKRAM", 35.0}}) {
            db().exec(
                "INSERT INTO Q_Kasa_Detay (HESADI, Tarih, Q_odemetipi, Alacak, ADEGIS) VALUES ('kasa', ?, ?, ?, ?)",
                {today, QString::fromLatin1(type), amount, bill});
            db().exec("INSERT INTO Q_Customer_details (HESNO, Tarih, ads, Q_odemetipi, Borc) VALUES (?, ?, ?, ?, ?)",
                      {Card, today, bill, QString::fromLatin1(type), amount});
        }
        // Bill 103's stock rows in the order a close writes them (a recipe row after its sale row).
        for (const auto &[name, quantity, amount] : {std::tuple{"Mercimek Çorbası", 2.0, 40.0},
                                                     {"Mercimek", 0.3, 0.0},
                                                     {"Fırında Sütlaç Büyük Porsiyon Tarçınlı", 1.0, 25.0},
                                                     {"Künefe", 1.0, 1030.0},
                                                     {"Su", 1.0, 5.0}})
            item(103, QString::fromUtf8(name), quantity, amount);
        item(101, QStringLiteral("Ayran"), 1, 120.5);
    }

    void journal(int bill, const char *type, const QDate &day, const QString &hall, const char *table, double amount,
                 const QString &card = {}, double discount = 0, double service = 0) {
        db().exec("INSERT INTO Q_adisyon (adisyon, islem, tarih, saat, kasiyer, garson, cari, carikod, tutar, ind, "
                  "servis, hall_name, masa) VALUES (?, ?, ?, '12:00:00', 'Ayşe Kasiyer', 'Şule Garson', ?, ?, ?, ?, ?, "
                  "?, ?)",
                  {bill, QString::fromLatin1(type), day, card.isEmpty() ? hall : Customer, card, amount, discount,
                   service, hall, QString::fromLatin1(table)});
    }
    void item(int bill, const QString &name, double quantity, double amount) {
        db().exec("INSERT INTO Q_Items_mov (tarih, Islem, adsno, hall_name, StokAdi, Grup, Adet, Tutar) "
                  "VALUES (?, 'Satış', ?, ?, ?, 'Yiyecek', ?, ?)",
                  {today, bill, bahce, name, quantity, amount});
    }

    DataGrid *list() { return test::child<DataGrid>(w, "cxGridDBTableView2"); }
    DataGrid *detail() { return test::child<DataGrid>(w, "cxGrid3DBTableView1"); }
    void open(int mark) {
        w->setTag(mark);
        w->show();
    }
    int rowOf(double adisyon, const QString &type) {
        for (int r = 0; r < list()->rowCount(); ++r)
            if (list()->value(r, list()->column("adisyon")).toDouble() == adisyon &&
                list()->value(r, list()->column("islem")).toString() == type)
                return r;
        return -1;
    }
    double count(const char *sql, const QVariantList &values = {}) {
        return db().scalar(QString::fromLatin1(sql), values).toDouble();
    }
    // Rows of bill n in the four tables the cancellation deletes from.
    double rowsOfBill(double n) {
        return count("SELECT COUNT(*) FROM Q_adisyon WHERE adisyon = ?", {n}) +
               count("SELECT COUNT(*) FROM Q_Items_mov WHERE adsno = ?", {n}) +
               count("SELECT COUNT(*) FROM Q_Kasa_Detay WHERE ADEGIS = ?", {n}) +
               count("SELECT COUNT(*) FROM Q_Customer_details WHERE ads = ?", {n});
    }
    double usedCredit() { return count("SELECT usedkredi FROM Q_Customer WHERE HESNO = ?", {Card}); }

    test::ModalWatch padWatch;
    // "Adisyon İptal" with the number typed on the numeric pad and "OK"; no keys closes the pad.
    void cancelBill(const QString &keys) {
        padWatch = test::whenModalShown([this, keys](QWidget *modal) {
            ASSERT_EQ(modal, static_cast<QWidget *>(windows.indt_frm));
            EXPECT_EQ(modal->windowTitle(), ClosedBills::AskNumber.content);
            if (keys.isEmpty()) {
                test::child<QPushButton>(modal, "btnIptal")->click();
                return;
            }
            test::typeOnKeypad(modal, keys);
            test::child<QPushButton>(modal, "btnGiris")->click();
        });
        test::child<QPushButton>(w, "btn2")->click();
    }
};

// The day's rows: no "KREDI" row, no placeholder, no other day; by bill number descending; the footer
// counts the bills and sums the amounts. Mark 11 also shows "Adisyon İptal", mark 0 shows nothing.
TEST_F(ClosedBillsTest, TheDayByRoleMark) {
    struct Case {
        int mark;
        int rows;
        bool cancelShown;
    };
    for (const Case &c : {Case{11, 3, true}, Case{12, 3, false}, Case{0, 0, false}}) {
        SCOPED_TRACE(c.mark);
        open(c.mark);
        EXPECT_EQ(list()->rowCount(), c.rows);
        EXPECT_EQ(test::child<QPushButton>(w, "btn2")->isVisible(), c.cancelShown);
        if (c.rows) {
            QStringList shown;
            for (int r = 0; r < list()->rowCount(); ++r)
                shown << list()->text(r, list()->column("adisyon")) + "/" + list()->text(r, list()->column("islem"));
            EXPECT_EQ(shown, (QStringList{"104/IKRAM", "103/NAKIT", "101/NAKIT"}));
            EXPECT_EQ(list()->footerValue(list()->column("tutar")).toDouble(), 705.5);
            EXPECT_EQ(list()->footerValue(list()->column("ind")).toDouble(), 7.5);
            EXPECT_EQ(list()->footerValue(list()->column("servis")).toDouble(), 10);
            EXPECT_EQ(list()->footerValue(list()->column("adisyon")).toInt(), 3);
            // Only the payment type takes edits.
            QAbstractItemModel *model = list()->view()->model();
            for (int col = 0; col < model->columnCount(); ++col)
                EXPECT_EQ(bool(model->flags(model->index(0, col)) & Qt::ItemIsEditable), col == list()->column("islem"))
                    << col;
        }
        w->hide();
    }
    // Another day reloads the list and the detail; its KREDI-free rows only.
    open(12);
    list()->setCurrentRow(rowOf(103, "NAKIT"));
    EXPECT_EQ(detail()->rowCount(), 5);
    test::child<QDateEdit>(w, "tar")->setDate(yesterday);
    ASSERT_EQ(list()->rowCount(), 1);
    EXPECT_EQ(list()->text(0, list()->column("adisyon")), "100");
    EXPECT_EQ(detail()->rowCount(), 0);
}

// The payment types offered are the POS's but "KREDI".
TEST_F(ClosedBillsTest, PaymentTypesOfTheList) {
    EXPECT_EQ(ClosedBills(db()).paymentTypes(), (QStringList{"NAKIT", "KREDI KARTI", "YEMEK CEKI", "VISA"}));
}

// "NAKIT" → "VISA" on the cash row of a bill also paid on credit: that journal row and the cash-book row
// of the old type follow (not the bill's first cash-book row), the account rows keep theirs, one audit row
// holds the change. An emptied cell changes nothing.
TEST_F(ClosedBillsTest, ChangeOfPaymentTypeFollowsTheMatchingCashRow) {
    open(12);
    const int row = rowOf(103, "NAKIT");
    ASSERT_GE(row, 0);
    QAbstractItemModel *model = list()->view()->model();
    const QModelIndex cell = model->index(row, list()->column("islem"));

    ASSERT_TRUE(model->setData(cell, QString(), Qt::EditRole));
    QCoreApplication::processEvents();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Q_bugs"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Q_adisyon WHERE adisyon = 103 AND islem = 'NAKIT'"), 1);
    EXPECT_EQ(rowOf(103, "NAKIT"), row); // the list shows the row as stored again

    ASSERT_TRUE(model->setData(model->index(row, list()->column("islem")), QStringLiteral("VISA"), Qt::EditRole));
    QCoreApplication::processEvents();
    auto types = [this](const char *sql) {
        QStringList t;
        for (const QSqlRecord &r : db().rows(QString::fromLatin1(sql)))
            t << r.value(0).toString();
        return t;
    };
    EXPECT_EQ(types("SELECT islem FROM Q_adisyon WHERE adisyon = 103 ORDER BY ADS_NO"), (QStringList{"KREDI", "VISA"}));
    EXPECT_EQ(types("SELECT Q_odemetipi FROM Q_Kasa_Detay WHERE ADEGIS = 103 ORDER BY KAYIT_NO"),
              (QStringList{"KREDI", "VISA"}));
    EXPECT_EQ(types("SELECT Q_odemetipi FROM Q_Customer_details WHERE ads = 103 ORDER BY KAYIT_NO"),
              (QStringList{"KREDI", "NAKIT"}));
    EXPECT_EQ(types("SELECT Q_odemetipi FROM Q_Kasa_Detay WHERE ADEGIS = 101"), QStringList{"NAKIT"});
    const QList<QSqlRecord> audit = db().rows("SELECT username, garson, adisyon, deta FROM Q_bugs");
    ASSERT_EQ(audit.size(), 1);
    EXPECT_EQ(audit[0].value("username").toString(), "Mehmet Müdür");
    EXPECT_EQ(audit[0].value("garson").toString(), QString::fromUtf8(SampleRestaurant::CashierName));
    EXPECT_EQ(audit[0].value("adisyon").toDouble(), 103);
    EXPECT_EQ(audit[0].value("deta").toString(), "Ads: 103 NAKIT -> VISA");
    EXPECT_GE(rowOf(103, "VISA"), 0);
}

// The reprint goes to the current hall's bill printer (SALON), not to the bill's (BAHÇE), with every
// stock row of the bill, recipe rows included.
TEST_F(ClosedBillsTest, ReprintOnTheCurrentHallsPrinter) {
    open(12);
    list()->setCurrentRow(rowOf(103, "NAKIT"));
    test::child<QPushButton>(w, "SpeedButton1")->click();
    EXPECT_EQ(readAll(printer("adisyon1")), golden("reprint.txt"));
    EXPECT_FALSE(QFile::exists(printer("adisyon2")));
    EXPECT_EQ(readAll(QDir(database.dir()).filePath("rew.txt")), golden("reprint.txt"));
}

// An empty list prints nothing.
TEST_F(ClosedBillsTest, ReprintOfAnEmptyListPrintsNothing) {
    open(0);
    test::child<QPushButton>(w, "SpeedButton1")->click();
    EXPECT_FALSE(QFile::exists(printer("adisyon1")));
}

// Cancelling a bill paid on credit and in cash, with three department printers and one that cannot be
// reached: one audit row, the ticket on each reachable printer, nothing of the bill left, the credit given
// back, the other bills untouched.
TEST_F(ClosedBillsTest, CancellationOfATwoTypeCreditBill) {
    const QString dir = database.dir();
    db().exec("DELETE FROM Q_Admin_Details");
    const QStringList printers = {dir + "/mutfak.txt", dir + "/missing/none.txt", dir + "/bar.txt", dir + "/pasta.txt"};
    for (const QString &p : printers)
        db().exec("INSERT INTO Q_Admin_Details (hall_name, DEPARTMENT, PRNT_PATH) VALUES ('SALON', 'D', ?)", {p});
    const double others = rowsOfBill(101) + rowsOfBill(102) + rowsOfBill(104);
    open(11);
    ASSERT_EQ(list()->rowCount(), 3);

    DialogAnswers::push(AnswerYes);
    cancelBill(QStringLiteral("103"));

    const QList<ShownDialog> shown = DialogAnswers::shown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].title, "D I K K A T  103 Nolu adisyon");
    EXPECT_EQ(shown[0].instruction, "Seçilen Adisyon iptal edilsin mi ?");
    EXPECT_EQ(shown[0].content, "Cari:. " + Customer + "Tutar:. 550Pos:. " + bahce);
    EXPECT_EQ(shown[0].buttons, (QStringList{"Evet", "Hayır"}));

    for (const QString &p : {printers[0], printers[2], printers[3]})
        EXPECT_EQ(readAll(p), golden("cancellation.txt")) << p.toStdString();
    EXPECT_EQ(rowsOfBill(103), 0);
    EXPECT_EQ(rowsOfBill(101) + rowsOfBill(102) + rowsOfBill(104), others);
    EXPECT_EQ(usedCredit(), 80);
    const QList<QSqlRecord> audit =
        db().rows("SELECT GUN, garson, username, sebep, URUN_ADI, hall_name, masa, total, adisyon, deta FROM Q_bugs");
    ASSERT_EQ(audit.size(), 1);
    const QSqlRecord &a = audit[0];
    EXPECT_EQ(a.value("GUN").toDate(), today);
    EXPECT_EQ(a.value("garson").toString(), QString::fromUtf8(SampleRestaurant::CashierName));
    EXPECT_EQ(a.value("username").toString(), "Mehmet Müdür");
    EXPECT_EQ(a.value("sebep").toString(), "Adisyon Iptal");
    EXPECT_EQ(a.value("URUN_ADI").toString(), "Ads: 103");
    EXPECT_EQ(a.value("hall_name").toString(), bahce);
    EXPECT_EQ(a.value("masa").toString(), "21");
    EXPECT_EQ(a.value("total").toDouble(), 550);
    EXPECT_EQ(a.value("adisyon").toDouble(), 103);
    EXPECT_EQ(a.value("deta").toString(), "Ads: 103Cari: " + Customer);
    // The list is read again.
    EXPECT_EQ(list()->rowCount(), 2);
    EXPECT_EQ(rowOf(103, "NAKIT"), -1);
}

// Answers that end the cancellation change nothing and print nothing: the pad closed, "0", a number no
// bill has, "Hayır"; a number that is not whole says so.
TEST_F(ClosedBillsTest, CancellationEndsWithoutChange) {
    struct Case {
        const char *typed;
        bool confirmAsked;
        bool refusal;
    };
    open(11);
    const double before = rowsOfBill(103);
    for (const Case &c : {Case{"", false, false}, Case{"0", false, false}, Case{"10.5", false, true},
                          Case{"999", false, false}, Case{"103", true, false}}) {
        SCOPED_TRACE(c.typed);
        DialogAnswers::clear();
        if (c.confirmAsked || c.refusal)
            DialogAnswers::push(c.confirmAsked ? AnswerNo : AnswerTamam);
        cancelBill(QString::fromLatin1(c.typed));
        const QList<ShownDialog> shown = DialogAnswers::shown();
        ASSERT_EQ(shown.size(), (c.confirmAsked || c.refusal) ? 1 : 0);
        if (c.refusal) {
            EXPECT_EQ(shown[0].instruction, ClosedBills::NotAWholeNumber.instruction);
        }
        EXPECT_FALSE(DialogAnswers::hasPending());
    }
    EXPECT_EQ(rowsOfBill(103), before);
    EXPECT_EQ(usedCredit(), 630);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Q_bugs"), 0);
    EXPECT_FALSE(QFile::exists(printer("MUTFAK")));
    // The default of the confirmation, the last question asked, is "Hayır".
    EXPECT_EQ(w->taskDialog()->defaultAnswer(), AnswerNo);
}

// The window takes the screen: the list shows its payment types and amounts without scrolling sideways.
// A touch on a filter box opens the on-screen keyboard, which types into that box; leaving hides it.
TEST_F(ClosedBillsTest, TheListUsesTheScreenAndItsFiltersTakeTheKeyboard) {
    open(12);
    QTableView *view = list()->view();
    for (const char *field : {"islem", "tutar"}) {
        const int c = list()->column(QString::fromLatin1(field));
        EXPECT_LE(view->horizontalHeader()->sectionViewportPosition(c) + view->horizontalHeader()->sectionSize(c),
                  view->viewport()->width())
            << field;
    }
    auto *box = test::child<QLineEdit>(list(), "filter_kasiyer");
    auto *keyboard = test::child<QWidget>(w, "klavye");
    EXPECT_FALSE(keyboard->isVisible());
    QTest::mouseClick(box, Qt::LeftButton);
    ASSERT_TRUE(keyboard->isVisible());
    for (QPushButton *key : keyboard->findChildren<QPushButton *>())
        if (key->text() == QStringLiteral("X")) {
            key->click();
            break;
        }
    EXPECT_EQ(box->text(), "X");
    EXPECT_EQ(list()->rowCount(), 0);
    w->hide();
    EXPECT_FALSE(keyboard->isVisible());
}

// A number an open table still holds (its bill printed, not yet closed) is refused with a notice and
// nothing is deleted, in the window and in the cancellation itself; once the table is free it can go.
TEST_F(ClosedBillsTest, ABillStillOnATableCannotBeCancelled) {
    db().exec("UPDATE Q_master_table SET Adsno = 103 WHERE hall_name = 'SALON' AND Masa = '5'");
    open(11);
    const double before = rowsOfBill(103);
    DialogAnswers::push(AnswerTamam);
    cancelBill(QStringLiteral("103"));
    const QList<ShownDialog> shown = DialogAnswers::shown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].instruction, ClosedBills::BillStillOpen.instruction);
    EXPECT_EQ(shown[0].title, "D I K K A T");
    EXPECT_EQ(rowsOfBill(103), before);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Q_bugs"), 0);

    ClosedBills bills(db());
    const std::optional<ClosedBillRow> bill = bills.bill(103);
    ASSERT_TRUE(bill);
    EXPECT_EQ(bills.cancel(103, *bill, {}), ClosedBills::CancelRefused);
    EXPECT_EQ(rowsOfBill(103), before);

    db().exec("UPDATE Q_master_table SET Adsno = 0 WHERE hall_name = 'SALON' AND Masa = '5'");
    EXPECT_NE(bills.cancel(103, *bill, {}), ClosedBills::CancelRefused);
    EXPECT_EQ(rowsOfBill(103), 0);
}

// A "Kasiyer" window has no cancellation even when its handler is reached.
TEST_F(ClosedBillsTest, CashierMarkCannotCancel) {
    open(12);
    DialogAnswers::pushText(QStringLiteral("103"));
    DialogAnswers::push(AnswerYes);
    w->btn2Click();
    EXPECT_TRUE(DialogAnswers::shown().isEmpty());
    EXPECT_GT(rowsOfBill(103), 0);
}

// "Adisyon Kontrol" on the main window: the code dialog shows the window with the role mark of the code
// and its user as the audit rows' user.
TEST_F(ClosedBillsTest, OpenedByTheCodeDialog) {
    w->setOperatorName({});
    int tagShown = -1;
    bool cancelShown = false;
    test::ModalWatch next;
    const auto modal = test::whenModalShown([&](QWidget *code) {
        next = test::whenModalShown([&](QWidget *closed) {
            tagShown = closed->property("Tag").toInt();
            cancelShown = test::child<QPushButton>(closed, "btn2")->isVisible();
            test::child<QPushButton>(closed, "btn1")->click();
        });
        test::typeOnKeypad(code, QString::fromLatin1(SampleRestaurant::AdminCode));
        test::child<QPushButton>(code, "btnGiris")->click();
    });
    test::child<QPushButton>(main.get(), "AdvGlowButton3")->click();
    EXPECT_EQ(tagShown, Tkapaliadisyon_frm::AdminMark);
    EXPECT_TRUE(cancelShown);
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(windows.sifresor_frm->isVisible());
}

} // namespace
