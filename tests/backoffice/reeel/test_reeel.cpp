// The cashier report: the text print-out of a day against a golden worked out by hand, the period's
// edges, the role marks, the period checks and the datasets of the two reports.
#include "support/dialogs.h"
#include "support/fixtures.h"
#include "support/installed_layout.h"
#include "support/keypad_typing.h"

#include "app/context.h"
#include "app/rights.h"
#include "backoffice/raporlar/period_reports.h"
#include "backoffice/reeel/cashier_report.h"
#include "backoffice/reeel/reeel_frm.h"
#include "payment/close/close_context.h"
#include "payment/close/closing.h"
#include "payment/yazarkasa/yazarkasa.h"
#include "report/report.h"
#include "sample/sample_restaurant.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimeEdit>

using namespace molvet;

namespace {

// The pinned day: 16.12.2026, 12:30:00.
const QDate Today(2026, 12, 16);
const QDate Tomorrow(2026, 12, 17);

class CashierReportTest : public test::FloorTest {
protected:
    void SetUp() override {
        FloorTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(cwd.isValid()) << cwd.error().toStdString();
        printer = dir.filePath(QStringLiteral("adisyon.txt"));
        db().exec(QStringLiteral("UPDATE Q_Admin SET caption1 = ?, caption2 = '', which_port = ? WHERE hall_name = ?"),
                  {QStringLiteral("Merkez Şube"), printer, QString::fromUtf8(SampleRestaurant::Hall)});
        context().pos_ed = QString::fromUtf8(SampleRestaurant::Hall);
        context().cash_ed = QStringLiteral("Ayşe");
        w = windows.reeel_frm;
        w->setSpoolDir(dir.path());
    }
    void TearDown() override {
        if (w->isVisible())
            w->close();
        FloorTest::TearDown();
    }

    void cash(const QDate &day, const char *time, const char *type, double alacak, double borc,
              const QVariant &expenseMark = QVariant(), const char *detay = "", const char *place = "") {
        db().exec(QStringLiteral("INSERT INTO Q_Kasa_Detay (HESADI, Tarih, Saat, Detay, Q_odemetipi, Alacak, Borc, "
                                 "CARIHESAP_ID, AADI) VALUES ('Ayşe', ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {day, QString::fromLatin1(time), QString::fromUtf8(detay), QString::fromLatin1(type), alacak, borc,
                   expenseMark, QString::fromUtf8(place)});
    }
    void move(const char *islem, const char *name, double adet, double fiyat, const char *time) {
        db().exec(QStringLiteral("INSERT INTO Q_Items_mov (tarih, Saat, Islem, StokKodu, StokAdi, Grup, Adet, Fiyat, "
                                 "Tutar, urun) VALUES (?, ?, ?, ?, ?, 'Icecek', ?, ?, ?, 1)"),
                  {Today, QString::fromLatin1(time), QString::fromUtf8(islem), QString::fromUtf8(name).left(2),
                   QString::fromUtf8(name), adet, fiyat, adet * fiyat});
    }
    void audit(const char *sebep, const char *item, double adet, double total, const char *deta,
               const QDate &day = Today) {
        db().exec(QStringLiteral("INSERT INTO Q_bugs (GUN, ZAMAN, garson, sebep, URUN_ADI, ADET, total, adisyon, deta) "
                                 "VALUES (?, '13:00:00', 'Ali', ?, ?, ?, ?, 7, ?)"),
                  {day, QString::fromUtf8(sebep), QString::fromUtf8(item), adet, total, QString::fromUtf8(deta)});
    }

