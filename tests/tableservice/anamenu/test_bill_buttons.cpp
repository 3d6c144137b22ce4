// The main window's bill buttons end to end: "Adisyon" numbers and prints the bill and the stage
// buttons follow; a refusal keeps the number and the audit row; "Yazdırma" numbers without printing;
// "Mali Adisyon" and "Resmi Adisyon" print on the official-bill printer.
#include "support/fixtures.h"

#include "app/db/db.h"
#include "bills/bill_texts.h"
#include "bills/dispatch.h"
#include "platform/window_base.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace molvet;

namespace {

const QString Salon = QString::fromUtf8(SampleRestaurant::Hall);
// The expected print texts spell this hall and table out ("SALON-3", "SALON   3"), so a change to
// either constant has to be carried into those literals.
const QString Table = QStringLiteral("3");

// Seeds one table with an unprinted order and opens the main window on it. The tests then press
// buttons and read the outcome back from the database, the printer files and the log of shown
// dialogs.
struct BillButtons : test::FloorTest {
    void SetUp() override {
        test::FloorTest::SetUp();
        // 2 x 15 = 30, the same amount the table's header row gets as total and subtotal below.
        db().exec(QStringLiteral("INSERT INTO Q_master_detay (hall_name, Masa, ReceteAdi, department, adet, bfiyat, "
                                 "total, yaz) VALUES (?, ?, 'Ayran', 'BAR', 2, 15, 30, 1)"),
                  {Salon, Table});
        db().exec(QStringLiteral("UPDATE Q_master_table SET waiter = 'Ali Garson', total = 30, subtotal = 30, "
                                 "gelissaat = '12:00:00' WHERE hall_name = ? AND Masa = ?"),
                  {Salon, Table});
        // Output left by an earlier print would satisfy the contains() checks or break the ones
        // that expect nothing printed.
        for (const char *file : {"adisyon1", "resmi"})
            QFile::remove(printer(QString::fromLatin1(file)));
        main->prepareFromLogin(QString::fromUtf8(SampleRestaurant::CashierName), Terminal, Salon);
        main->show();
        // The refresh works on the table named in the context, so the table is set first.
        context().masano = Table;
        main->masa_yenile();
    }

