// The account movements window: an account chosen in the picker fills the four pages (movements by day,
// monthly totals and open purchase invoices by year and month number, yearly totals without the
// complimentary and unpaid closes); its buttons open the cash entry, the bill history and the cards and
// print the movements into the main window's report.
#include "support/dialogs.h"
#include "support/fixtures.h"
#include "support/installed_layout.h"

#include "app/db/db.h"
#include "backoffice/adisyondokum/adisyondokum_frm.h"
#include "backoffice/cariislemdetay/cariislemdetay_frm.h"
#include "backoffice/caritanim/caritanim_frm.h"
#include "backoffice/kasagiris/kasagiris_frm.h"
#include "platform/data_grid.h"
#include "report/report.h"
#include "tableservice/carisec/carisec_frm.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace molvet;

namespace {

// Opens the account movements window on one account's known movements and invoices and compares
// what it shows and prints with fixed figures. SetUp writes the rows before it shows the window
// and chooses no account, so the tests of the grids and the print-out begin with choose(), which
// works the modal picker. rows() turns a grid into lines of displayed text, which compares row
// order, number format and date format in one step. TearDown hides the window before the base
// fixture ends.
class AccountMovementsTest : public test::FloorTest {
protected:
    void SetUp() override {
        FloorTest::SetUp();
        ASSERT_TRUE(cwd.isValid()) << cwd.error().toStdString();

        db().exec("INSERT INTO Q_Customer (HESNO, HESADI, Grup) VALUES ('320.001', 'Firma A', 'Tedarik')");
        move("2025-03-05", "KREDI", 200, 0, 10);
        move("2025-03-20", "NAKIT", 0, 150, 0);
        // The 11th is written before the 10th, so the list comes out by day only if it is sorted
        // and not left in the order of writing.
        move("2026-01-11", "IKRAM", 30, 0, 0);
        move("2026-01-10", "KREDI", 80, 0, 0);
        move("2026-12-02", "ODENMEZ", 20, 0, 0);
        move("2026-12-16", "NAKIT", 0, 50, 0);
        // Another account's debit on a day the chosen account also uses: if it were let in, the
        // Borc total would be 1329 instead of 330.
        db().exec("INSERT INTO Q_Customer_details (HESNO, HESADI, Tarih, Saat, Borc) "
                  "VALUES ('120.001', 'Deniz Yılmaz', '2026-12-16', '10:00:00', 999)");
        // An empty Durum counts as open and an empty tur as a purchase: 500 + 250 give 750 for
        // February 2026, and the 40 stands alone in July 2025. The closed 100 and the sale of 60
        // must stay out.
        invoice("2026-02-03", "Açık", "Alış", 500);
        invoice("2026-02-20", "", "Alış", 250);
        invoice("2026-11-01", "Kapalı", "Alış", 100);
        invoice("2026-01-05", "Açık", "Satış", 60);
        invoice("2025-07-07", "Açık", "", 40);

        win = windows.cariislemdetay_frm;
        win->show();
    }
    void TearDown() override {
        win->hide();
        FloorTest::TearDown();
    }
    // Account and time are the same for each movement, so the day alone decides the expected
    // order.
    void move(const char *day, const char *tip, double borc, double alacak, double indirim) {
        db().exec("INSERT INTO Q_Customer_details (HESNO, HESADI, Tarih, Saat, Detay, Q_odemetipi, Borc, Alacak, "
                  "indirim) VALUES ('320.001', 'Firma A', ?, '11:00:00', 'hareket', ?, ?, ?, ?)",
                  {QDate::fromString(day, Qt::ISODate), tip, borc, alacak, indirim});
    }
    void invoice(const char *day, const char *durum, const char *tur, double toplam) {
        db().exec("INSERT INTO Q_invoice (HESNO, HESADI, tarih, Durum, tur, Toplam) VALUES ('320.001', 'Firma A', ?, "
                  "?, ?, ?)",
                  {QDate::fromString(day, Qt::ISODate), QString::fromUtf8(durum), QString::fromUtf8(tur), toplam});
    }
    // Chooses the account in the picker as the user does.
    void choose(const char *name) {
        // The handler is set up before the click, because the click does not return while the
        // modal picker is open; the name is typed and confirmed from inside the handler.
        const auto watch = test::whenModalShown([name](QWidget *modal) {
            ASSERT_EQ(modal->objectName(), QStringLiteral("carisec_frm"));
            test::child<QLineEdit>(modal, "Edit2")->setText(QString::fromUtf8(name));
            test::child<QPushButton>(modal, "btn5")->click();
        });
        test::child<QPushButton>(win, "AdvGlowButton1")->click();
    }
    static QStringList rows(DataGrid *grid) {
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < grid->columns().size(); ++c)
                cells << grid->text(r, c);
            out << cells.join(u'|');
        }
        return out;
    }

    test::InstalledLayout cwd;
    Tcariislemdetay_frm *win = nullptr;
};

} // namespace

