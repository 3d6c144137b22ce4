// The bill history window: its default period, the end time rule, the bills of an account with their own
// lines ("Adisyon") and the account's statement with its all-time sums ("Extre"), rendered and compared
// with print-outs worked out by hand.
#include "support/dialogs.h"
#include "support/fixtures.h"
#include "support/installed_layout.h"

#include "app/db/db.h"
#include "backoffice/adisyondokum/adisyondokum_frm.h"
#include "report/report.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimeEdit>

using namespace molvet;

namespace {

// Seeds one set of bills, bill lines and account movements for both reports, then shows the
// window. The rows cover every way a record can be left out: another day, another account, or a
// line that is not a sold product. Changing an amount here changes the totals spelled out in the
// tests below.
class BillHistoryTest : public test::FloorTest {
protected:
    void SetUp() override {
        FloorTest::SetUp();
        ASSERT_TRUE(cwd.isValid()) << cwd.error().toStdString();

        db().exec("INSERT INTO Q_Customer (HESNO, HESADI, Grup) VALUES ('320.001', 'Firma A', 'Tedarik')");
        db().exec("INSERT INTO Q_Customer (HESNO, HESADI, Grup) VALUES ('320.002', 'Firma B', 'Tedarik')");
        // Bill 201 paid in two payment types, 202 later the same day, 203 the day before, 204 another
        // account's.
        bill(201, "NAKIT", "2026-12-16", "12:10:00", "Firma A", 100);
        // Same number, day and time as the row above with another payment type: the report has to
        // merge the two into one bill of 100 + 25 = 125, which is also the sum of its sold lines,
        // 40 + 60 + 25.
        bill(201, "KREDI", "2026-12-16", "12:10:00", "Firma A", 25);
        bill(202, "KREDI", "2026-12-16", "18:45:00", "Firma A", 5);
        // Half an hour before the default period starts at 00:00:00 on the 16th, so a start limit
        // that slips shows up as a third bill.
        bill(203, "NAKIT", "2026-12-15", "23:30:00", "Firma A", 50);
        bill(204, "NAKIT", "2026-12-16", "13:00:00", "Firma B", 80);
        line(201, "Çorba", 2, 20, 1);
        line(201, "Köfte", 1, 60, 1);
        // The ingredient row: its urun is 0 and its 0.2 x 10 = 2 would raise the bill's line total
        // to 127 if it were printed.
        line(201, "Kıyma", 0.2, 10, 0);
        line(201, "Ayran", 5, 5, 1);
        line(202, "Su", 1, 5, 1);
        line(203, "Çay", 1, 50, 1);
        line(204, "Tatlı", 2, 40, 1);

        // This movement and the one of 17 December lie on either side of the period: neither is
        // listed in the statement, but both count in the all-time debit.
        move("320.001", "2026-11-20", "10:00:00", 0, "Eski Bakiye", "", 1000, 0);
        move("320.001", "2026-12-16", "12:10:00", 201, "Adisyon", "KREDI", 25, 0);
        move("320.001", "2026-12-16", "15:00:00", 0, "Kasa Tahsilat", "NAKIT", 0, 300);
        move("320.001", "2026-12-17", "09:00:00", 0, "Sonra", "KREDI", 40, 0);
        move("320.002", "2026-12-16", "13:00:00", 204, "Adisyon", "KREDI", 80, 0);

        win = windows.adisyondokum_frm;
        win->show();
    }
    void TearDown() override {
        win->hide();
        FloorTest::TearDown();
    }
    void bill(int no, const char *islem, const char *day, const char *time, const char *cari, double tutar) {
        db().exec("INSERT INTO Q_adisyon (adisyon, islem, tarih, saat, cari, tutar) VALUES (?, ?, ?, ?, ?, ?)",
                  {double(no), islem, QDate::fromString(day, Qt::ISODate), time, QString::fromUtf8(cari), tutar});
    }
    // Each line is dated 16 December at 12:00 whatever its bill's date is. Bill 203's line
    // therefore falls inside the period although the bill does not, and only the bill's own date
    // can keep it out of the report.
    void line(int no, const char *name, double adet, double fiyat, int urun) {
        db().exec("INSERT INTO Q_Items_mov (Islem, tarih, Saat, adsno, StokAdi, Adet, Fiyat, Tutar, urun) "
                  "VALUES ('Satış', ?, '12:00:00', ?, ?, ?, ?, ?, ?)",
                  {QDate(2026, 12, 16), double(no), QString::fromUtf8(name), adet, fiyat, adet * fiyat, urun});
    }
    void move(const char *hesno, const char *day, const char *time, int ads, const char *detay, const char *tip,
              double borc, double alacak) {
        // The account name is looked up by HESNO, which is why hesno is bound twice and the
        // customer rows have to be inserted before any movement.
        db().exec("INSERT INTO Q_Customer_details (HESNO, HESADI, Tarih, Saat, ads, Detay, Q_odemetipi, Borc, Alacak) "
                  "VALUES (?, (SELECT HESADI FROM Q_Customer WHERE HESNO = ?), ?, ?, ?, ?, ?, ?, ?)",
                  {hesno, hesno, QDate::fromString(day, Qt::ISODate), time, double(ads), QString::fromUtf8(detay), tip,
                   borc, alacak});
    }
    // Clicks the button and closes the preview it shows; returns the report as plain text.
    QString run(const char *buttonName) {
        bool previewed = false;
        // Has to be set up before the click: the preview is modal, so click() does not return
        // until something closes it.
        const auto modal = test::whenModalShown(
            [&](QWidget *preview) {
                previewed = preview->objectName() == QLatin1String("preview");
                preview->close();
            },
            3000);
        test::child<QPushButton>(win, buttonName)->click();
        // Checking the object name tells the preview apart from another modal window, such as a
        // message, that the click might have opened instead.
        EXPECT_TRUE(previewed);
        return windows.dorek->toPlainText();
    }
    void pick(const char *name) {
        auto *cari = test::child<QComboBox>(win, "cari");
        // findText gives -1 for a name that is not in the list, and the box is then left with no
        // account chosen.
        cari->setCurrentIndex(cari->findText(QString::fromUtf8(name)));
    }

