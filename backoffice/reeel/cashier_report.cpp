#include "cashier_report.h"

#include "app/db/db.h"
#include "app/numbers.h"
#include "printing/text.h"

#include <QMetaType>

namespace molvet::cashier {

namespace {

using reports::DatasetQuery;
using reports::PeriodKind;

// Each dataset narrows by its row's day first where the view has one (the journals' day columns are
// indexed), then the day and time together decide: the dialect's period test (@PERIOD@) where the view
// carries its time text.
const QString CashByBoxAndType =
    QStringLiteral("SELECT HESADI, Q_odemetipi, SUM(Borc) AS Borc, SUM(Alacak) AS Alacak FROM Q_kasa_sorgu "
                   "WHERE @PERIOD(Tarih, Saat, zaman)@ GROUP BY HESADI, Q_odemetipi "
                   "ORDER BY HESADI, Q_odemetipi");
// Every box: the print-out's figures per payment type.
const QString CashByType =
    QStringLiteral("SELECT Q_odemetipi, SUM(Borc) AS Borc, SUM(Alacak) AS Alacak FROM Q_kasa_sorgu "
                   "WHERE @PERIOD(Tarih, Saat, zaman)@ GROUP BY Q_odemetipi ORDER BY Q_odemetipi");
// The covers (pax) are those of the bills closed in the period, each bill counted once: the journal's
// own pax is written by the quick closes alone, the account rows of every close carry them.
const QString Covers = QStringLiteral(
    "SELECT j.kuver, c.pax, j.ind, j.servis "
    "FROM (SELECT SUM(kuver) AS kuver, SUM(ind) AS ind, SUM(servis) AS servis FROM Q_Ads "
    "WHERE tarih BETWEEN ? AND ? AND zaman BETWEEN ? AND ?) j "
    "CROSS JOIN (SELECT SUM(pax) AS pax FROM Q_adisyon_kuver WHERE Tarih BETWEEN ? AND ? AND zaman BETWEEN ? AND ?) c");
const QString Service = QStringLiteral("SELECT SUM(servis) AS servis FROM Q_Ads WHERE @PERIOD(tarih, saat, zaman)@");
const QString Credits =
    QStringLiteral("SELECT kasiyer, HESADI, SUM(Borc) AS Borc, SUM(indirim) AS \"İndirim\", SUM(Alacak) AS Alacak "
                   "FROM Q_Customer_Kredi WHERE @PERIOD(Tarih, Saat, zaman)@ GROUP BY kasiyer, "
                   "HESADI ORDER BY kasiyer, HESADI");
const QString AccountCash =
    QStringLiteral("SELECT cari, HESADI, Q_odemetipi, SUM(Borc) AS Borc, SUM(Alacak) AS Alacak FROM Q_Customer_tahted "
                   "WHERE @PERIOD(Tarih, Saat, zaman)@ GROUP BY cari, HESADI, Q_odemetipi ORDER BY "
                   "HESADI, cari, Q_odemetipi");
// Each list reads only the fields its template and the print-out show: a view's other columns cost a
// look-up per row (the box's description, the bill's table).
const QString Expenses = QStringLiteral("SELECT Detay, AADI, Borc, Alacak FROM Q_Kasiyer_islem_MASRAF WHERE "
                                        "@PERIOD(Tarih, Saat, zaman)@ "
                                        "ORDER BY HESADI, Q_odemetipi, zaman");
// The price and amount of a movement are numbers: a line at 0 (on the house) is no sale.
const QString ProductsSold = QStringLiteral(
    "SELECT StokKodu, StokAdi, Grup, Fiyat, SUM(Adet) AS Adet, SUM(Maliyet) AS Maliyet, SUM(Fiyat * Adet) AS Tutarx "
    "FROM Q_ITEMS_Move WHERE @PERIOD(tarih, Saat, zaman)@ AND Islem = 'Satış' AND urun = 1 "
    "AND Tutar <> 0 GROUP BY StokKodu, StokAdi, Grup, Fiyat ORDER BY Grup, StokAdi, StokKodu, Fiyat");
// The audit rows carry a day of their own: whole days of the period, in the order the returns were made.
const QString Returns =
    QStringLiteral("SELECT garson, URUN_ADI, deta, sebep, SUM(adet) AS adet FROM Q_bugs "
                   "WHERE GUN BETWEEN ? AND ? AND sebep = 'Iade' GROUP BY garson, URUN_ADI, deta, sebep "
                   "ORDER BY MIN(S_ID)");
const QString CancelledBills = QStringLiteral("SELECT i.adisyon, i.sebep, i.Expr1 AS deta, i.total FROM Q_ads_iptal i "
                                              "WHERE @PERIOD(i.GUN, i.saat, i.zaman)@ ORDER BY i.S_ID");
const QString Unpaid =
    QStringLiteral("SELECT adsno, StokAdi, Adet, Tutar FROM Q_Odenmez WHERE @PERIOD(tarih, Saat, zaman)@ "
                   "AND urun = 1 ORDER BY adSNO, S_ID");

DatasetQuery ds(const char *dataset, const char *reportName, const QString &sql,
                PeriodKind period = PeriodKind::DaysThenDateTime, int periodTimes = 1) {
    if (period == PeriodKind::DaysThenDateTime && sql.contains(QLatin1String("@PERIOD(")))
        period = PeriodKind::Exact;
    return {QString::fromLatin1(dataset), QString::fromUtf8(reportName), sql, period, {}, periodTimes};
}

// "text of" a value: the general number format, empty for NULL.
QString textOf(const QVariant &value) {
    if (!value.isValid() || value.isNull())
        return {};
    if (isNumberValue(value))
        return FloatToStr(value.toDouble());
    // PostgreSQL's driver may hand a numeric sum over as text.
    bool ok = false;
    const double number = value.toString().toDouble(&ok);
    return ok ? FloatToStr(number) : value.toString();
}

QString ff(const QVariant &value) {
    return formatAmount(value.toDouble());
}

// The first n characters of a text, transliterated, filled with blanks to 21.
QString label(const QString &text, int n = 21) {
    return printing::cutPadded(printing::fold(text), n, 21);
}

// "a | b": a right-aligned in at least 3 characters, b in at least width.
QString pair(const QString &a, const QString &b, int width) {
    return printing::rightAligned(a, 3) + printing::rightAligned(b, width);
}

QVariant first(const QList<QSqlRecord> &rows, const char *field) {
    return rows.isEmpty() ? QVariant() : rows.first().value(QString::fromLatin1(field));
}

QList<QSqlRecord> read(Db &db, const DatasetQuery &q, const reports::Period &period) {
    return db.rows(reports::statement(db, q), reports::values(q, period));
}

const QString Dashes = QStringLiteral("-------------------   ----          ------");

} // namespace

reports::PeriodFields defaultPeriod(const QDate &today) {
    return {today.toString(QStringLiteral("dd.MM.yyyy")), QStringLiteral("07:00:00"),
            today.addDays(1).toString(QStringLiteral("dd.MM.yyyy")), QStringLiteral("06:59:59")};
}

const reports::ReportOption &listReport() {
    // Only the payment types that are not handed to the fiscal register. The cash book's rows of the
    // period come first and each finds its type by the type's unique name: written as a cross join, so
    // that SQLite keeps that order instead of reading the period's rows once for every type.
    static const reports::ReportOption option{
        QStringLiteral("btn1"),
        QStringLiteral("Listele"),
        {ds("rap", "msms",
            QStringLiteral("SELECT k.HESADI, k.Q_odemetipi, o.odemetipi, SUM(k.Borc) AS Borc, SUM(k.Alacak) AS Alacak "
                           "FROM Q_kasa_sorgu k CROSS JOIN Q_odemetipi o "
                           "WHERE o.odemetipi = k.Q_odemetipi AND @PERIOD(k.Tarih, k.Saat, k.zaman)@ AND o.FIS = 0 "
                           "GROUP BY k.HESADI, k.Q_odemetipi, o.odemetipi ORDER BY k.HESADI, k.Q_odemetipi"))},
        reports::CashierListTemplate};
    return option;
}

const reports::ReportOption &screenReport() {
    static const reports::ReportOption option{
        QStringLiteral("btn4"),
        QStringLiteral("Ekran"),
        {ds("sertut", "sertutlar", Service), ds("kisi", "kisi", Covers, PeriodKind::DaysThenDateTime, 2),
         ds("kasap", "kasa", CashByBoxAndType), ds("genrap1", "krediler", Credits),
         ds("genrap2", "tah-ted", AccountCash), ds("kasayermas", "masraf", Expenses),
         ds("urunsatis", "urunler", ProductsSold), ds("iad", "iades", Returns, PeriodKind::Days),
         ds("odemez", "odenmezrapor", Unpaid),
         ds("indr", "indra",
            QStringLiteral("SELECT adisyon, kasiyer, islem, ind FROM Q_Ads WHERE @PERIOD(tarih, saat, zaman)@ "
                           "AND ind <> 0 "
                           "ORDER BY Kasiyer, islem, ADS_NO")),
         ds("adsiptal6", "adsiptal2", CancelledBills),
         ds("saloni", "salonni",
            QStringLiteral("SELECT hall_name, SUM(tutar) AS tutar FROM Q_Ads WHERE @PERIOD(tarih, saat, zaman)@ "
                           "GROUP BY hall_name ORDER BY hall_name"))},
        QStringLiteral("112013.fr3")};
    return option;
}

const QList<DatasetQuery> &printQueries() {
    static const QList<DatasetQuery> queries = {
        ds("genrap", "", CashByType),        ds("kisi", "", Covers, PeriodKind::DaysThenDateTime, 2),
        ds("sertut", "", Service),           ds("genrap1", "", Credits),
        ds("genrap2", "", AccountCash),      ds("kasayermas", "", Expenses),
        ds("urunsatis", "", ProductsSold),   ds("iad", "", Returns, PeriodKind::Days),
        ds("adsiptal6", "", CancelledBills), ds("odemez", "", Unpaid),
    };
    return queries;
}

PrintRows readPrintRows(Db &db, const reports::Period &period) {
    const QList<DatasetQuery> &q = printQueries();
    PrintRows r;
    QList<QSqlRecord> *into[] = {&r.genrap,     &r.kisi,      &r.sertut, &r.genrap1,   &r.genrap2,
                                 &r.kasayermas, &r.urunsatis, &r.iad,    &r.adsiptal6, &r.odemez};
    for (qsizetype i = 0; i < q.size(); ++i)
        *into[i] = read(db, q.at(i), period);
    return r;
}

LineBuffer composePrint(const PrintHead &head, const PrintRows &rows) {
    LineBuffer out;
    const QString bold = escpos::printMode(0x1A);
    if (!head.caption1.isEmpty()) {
        out << bold << printing::fold(head.caption1);
        if (!head.caption2.isEmpty())
            out << printing::fold(head.caption2);
        out << bold;
    }
    out << QString();
    out << QStringLiteral("Aktif Kasiyer : ") + printing::fold(head.cashier);
    out << QStringLiteral("Bas. Tarihi   : ") + head.startDate + QStringLiteral("   ") + head.startTime;
    out << QStringLiteral("Bitis Tarihi  : ") + head.endDate + QStringLiteral("   ") + head.endTime;
    out << QStringLiteral("Rapor Tarihi  : ") + head.today.toString(QStringLiteral("dd.MM.yyyy")) +
               QStringLiteral("   ") + head.now;
    out << QStringLiteral("Kuver Sayisi  : ") + textOf(first(rows.kisi, "pax")) + QStringLiteral(" Kisi");
    out << QStringLiteral("Ind/Serv/Kuv  : ") + textOf(first(rows.kisi, "ind")) + QStringLiteral(" / ") +
               textOf(first(rows.kisi, "servis")) + QStringLiteral(" / ") + textOf(first(rows.kisi, "kuver"));
    out << escpos::printMode(0x0E);

    out << QString() << QString();
    out << QStringLiteral("KASA                 BORC          ALACAK");
    out << QStringLiteral("-------------------   ----         ------");
    double borc = 0;
    double alacak = 0;
    for (const QSqlRecord &r : rows.genrap) {
        const double b = r.value(QStringLiteral("Borc")).toDouble();
        const double a = r.value(QStringLiteral("Alacak")).toDouble();
        out << label(r.value(QStringLiteral("Q_odemetipi")).toString(), 15) + pair(ff(b), ff(a), 16);
        out << label(QStringLiteral("Bakiye")) + pair(QStringLiteral("0.00"), ff(a - b), 16);
        out << QStringLiteral(" ");
        borc += b;
        alacak += a;
    }
    out << QStringLiteral(" ");
    out << label(QStringLiteral("Servis")) + pair(QStringLiteral("0.00"), ff(first(rows.sertut, "servis")), 16);
    out << label(QStringLiteral("Toplam")) + pair(ff(borc), ff(alacak), 16);
    out << label(QStringLiteral("Bakiye")) + pair(QStringLiteral("0.00"), ff(alacak - borc), 16);

    out << QString() << QString();
    out << QStringLiteral("CARI-KREDI           BORC          ALACAK");
    out << Dashes;
    for (const QSqlRecord &r : rows.genrap1) {
        out << label(r.value(QStringLiteral("HESADI")).toString(), 15) +
                   pair(textOf(r.value(QStringLiteral("Borc"))), ff(r.value(QStringLiteral("Alacak"))), 17);
        out << Dashes;
    }
    for (const QSqlRecord &r : rows.genrap2) {
        out << label(r.value(QStringLiteral("cari")).toString(), 15) +
                   pair(textOf(r.value(QStringLiteral("Borc"))), ff(r.value(QStringLiteral("Alacak"))), 17);
        out << Dashes;
    }

    out << QString();
    out << QStringLiteral("KASA ---------------   ----          MASRAF");
    for (const QSqlRecord &r : rows.kasayermas) {
        out << r.value(QStringLiteral("Detay")).toString().left(21) + u' ' +
                   label(r.value(QStringLiteral("AADI")).toString(), 10) + u' ' +
                   pair(textOf(r.value(QStringLiteral("Alacak"))), ff(r.value(QStringLiteral("Borc"))), 12);
        out << Dashes;
    }

    out << QString();
    out << QStringLiteral("SATILAN-URUNLER       ADET          -TUTAR");
    out << Dashes;
    for (const QSqlRecord &r : rows.urunsatis)
        out << label(r.value(QStringLiteral("StokAdi")).toString(), 17) +
                   pair(textOf(r.value(QStringLiteral("Adet"))), ff(r.value(QStringLiteral("Tutarx"))), 18);

    out << Dashes;
    out << QStringLiteral("IADE-IPTAL       ****          -ADET");
    for (const QSqlRecord &r : rows.iad) {
        out << label(r.value(QStringLiteral("URUN_ADI")).toString(), 17) + u' ' +
                   r.value(QStringLiteral("sebep")).toString() + u' ' + textOf(r.value(QStringLiteral("adet")));
        out << r.value(QStringLiteral("deta")).toString();
    }
    for (const QSqlRecord &r : rows.adsiptal6)
        out << label(r.value(QStringLiteral("sebep")).toString(), 17) + QStringLiteral("  Ads.Iptal ") +
                   textOf(r.value(QStringLiteral("total"))) + u' ';
    out << QStringLiteral("-ODENMEZ-IKR-------   ----          ------");
    for (const QSqlRecord &r : rows.odemez)
        out << label(r.value(QStringLiteral("StokAdi")).toString(), 17) + textOf(r.value(QStringLiteral("Adet"))) +
                   u' ';

    out << QString() << QString();
    out << escpos::FeedBare << escpos::PrintModeBare << escpos::Esc << escpos::Cut;
    out << QString() << QString();
    return out;
}

} // namespace molvet::cashier