TEST_F(AccountMovementsTest, ChosenAccountFillsTheFourPages) {
    choose("Firma A");
    EXPECT_EQ(win->account(), QStringLiteral("320.001"));
    auto *oku = test::child<DataGrid>(win, "oku");
    EXPECT_EQ(rows(oku), QStringList({"320.001|Firma A|05.03.2025|11:00:00|0|hareket|KREDI|200,00|0,00",
                                      "320.001|Firma A|20.03.2025|11:00:00|0|hareket|NAKIT|0,00|150,00",
                                      "320.001|Firma A|10.01.2026|11:00:00|0|hareket|KREDI|80,00|0,00",
                                      "320.001|Firma A|11.01.2026|11:00:00|0|hareket|IKRAM|30,00|0,00",
                                      "320.001|Firma A|02.12.2026|11:00:00|0|hareket|ODENMEZ|20,00|0,00",
                                      "320.001|Firma A|16.12.2026|11:00:00|0|hareket|NAKIT|0,00|50,00"}));
    // 200 + 30 + 80 + 20 = 330: the list and its total keep the IKRAM and ODENMEZ rows. The footer
    // under HESNO counts rows instead of adding them up.
    EXPECT_EQ(oku->footerText(oku->column("Borc")), QStringLiteral("330,00"));
    EXPECT_EQ(oku->footerText(oku->column("HESNO")), QStringLiteral("6"));
    // By year and month number: January before December.
    EXPECT_EQ(rows(test::child<DataGrid>(win, "ayy")),
              QStringList({"Mart|2025|Firma A|200,00|150,00|10,00|50,00", "Ocak|2026|Firma A|110,00|0,00|0,00|110,00",
                           "Aralık|2026|Firma A|20,00|50,00|0,00|-30,00"}));
    EXPECT_EQ(rows(test::child<DataGrid>(win, "fatu")),
              QStringList({"Temmuz|2025|320.001|Firma A|40,00", "Şubat|2026|320.001|Firma A|750,00"}));
    // The yearly page drops what the monthly page counts: 2026 has debits of 30 + 80 + 20 = 130 by
    // month, but only 80 here without IKRAM and ODENMEZ. The discount is shown but not taken off
    // the balance: 2025 gives 200 - 150 = 50, not 40.
    auto *gtop = test::child<DataGrid>(win, "gtop");
    EXPECT_EQ(rows(gtop), QStringList({"2025|320.001|Firma A|200,00|150,00|10,00|50,00",
                                       "2026|320.001|Firma A|80,00|50,00|0,00|30,00"}));
    // The footer adds the yearly balances, 50 + 30 = 80.
    EXPECT_EQ(gtop->footerText(gtop->column("Bakiye")), QStringLiteral("80,00"));
}

// "Borc/Bakiye Yaz" prints the listed movements through the main window's report.
TEST_F(AccountMovementsTest, BalancePrintOut) {
    choose("Firma A");
    bool previewed = false;
    // The preview is modal too, so it has to be closed from the handler or the click below would
    // never come back.
    const auto modal2 = test::whenModalShown([&](QWidget *modal) {
        previewed = modal->objectName() == QLatin1String("preview");
        modal->close();
    });
    test::child<QPushButton>(win, "AdvGlowButton6")->click();
    EXPECT_TRUE(previewed);
    EXPECT_TRUE(windows.dorek->fileName().endsWith(QStringLiteral("reports/carihesapdetay.fr3")));
    ASSERT_TRUE(windows.dorek->datasets().contains(QStringLiteral("cariislemdetay")));
    // The dataset stays readable after the preview is closed and holds one row per listed
    // movement.
    EXPECT_EQ(windows.dorek->datasets().value(QStringLiteral("cariislemdetay")).rows.size(), 6);
    const QString text = windows.dorek->toPlainText();
    // The printed total has the debits of the grid's footer, 330, and the credits 150 + 50 = 200.
    EXPECT_TRUE(text.contains(QStringLiteral("Toplam |  |  |  |  |  | 330,00 | 200,00"))) << text.toStdString();
}

// The buttons open their windows: the bill history and the cards modally, the cash entry without waiting.
TEST_F(AccountMovementsTest, ButtonsOpenTheirWindows) {
    for (const char *button : {"AdvGlowButton2", "AdvGlowButton3"}) {
        SCOPED_TRACE(button);
        QString opened;
        const auto modal3 = test::whenModalShown([&](QWidget *modal) {
            opened = modal->objectName();
            // The handler gets a plain QWidget, which has no done(), so the slot is called by
            // name. Queued, it runs only once control is back in the event loop, after the handler
            // has finished.
            QMetaObject::invokeMethod(modal, "done", Qt::QueuedConnection, Q_ARG(int, 0));
        });
        test::child<QPushButton>(win, button)->click();
        EXPECT_EQ(opened, QLatin1String(button) == QLatin1String("AdvGlowButton2") ? QStringLiteral("adisyondokum_frm")
                                                                                   : QStringLiteral("caritanim_frm"));
    }
    // No handler is needed here: the click returns with the window still open, and the test hides
    // it again itself.
    test::child<QPushButton>(win, "AdvGlowButton5")->click();
    EXPECT_TRUE(windows.kasagiris_frm->isVisible());
    windows.kasagiris_frm->hide();
}