    test::InstalledLayout cwd;
    Tadisyondokum_frm *win = nullptr;
};

} // namespace

TEST_F(BillHistoryTest, DefaultPeriodIsTodayAndTheAccountsComeByName) {
    // The expected day is a literal, the same one that most of the bills above are seeded on; the
    // test depends on the fixture's today being that day.
    EXPECT_EQ(test::child<QDateEdit>(win, "sbastar")->date(), QDate(2026, 12, 16));
    EXPECT_EQ(test::child<QDateEdit>(win, "sbittar")->date(), QDate(2026, 12, 16));
    EXPECT_EQ(test::child<QTimeEdit>(win, "sbassaat")->time(), QTime(0, 0, 0));
    EXPECT_EQ(test::child<QTimeEdit>(win, "sbitsaat")->time(), QTime(23, 59, 0));
    auto *cari = test::child<QComboBox>(win, "cari");
    EXPECT_FALSE(cari->isEditable());
    QStringList names;
    for (int i = 0; i < cari->count(); ++i)
        names << cari->itemText(i);
    // Firma A and Firma B come from SetUp, the other four names from the sample data, so a change
    // to either source changes this list.
    EXPECT_EQ(names, QStringList({"BAHÇE", "Deniz Yılmaz", "Firma A", "Firma B", "PAKET", "SALON"}));
}

// Two bills of the account in the period, each with its own sold lines only (the ingredient row and the
// bills outside the period or of another account left out); a bill paid in two types prints once.
// The end time left at 00:00:00 runs the period to 23:59 of the end date.
TEST_F(BillHistoryTest, BillsPrintWithTheirOwnLines) {
    pick("Firma A");
    // Taken literally, 00:00:00 to 00:00:00 of one day would hold neither 12:10 nor 18:45. The
    // rule also writes the end time it used back to the field, which is checked after the run.
    test::child<QTimeEdit>(win, "sbitsaat")->setTime(QTime(0, 0, 0));
    // Bill 201's lines add up to 2 + 1 + 5 = 8 pieces and 40 + 60 + 25 = 125. The grand total is
    // 125 + 5 = 130, with the bill paid in two types counted once.
    const QString expected = QString::fromUtf8("Cari Adisyon Dökümü\n"
                                               "Adisyon | Zaman | Ödeme | Cari | Tutar\n"
                                               "201 | 16.12.2026 12:10:00 | NAKIT, KREDI | Firma A | 125,00\n"
                                               "  Ürün | Adet | Fiyat | Tutar\n"
                                               "  Çorba | 2 | 20,00 | 40,00\n"
                                               "  Köfte | 1 | 60,00 | 60,00\n"
                                               "  Ayran | 5 | 5,00 | 25,00\n"
                                               "  Toplam | 8 |  | 125,00\n"
                                               "202 | 16.12.2026 18:45:00 | KREDI | Firma A | 5,00\n"
                                               "  Ürün | Adet | Fiyat | Tutar\n"
                                               "  Su | 1 | 5,00 | 5,00\n"
                                               "  Toplam | 1 |  | 5,00\n"
                                               "Toplam |  |  |  | 130,00\n"
                                               "Adisyon: 2\n");
    EXPECT_EQ(run("btn1"), expected);
    EXPECT_EQ(test::child<QTimeEdit>(win, "sbitsaat")->time(), QTime(23, 59, 0));
    EXPECT_TRUE(windows.dorek->fileName().endsWith(QStringLiteral("reports/adisyondoksorgu.fr3")));
}

// The statement: the period's movements of the account, and its sums over all time
// (Borç 1000 + 25 + 40, Alacak 300).
TEST_F(BillHistoryTest, StatementShowsThePeriodAndTheAllTimeSums) {
    pick("Firma A");
    // The bottom totals cover only the two listed rows, 25 and 300, while the header sums ignore
    // the period. Firma B's 80 appears in neither.
    const QString expected = QString::fromUtf8("Cari Hesap Ekstresi\n"
                                               "Hesap: Firma A\n"
                                               "Genel Borç: 1.065,00   Genel Alacak: 300,00\n"
                                               "Tarih | Saat | Adisyon | Detay | Ödeme Tipi | Borç | Alacak\n"
                                               "16.12.2026 | 12:10:00 | 201 | Adisyon | KREDI | 25,00 | 0,00\n"
                                               "16.12.2026 | 15:00:00 | 0 | Kasa Tahsilat | NAKIT | 0,00 | 300,00\n"
                                               "Toplam |  |  |  |  | 25,00 | 300,00\n"
                                               "Satır: 2\n");
    EXPECT_EQ(run("btn2"), expected);
    EXPECT_TRUE(windows.dorek->fileName().endsWith(QStringLiteral("reports/carihesapdetay8.fr3")));
}