    // A day of the cashier "Ayşe": cash in and out at the period's edges, a credit sale, service,
    // three teas, a return, a cancelled bill and an unpaid line.
    void loadDay() {
        cash(Today, "06:59:59", "NAKIT", 999, 0);
        cash(Today, "07:00:00", "NAKIT", 1234.50, 0);
        cash(Today, "12:00:00", "KREDI", 100, 0);
        cash(Tomorrow, "06:59:59", "NAKIT", 0, 100, 0, "Market alışverişi", "Mutfak");
        cash(Tomorrow, "07:00:00", "NAKIT", 888, 0);
        db().exec(QStringLiteral("INSERT INTO Q_adisyon (adisyon, islem, tarih, saat, kasiyer, tutar, servis, pax, "
                                 "hall_name) VALUES (5, 'NAKIT', ?, '12:00:00', 'Ayşe', 1234.5, 10, 2, 'SALON'), "
                                 "(6, 'KREDI', ?, '12:10:00', 'Ayşe', 100, 0, 1, 'SALON')"),
                  {Today, Today});
        db().exec(QStringLiteral("INSERT INTO Q_Customer_details (HESADI, Grup, Tarih, Saat, ads, Q_odemetipi, Borc, "
                                 "Pax) VALUES ('Firma A', 'Firma', ?, '12:10:00', 6, 'KREDI', 100, 1)"),
                  {Today});
        // The hall's own rows of the two closes, with their covers.
        db().exec(QStringLiteral("INSERT INTO Q_Customer_details (HESNO, HESADI, Grup, Tarih, Saat, ads, Q_odemetipi, "
                                 "Borc, Alacak, Salon, Pax) VALUES ('SALON', 'SALON', 'Kasa', ?, '12:00:00', 5, "
                                 "'NAKIT', 1234.5, 1234.5, 'SALON', 2), ('SALON', 'SALON', 'Kasa', ?, '12:10:00', 6, "
                                 "'KREDI', 100, 0, 'SALON', 1)"),
                  {Today, Today});
        move("Satış", "Çay", 3, 15, "12:00:00");
        move("ODENMEZ", "Su", 2, 5, "15:00:00");
        audit("Iade", "Çay", 1, 15, "Masa 5");
        audit("Adisyon Iptal", "", 0, 50, "Ads: 7");
    }

