// The report selector and the cash reports, headless on a day of business: every option's template,
// report datasets and rows; the rendered reports; the period rules and the period checks.
#include "support/dialogs.h"
#include "support/fixtures.h"
#include "support/installed_layout.h"
#include "tests/backoffice/raporlar/report_fixture.h"

#include "backoffice/kasarapor/kasarapor.h"
#include "backoffice/kasarapor/kasarapor_frm.h"
#include "backoffice/raporlar/raporlar.h"
#include "backoffice/raporlar/raporlar_frm.h"
#include "platform/style.h"
#include "report/report.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTimeEdit>

using namespace molvet;

namespace {

// The rows of a dataset: one field's texts, in order.
using Rows = QPair<QString, QStringList>;

struct OptionCase {
    const char *window;
    const char *option;
    const char *templateName;
    // Per report dataset (the period record xxx comes with every one): the field shown and its rows.
    QMap<QString, Rows> datasets;
};

QStringList texts(const char *joined) {
    return QString::fromUtf8(joined).split(u',', Qt::SkipEmptyParts);
}

Rows rows(const char *field, const char *joined) {
    return {QString::fromUtf8(field), texts(joined)};
}

class ReportWindowTest : public test::FloorTest {
protected:
    void SetUp() override {
        test::FloorTest::SetUp();
        test::loadReportDay(db());
        // The built templates in a temporary current directory, laid out as the start script does.
        ASSERT_TRUE(cwd.isValid()) << cwd.error().toStdString();
    }

    PeriodReportWindow *window(const QString &name) {
        PeriodReportWindow *w = name == QLatin1String("raporlar_frm")
                                    ? static_cast<PeriodReportWindow *>(windows.raporlar_frm)
                                    : static_cast<PeriodReportWindow *>(windows.kasarapor_frm);
        if (!w->isVisible())
            w->show();
        return w;
    }
    static QString runButton(PeriodReportWindow *w) {
        return w->objectName() == QLatin1String("raporlar_frm") ? QStringLiteral("btn1") : QStringLiteral("btnlistele");
    }

    void setPeriod(PeriodReportWindow *w, const QString &startDate, const QString &startTime, const QString &endDate,
                   const QString &endTime) {
        test::child<QLineEdit>(w, "sbastar")->setText(startDate);
        test::child<QTimeEdit>(w, "sbassaat")->setTime(QTime::fromString(startTime, "HH:mm:ss"));
        test::child<QLineEdit>(w, "sbittar")->setText(endDate);
        test::child<QTimeEdit>(w, "sbitsaat")->setTime(QTime::fromString(endTime, "HH:mm:ss"));
    }
    void setDay(PeriodReportWindow *w) { setPeriod(w, "01.03.2025", "07:00:00", "02.03.2025", "05:59:00"); }

    // Runs the option as the user does; returns whether the preview was shown (it is closed at once).
    bool run(PeriodReportWindow *w, const QString &option) {
        if (!option.isEmpty())
            test::child<QRadioButton>(w, option)->click();
        bool previewed = false;
        auto watch = test::whenModalShown(
            [&](QWidget *modal) {
                previewed = modal->objectName() == QLatin1String("preview");
                modal->close();
            },
            3000);
        test::child<QPushButton>(w, runButton(w))->click();
        watch.cancel(); // an option without a print-out shows no preview
        return previewed;
    }

    static QStringList column(const report::Dataset &d, const QString &field) {
        QStringList out;
        for (int r = 0; r < d.rows.size(); ++r)
            out << report::formatValue(d.value(r, field), QString());
        return out;
    }

