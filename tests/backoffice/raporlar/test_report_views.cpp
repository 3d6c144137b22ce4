// The report views on both databases: each exists with the columns its reports read, and each takes
// the rows its comment names.
#include "support/fixtures.h"
#include "tests/backoffice/raporlar/report_fixture.h"

#include "app/db/dialect.h"
#include "backoffice/raporlar/period_reports.h"
#include "report/report.h"
#include "schema/schema.h"

using namespace molvet;

namespace {

QStringList words(const char *text) {
    return QString::fromLatin1(text).split(' ', Qt::SkipEmptyParts);
}

class ReportViewsTest : public test::SampleDbTest {
protected:
    void SetUp() override {
        test::SampleDbTest::SetUp();
        test::loadReportDay(db());
    }
    // Each row's values in the report's own texts, joined by '/'.
    QStringList column(const QString &sql, const QVariantList &bound = {}) {
        QStringList out;
        for (const QSqlRecord &r : db().rows(sql, bound)) {
            QStringList values;
            for (int i = 0; i < r.count(); ++i)
                values << report::formatValue(r.value(i), QString());
            out << values.join('/');
        }
        return out;
    }
};

TEST_F(ReportViewsTest, EveryViewHasTheColumnsItsReportsRead) {
    const struct {
        const char *view;
        const char *columns;
    } views[] = {
        {"Q_Customer_Kredi", "HESADI Borc indirim Alacak kasiyer zaman"},
        {"Q_Customer_tahted", "cari HESADI Q_odemetipi Borc Alacak zaman"},
        {"Q_Kasiyer_islem_MASRAF", "zaman KASAADI ACIKLAMA HESADI Tarih Saat Detay Islem Q_odemetipi Borc Alacak "
                                   "Bakiye CARIHESAP_ID AHESAP AADI AGRUP"},
        {"Q_Kasiyer_islem_TAHSIL", "zaman KASAADI ACIKLAMA HESADI Tarih Saat Detay Islem Q_odemetipi Borc Alacak "
                                   "Bakiye CARIHESAP_ID AHESAP AADI AGRUP"},
        {"Q_Kasiyer_bakiye", "zaman KASAADI ACIKLAMA HESADI Tarih Saat Detay Islem Q_odemetipi Borc Alacak Bakiye "
                             "CARIHESAP_ID AHESAP AADI AGRUP"},
        {"Q_ITEMS_Move", "StokKodu StokAdi Grup Adet Maliyet Fiyat Tutar Islem urun zaman"},
        {"Q_ads_iptal", "zaman S_ID GUN Expr1 garson username hall_name masa total adisyon sebep URUN_ADI"},
        {"Q_Odenmez",
         "zaman adisyon S_ID tarih Saat waiter ozet fno irsno receno Islem HESNO HESADI hesgrup StokKodu StokAdi Grup "
         "department Olcu Birim BIRIMMIK AMBMIKTAR Adet Giren Cikan Zayi tuketim urun Maliyet Fiyat Tutar Kdv "
         "KdvTutari Vade afiyat hall_name adsno uretno ISKONTO1 ISKONTO2 ISKTUTAR1 ISKTUTAR2 PC_NAME PC_USER "
         "PC_TARIHI kdvsiztutfat kdvsizfiyfat sirket ack sube subeonay masa"},
        {"Q_Odenmez_ikramS",
         "zaman GRUPLAR YIYEICE S_ID tarih Saat waiter ozet fno irsno receno Islem HESNO HESADI hesgrup StokKodu "
         "StokAdi Grup department Olcu Birim BIRIMMIK AMBMIKTAR Adet Giren Cikan Zayi tuketim urun Maliyet Fiyat "
         "Tutar Kdv KdvTutari Vade afiyat hall_name adsno uretno ISKONTO1 ISKONTO2 ISKTUTAR1 ISKTUTAR2 PC_NAME "
         "PC_USER PC_TARIHI SFIYAT SFIYAT1 Expr1 urunmu ack"},
        {"Q_invoicev", "SiraNo HESNO HESADI hesgrup tur Fno fatno tarih saat IrsaliyeNo Department Durum Fgrup "
                       "Opsiyon iskonto Vadeoran VadeTutar KDV KDVTutar Tutar Toplam emp kayit_tar kayit_saat ACK "
                       "odemetipi KASAADI PC_NAME PC_USER PC_TARIHI vadetar sirket"},
        {"Q_urun_zayi", "S_ID tarih Saat waiter Islem HESNO HESADI hesgrup StokKodu StokAdi Grup department Olcu "
                        "Birim BIRIMMIK AMBMIKTAR Adet Giren Cikan Zayi tuketim urun Maliyet Fiyat Tutar Kdv "
                        "KdvTutari Vade afiyat PC_NAME PC_USER PC_TARIHI pers sirket zaman"},
        {"Q_zayi_tuketim", "zaman Z_ID StokKodu StokAdi Grup department Olcu Birim BIRIMMIK AMBMIKTAR Adet Zayi "
                           "tuketim tarih saat emp kayittar Fiyat Tutar KdvTutari"},
        {"Q_zayipersonel", "zaman GRUPLAR YIYEICE S_ID tarih Saat waiter ozet fno irsno receno Islem HESNO HESADI "
                           "hesgrup StokKodu StokAdi Grup department Olcu Birim BIRIMMIK AMBMIKTAR Adet Giren Cikan "
                           "Zayi tuketim urun Maliyet Fiyat Tutar Kdv KdvTutari Vade afiyat hall_name adsno uretno"},
        {"Q_cikan_urun_ort", "Tarih StokKodu StokAdi Grup Adet Tutar OrtFiyat"},
        {"Q_CUSTOMER_MOVE", "zaman KAYIT_NO CARIHESAP_ID HESNO HESADI DOVIZ_ID Grup irsno fno Saat Tarih ads Detay "
                            "Islem Q_odemetipi Borc Alacak Garson Salon Pax indirim"},
        {"Q_yiyecek_icecek_grup", "Tutar CATEGORY GRUP department zaman"},
        {"Q_kuver", "kuver Tarih Salon Ay Gun"},
        {"Q_adisyon_kuver", "adisyon Tarih Salon pax zaman"},
        {"Q_URUN_SAT_KDV", "Grup Kategori Urun Maliyet Tutar Adet NETFIYAT KDVSI zaman"},
        {"Q_odemetipleri_kdv", "NETFIYAT KDVSI KDVORAN zaman tarih saat ADS_NO islem adisyon tutar"},
        {"Q_Ads_wai_islem", "indirim servis tutar adstop garson zaman islem tarih"},
        {"Q_iadeler", "zaman garson sebep URUN_ADI ADET deta"},
    };
    EXPECT_EQ(std::size(views), 22u);
    const QStringList defined = Schema::viewNames();
    for (const auto &v : views) {
        SCOPED_TRACE(v.view);
        EXPECT_TRUE(defined.contains(QString::fromLatin1(v.view)));
        const QStringList have = db().dialect().columns(db(), QString::fromLatin1(v.view).toLower());
        for (const QString &c : words(v.columns))
            EXPECT_TRUE(have.contains(c.toLower())) << c.toStdString();
        // Every view reads on both databases.
        EXPECT_NO_THROW(db().rows(QStringLiteral("SELECT * FROM %1").arg(QString::fromLatin1(v.view))));
    }
    EXPECT_TRUE(db().rows("SELECT * FROM Q_invoice").size() == 3);
}

// The rows each view takes, and the computed values, the same on both databases.
TEST_F(ReportViewsTest, RowsAndComputedValues) {
    const struct {
        const char *sql;
        const char *rows;
    } cases[] = {
        // Credit of the customer (not the hall's own row), with the bill's cashier.
        {"SELECT HESADI, kasiyer FROM Q_Customer_Kredi ORDER BY zaman", "Mehmet/Ayse,Mehmet/Ayse"},
        {"SELECT cari FROM Q_Customer_tahted", "Mehmet"},
        {"SELECT Detay FROM Q_Kasiyer_islem_MASRAF", "Temizlik"},
        {"SELECT Bakiye FROM Q_Kasiyer_bakiye WHERE Detay = 'Temizlik'", "-12"},
        {"SELECT StokKodu FROM Q_ITEMS_Move WHERE Islem = 'Zayi' ORDER BY zaman", "K3,K1"},
        {"SELECT Expr1 FROM Q_ads_iptal", "Ads: 99Cari: Salon"},
        {"SELECT masa, Islem FROM Q_Odenmez ORDER BY S_ID", "5/IKRAM,5/ODENMEZ"},
        {"SELECT GRUPLAR, YIYEICE, Expr1 FROM Q_Odenmez_ikramS ORDER BY S_ID", "Icecek/0/-8,Yiyecek/1/-50"},
        {"SELECT pers FROM Q_urun_zayi ORDER BY S_ID", "Ali,Ali"},
        {"SELECT Zayi, tuketim FROM Q_zayi_tuketim ORDER BY zaman", "2/0,0/1,1/0"},
        {"SELECT StokKodu FROM Q_zayipersonel", "K2"},
        {"SELECT OrtFiyat FROM Q_cikan_urun_ort WHERE StokKodu = 'K1'", "50"},
        {"SELECT COUNT(*) FROM Q_CUSTOMER_MOVE WHERE zaman IS NOT NULL", "9"},
        // Each bill's covers once, from the hall's own account rows: 103 has two rows of 3 in Bahçe, the
        // customer's own rows do not count.
        {"SELECT adisyon, pax FROM Q_adisyon_kuver ORDER BY adisyon", "101/1,102/2,103/3,104/0,105/0,106/0,107/0"},
        {"SELECT SUM(Tutar) FROM Q_yiyecek_icecek_grup WHERE CATEGORY = 'Yiyecek'", "590"},
        {"SELECT Ay, Gun, kuver FROM Q_kuver ORDER BY Tarih, Salon", "Mart/Cumartesi/3,Mart/Cumartesi/3,Mart/Pazar/0"},
        {"SELECT ROUND(NETFIYAT * 100), ROUND(KDVSI * 100) FROM Q_URUN_SAT_KDV WHERE Urun = 'Cay' ORDER BY Tutar",
         "1667/333,3333/667"},
        {"SELECT KDVORAN, ROUND(tutar * 100) FROM Q_odemetipleri_kdv WHERE adisyon = 103 AND islem = 'KREDI' "
         "ORDER BY KDVORAN",
         "10/3571,20/1429"},
        {"SELECT COUNT(*) FROM Q_Ads_wai_islem", "8"},
        {"SELECT URUN_ADI FROM Q_iadeler ORDER BY zaman", "Köfte,Cay"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(column(QString::fromUtf8(c.sql)).join(','), QString::fromUtf8(c.rows));
    }
}

// A complimentary line of a product and a group without a card has no category and no list price: one
// row still, with the category empty, not food, the list amounts 0.
TEST_F(ReportViewsTest, ALineWithoutItsCardsKeepsItsRowWithoutCategoryOrListPrice) {
    test::move(db(),
               {"IKRAM", test::Day2, "02:00:00", "K9", "Yok", "G-Yok", 2, 12, 0, 1, 104, 10, "Ali Garson", "Personel"});
    EXPECT_EQ(
        column("SELECT GRUPLAR, YIYEICE, SFIYAT, SFIYAT1, Expr1 FROM Q_Odenmez_ikramS WHERE StokKodu = 'K9'").join(','),
        QStringLiteral("/0/0/0/-12"));
    EXPECT_EQ(column("SELECT GRUPLAR, YIYEICE FROM Q_zayipersonel ORDER BY S_ID").join(','),
              QStringLiteral("Icecek/0,/0"));
}

// A database made before the covers came from the bills' account rows: its Q_kuver, summing the journal's
// pax, is made again at start, so "Kuver Raporu" counts the covers there too.
TEST_F(ReportViewsTest, AnOlderDatabaseGetsTheCoversViewAnew) {
    db().exec("DROP VIEW Q_kuver");
    db().exec("DROP VIEW Q_adisyon_kuver");
    db().exec("CREATE VIEW Q_kuver AS SELECT SUM(pax) AS kuver, tarih AS Tarih, hall_name AS Salon FROM Q_adisyon "
              "GROUP BY tarih, hall_name");
    db().exec("UPDATE Q_kurulum SET deger = 'eski' WHERE anahtar = 'sema_gorunumleri'");
    db().exec("UPDATE Q_adisyon SET pax = 0");
    Schema::ensure(db());
    EXPECT_EQ(column("SELECT Salon, kuver, Ay FROM Q_kuver WHERE Tarih = '2025-03-01' ORDER BY Salon").join(','),
              QString::fromUtf8("Bahçe/3/Mart,Salon/3/Mart"));
}

// A bill's covers count once per day and hall however many of its hall rows carry them (one or two per
// payment line), at the most any of them carries; the same bill number on another day counts again.
TEST_F(ReportViewsTest, CoversCountOncePerBill) {
    const char *hallRow = "INSERT INTO Q_Customer_details (HESNO, HESADI, Grup, Tarih, Saat, ads, Detay, Q_odemetipi, "
                          "Borc, Alacak, Salon, Pax) VALUES ('Salon', 'Salon', 'Kasa', ?, '12:00:00', ?, 'NAKIT', "
                          "'NAKIT', 1, 1, 'Salon', ?)";
    for (const QVariantList &row : QList<QVariantList>{{test::Day3, 201.0, 4.0},
                                                       {test::Day3, 201.0, 4.0},
                                                       {test::Day3, 201.0, 6.0},
                                                       {test::Day3, 202.0, 0.0},
                                                       {test::Day3, 202.0, 0.0},
                                                       {test::Day3, 102.0, 5.0}})
        db().exec(hallRow, row);
    EXPECT_EQ(column("SELECT Salon, kuver FROM Q_kuver WHERE Tarih BETWEEN '2025-03-03' AND '2025-03-03'").join(','),
              QString::fromUtf8("Salon/11"));
}
// The month and weekday names of Q_kuver, on both databases, against the calendar: every day of
// two years around a leap day, and the turns of two centuries.
TEST(ReportViewNames, MonthAndWeekdayNamesFollowTheCalendar) {
    test::TestDatabase t;
    Db &db = t.db();
    QList<QDate> days;
    for (QDate d(2023, 12, 1); d <= QDate(2025, 3, 31); d = d.addDays(1))
        days << d;
    days << QDate(1999, 12, 31) << QDate(2000, 1, 1) << QDate(2000, 2, 29) << QDate(2100, 2, 28) << QDate(2100, 3, 1);
    db.transaction([&] {
        for (int i = 0; i < days.size(); ++i)
            db.exec("INSERT INTO Q_Customer_details (HESNO, HESADI, Grup, Salon, ads, Tarih, Saat, Pax) "
                    "VALUES ('SALON', 'SALON', 'Kasa', 'SALON', ?, ?, '12:00:00', 1)",
                    {i + 1, days.at(i)});
    });
    const QStringList months = {"Ocak",   "Şubat",   "Mart",  "Nisan", "Mayıs", "Haziran",
                                "Temmuz", "Ağustos", "Eylül", "Ekim",  "Kasım", "Aralık"};
    const QStringList weekdays = {"Pazartesi", "Salı", "Çarşamba", "Perşembe", "Cuma", "Cumartesi", "Pazar"};
    const QList<QSqlRecord> rows = db.rows("SELECT Tarih, Ay, Gun FROM Q_kuver ORDER BY Tarih");
    ASSERT_EQ(rows.size(), days.size());
    for (const QSqlRecord &r : rows) {
        const QDate day = QDate::fromString(report::formatValue(r.value(0), "dd.MM.yyyy"), "dd.MM.yyyy");
        SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(r.value(1).toString(), months.at(day.month() - 1));
        EXPECT_EQ(r.value(2).toString(), weekdays.at(day.dayOfWeek() - 1));
    }
}

} // namespace

// The dialect's period test takes the rows `zaman BETWEEN start AND end` takes, whatever the time text
// holds: the program's "HH:mm:ss" at and around the ends, the other texts zaman reads ("08:00", blanks, an
// empty time as midnight) and those it reads as no time (NULL), over periods of one business day, within
// one day, of several days and one that ends before it starts.
TEST_F(ReportViewsTest, ThePeriodTestTakesTheRowsZamanTakes) {
    db().exec("DELETE FROM Q_adisyon");
    const QDate d1(2025, 4, 10), d2 = d1.addDays(1), d3 = d1.addDays(2);
    // Twelve times of day, then eight texts that are none.
    const char *times[] = {"06:59:59", "07:00:00", "07:00:01", "12:00:00", "23:59:59", "00:00:00", "05:59:00",
                           "05:59:01", "08:00",    " 08:00",   "08:00 ",   "",         "24:00:00", "7:00:00",
                           "ab:cd:ef", "12:61:00", "12:00:6x", "1200:00",  " 8:00:00", "23:59:60"};
    double n = 0;
    for (const QDate &day : {d1.addDays(-1), d1, d2, d3})
        for (const char *time : times)
            db().exec("INSERT INTO Q_adisyon (adisyon, islem, tarih, saat, tutar) VALUES (?, 'NAKIT', ?, ?, 1)",
                      {++n, day, QString::fromLatin1(time)});
    db().exec("INSERT INTO Q_adisyon (adisyon, islem, tarih, saat, tutar) VALUES (?, 'NAKIT', ?, NULL, 1)", {++n, d1});
    db().exec("INSERT INTO Q_adisyon (adisyon, islem, tarih, saat, tutar) VALUES (?, 'NAKIT', NULL, '08:00:00', 1)",
              {++n});

    reports::DatasetQuery exact{QString(),
                                QString(),
                                "SELECT adisyon FROM Q_Ads WHERE @PERIOD(tarih, saat, zaman)@ ORDER BY adisyon",
                                reports::PeriodKind::Exact,
                                {}};
    reports::DatasetQuery byZaman{QString(),
                                  QString(),
                                  "SELECT adisyon FROM Q_Ads WHERE zaman BETWEEN ? AND ? ORDER BY adisyon",
                                  reports::PeriodKind::DateTime,
                                  {}};
    const struct {
        const char *startDate, *startTime, *endDate, *endTime;
        int rows;
    } periods[] = {
        {"10.04.2025", "07:00:00", "11.04.2025", "05:59:00", 10},
        {"10.04.2025", "07:00:00", "10.04.2025", "23:59:00", 6},
        {"09.04.2025", "00:00:00", "12.04.2025", "23:59:59", 49},
        {"11.04.2025", "12:00:00", "11.04.2025", "08:00:00", 0},
    };
    for (const auto &p : periods) {
        SCOPED_TRACE(std::string(p.startDate) + " " + p.startTime + " - " + p.endDate + " " + p.endTime);
        const reports::Period period =
            reports::checkPeriod({QString::fromLatin1(p.startDate), QString::fromLatin1(p.startTime),
                                  QString::fromLatin1(p.endDate), QString::fromLatin1(p.endTime)},
                                 false)
                .period;
        const QStringList taken = column(reports::statement(db(), exact), reports::values(exact, period));
        EXPECT_EQ(taken, column(byZaman.sql, reports::values(byZaman, period)));
        EXPECT_EQ(taken.size(), p.rows);
    }
}

// A dataset the program puts in order has the rows in the order the database's ORDER BY gives them,
// NULLs where that database puts them, ascending and descending, with the key columns its template
// does not read left out; a key that is not a number (SQLite stores a text in any column) leaves the
// order to the database.
TEST_F(ReportViewsTest, ADatasetPutInOrderHereHasTheDatabasesOrder) {
    db().exec("CREATE TABLE order_probe (n INTEGER, v DOUBLE PRECISION, name VARCHAR(10))");
    const struct {
        int n;
        QVariant v;
    } rows[] = {{4, 2.5}, {2, QVariant()}, {6, 2.5}, {1, -1.0}, {5, QVariant()}, {3, 10.0}, {7, 0.0}};
    for (const auto &r : rows)
        db().exec("INSERT INTO order_probe (n, v, name) VALUES (?, ?, ?)",
                  {r.n, r.v.isValid() ? r.v : QVariant(QMetaType::fromType<double>()), QString::number(r.n)});
    auto names = [](const report::Dataset &d) {
        QStringList out;
        for (int r = 0; r < d.rows.size(); ++r)
            out << d.value(r, "name").toString();
        return out;
    };
    const QSet<QString> shown{"name"};
    auto check = [&](const QStringList &order) {
        SCOPED_TRACE(order.join(", ").toStdString());
        reports::DatasetQuery q{"probe", "probe", "SELECT * FROM order_probe", reports::PeriodKind::None, {}, 1, order};
        const QStringList expected = column("SELECT name FROM order_probe ORDER BY " + order.join(", "));
        EXPECT_EQ(names(reports::readDataset(db(), q, {})), expected);
        const report::Dataset cut = reports::readDataset(db(), q, {}, &shown);
        EXPECT_EQ(names(cut), expected);
        EXPECT_EQ(cut.fields, QStringList({"name"}));
    };
    check({"v DESC", "n"});
    check({"v", "n DESC"});
    if (db().isSqlite()) {
        db().exec("UPDATE order_probe SET v = 'x' WHERE n = 3");
        check({"v DESC", "n"});
    }
}