    Treeel_frm *open(int tag) {
        w->setTag(tag);
        w->show();
        return w;
    }
    void setPeriod(const QString &startDate, const QString &startTime, const QString &endDate, const QString &endTime) {
        test::child<QLineEdit>(w, "sbastar")->setText(startDate);
        test::child<QTimeEdit>(w, "sbassaat")->setTime(QTime::fromString(startTime, "HH:mm:ss"));
        test::child<QLineEdit>(w, "sbittar")->setText(endDate);
        test::child<QTimeEdit>(w, "sbitsaat")->setTime(QTime::fromString(endTime, "HH:mm:ss"));
    }
    // Clicks a report button; the preview is closed at once. Returns whether it was shown.
    bool preview(const char *button) {
        bool shown = false;
        auto watch = test::whenModalShown(
            [&](QWidget *modal) {
                shown = modal->objectName() == QLatin1String("preview");
                modal->close();
            },
            3000);
        test::child<QPushButton>(w, button)->click();
        watch.cancel(); // the caller tells whether a preview was due
        return shown;
    }
    QStringList column(const QString &dataset, const QString &field) const {
        const report::Dataset d = w->report().datasets().value(dataset);
        QStringList out;
        for (int r = 0; r < d.rows.size(); ++r)
            out << d.value(r, field).toString();
        return out;
    }
    static QByteArray bytes(const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    // The folder the program runs in, as the start script lays it out.
    test::InstalledLayout cwd;
    QString printer;
    Treeel_frm *w = nullptr;
};

// The print-out of the day, line by line as the layout gives it; every line ends in CR LF.
const char *const GoldenLines[] = {
    "\x1B\x21\x1A",
    "Merkez Sube",
    "\x1B\x21\x1A",
    "",
    "Aktif Kasiyer : Ayse",
    "Bas. Tarihi   : 16.12.2026   07:00:00",
    "Bitis Tarihi  : 17.12.2026   06:59:59",
    "Rapor Tarihi  : 16.12.2026   12:30:00",
    "Kuver Sayisi  : 3 Kisi",
    "Ind/Serv/Kuv  : 0 / 10 / 0",
    "\x1B\x21\x0E",
    "",
    "",
    "KASA                 BORC          ALACAK",
    "-------------------   ----         ------",
    "KREDI                0,00          100,00",
    "Bakiye               0.00          100,00",
    " ",
    "NAKIT                100,00        1.234,50",
    "Bakiye               0.00        1.134,50",
    " ",
    " ",
    "Servis               0.00           10,00",
    "Toplam               100,00        1.334,50",
    "Bakiye               0.00        1.234,50",
    "",
    "",
    "CARI-KREDI           BORC          ALACAK",
    "-------------------   ----          ------",
    "Firma A              100             0,00",
    "-------------------   ----          ------",
    "",
    "KASA ---------------   ----          MASRAF",
    "Market alışverişi Mutfak                  0      100,00",
    "-------------------   ----          ------",
    "",
    "SATILAN-URUNLER       ADET          -TUTAR",
    "-------------------   ----          ------",
    "Cay                    3             45,00",
    "-------------------   ----          ------",
    "IADE-IPTAL       ****          -ADET",
    "Cay                   Iade 1",
    "Masa 5",
    "Adisyon Iptal          Ads.Iptal 50 ",
    "-ODENMEZ-IKR-------   ----          ------",
    "Su                   2 ",
    "",
    "",
    "\x1B\x65",
    "\x1B\x21",
    "\x1B",
    "\x1B\x69",
    "",
    "",
};

QByteArray golden() {
    QByteArray out;
    for (const char *line : GoldenLines)
        out += encodeForPrinter(QString::fromUtf8(line)) + "\r\n";
    return out;
}

} // namespace

// The administrator's print-out of the default period: the spool file and the hall's bill printer get
// the same bytes; of the cash rows at 06:59:59 and 07:00:00 on both days only the middle two count.
TEST_F(CashierReportTest, PrintOutOfTheDayEqualsTheGolden) {
    loadDay();
    context().EnterPressCount = 3;
    open(11);
    ASSERT_TRUE(test::child<QPushButton>(w, "btn3")->isVisible());
    test::child<QPushButton>(w, "btn3")->click();
    EXPECT_EQ(bytes(dir.filePath(QStringLiteral("genel.txt"))), golden());
    EXPECT_EQ(bytes(printer), golden());
    EXPECT_EQ(context().EnterPressCount, 0);
    EXPECT_FALSE(test::child<QPushButton>(w, "btn3")->isVisible());
    // Shown again, the button is back.
    w->close();
    open(11);
    EXPECT_TRUE(test::child<QPushButton>(w, "btn3")->isVisible());
}

namespace {

// A close that asks nothing and prints nothing: the payment window answered, the printers are elsewhere.
struct QuietClose : ClosePrompts, FiscalPrompts, ClosingPrints {
    QStringList told;
    void tell(const TaskText &text) override { told << text.instruction; }
    bool confirm(const TaskText &text) override {
        told << text.instruction;
        return true;
    }
    bool askRight(int) override { return true; }
    QString askReason() override { return {}; }
    FiscalPrompts &fiscal() override { return *this; }
    bool confirmLimit(const QString &) override { return true; }
    QString askTaxNumber() override { return QStringLiteral("1234567890"); }
    void notice(const QString &text) override { told << text; }
    void closingReceipt(const QString &) override {}
    void closingFooter(const QString &) override {}
    void transferBill(const QString &) override {}
};

} // namespace

// Two bills of the hall closed through the payment window's close, with 2 and 3 covers, each paid in two
// payment types: "Kuver Raporu" and the print-out's "Kuver Sayisi" count each bill once, 5 in all.
TEST_F(CashierReportTest, CoversOfTheClosedBillsAreCountedOncePerBill) {
    const QString hall = QString::fromUtf8(SampleRestaurant::Hall);
    QuietClose quiet;
    for (const auto &[table, covers] : {std::pair{"5", 2}, std::pair{"6", 3}}) {
        const qint64 no = db().allocateBillNumber();
        db().exec(QStringLiteral("INSERT INTO Q_master_detay (hall_name, Masa, ReceteKodu, ReceteAdi, department, mal, "
                                 "bfiyat, adet, total, waiter, Adsno) VALUES (?, ?, '2001', 'Çay', '', 0, 10, 1, 10, "
                                 "'Ali Garson', ?)"),
                  {hall, QString::fromLatin1(table), no});
        db().exec(QStringLiteral("UPDATE Q_master_table SET waiter = 'Ali Garson', Adsno = ?, adisyaz = 1, pax = ?, "
                                 "total = 10, subtotal = 10 WHERE hall_name = ? AND Masa = ?"),
                  {no, covers, hall, QString::fromLatin1(table)});
        Context c;
        c.pos_ed = hall;
        c.masano = QString::fromLatin1(table);
        c.adi_ed = double(no);
        c.cash_ed = QStringLiteral("Ayşe");
        c.lblpcadi = Terminal;
        c.panel.kuv_ed = covers;
        c.panel.toplam_ed = 10;
        const QList<PaymentLine> lines{{QStringLiteral("NAKIT"), 6}, {QStringLiteral("YEMEK CEKI"), 4}};
        for (const PaymentLine &l : lines)
            db().exec(QStringLiteral("INSERT INTO Q_sanal (odeme, tutar, hall_name, Masa) VALUES (?, ?, ?, ?)"),
                      {l.odeme, l.tutar, hall, QString::fromLatin1(table)});
        ASSERT_TRUE(Closing(db(), closeRequest(c), quiet, quiet).closeTable(lines, Today).closed())
            << quiet.told.join(' ').toStdString();
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT SUM(kuver) FROM Q_kuver WHERE Tarih BETWEEN ? AND ?"), {Today, Today})
                  .toDouble(),
              5);
    open(11);
    test::child<QPushButton>(w, "btn3")->click();
    EXPECT_TRUE(bytes(printer).contains("Kuver Sayisi  : 5 Kisi\r\n")) << bytes(printer).toStdString();
}

// Without a hall caption the print-out begins with the empty line; no rows leave the fixed lines only.
TEST_F(CashierReportTest, EmptyDayWithoutCaptionStartsWithTheEmptyLine) {
    db().exec(QStringLiteral("UPDATE Q_Admin SET caption1 = ''"));
    open(11);
    test::child<QPushButton>(w, "btn3")->click();
    const QList<QByteArray> lines = bytes(printer).split('\n');
    ASSERT_GT(lines.size(), 3);
    EXPECT_EQ(lines.at(0), QByteArray("\r"));
    EXPECT_EQ(lines.at(1), QByteArray("Aktif Kasiyer : Ayse\r"));
    EXPECT_TRUE(bytes(printer).contains("Toplam               0,00            0,00\r\n"));
}

// A cashier's mark shows the list report only; the default period is a business day.
TEST_F(CashierReportTest, RoleMarksAndDefaults) {
    struct Case {
        int tag;
        bool all;
    };
    for (const Case c : {Case{12, false}, Case{11, true}}) {
        open(c.tag);
        EXPECT_TRUE(test::child<QPushButton>(w, "btn1")->isVisible()) << c.tag;
        EXPECT_TRUE(test::child<QPushButton>(w, "btn2")->isVisible()) << c.tag;
        EXPECT_EQ(test::child<QPushButton>(w, "btn3")->isVisible(), c.all) << c.tag;
        EXPECT_EQ(test::child<QPushButton>(w, "btn4")->isVisible(), c.all) << c.tag;
        EXPECT_EQ(test::child<QLineEdit>(w, "sbastar")->text(), "16.12.2026");
        EXPECT_EQ(test::child<QTimeEdit>(w, "sbassaat")->text(), "07:00:00");
        EXPECT_EQ(test::child<QLineEdit>(w, "sbittar")->text(), "17.12.2026");
        EXPECT_EQ(test::child<QTimeEdit>(w, "sbitsaat")->text(), "06:59:59");
        w->close();
    }
}

// The management menu's "Kasa Raporu" asks for a code and shows the report with the code's role mark.
TEST_F(CashierReportTest, OpenedByTheCodeDialogWithTheRoleMark) {
    int tagShown = -1;
    bool screenShown = false;
    test::ModalWatch next;
    const auto modal2 = test::whenModalShown([&](QWidget *code) {
        next = test::whenModalShown([&](QWidget *report) {
            tagShown = report->property("Tag").toInt();
            screenShown = test::child<QPushButton>(report, "btn4")->isVisible();
            test::child<QPushButton>(report, "btn2")->click();
        });
        test::typeOnKeypad(code, QString::fromLatin1(SampleRestaurant::AdminCode));
        test::child<QPushButton>(code, "btnGiris")->click();
    });
    test::child<QPushButton>(main.get(), "AdvGlowButton4")->click();
    EXPECT_EQ(tagShown, 11);
    EXPECT_TRUE(screenShown);
    EXPECT_FALSE(w->isVisible());
}

// The period checks in order, the same for the three buttons; nothing is opened or printed after one.
TEST_F(CashierReportTest, PeriodChecksRefuseAndDoNothing) {
    struct Case {
        const char *start;
        const char *end;
        TaskText refusal;
    };
    const QList<Case> cases = {{"", "17.12.2026", reports::StartDateEmpty},
                               {"16.12.2026", "", reports::EndDateEmpty},
                               {"", "", reports::StartDateEmpty},
                               {"18.12.2026", "17.12.2026", reports::StartAfterEnd}};
    open(11);
    for (const Case &c : cases) {
        for (const char *button : {"btn1", "btn3", "btn4"}) {
            setPeriod(c.start, "07:00:00", c.end, "06:59:59");
            DialogAnswers::clear();
            DialogAnswers::push(AnswerTamam);
            test::child<QPushButton>(w, button)->click();
            EXPECT_EQ(DialogAnswers::lastShown().instruction, c.refusal.instruction) << c.start << c.end << button;
            EXPECT_FALSE(QFile::exists(printer)) << button;
            EXPECT_TRUE(w->report().datasets().isEmpty()) << button;
        }
    }
    // The same day with the start time after the end time is a period, empty.
    setPeriod("16.12.2026", "12:00:00", "16.12.2026", "08:00:00");
    loadDay();
    EXPECT_TRUE(preview("btn1"));
    EXPECT_TRUE(column("msms", "HESADI").isEmpty());
}

// "Listele": the cash book per box and payment type without the types handed to the fiscal register,
// an end time "00:00:00" read as 23:59:00. "Ekran": the twelve datasets, the end time as it stands, and
// the returns by whole days, so a return made on the first day before the start time counts.
TEST_F(CashierReportTest, ListAndScreenReportsBindTheirDatasets) {
    loadDay();
    audit("Iade", "Su", 1, 5, "Masa 2", Today);
    audit("Iade", "Kola", 1, 5, "Masa 3", Today.addDays(-1));
    db().exec(QStringLiteral("UPDATE Q_odemetipi SET FIS = 1 WHERE odemetipi = 'KREDI'"));
    open(11);

    setPeriod("16.12.2026", "07:00:00", "17.12.2026", "00:00:00");
    ASSERT_TRUE(preview("btn1"));
    // The template beside the program, and the page shows the rows.
    EXPECT_EQ(w->report().fileName(), QLatin1String("kasiyer.fr3"));
    EXPECT_TRUE(w->report().parsed().errors.isEmpty());
    EXPECT_TRUE(w->report().toPlainText().contains(QString::fromUtf8("Ayşe | NAKIT | 100,00 | 2.122,50\n")))
        << w->report().toPlainText().toStdString();
    EXPECT_EQ(column("msms", "Q_odemetipi"), QStringList{"NAKIT"});
    // Until 23:59:00 tomorrow: the expense at 06:59:59 and the collection at 07:00:00 are in.
    EXPECT_EQ(column("msms", "Borc"), QStringList{"100"});
    EXPECT_EQ(column("msms", "Alacak"), QStringList{"2122.5"});
    EXPECT_EQ(column("xxx", "dorektar2"), QStringList{"17.12.2026 23:59:00"});
    EXPECT_EQ(test::child<QTimeEdit>(w, "sbitsaat")->text(), "23:59:00");

    setPeriod("16.12.2026", "07:00:00", "17.12.2026", "00:00:00");
    ASSERT_TRUE(preview("btn4"));
    EXPECT_EQ(w->report().fileName(), QLatin1String("reports/112013.fr3"));
    EXPECT_FALSE(w->report().toPlainText().isEmpty());
    EXPECT_EQ(w->report().datasetNames().size(), 13);
    for (const char *name : {"sertutlar", "kisi", "kasa", "krediler", "tah-ted", "masraf", "urunler", "iades",
                             "odenmezrapor", "indra", "adsiptal2", "salonni", "xxx"})
        EXPECT_TRUE(w->report().datasets().contains(QString::fromLatin1(name))) << name;
    EXPECT_EQ(column("xxx", "dorektar2"), QStringList{"17.12.2026 00:00:00"});
    // Until midnight: the expense at 06:59:59 tomorrow is not in.
    EXPECT_TRUE(column("masraf", "Detay").isEmpty());
    EXPECT_EQ(column("kasa", "Q_odemetipi"), (QStringList{"KREDI", "NAKIT"}));
    EXPECT_EQ(column("iades", "URUN_ADI"), (QStringList{"Çay", "Su"}));
    EXPECT_EQ(column("urunler", "StokAdi"), QStringList{"Çay"});
    EXPECT_EQ(column("odenmezrapor", "StokAdi"), QStringList{"Su"});
    EXPECT_EQ(column("adsiptal2", "total"), QStringList{"50"});
    EXPECT_EQ(column("krediler", "HESADI"), QStringList{"Firma A"});
    EXPECT_EQ(column("salonni", "tutar"), QStringList{"1334.5"});
}