    test::InstalledLayout cwd;
};

// Every option of both windows over the day: the template it loads, the report datasets it binds and
// their rows (each by a field its template shows: a dataset carries the fields its template reads). The period is the
// day's, 01.03.2025 07:00:00 to 02.03.2025 05:59:00.
TEST_F(ReportWindowTest, EveryOptionBindsItsDatasetsAndLoadsItsTemplate) {
    const QList<OptionCase> cases = {
        {"raporlar_frm", "ads", "adisyontutar.fr3", {{"adsrap", rows("adisyon", "102,103,103,104,105")}}},
        {"raporlar_frm", "adeta", "adisyondetay.fr3", {{"adetay", rows("adisyon", "102,103,103,104,105")}}},
        {"raporlar_frm", "acmasa", "acikmasalar.fr3", {{"ackmasa", rows("Masa", "T1")}}},
        {"raporlar_frm", "usat", "urunsatisrap.fr3", {{"usatis", rows("StokKodu", "K1,K3,K2,KY")}}},
        {"raporlar_frm", "ugrupra", "urungruprap.fr3", {{"ugrups", rows("StokKodu", "K1,K2,K1,K3,KY")}}},
        {"raporlar_frm", "hitler", "hitsatilan.fr3", {{"hitsatis", rows("StokAdi", "Cay,Baklava,Köfte,Köfte,Kıyma")}}},
        {"raporlar_frm",
         "grupista",
         "urungruprap2.fr3",
         {{"ugrups", rows("StokKodu", "K1,K2,K1,K3,KY")}, {"grptop2", rows("Tutar", "20,90,150")}}},
        {"raporlar_frm",
         "enhit",
         "hitsatilan2.fr3",
         {{"hitsatpercent", rows("StokAdi", "Cay,Baklava,Köfte,Köfte,Kıyma")}}},
        {"raporlar_frm", "salon", "salongelir.fr3", {{"salgelir9998", rows("adisyon", "103,103,102")}}},
        {"raporlar_frm", "posb", "reportpos1.fr3", {{"posi", rows("islem", "KREDI,NAKIT,NAKIT,IKRAM,ODENMEZ")}}},
        {"raporlar_frm", "bon", "bonraporu.fr3", {{"garsonodetp", rows("islem", "KREDI,NAKIT,NAKIT,IKRAM,ODENMEZ")}}},
        {"raporlar_frm", "tuketbtn", "tuketimrapor.fr3", {{"tuketrapor", rows("StokKodu", "K2")}}},
        {"raporlar_frm", "pr", "personeltuketim.fr3", {{"perso", rows("StokAdi", "Cay")}}},
        {"raporlar_frm", "uzayi1", "urunzayi.fr3", {{"urunzayi", rows("StokKodu", "K3")}}},
        {"raporlar_frm", "indbuton", "indrapor.fr3", {{"indra", rows("adisyon", "102")}}},
        {"raporlar_frm", "carikredi", "carikredi.fr3", {{"kred", rows("HESADI", "Mehmet")}}},
        {"raporlar_frm", "kasiyer_nakit", "kasiyernakit.fr3", {{"kasi_nakt", rows("adisyon", "102,103")}}},
        {"raporlar_frm", "satissade", "kasiyersade.fr3", {{"adis2", rows("adisyon", "103,102,103")}}},
        {"raporlar_frm", "btnikram", "ikramrap.fr3", {{"odenmezrapor", rows("adsno", "104")}}},
        {"raporlar_frm", "btnodenmez", "odenmezrap.fr3", {{"odenmezrapor", rows("adsno", "105")}}},
        {"raporlar_frm", "btnservis", "serviseklenen.fr3", {{"servi", rows("adisyon", "103")}}},
        {"raporlar_frm", "kdvayir", "kdvsizurunsatis.fr3", {{"kdvv", rows("Urun", "Cay,Baklava,Köfte,Köfte")}}},
        {"raporlar_frm", "odee2", "odetip2.fr3", {{"odetiptops", rows("adisyon", "104,103,103,102,103,103,105")}}},
        {"raporlar_frm", "kuver", "kuver.fr3", {{"kuverr", rows("kuver", "3,3,0")}}},
        {"raporlar_frm", "yyi", "yiyecek_icecek_grup.fr3", {{"yice", rows("GRUP", "G-Icecek,G-Tatli,G-Yemek")}}},
        {"raporlar_frm", "dorek10", "report5.fr3", {{"dorekf10", rows("StokAdi", "Cay,Köfte,Baklava,Cay")}}},
        {"raporlar_frm", "zayibtn", "zayiraporu.fr3", {{"zayirapor", rows("StokKodu", "K3")}}},
        {"raporlar_frm", "ia", "iadeler.fr3", {{"iade", rows("URUN_ADI", "Köfte")}}},
        {"kasarapor_frm",
         "genel",
         "report38.fr3",
         {{"genrapx", rows("HESADI", "Ayse,Veli")},
          {"genrap1x", rows("kasiyer", "Ayse")},
          {"genrap32", rows("cari", "Mehmet")},
          {"kasayermas1", rows("Detay", "Temizlik")},
          {"fatdet", rows("fatno", "F-1")}}},
        {"kasarapor_frm", "kasalar", "molreport.fr3", {{"kasarapors331", rows("Q_odemetipi", "KREDI,NAKIT,NAKIT")}}},
        {"kasarapor_frm",
         "kbak",
         "kasiyerbakiye.fr3",
         {{"kasibakiye3", rows("Detay", "103.Adisyon,102.Adisyon,Tahsilat,Temizlik,Transfer,103.Adisyon,Transfer")}}},
        {"kasarapor_frm", "kmas", "kasiyermasraf.fr3", {{"kasayermas1", rows("Detay", "Temizlik")}}},
        {"kasarapor_frm",
         "ktahsil",
         "kasiyertahsilat.fr3",
         {{"kasayertah", rows("Detay", "103.Adisyon,102.Adisyon,Tahsilat,103.Adisyon")}}},
    };
    ASSERT_EQ(cases.size(), 33);
    QSet<QString> options;
    for (const OptionCase &c : cases) {
        SCOPED_TRACE(c.option);
        options << QString::fromLatin1(c.option);
        PeriodReportWindow *w = window(QString::fromLatin1(c.window));
        setDay(w);
        ASSERT_TRUE(run(w, QString::fromLatin1(c.option)));
        const report::Report &r = w->report();
        EXPECT_EQ(r.fileName(), "reports/" + QString::fromLatin1(c.templateName));
        ASSERT_FALSE(r.isEmpty()) << "template not shipped";
        EXPECT_TRUE(r.parsed().errors.isEmpty()) << r.parsed().errors.join('\n').toStdString();
        QStringList expected = c.datasets.keys();
        expected << "xxx";
        expected.sort();
        EXPECT_EQ(r.datasetNames(), expected);
        for (auto it = c.datasets.cbegin(); it != c.datasets.cend(); ++it)
            EXPECT_EQ(column(r.datasets().value(it.key()), it->first), it->second) << it.key().toStdString();
        // Every dataset the template prints is bound: it names no dataset the window does not give.
        for (const report::Band &band : r.parsed().bands)
            EXPECT_TRUE(r.datasets().contains(band.dataset)) << band.dataset.toStdString();
    }
    // The table covers every option of both windows.
    for (const reports::ReportOption &o : reports::raporlarOptions())
        EXPECT_TRUE(options.contains(o.component)) << o.component.toStdString();
    for (const reports::ReportOption &o : reports::kasaraporOptions())
        EXPECT_TRUE(options.contains(o.component)) << o.component.toStdString();
}

// "Adisyon Tutarları" of the day lists exactly the bills inside the period, in row order, under the period;
// "Ürün Satış Miktarları" sums quantity and amount per product, the largest amount first.
TEST_F(ReportWindowTest, RenderedReportsOfTheDay) {
    PeriodReportWindow *w = window("raporlar_frm");
    setDay(w);
    ASSERT_TRUE(run(w, "ads"));
    const QStringList bills = w->report().toPlainText().split('\n');
    ASSERT_GE(bills.size(), 3);
    EXPECT_EQ(bills.at(0), QString::fromUtf8("Adisyon Tutarları"));
    EXPECT_EQ(bills.at(1), QString::fromUtf8("Dönem: 01.03.2025 07:00:00 - 02.03.2025 05:59:00"));
    QStringList listed;
    QList<int> numbers;
    for (const QString &line : bills) {
        const QStringList cells = line.split(" | ");
        if (cells.size() == 11 && cells.at(0) != QLatin1String("No") && cells.at(0) != QLatin1String("Toplam")) {
            numbers << cells.at(0).toInt();
            listed << cells.at(1) + ' ' + cells.at(2) + ' ' + cells.at(3) + ' ' + cells.at(8);
        }
    }
    EXPECT_EQ(listed, QStringList({"102 01.03.2025 07:00:00 NAKIT 100,00", "103 01.03.2025 21:15:00 KREDI 50,00",
                                   "103 01.03.2025 21:15:00 NAKIT 20,00", "104 02.03.2025 01:00:00 IKRAM 30,00",
                                   "105 02.03.2025 05:59:00 ODENMEZ 15,00"}));
    EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
    EXPECT_TRUE(bills.contains("Toplam |  |  |  |  |  |  |  | 215,00 | 5,00 | 4,00"));
    EXPECT_TRUE(bills.contains(QString::fromUtf8("Satır: 5")));

    ASSERT_TRUE(run(w, "usat"));
    const QString products = w->report().toPlainText();
    // By hand: Köfte 2 + 1 for 100 + 50, Baklava 3 for 90, Cay 5 for 20, the ingredient Kıyma 0,2 for 0;
    // the sales before 07:00 and after 05:59 are left out.
    EXPECT_TRUE(products.contains(QString::fromUtf8("Kod | Ürün | Grup | Adet | Maliyet | Tutar\n"
                                                    "K1 | Köfte | G-Yemek | 3 | 45,00 | 150,00\n"
                                                    "K3 | Baklava | G-Tatli | 3 | 0,00 | 90,00\n"
                                                    "K2 | Cay | G-Icecek | 5 | 5,00 | 20,00\n"
                                                    "KY | Kıyma | G-Yemek | 0,2 | 8,00 | 0,00\n"
                                                    "Toplam |  |  | 11,2 | 58,00 | 260,00\n"
                                                    "Ürün: 4\n")))
        << products.toStdString();
}

// The period rules: the end time 00:00:00 is read as 23:59:00; "Kuver Raporu" and "Satışa Göre Fiyat
// Ortalamaları" take the dates alone; "Açık Masalar" no period; "Ikram" and "Ödenmez" differ in xx only;
// "Ürün Zayi Raporu" keeps the start day's waste booked before the start time.
TEST_F(ReportWindowTest, PeriodRules) {
    const struct {
        const char *option;
        const char *start[2];
        const char *end[2];
        const char *dataset;
        Rows rows;
        const char *dorektar2;
    } cases[] = {
        {"ads",
         {"01.03.2025", "07:00:00"},
         {"01.03.2025", "00:00:00"},
         "adsrap",
         rows("adisyon", "102,103,103"),
         "01.03.2025 23:59:00"},
        {"kuver",
         {"01.03.2025", "07:00:00"},
         {"02.03.2025", "05:59:00"},
         "kuverr",
         rows("kuver", "3,3,0"),
         "02.03.2025 05:59:00"},
        {"kuver",
         {"01.03.2025", "23:00:00"},
         {"02.03.2025", "00:30:00"},
         "kuverr",
         rows("kuver", "3,3,0"),
         "02.03.2025 00:30:00"},
        {"kuver",
         {"02.03.2025", "00:00:00"},
         {"02.03.2025", "23:59:00"},
         "kuverr",
         rows("Salon", "Salon"),
         "02.03.2025 23:59:00"},
        {"dorek10",
         {"01.03.2025", "12:00:00"},
         {"01.03.2025", "13:00:00"},
         "dorekf10",
         rows("Adet", "5,10"),
         "01.03.2025 13:00:00"},
        {"acmasa",
         {"01.01.2020", "07:00:00"},
         {"01.01.2020", "05:59:00"},
         "ackmasa",
         rows("Masa", "T1"),
         "01.01.2020 05:59:00"},
        {"btnikram",
         {"01.03.2025", "07:00:00"},
         {"02.03.2025", "05:59:00"},
         "odenmezrapor",
         rows("adsno", "104"),
         "02.03.2025 05:59:00"},
        {"btnodenmez",
         {"01.03.2025", "07:00:00"},
         {"02.03.2025", "05:59:00"},
         "odenmezrapor",
         rows("adsno", "105"),
         "02.03.2025 05:59:00"},
        {"uzayi1",
         {"01.03.2025", "07:00:00"},
         {"02.03.2025", "05:59:00"},
         "urunzayi",
         rows("tarih", "01.03.2025"),
         "02.03.2025 05:59:00"},
        {"uzayi1",
         {"02.03.2025", "07:00:00"},
         {"03.03.2025", "05:59:00"},
         "urunzayi",
         rows("tarih", "03.03.2025"),
         "03.03.2025 05:59:00"},
        // The same day with the start time after the end time passes the checks and finds nothing.
        {"ads",
         {"01.03.2025", "22:00:00"},
         {"01.03.2025", "08:00:00"},
         "adsrap",
         rows("adisyon", ""),
         "01.03.2025 08:00:00"},
    };
    PeriodReportWindow *w = window("raporlar_frm");
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.start[0] + " " + c.start[1] + " " + c.end[0] + " " + c.end[1]);
        setPeriod(w, c.start[0], c.start[1], c.end[0], c.end[1]);
        ASSERT_TRUE(run(w, c.option));
        EXPECT_TRUE(DialogAnswers::shown().isEmpty());
        EXPECT_EQ(column(w->report().datasets().value(c.dataset), c.rows.first), c.rows.second);
        const report::Dataset period = w->report().datasets().value("xxx");
        EXPECT_EQ(period.value(0, "dorektar1").toString(), QString(c.start[0]) + ' ' + c.start[1]);
        EXPECT_EQ(period.value(0, "dorektar2").toString(), QString::fromLatin1(c.dorektar2));
        EXPECT_EQ(test::child<QTimeEdit>(w, "sbitsaat")->text(), QString::fromLatin1(c.dorektar2).mid(11));
    }
}

