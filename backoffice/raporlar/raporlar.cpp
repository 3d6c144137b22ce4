/*
 * Builds one fixed table that ties each option button's name and caption to the statements filling
 * its datasets and to the template that shows them. Three small helpers assemble the entries: one
 * makes a dataset and works out from the statement's text how the period is to be given, one adds
 * a row order put on by the program, one joins the datasets to their button and template. Nothing
 * is read from the database here. The entries are plain data, which statement() and values() of
 * period_reports.h turn into runnable SQL and its values for a chosen period.
 */
#include "raporlar.h"

namespace molvet::reports {

namespace {

// Where no order is asked for, rows come in the order of entry (their row number).
QString q(const char *sql) {
    // The statements hold Turkish letters in their literals, such as 'Satış'. Read as Latin-1,
    // each of those letters would become two characters and the comparison with Islem would match
    // no row.
    return QString::fromUtf8(sql);
}

// A statement on a journal tests the period with @PERIOD(day, time, zaman)@ (the row's day narrows
// first, then its day and time decide); one that narrows by the row's day before zaman ("tarih BETWEEN
// ? AND ? AND zaman BETWEEN ? AND ?") takes the days, then the times.
DatasetQuery ds(const char *dataset, const char *reportName, const char *sql, PeriodKind period = PeriodKind::DateTime,
                const QVariantList &extra = {}) {
    const QString text = q(sql);
    // DateTime doubles as "not stated", so it alone is refined from the text, even where a caller
    // writes it out in order to reach extra. Days and None stay as given, because their statements
    // cannot be told apart here: "tarih BETWEEN ? AND ?" without the zaman half would stay
    // DateTime and compare a day column with times. The search is case-sensitive, and "arih"
    // without its first letter finds both tarih and Tarih. The @PERIOD( mark is looked for first
    // and wins over the pair of BETWEENs.
    if (period == PeriodKind::DateTime && text.contains(QLatin1String("@PERIOD(")))
        period = PeriodKind::Exact;
    else if (period == PeriodKind::DateTime &&
             text.contains(QLatin1String("arih BETWEEN ? AND ? AND zaman BETWEEN ? AND ?")))
        period = PeriodKind::DaysThenDateTime;
    // The values follow the field order of DatasetQuery. periodTimes keeps its default of 1, so a
    // statement built here can take the period in one place only; order stays empty until
    // ordered() fills it.
    return {QString::fromLatin1(dataset), QString::fromLatin1(reportName), text, period, extra};
}

// Works on its own copy of the query, so a shared statement can carry a different order in each
// option. The statement must have no ORDER BY, and the last key must be unique to settle ties:
// with "Adet DESC", "S_ID", rows 11, 12 and 13 with quantities 5, 2 and 5 come out as 11, 13, 12.
DatasetQuery ordered(DatasetQuery query, const QStringList &order) {
    query.order = order;
    return query;
}

// The caption alone is read as UTF-8. The component and file names go through Latin-1, so they
// must stay plain ASCII. The datasets keep the order given, which is the order they are opened in.
ReportOption option(const char *component, const char *caption, QList<DatasetQuery> datasets, const char *file) {
    return {QString::fromLatin1(component), QString::fromUtf8(caption), std::move(datasets), QString::fromLatin1(file)};
}

// Shared by the options "ads" and "adeta", which differ in dataset names and template, so a change
// to the rows or their order reaches both reports.
const char *const BillsInPeriod = "SELECT * FROM Q_Ads WHERE @PERIOD(tarih, saat, zaman)@ ORDER BY ADS_NO";
// The sold products' lines: whole movement rows, a template reading what it shows of them (their
// templates show the row's time from its day and time text, which spares each row the view's zaman).
// Put in order by the program (DatasetQuery::order): by entry, or by quantity, the largest first.
const char *const ProductSales =
    "SELECT * FROM Q_ITEMS_MOVE_PRODUCT WHERE Islem = 'Satış' AND @PERIOD(tarih, Saat, zaman)@";
// The period test must stand before "Islem = ?", because values() gives the period's values first
// and extra after them; the other way round, Islem would be compared with a period bound. The
// options "btnikram" and "btnodenmez" share this text and fill the last mark with IKRAM or
// ODENMEZ.
const char *const UnpaidAndComplimentary =
    "SELECT * FROM Q_Odenmez_ikramS WHERE @PERIOD(tarih, Saat, zaman)@ AND Islem = ? "
    "ORDER BY HESADI, adsno, S_ID";

} // namespace

// A statement over a view that carries its time text for the period test alone (Q_Ads_wai_islem,
// Q_URUN_SAT_KDV, Q_iadeler) names the report's columns, so the dataset keeps the columns it had.
const QList<ReportOption> &raporlarOptions() {
    using P = PeriodKind;
    // The entries' order is the order on screen, so an insertion shifts the buttons after it.
    // Entries with P::Days ignore the period's times: from 01.03 07:00 to 02.03 05:59 they take
    // both days whole. P::None gives the open tables as they stand now, whatever the period. In
    // SQL a NULL passes neither NOT IN nor <>, so bills with no islem, ind or servis drop out of
    // the reports that filter on that column.
    static const QList<ReportOption> options = {
        option("ads", "Adisyon Tutarları", {ds("adsrap", "adsrap", BillsInPeriod)}, "adisyontutar.fr3"),
        option("adeta", "Adisyon Detayları", {ds("adsdetay", "adetay", BillsInPeriod)}, "adisyondetay.fr3"),
        option("acmasa", "Açık Masalar",
               {ds("acikmasa", "ackmasa", "SELECT * FROM Q_master_table WHERE subtotal > 0 ORDER BY hall_name, Masa",
                   P::None)},
               "acikmasalar.fr3"),
        option("usat", "Ürün Satış Miktarları",
               {ds("urunsatis", "usatis",
                   "SELECT StokKodu, StokAdi, Grup, SUM(Adet) AS Adet, SUM(Maliyet) AS Maliyet, SUM(Tutar) AS Tutar "
                   "FROM Q_ITEMS_MOVE_PRODUCT WHERE Islem = 'Satış' AND @PERIOD(tarih, Saat, zaman)@ "
                   "GROUP BY StokKodu, StokAdi, Grup ORDER BY SUM(Tutar) DESC, StokKodu")},
               "urunsatisrap.fr3"),
        option("ugrupra", "Ürün Grubu Satış Raporu", {ordered(ds("ugrup", "ugrups", ProductSales), {"S_ID"})},
               "urungruprap.fr3"),
        option("hitler", "Ürün Satış Tutarları Average",
               {ordered(ds("hitsatilan", "hitsatis", ProductSales), {"Adet DESC", "S_ID"})}, "hitsatilan.fr3"),
        option("grupista", "Ürün Grup Analiz",
               {ordered(ds("ugrup", "ugrups", ProductSales), {"S_ID"}),
                ds("grptop", "grptop2",
                   "SELECT Grup, SUM(Tutar) AS Tutar FROM Q_ITEMS_MOVE_PRODUCT WHERE Islem = 'Satış' "
                   "AND @PERIOD(tarih, Saat, zaman)@ GROUP BY Grup ORDER BY Grup")},
               "urungruprap2.fr3"),
        option("enhit", "En Hit Ürünler",
               {ordered(ds("hitsatyuzde", "hitsatpercent", ProductSales), {"Adet DESC", "S_ID"})}, "hitsatilan2.fr3"),
        option("salon", "Pos Ayrıntılı Adisyonlar",
               {ds("salongelir", "salgelir9998",
                   "SELECT * FROM Q_Ads WHERE islem NOT IN ('ODENMEZ', 'IKRAM') AND @PERIOD(tarih, saat, zaman)@ "
                   "ORDER BY hall_name, ADS_NO")},
               "salongelir.fr3"),
        option("posb", "Salonlara Göre Satış Tutarları",
               {ds("poss", "posi",
                   "SELECT hall_name, islem, tarih, SUM(tutar) AS tutar, SUM(ind) AS ind, SUM(servis) AS servis "
                   "FROM Q_Ads WHERE tutar <> 0 AND @PERIOD(tarih, saat, zaman)@ GROUP BY "
                   "hall_name, islem, tarih "
                   "ORDER BY hall_name, tarih, islem")},
               "reportpos1.fr3"),
        option("bon", "Gün Bazında Garson Satışları",
               {ds("garsonodetip", "garsonodetp",
                   "SELECT indirim, servis, tutar, adstop, garson, zaman, islem, tarih FROM Q_Ads_wai_islem WHERE "
                   "@PERIOD(tarih, saat, zaman)@ ORDER BY "
                   "tarih, garson, islem")},
               "bonraporu.fr3"),
        option("tuketbtn", "Tüketim Raporu",
               {ds("tuket", "tuketrapor",
                   "SELECT * FROM Q_zayi_tuketim WHERE tuketim <> 0 AND @PERIOD(tarih, saat, zaman)@ "
                   "ORDER BY zaman")},
               "tuketimrapor.fr3"),
        option("pr", "Personel Tüketim",
               {ds("pers", "perso", "SELECT * FROM Q_zayipersonel WHERE @PERIOD(tarih, Saat, zaman)@ ORDER BY S_ID")},
               "personeltuketim.fr3"),
        option(
            "uzayi1", "Ürün Zayi Raporu",
            {ds("uzayi", "urunzayi", "SELECT * FROM Q_urun_zayi WHERE tarih BETWEEN ? AND ? ORDER BY S_ID", P::Days)},
            "urunzayi.fr3"),
        option("indbuton", "Indirim Raporu",
               {ds("indr", "indra",
                   "SELECT * FROM Q_Ads WHERE ind <> 0 AND @PERIOD(tarih, saat, zaman)@ ORDER BY "
                   "kasiyer, islem, ADS_NO")},
               "indrapor.fr3"),
        option("carikredi", "Cari Kredi Listesi",
               {ds("ckredi", "kred",
                   "SELECT * FROM Q_CUSTOMER_MOVE WHERE Detay = 'KREDI' AND HESNO <> Salon AND @PERIOD(Tarih, Saat, "
                   "zaman)@ "
                   "ORDER BY HESADI, KAYIT_NO")},
               "carikredi.fr3"),
        option("kasiyer_nakit", "Kasiyer Nakit Adisyonlar Raporu",
               {ds("kasi_nakit", "kasi_nakt",
                   "SELECT * FROM Q_Ads WHERE islem = 'NAKIT' AND @PERIOD(tarih, saat, zaman)@ "
                   "ORDER BY kasiyer, ADS_NO")},
               "kasiyernakit.fr3"),
        option("satissade", "Kasiyer Adisyon Raporu",
               {ds("adis2", "adis2",
                   "SELECT * FROM Q_Ads WHERE islem NOT IN ('ODENMEZ', 'IKRAM') AND @PERIOD(tarih, saat, zaman)@ "
                   "ORDER BY kasiyer, islem, ADS_NO")},
               "kasiyersade.fr3"),
        option("btnikram", "Ikram Raporu",
               {ds("odemez", "odenmezrapor", UnpaidAndComplimentary, P::DateTime, {QStringLiteral("IKRAM")})},
               "ikramrap.fr3"),
        option("btnodenmez", "Ödenmez Raporu",
               {ds("odemez", "odenmezrapor", UnpaidAndComplimentary, P::DateTime, {QStringLiteral("ODENMEZ")})},
               "odenmezrap.fr3"),
        option("btnservis", "Servis Eklenen Adisyonlar",
               {ds("serv", "servi",
                   "SELECT * FROM Q_Ads WHERE servis <> 0 AND @PERIOD(tarih, saat, zaman)@ ORDER BY "
                   "kasiyer, islem, ADS_NO")},
               "serviseklenen.fr3"),
        option(
            "kdvayir", "Ürün Satış Net Kdv Ayrımı",
            {ds("kdvay", "kdvv",
                "SELECT Grup, Kategori, Urun, Maliyet, Tutar, Adet, NETFIYAT, KDVSI, tarih, zaman FROM Q_URUN_SAT_KDV "
                "WHERE @PERIOD(tarih, Saat, zaman)@ ORDER BY Grup, "
                "Urun")},
            "kdvsizurunsatis.fr3"),
        option("odee2", "Günlük Kdv Tutarları",
               {ds("odetiptop", "odetiptops",
                   "SELECT * FROM Q_odemetipleri_kdv WHERE @PERIOD(tarih, saat, zaman)@ "
                   "ORDER BY islem, tarih, ADS_NO, KDVORAN")},
               "odetip2.fr3"),
        option("kuver", "Kuver Raporu",
               {ds("kuverrap", "kuverr", "SELECT * FROM Q_kuver WHERE Tarih BETWEEN ? AND ? ORDER BY Tarih, Salon",
                   P::Days)},
               "kuver.fr3"),
        option("yyi", "Yiyecek İçecek Gelir Ayrımı",
               {ds("yiice", "yice",
                   "SELECT CATEGORY, GRUP, department, SUM(Tutar) AS Tutar FROM Q_yiyecek_icecek_grup "
                   "WHERE @PERIOD(tarih, Saat, zaman)@ GROUP BY CATEGORY, GRUP, department "
                   "ORDER BY CATEGORY, GRUP, department")},
               "yiyecek_icecek_grup.fr3"),
        option("dorek10", "Satışa Göre Fiyat Ortalamaları",
               {ds("dorekd10", "dorekf10",
                   "SELECT * FROM Q_cikan_urun_ort WHERE Tarih BETWEEN ? AND ? ORDER BY Tarih, StokAdi", P::Days)},
               "report5.fr3"),
        option("zayibtn", "Stok Zayi Raporu",
               {ds("zayi", "zayirapor",
                   "SELECT * FROM Q_zayi_tuketim WHERE Zayi <> 0 AND @PERIOD(tarih, saat, zaman)@ "
                   "ORDER BY zaman")},
               "zayiraporu.fr3"),
        option("ia", "iadeler",
               {ds("iad", "iade",
                   "SELECT zaman, GUN, garson, sebep, URUN_ADI, ADET, deta FROM Q_iadeler WHERE @PERIOD(GUN, saat, "
                   "zaman)@ ORDER BY zaman")},
               "iadeler.fr3"),
    };
    // The list is built once, at the first call, and lives until the program ends, so a window may
    // keep the reference or point at an entry. It is const, so all callers share the same
    // unchanging entries.
    return options;
}

} // namespace molvet::reports
