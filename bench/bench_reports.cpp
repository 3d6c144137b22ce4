// The back office over a busy restaurant's month and year (bench/fill.h): every report of the report
// selector, the cashier report (list, screen and print-out), the closed bills' day list and the cash
// desk's lists, each for one business day (07:00 to 05:59) in the middle of the span, beside its floor:
// a hand-written query on the journal itself, narrowed on the indexed day with the exact period rule,
// through the same Qt driver, its rows formatted as the report's lines. The reports that list the sold
// products also run over a month's period. The growth lines run each one-day case over the year and over
// the month alternately, both filled databases open. On SQLite and, when MOLVET_TEST_PG names a server, on
// PostgreSQL.
//
//     ratio report-<name> <database> <month|year|month-period> <project/floor>
//     ratio report-growth-<name> <database> year <one day over a year / one day over a month>
#include "fill.h"
#include "ratio.h"

#include "app/db/db.h"
#include "backoffice/kasaislem/cash_desk.h"
#include "backoffice/raporlar/raporlar.h"
#include "backoffice/reeel/cashier_report.h"
#include "payment/kapaliadisyon/closed_bills.h"
#include "report/report.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace molvet;

namespace {

QByteArray g_pgServer;
std::map<std::pair<bool, int>, std::unique_ptr<bench::FilledRestaurant>> g_restaurants;

bench::FilledRestaurant &restaurant(bool postgres, int days) {
    auto &r = g_restaurants[{postgres, days}];
    if (!r) {
        r = std::make_unique<bench::FilledRestaurant>(days, postgres ? g_pgServer : QByteArray());
        // The server's notices (a dropped schema's "drop cascades to ...") would be printed by the client
        // library in the middle of the benchmark's own lines.
        if (postgres)
            QSqlQuery(r->db().connection()).exec(QStringLiteral("SET client_min_messages = warning"));
    }
    return *r;
}

reports::Period periodOf(const QDate &first, const QDate &last) {
    return reports::checkPeriod({first.toString("dd.MM.yyyy"), "07:00:00", last.toString("dd.MM.yyyy"), "05:59:00"})
        .period;
}

// The exact period on a journal's day and time columns: the days narrow, the times decide at the ends.
QString within(const char *day, const char *time) {
    return QStringLiteral("%1 BETWEEN ? AND ? AND (%1 > ? OR %2 >= ?) AND (%1 < ? OR %2 <= ?)")
        .arg(QLatin1String(day), QLatin1String(time));
}

// Exact: the period's days and times; Days: its first and last day; Day: its first day alone (the
// day lists).
enum class FloorPeriod { Exact, Days, Day, None };

struct FloorQuery {
    FloorQuery(const QString &text, FloorPeriod kind = FloorPeriod::Exact, const QVariantList &values = {})
        : sql(text), period(kind), extra(values) {}
    FloorQuery(const char *text, FloorPeriod kind = FloorPeriod::Exact) : FloorQuery(QString::fromUtf8(text), kind) {}
    QString sql;
    FloorPeriod period;
    QVariantList extra;
};

QVariantList floorValues(const FloorQuery &q, const reports::Period &p) {
    const QString d1 = p.start.date().toString(Qt::ISODate), d2 = p.end.date().toString(Qt::ISODate);
    QVariantList v;
    if (q.period == FloorPeriod::Exact)
        v << d1 << d2 << d1 << p.start.time().toString("HH:mm:ss") << d2 << p.end.time().toString("HH:mm:ss");
    else if (q.period == FloorPeriod::Days)
        v << d1 << d2;
    else if (q.period == FloorPeriod::Day)
        v << d1;
    return v << q.extra;
}

// The floor's statements, prepared once per connection.
QStringList runFloor(Db &db, const QList<FloorQuery> &queries, const reports::Period &period) {
    static std::map<std::pair<QString, QString>, std::unique_ptr<QSqlQuery>> prepared;
    QStringList lines;
    for (const FloorQuery &f : queries) {
        auto &q = prepared[{db.connection().connectionName(), f.sql}];
        if (!q) {
            q = std::make_unique<QSqlQuery>(db.connection());
            q->setForwardOnly(true);
            if (!q->prepare(f.sql))
                qFatal("%s: %s", qPrintable(f.sql), qPrintable(q->lastError().text()));
        }
        const QVariantList values = floorValues(f, period);
        for (int i = 0; i < values.size(); ++i)
            q->bindValue(i, values[i]);
        if (!q->exec())
            qFatal("%s: %s", qPrintable(f.sql), qPrintable(q->lastError().text()));
        const int n = q->record().count();
        while (q->next()) {
            QStringList cells;
            for (int i = 0; i < n; ++i)
                cells << report::formatValue(q->value(i), QString());
            lines << cells.join(QStringLiteral(" | "));
        }
        q->finish();
    }
    return lines;
}

// The floors, by the report's component name.
std::map<QString, QList<FloorQuery>> floors() {
    const QString billColumns = QStringLiteral("SELECT ADS_NO, adisyon, islem, tarih, saat, kasiyer, garson, tutar, "
                                               "ind, servis, hall_name, masa FROM Q_adisyon WHERE ");
    const QString bills = billColumns + within("tarih", "saat") + QStringLiteral(" ORDER BY ADS_NO");
    const QString sold = QStringLiteral("SELECT StokKodu, StokAdi, Grup, SUM(Adet), SUM(Maliyet), SUM(Tutar) FROM "
                                        "Q_Items_mov WHERE Islem = 'Satış' AND ") +
                         within("tarih", "Saat") + QStringLiteral(" GROUP BY StokKodu, StokAdi, Grup ORDER BY 6 DESC");
    // The sold products' rows as their templates print them, each with its time, in the report's order,
    // and the sums the templates print of them: per group, or over all rows.
    const QString soldWhere = QStringLiteral(" FROM Q_Items_mov WHERE Islem = 'Satış' AND ") + within("tarih", "Saat");
    const QString soldRows = QStringLiteral("SELECT Grup, StokKodu, StokAdi, tarih, Saat, Adet, Fiyat, Tutar") +
                             soldWhere + " ORDER BY S_ID";
    const QString soldByQuantity =
        QStringLiteral("SELECT StokAdi, Grup, Adet, Fiyat, Tutar") + soldWhere + " ORDER BY Adet DESC, S_ID";
    const QString soldGroupSums =
        QStringLiteral("SELECT Grup, SUM(Adet), SUM(Tutar), COUNT(*)") + soldWhere + " GROUP BY Grup ORDER BY Grup";
    const QString soldSums = QStringLiteral("SELECT SUM(Adet), SUM(Tutar), COUNT(*)") + soldWhere;
    const QString unpaid =
        QStringLiteral("SELECT m.tarih, m.Saat, m.HESADI, m.adsno, m.StokKodu, m.StokAdi, m.Grup, m.Adet, m.Tutar, "
                       "(SELECT MIN(i.SFIYAT) FROM Q_ITEMS i WHERE i.KODU = m.StokKodu) FROM Q_Items_mov m "
                       "WHERE ") +
        within("m.tarih", "m.Saat") +
        QStringLiteral(" AND m.Islem = ? AND m.urun = 1 ORDER BY m.HESADI, m.adsno, m.S_ID");
    // The waste journal's entries of one kind, with what the report shows of them.
    const QString waste = QStringLiteral("SELECT tarih, Saat, StokKodu, StokAdi, Grup, waiter, Adet, Tutar FROM "
                                         "Q_Items_zayi WHERE ") +
                          within("tarih", "Saat") + QStringLiteral(" AND Adet <> 0 AND %1 ORDER BY tarih, Saat");
    std::map<QString, QList<FloorQuery>> f;
    for (const char *c : {"ads", "salon", "kasiyer_nakit", "satissade"})
        f[QLatin1String(c)] = {{bills}};
    // Each bill is a group of its own, with its payment rows and their sums.
    f["adeta"] = {
        {QStringLiteral("SELECT ADS_NO, adisyon, tarih, saat, islem, cari, detay, kasiyer, garson, hall_name, "
                        "masa, tutar, ind, servis, kuver, pax FROM Q_adisyon WHERE ") +
         within("tarih", "saat") + QStringLiteral(" ORDER BY ADS_NO")},
        {QStringLiteral("SELECT adisyon, SUM(tutar), SUM(ind), SUM(servis), SUM(kuver), SUM(pax), COUNT(*) "
                        "FROM Q_adisyon WHERE ") +
         within("tarih", "saat") + QStringLiteral(" GROUP BY adisyon")}};
    // The reports that filter or group the bills: the same rows and sums, by the same statement shape.
    f["posb"] = {{QStringLiteral("SELECT hall_name, islem, tarih, SUM(tutar), SUM(ind), SUM(servis) FROM Q_adisyon "
                                 "WHERE tutar <> 0 AND ") +
                  within("tarih", "saat") +
                  QStringLiteral(" GROUP BY hall_name, islem, tarih ORDER BY hall_name, tarih, islem")}};
    f["indbuton"] = {
        {billColumns + within("tarih", "saat") + QStringLiteral(" AND ind <> 0 ORDER BY kasiyer, islem, ADS_NO")}};
    f["btnservis"] = {
        {billColumns + within("tarih", "saat") + QStringLiteral(" AND servis <> 0 ORDER BY kasiyer, islem, ADS_NO")}};
    f["acmasa"] = {{"SELECT hall_name, Masa, waiter, gelissaat, pax, Adsno, subtotal FROM Q_master_table WHERE "
                    "subtotal > 0 ORDER BY hall_name, Masa",
                    FloorPeriod::None}};
    f["usat"] = {{sold}};
    f["ugrupra"] = {{soldRows}, {soldGroupSums}};
    f["hitler"] = {{soldByQuantity}, {soldSums}};
    f["enhit"] = f["hitler"];
    // The group totals of its second band are those of the first band's groups.
    f["grupista"] = f["ugrupra"];
    f["bon"] = {{QStringLiteral("SELECT tarih, garson, islem, ind, servis, tutar FROM Q_adisyon WHERE ") +
                 within("tarih", "saat") +
                 QStringLiteral(" AND islem IS NOT NULL AND islem <> 'Transfer' ORDER BY tarih, garson, islem")}};
    f["tuketbtn"] = {{waste.arg(QStringLiteral("(Islem <> 'Zayi' OR Islem IS NULL)"))}};
    f["zayibtn"] = {{waste.arg(QStringLiteral("Islem = 'Zayi'"))}};
    f["pr"] = {
        {QStringLiteral("SELECT tarih, Saat, HESADI, StokAdi, Grup, Adet, Tutar FROM Q_Items_mov WHERE ") +
         within("tarih", "Saat") +
         QStringLiteral(" AND Islem IN ('ODENMEZ', 'IKRAM') AND urun = 1 AND hesgrup = 'Personel' ORDER BY S_ID")}};
    f["uzayi1"] = {{"SELECT tarih, Saat, StokKodu, StokAdi, Adet, Tutar FROM Q_Items_mov WHERE tarih BETWEEN ? AND ? "
                    "AND Islem = 'Zayi' ORDER BY S_ID",
                    FloorPeriod::Days}};
    f["carikredi"] = {{QStringLiteral("SELECT HESADI, Tarih, Saat, ads, Borc, Alacak FROM Q_Customer_details WHERE ") +
                       within("Tarih", "Saat") +
                       QStringLiteral(" AND Detay = 'KREDI' AND HESNO <> Salon ORDER BY HESADI, KAYIT_NO")}};
    f["btnikram"] = {{unpaid, FloorPeriod::Exact, {QStringLiteral("IKRAM")}}};
    f["btnodenmez"] = {{unpaid, FloorPeriod::Exact, {QStringLiteral("ODENMEZ")}}};
    f["kdvayir"] = {{QStringLiteral("SELECT Grup, StokAdi, Maliyet, Tutar, Adet, Kdv FROM Q_Items_mov WHERE ") +
                     within("tarih", "Saat") +
                     QStringLiteral(" AND Islem = 'Satış' AND urun = 1 ORDER BY Grup, StokAdi")}};
    f["odee2"] = {{QStringLiteral("SELECT a.ADS_NO, a.islem, a.tarih, a.saat, a.tutar, COALESCE(m.Kdv, 0), "
                                  "SUM(m.Tutar) FROM Q_adisyon a LEFT JOIN Q_Items_mov m ON m.adsno = a.adisyon AND "
                                  "m.Islem = 'Satış' AND m.urun = 1 WHERE ") +
                   within("a.tarih", "a.saat") +
                   QStringLiteral(" AND a.islem IS NOT NULL GROUP BY a.ADS_NO, a.islem, a.tarih, a.saat, a.tutar, "
                                  "COALESCE(m.Kdv, 0) ORDER BY a.islem, a.tarih, a.ADS_NO")}};
    // A bill's covers stand on each of its hall account rows (one or two per payment line): each bill
    // counts once, with its most covers.
    f["kuver"] = {{"SELECT Tarih, Salon, SUM(p) FROM (SELECT Tarih, Salon, MAX(COALESCE(Pax, 0)) AS p FROM "
                   "Q_Customer_details WHERE Tarih BETWEEN ? AND ? AND ads > 0 AND Grup = 'Kasa' "
                   "GROUP BY ads, Tarih, Salon) b GROUP BY Tarih, Salon ORDER BY Tarih, Salon",
                   FloorPeriod::Days}};
    f["yyi"] = {{QStringLiteral("SELECT g.CATEGORY, m.Grup, m.department, SUM(m.Tutar) FROM Q_Items_mov m LEFT JOIN "
                                "Q_Grups g ON g.GRUP = m.Grup WHERE ") +
                 within("m.tarih", "m.Saat") +
                 QStringLiteral(" AND m.Islem = 'Satış' AND m.urun = 1 GROUP BY g.CATEGORY, m.Grup, m.department "
                                "ORDER BY 1, 2, 3")}};
    f["dorek10"] = {{"SELECT tarih, StokKodu, StokAdi, SUM(Adet), SUM(Tutar) FROM Q_Items_mov WHERE tarih BETWEEN ? "
                     "AND ? AND Islem = 'Satış' AND urun = 1 GROUP BY tarih, StokKodu, StokAdi ORDER BY tarih, StokAdi",
                     FloorPeriod::Days}};
    f["ia"] = {{QStringLiteral("SELECT GUN, ZAMAN, garson, URUN_ADI, ADET, deta FROM Q_bugs WHERE ") +
                within("GUN", "ZAMAN") + QStringLiteral(" AND sebep = 'Iade' ORDER BY GUN, ZAMAN")}};
    // The cashier report: the cash book per box and type, the bills' sums, the credits, the products.
    const QList<FloorQuery> cashier = {
        {QStringLiteral("SELECT HESADI, Q_odemetipi, SUM(Borc), SUM(Alacak) FROM Q_Kasa_Detay WHERE ") +
         within("Tarih", "Saat") + QStringLiteral(" GROUP BY HESADI, Q_odemetipi ORDER BY HESADI, Q_odemetipi")},
        {QStringLiteral("SELECT SUM(kuver), SUM(ind), SUM(servis) FROM Q_adisyon WHERE ") + within("tarih", "saat")},
        {QStringLiteral("SELECT HESADI, SUM(Borc), SUM(Alacak) FROM Q_Customer_details WHERE ") +
         within("Tarih", "Saat") +
         QStringLiteral(" AND CARIHESAP_ID IS NULL AND Q_odemetipi = 'KREDI' AND Grup <> 'Kasa' GROUP BY HESADI")},
        {QStringLiteral("SELECT StokKodu, StokAdi, Grup, Fiyat, SUM(Adet), SUM(Maliyet) FROM Q_Items_mov WHERE ") +
         within("tarih", "Saat") +
         QStringLiteral(" AND Islem = 'Satış' AND urun = 1 GROUP BY StokKodu, StokAdi, Grup, Fiyat ORDER BY StokAdi")},
        {QStringLiteral("SELECT garson, URUN_ADI, SUM(ADET) FROM Q_bugs WHERE GUN BETWEEN ? AND ? AND sebep = 'Iade' "
                        "GROUP BY garson, URUN_ADI"),
         FloorPeriod::Days},
    };
    // The figures both the screen and the print-out show beyond those: the covers of the bills from the
    // halls' account rows, the collections and payments of accounts, the expenses, the unpaid and
    // complimentary lines and the cancelled bills; the screen also lists the discounts and sums per hall.
    const QList<FloorQuery> cashierBoth = {
        {QStringLiteral("SELECT SUM(p) FROM (SELECT MAX(Pax) AS p FROM Q_Customer_details WHERE ") +
         within("Tarih", "Saat") + QStringLiteral(" AND ads > 0 AND Grup = 'Kasa' GROUP BY ads, Tarih, Salon) b")},
        {QStringLiteral("SELECT k.AADI, k.HESADI, k.Q_odemetipi, SUM(k.Borc), SUM(k.Alacak) FROM Q_Kasa_Detay k "
                        "WHERE ") +
         within("k.Tarih", "k.Saat") +
         QStringLiteral(" AND k.CARIHESAP_ID IS NULL AND k.AHESAP <> '' AND EXISTS (SELECT 1 FROM Q_Customer c "
                        "WHERE c.HESNO = k.AHESAP) GROUP BY k.AADI, k.HESADI, k.Q_odemetipi")},
        {QStringLiteral("SELECT Detay, AADI, Borc, Alacak FROM Q_Kasa_Detay WHERE ") + within("Tarih", "Saat") +
         QStringLiteral(" AND CARIHESAP_ID IS NOT NULL ORDER BY HESADI, Q_odemetipi, Tarih, Saat")},
        {QStringLiteral("SELECT adsno, StokAdi, Adet, Tutar FROM Q_Items_mov WHERE ") + within("tarih", "Saat") +
         QStringLiteral(" AND Islem IN ('ODENMEZ', 'IKRAM') AND urun = 1 ORDER BY adsno, S_ID")},
        {QStringLiteral("SELECT adisyon, sebep, deta, total FROM Q_bugs WHERE ") + within("GUN", "ZAMAN") +
         QStringLiteral(" AND sebep = 'Adisyon Iptal' ORDER BY S_ID")},
    };
    const QList<FloorQuery> cashierScreen = {
        {QStringLiteral("SELECT adisyon, kasiyer, islem, ind FROM Q_adisyon WHERE ") + within("tarih", "saat") +
         QStringLiteral(" AND ind <> 0 ORDER BY kasiyer, islem, ADS_NO")},
        {QStringLiteral("SELECT hall_name, SUM(tutar) FROM Q_adisyon WHERE ") + within("tarih", "saat") +
         QStringLiteral(" GROUP BY hall_name ORDER BY hall_name")},
    };
    f["cashier-screen"] = cashier + cashierBoth + cashierScreen;
    f["cashier-print"] = cashier + cashierBoth;
    // The list shows the types that are not handed to the fiscal register.
    f["cashier-list"] = {
        {QStringLiteral("SELECT k.HESADI, k.Q_odemetipi, SUM(k.Borc), SUM(k.Alacak) FROM Q_Kasa_Detay k JOIN "
                        "Q_odemetipi o ON o.odemetipi = k.Q_odemetipi AND o.FIS = 0 WHERE ") +
         within("k.Tarih", "k.Saat") +
         QStringLiteral(" GROUP BY k.HESADI, k.Q_odemetipi ORDER BY k.HESADI, k.Q_odemetipi")}};
    f["closed-bills"] = {{"SELECT ADS_NO, adisyon, islem, tarih, saat, tutar, hall_name, masa FROM Q_adisyon WHERE "
                          "tarih = ? AND islem <> 'KREDI' AND islem <> '' ORDER BY adisyon DESC, ADS_NO",
                          FloorPeriod::Day}};
    f["cashdesk-day"] = {{"SELECT KAYIT_NO, HESADI, Q_odemetipi, Saat, Tarih, Detay, Borc, Alacak, AADI FROM "
                          "Q_Kasa_Detay WHERE Tarih = ? ORDER BY KAYIT_NO",
                          FloorPeriod::Day}};
    return f;
}

// The report's own run: datasets opened, template loaded, its text rendered.
struct Case {
    std::string name;
    std::function<qsizetype(Db &, const reports::Period &)> project;
    QList<FloorQuery> floor;
    bool monthPeriod; // also over a month's period
};

qsizetype render(Db &db, const reports::ReportOption &option, const reports::Period &period) {
    report::Report r;
    r.load(reports::templatePath(option.templateName));
    r.bind(reports::openDatasets(db, option, period, &r.parsed()));
    return r.toPlainText().size();
}

std::vector<Case> cases() {
    auto f = floors();
    std::vector<Case> out;
    for (const reports::ReportOption &o : reports::raporlarOptions()) {
        const QString component = o.component;
        if (!f.count(component))
            qFatal("no floor for %s", qPrintable(component));
        out.push_back({component.toStdString(), [&o](Db &db, const reports::Period &p) { return render(db, o, p); },
                       f[component],
                       component == "usat" || component == "ugrupra" || component == "hitler" ||
                           component == "grupista" || component == "enhit"});
    }
    out.push_back({"cashier-list",
                   [](Db &db, const reports::Period &p) { return render(db, cashier::listReport(), p); },
                   f["cashier-list"], false});
    out.push_back({"cashier-screen",
                   [](Db &db, const reports::Period &p) { return render(db, cashier::screenReport(), p); },
                   f["cashier-screen"], false});
    out.push_back({"cashier-print",
                   [](Db &db, const reports::Period &p) {
                       cashier::PrintHead head;
                       return qsizetype(cashier::composePrint(head, cashier::readPrintRows(db, p)).count());
                   },
                   f["cashier-print"], false});
    out.push_back({"closed-bills",
                   [](Db &db, const reports::Period &p) { return ClosedBills(db).day(p.start.date()).size(); },
                   f["closed-bills"], false});
    out.push_back({"cashdesk-day",
                   [](Db &db, const reports::Period &p) { return cashdesk::allRows(db, p.start.date()).size(); },
                   f["cashdesk-day"], false});
    return out;
}

// A filled database and the period a case asks of it: one business day in the middle of the span, or
// (monthPeriod) the whole span.
struct Span {
    Db *db = nullptr;
    reports::Period period;
};

Span spanOf(bool postgres, int days, bool monthPeriod) {
    bench::FilledRestaurant &r = restaurant(postgres, days);
    const QDate day = r.reportDay();
    return {&r.db(), monthPeriod ? periodOf(bench::FillFirstDay, bench::FillFirstDay.addDays(days - 1))
                                 : periodOf(day, day.addDays(1))};
}

void addCase(const Case &c, bool postgres, int days, bool monthPeriod) {
    auto span = std::make_shared<Span>();
    bench::Pair p;
    p.operation = "report-" + c.name;
    p.database = postgres ? "postgres" : "sqlite";
    p.size = monthPeriod ? "month-period" : days == 30 ? "month" : "year";
    if (monthPeriod) {
        p.rounds = 3;
        p.runsPerRound = 1;
    } else {
        p.rounds = 5;
        p.runsPerRound = 5;
    }
    p.setup = [span, postgres, days, monthPeriod] { *span = spanOf(postgres, days, monthPeriod); };
    const auto project = c.project;
    p.project = [span, project] { benchmark::DoNotOptimize(project(*span->db, span->period)); };
    const auto floor = c.floor;
    p.floor = [span, floor] { benchmark::DoNotOptimize(runFloor(*span->db, floor, span->period)); };
    bench::addPair(std::move(p));
}

// The report's one business day over a year beside the same over a month, run alternately like a
// project and its floor, so that both see the same machine.
void addGrowth(const Case &c, bool postgres) {
    auto spans = std::make_shared<std::pair<Span, Span>>();
    bench::Pair p;
    p.operation = "report-growth-" + c.name;
    p.database = postgres ? "postgres" : "sqlite";
    p.size = "year";
    p.rounds = 5;
    p.runsPerRound = 5;
    p.setup = [spans, postgres] { *spans = {spanOf(postgres, 365, false), spanOf(postgres, 30, false)}; };
    const auto project = c.project;
    p.project = [spans, project] { benchmark::DoNotOptimize(project(*spans->first.db, spans->first.period)); };
    p.floor = [spans, project] { benchmark::DoNotOptimize(project(*spans->second.db, spans->second.period)); };
    bench::addPair(std::move(p));
}

void copyTemplates(const QString &to) {
    QDir(to).mkpath(QStringLiteral("reports"));
    const QDir from(QStringLiteral(MOLVET_TEMPLATES_DIR));
    for (const QString &name : from.entryList({QStringLiteral("*.fr3")}, QDir::Files))
        QFile::copy(from.filePath(name), QDir(to).filePath(QStringLiteral("reports/") + name));
    // The cashier report's list template lies beside the program.
    QFile::copy(from.filePath(reports::CashierListTemplate), QDir(to).filePath(reports::CashierListTemplate));
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    g_pgServer = qgetenv("MOLVET_TEST_PG");
    QTemporaryDir cwd;
    copyTemplates(cwd.path());
    const QString previous = QDir::currentPath();
    QDir::setCurrent(cwd.path());
    const std::vector<Case> all = cases();
    for (bool postgres : {false, true}) {
        if (postgres && g_pgServer.isEmpty())
            continue;
        for (int days : {30, 365})
            for (const Case &c : all)
                addCase(c, postgres, days, false);
        for (const Case &c : all)
            addGrowth(c, postgres);
        for (const Case &c : all)
            if (c.monthPeriod)
                addCase(c, postgres, 30, true);
    }
    const int rc = bench::runWithRatios(argc, argv);
    g_restaurants.clear();
    QDir::setCurrent(previous);
    return rc;
}