// Each window opens on today 07:00:00 to tomorrow 05:59:00 with no option selected; without one the
// button does nothing; a refused period says why and opens nothing; the option stays selected.
TEST_F(ReportWindowTest, DefaultsChecksAndTheKeptOption) {
    for (const char *name : {"raporlar_frm", "kasarapor_frm"}) {
        SCOPED_TRACE(name);
        PeriodReportWindow *w = window(name);
        EXPECT_EQ(test::child<QLineEdit>(w, "sbastar")->text(), "16.12.2026");
        EXPECT_EQ(test::child<QTimeEdit>(w, "sbassaat")->text(), "07:00:00");
        EXPECT_EQ(test::child<QLineEdit>(w, "sbittar")->text(), "17.12.2026");
        EXPECT_EQ(test::child<QTimeEdit>(w, "sbitsaat")->text(), "05:59:00");
        EXPECT_EQ(w->selectedOption(), nullptr);
        EXPECT_FALSE(run(w, QString()));
        EXPECT_TRUE(w->report().isEmpty());
        EXPECT_TRUE(w->report().datasets().isEmpty());
        EXPECT_TRUE(DialogAnswers::shown().isEmpty());

        const QString option = QString::fromLatin1(QLatin1String(name) == "raporlar_frm" ? "ads" : "kasalar");
        test::child<QRadioButton>(w, option)->click();
        const struct {
            const char *start;
            const char *end;
            TaskText refusal;
        } refusals[] = {
            {"", "02.03.2025", reports::StartDateEmpty},
            {"01.03.2025", "  ", reports::EndDateEmpty},
            {"1.3.25", "02.03.2025", reports::StartDateInvalid},
            {"abc", "02.03.2025", reports::StartDateInvalid},
            {"31.02.2025", "02.03.2025", reports::StartDateInvalid},
            {"01.03.2025", "32.13.2025", reports::EndDateInvalid},
            {"03.03.2025", "02.03.2025", reports::StartAfterEnd},
        };
        for (const auto &c : refusals) {
            SCOPED_TRACE(std::string(c.start) + " " + c.end);
            DialogAnswers::clear();
            DialogAnswers::push(AnswerTamam);
            setPeriod(w, c.start, "07:00:00", c.end, "05:59:00");
            EXPECT_FALSE(run(w, QString()));
            ASSERT_EQ(DialogAnswers::shown().size(), 1);
            EXPECT_EQ(DialogAnswers::lastShown().instruction, c.refusal.instruction);
            EXPECT_TRUE(w->report().isEmpty());
        }
        DialogAnswers::clear();
        w->hide();
        w->show();
        EXPECT_EQ(w->selectedOption()->component, option);
        EXPECT_TRUE(run(w, QString()));
        EXPECT_FALSE(w->report().isEmpty());
        w->hide();
    }
}

