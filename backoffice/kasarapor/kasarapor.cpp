/*
 * Holds the fixed table of cash reports: each entry ties a key and a caption to one or more SQL
 * datasets and a .fr3 file. The SQL stays plain text here, and ds() reads that text to settle how
 * the chosen period will be bound to it. kasaraporOptions() is the way in and hands the same list
 * to every caller.
 */
#include "kasarapor.h"

namespace molvet::reports {

namespace {

// A statement on the cash book tests the period with @PERIOD(day, time, zaman)@; one that narrows by the
// row's day before zaman takes the days, then the times.
DatasetQuery ds(const char *dataset, const char *reportName, const char *sql,
                PeriodKind period = PeriodKind::DateTime) {
    // The default DateTime means that the statement's own text decides; a caller that names
    // another kind skips both tests. The second search starts at "arih" so that Tarih and tarih
    // both match.
    const QString text = QString::fromUtf8(sql);
    if (period == PeriodKind::DateTime && text.contains(QLatin1String("@PERIOD(")))
        period = PeriodKind::Exact;
    else if (period == PeriodKind::DateTime &&
             text.contains(QLatin1String("arih BETWEEN ? AND ? AND zaman BETWEEN ? AND ?")))
        period = PeriodKind::DaysThenDateTime;
    // CashBoxTotals arrives here as DaysThenDateTime, with four placeholders to fill, Expenses as
    // Exact, and "fatdet" with the Days it was given.
    return {QString::fromLatin1(dataset), QString::fromLatin1(reportName), text, period, {}};
}

// The WHERE wording matters: ds() recognises it literally, so even a changed space would drop the
// period back to DateTime. No payment type is left out, while the first dataset of "genel" skips
// KREDI, so the two totals can differ.
const char *const CashBoxTotals =
    "SELECT HESADI, Q_odemetipi, SUM(Borc) AS Borc, SUM(Alacak) AS Alacak "
    "FROM Q_kasa_sorgu WHERE Tarih BETWEEN ? AND ? AND zaman BETWEEN ? AND ? GROUP BY HESADI, Q_odemetipi "
    "ORDER BY HESADI, Q_odemetipi";
// Shared by "genel" and "kmas": a change here alters both reports.
const char *const Expenses = "SELECT * FROM Q_Kasiyer_islem_MASRAF WHERE @PERIOD(Tarih, Saat, zaman)@ "
                             "ORDER BY HESADI, Q_odemetipi, zaman";

} // namespace

const QList<ReportOption> &kasaraporOptions() {
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QList<ReportOption> options = {
        {QStringLiteral("genel"),
         QStringLiteral("Genel İşlemler Raporu"),
         {ds("genrap", "genrapx",
             "SELECT HESADI, Q_odemetipi, SUM(Borc) AS Borc, SUM(Alacak) AS Alacak FROM Q_kasa_sorgu "
             "WHERE Q_odemetipi <> 'KREDI' AND @PERIOD(Tarih, Saat, zaman)@ GROUP BY HESADI, "
             "Q_odemetipi "
             "ORDER BY HESADI, Q_odemetipi"),
          ds("genrap1", "genrap1x",
             "SELECT kasiyer, HESADI, SUM(Borc) AS Borc, SUM(indirim) AS \"İndirim\", SUM(Alacak) AS Alacak "
             "FROM Q_Customer_Kredi WHERE @PERIOD(Tarih, Saat, zaman)@ GROUP BY kasiyer, HESADI "
             "ORDER BY kasiyer, HESADI"),
          ds("genrap2", "genrap32",
             "SELECT cari, HESADI, Q_odemetipi, SUM(Borc) AS Borc, SUM(Alacak) AS Alacak FROM Q_Customer_tahted "
             "WHERE @PERIOD(Tarih, Saat, zaman)@ GROUP BY cari, HESADI, Q_odemetipi ORDER BY "
             "HESADI, "
             "cari, Q_odemetipi"),
          ds("kasayermas", "kasayermas1", Expenses),
          // kayit_tar is a day: whole days of the period.
          ds("fatdet", "fatdet",
             "SELECT * FROM Q_invoicev WHERE kayit_tar BETWEEN ? AND ? AND Durum = 'Kapalı' ORDER BY SiraNo",
             PeriodKind::Days)},
         QStringLiteral("report38.fr3")},
        {QStringLiteral("kasalar"),
         QStringLiteral("Kasalar Raporu"),
         {ds("liste", "kasarapors331", CashBoxTotals)},
         QStringLiteral("molreport.fr3")},
        {QStringLiteral("kbak"),
         QStringLiteral("Kasa Bakiye Raporu"),
         {ds("kasibaki33", "kasibakiye3",
             "SELECT * FROM Q_Kasiyer_bakiye WHERE @PERIOD(Tarih, Saat, zaman)@ ORDER BY HESADI, "
             "Q_odemetipi, zaman")},
         QStringLiteral("kasiyerbakiye.fr3")},
        {QStringLiteral("kmas"),
         QStringLiteral("Kasa Masraf Raporu"),
         {ds("kasayermas", "kasayermas1", Expenses)},
         QStringLiteral("kasiyermasraf.fr3")},
        {QStringLiteral("ktahsil"),
         QStringLiteral("KasaTahsilat Raporu"),
         {ds("kasayertah", "kasayertah",
             "SELECT * FROM Q_Kasiyer_islem_TAHSIL WHERE @PERIOD(Tarih, Saat, zaman)@ ORDER BY "
             "HESADI, Q_odemetipi, zaman")},
         QStringLiteral("kasiyertahsilat.fr3")},
    };
    return options;
}

} // namespace molvet::reports