    QPushButton *button(const char *name) { return test::child<QPushButton>(main.get(), QString::fromLatin1(name)); }
    // A column name cannot be bound, so it is spliced into the SQL: pass literals only. NULL reads
    // as 0 here, so an expected 0 does not tell the two apart.
    double header(const char *column) {
        return db()
            .scalar(QStringLiteral("SELECT %1 FROM Q_master_table WHERE hall_name = ? AND Masa = ?")
                        .arg(QLatin1String(column)),
                    {Salon, Table})
            .toDouble();
    }
    int auditRows() {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM Q_bugs WHERE sebep = 'Adisyon Yaz'")).toInt();
    }
    // A missing file and an empty one both give an empty array.
    QByteArray printed(const char *name) {
        QFile f(printer(QString::fromLatin1(name)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(BillButtons, AdisyonPrintsTheBillAndOpensPayment) {
    // click() does nothing on a disabled button, so this stops the test before a press without
    // effect.
    ASSERT_TRUE(button("btnFis")->isEnabled());
    ASSERT_FALSE(button("btnHesapKes")->isEnabled());
    button("btnFis")->click();

    EXPECT_TRUE(printed("adisyon1").contains("Ads: 1 / Masa: SALON-3"));
    EXPECT_EQ(header("adisyaz"), 1);
    EXPECT_EQ(header("Adsno"), 1);
    EXPECT_EQ(context().adi_ed, 1);
    EXPECT_EQ(auditRows(), 1);
    EXPECT_TRUE(button("btnHesapKes")->isEnabled());
    EXPECT_TRUE(button("btn1")->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(DialogAnswers::shown().isEmpty());

    // Printed again: the same number.
    button("btnFis")->click();
    EXPECT_EQ(context().adi_ed, 1);
    // Two prints leave one row: the second press takes no new number.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Q_adisyon")).toInt(), 1);
}

// Kitchen lines wait in the table's second department: the bill is refused after it got its number.
TEST_F(BillButtons, WaitingKitchenLinesKeepTheNumberButNotTheMark) {
    // The first department's row is sent already; the second's waits.
    db().exec(QStringLiteral("INSERT INTO Q_master_delete (hall_name, masa, ReceteAdi, department, adet, gndr, iade) "
                             "VALUES (?, ?, 'Pilav', 'MUTFAK', 1, 'gonderildi', 0)"),
              {Salon, Table});
    // With the sent row first, a check that stopped at the first department would let the bill
    // through.
    db().exec(QStringLiteral("INSERT INTO Q_master_delete (hall_name, masa, ReceteAdi, department, adet, gndr, iade) "
                             "VALUES (?, ?, 'Çay', 'BAR', 1, 'gonder', 0)"),
              {Salon, Table});
    // The answer is queued beforehand because the dialog is answered while the handler runs.
    DialogAnswers::push(AnswerTamam);
    main->btnFisClick();

    ASSERT_EQ(DialogAnswers::shown().size(), 1);
    EXPECT_EQ(DialogAnswers::lastShown().instruction, bills::WaitingToSend.instruction);
    EXPECT_TRUE(printed("adisyon1").isEmpty());
    EXPECT_EQ(header("Adsno"), 1);
    EXPECT_EQ(auditRows(), 1);
    EXPECT_EQ(header("adisyaz"), 0);
}

TEST_F(BillButtons, PrintingSwitchedOffNumbersAndMarksWithoutPrinting) {
    test::child<QCheckBox>(main.get(), QStringLiteral("yazdirma"))->setChecked(true);
    button("btnFis")->click();
    // Stricter than printed().isEmpty(), which an empty file would also pass.
    EXPECT_FALSE(QFile::exists(printer(QStringLiteral("adisyon1"))));
    EXPECT_EQ(header("adisyaz"), 1);
    EXPECT_EQ(header("Adsno"), 1);
    EXPECT_EQ(auditRows(), 1);
    EXPECT_TRUE(button("btnHesapKes")->isEnabled());
}

// The hall's format and the table's lines decide the message; nothing is printed.
TEST_F(BillButtons, RefusalsAreTold) {
    struct Case {
        const char *what;
        const char *setUp;
        TaskText told;
        int audit;
    };
    // The changes add up, as nothing restores the tables between cases. In the third, which_prnt
    // is still NULL from the second, yet the price message is expected: the price is checked
    // before the missing format. Only the unknown format is refused after the audit row is
    // written.
    const Case cases[] = {
        {"unknown format", "UPDATE Q_Admin SET which_prnt = 10", bills::bill_dispatch::UnknownFormat, 1},
        {"no format", "UPDATE Q_Admin SET which_prnt = NULL", bills::bill_dispatch::NoFormatChosen, 0},
        {"no price", "UPDATE Q_master_detay SET total = -1", bills::bill_dispatch::PriceMissing, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the first case's audit row would still count in the second, giving 1 where
        // 0 is expected.
        db().exec(QStringLiteral("DELETE FROM Q_bugs"));
        db().exec(QString::fromLatin1(c.setUp));
        DialogAnswers::clear();
        DialogAnswers::push(AnswerTamam);
        button("btnFis")->click();
        // A failure here ends the whole test, so the later cases do not run.
        ASSERT_EQ(DialogAnswers::shown().size(), 1);
        EXPECT_EQ(DialogAnswers::lastShown().instruction, c.told.instruction);
        EXPECT_EQ(DialogAnswers::lastShown().title, c.told.title);
        EXPECT_EQ(auditRows(), c.audit);
        EXPECT_EQ(header("adisyaz"), 0);
        EXPECT_TRUE(printed("adisyon1").isEmpty());
    }
}

TEST_F(BillButtons, OfficialBillButtonsPrintOnTheOfficialPrinter) {
    // Enabled by hand so that click() takes effect; when the window itself enables the button is
    // not tested here.
    button("AdvGlowButton17")->setEnabled(true);
    button("AdvGlowButton17")->click();
    EXPECT_TRUE(printed("resmi").contains("          SALON   3\r\n"));
    EXPECT_EQ(header("ma_baslik"), 1);

    button("mayazz2")->setEnabled(true);
    button("mayazz2")->click();
    // Both buttons print to the same file, so matching at its very start shows that the second
    // print replaced the first instead of following it.
    EXPECT_TRUE(printed("resmi").startsWith("\r\n\x1b!\x08\r\nP.O.S. : SALON 3\r\n"));
    EXPECT_TRUE(DialogAnswers::shown().isEmpty());
}

} // namespace