// A template missing from reports/ gives an empty preview and no message.
// A dataset over a whole view carries the columns its template reads, whichever they are: a template of
// the user's own finds every column of the view, and the shipped one only what it shows. A field the
// view does not have reads empty, as before.
TEST_F(ReportWindowTest, ADatasetReadsTheColumnsItsTemplateReads) {
    PeriodReportWindow *w = window("raporlar_frm");
    setDay(w);
    ASSERT_TRUE(run(w, "ads"));
    QStringList shipped;
    for (const QString &f : w->report().datasets().value("adsrap").fields)
        shipped << f.toLower();
    EXPECT_EQ(shipped, QStringList({"ads_no", "adisyon", "islem", "tarih", "saat", "kasiyer", "garson", "tutar", "ind",
                                    "servis", "hall_name", "masa"}));

    QFile own("reports/adisyontutar.fr3");
    ASSERT_TRUE(own.open(QIODevice::WriteOnly | QIODevice::Truncate));
    own.write("report Kendi\nband adsrap\n  column cari \"Cari\"\n  column PAX \"Kişi\" #,##0 sum\n"
              "  column yok \"Yok\"\nend\ntext [count(adsrap)] / [sum(adsrap.kuver)|0]\n");
    own.close();
    ASSERT_TRUE(run(w, "ads"));
    const report::Dataset d = w->report().datasets().value("adsrap");
    QStringList fields;
    for (const QString &f : d.fields)
        fields << f.toLower();
    EXPECT_EQ(fields, QStringList({"cari", "kuver", "pax"}));
    EXPECT_EQ(column(d, "cari"), QStringList({"Salon", "Bahçe", "Bahçe", "Salon", "Salon"}));
    EXPECT_EQ(column(d, "pax"), QStringList({"2", "3", "3", "0", "0"}));
    EXPECT_TRUE(column(d, "yok").join(QString()).isEmpty());
}

TEST_F(ReportWindowTest, MissingTemplateGivesAnEmptyPreview) {
    PeriodReportWindow *w = window("kasarapor_frm");
    setDay(w);
    ASSERT_TRUE(run(w, "kasalar"));
    ASSERT_FALSE(w->report().isEmpty());
    QFile::remove("reports/kasiyermasraf.fr3");
    ASSERT_TRUE(run(w, "kmas"));
    EXPECT_TRUE(w->report().isEmpty());
    EXPECT_TRUE(w->report().toPlainText().isEmpty());
    EXPECT_TRUE(DialogAnswers::shown().isEmpty());
}

} // namespace

// The report selector fits an 800 px screen, and closes by its own "Kapat", also without a title bar.
TEST_F(ReportWindowTest, TheSelectorFits800PixelsAndClosesByItsOwnKapat) {
    Traporlar_frm *w = windows.raporlar_frm;
    w->show();
    EXPECT_LE(w->minimumSizeHint().width(), 800);
    EXPECT_LE(w->frameGeometry().width(), 800);
    auto *close = test::child<QPushButton>(w, "btnKapat");
    EXPECT_TRUE(close->isVisible() && close->isEnabled());
    EXPECT_GE(close->height(), TouchTargetHeight);
    close->click();
    EXPECT_FALSE(w->isVisible());
}
