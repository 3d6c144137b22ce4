// "Ürün Satış Miktarları" of one business day over 500,000 stock movements (200 products, 100 days):
// the report selector's dataset through the view, its template and the rendered report. Beside it its
// floor: the same sums straight from the journal table through the same Qt driver, one prepared
// statement, the rows formatted as the report's lines. On SQLite and, when MOLVET_TEST_PG names a
// server, on PostgreSQL.
#include "ratio.h"

#include "support/test_database.h"

#include "app/db/db.h"
#include "backoffice/raporlar/raporlar.h"
#include "report/report.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

using namespace molvet;

namespace {

constexpr int Movements = 500000;
constexpr int Products = 200;
constexpr int Days = 100;
const QDate FirstDay(2025, 1, 1);
// The business day in the middle of the journal.
const QDate Day = FirstDay.addDays(Days / 2);

struct Fixture {
    std::unique_ptr<test::TestDatabase> database;
};

// The movements in batches of multi-row inserts, one transaction.
void fill(Db &db) {
    constexpr int Batch = 500;
    QString sql = QStringLiteral("INSERT INTO Q_Items_mov (Islem, tarih, Saat, StokKodu, StokAdi, Grup, Adet, Fiyat, "
                                 "Tutar, Maliyet, urun) VALUES ");
    for (int i = 0; i < Batch; ++i)
        sql += (i ? QStringLiteral(", ") : QString()) + QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    db.transaction([&] {
        for (int start = 0; start < Movements; start += Batch) {
            QVariantList values;
            for (int i = start; i < start + Batch; ++i) {
                const int product = i % Products;
                const double adet = 1 + i % 3;
                // Every product on every day, 25 rows a day each; one round in ten complimentary.
                const int round = i / Products;
                values << (round % 10 == 9 ? QStringLiteral("IKRAM") : QString::fromUtf8("Satış"))
                       << FirstDay.addDays(round % Days) << QTime(0, 0).addSecs((i * 37) % 86400).toString("HH:mm:ss")
                       << QStringLiteral("P%1").arg(product) << QStringLiteral("Ürün %1").arg(product)
                       << QStringLiteral("Grup %1").arg(product % 12) << adet << 10.0 + product
                       << adet * (10.0 + product) << 3.0 << (i % 4 == 3 ? 0 : 1);
            }
            db.exec(sql, values);
        }
    });
}

std::map<bool, Fixture> g_fixtures;
QByteArray g_pgServer;
QTemporaryDir *g_cwd = nullptr;

Fixture &fixture(bool postgres) {
    Fixture &f = g_fixtures[postgres];
    if (!f.database) {
        if (postgres)
            qputenv("MOLVET_TEST_PG", g_pgServer);
        else
            qunsetenv("MOLVET_TEST_PG");
        f.database = std::make_unique<test::TestDatabase>();
        fill(f.database->db());
    }
    return f;
}

const reports::ReportOption &productSales() {
    for (const reports::ReportOption &o : reports::raporlarOptions())
        if (o.component == QLatin1String("usat"))
            return o;
    qFatal("no usat");
}

reports::Period businessDay() {
    return reports::checkPeriod(
               {Day.toString("dd.MM.yyyy"), "07:00:00", Day.addDays(1).toString("dd.MM.yyyy"), "05:59:00"})
        .period;
}

void reportProject(benchmark::State &state, bool postgres) {
    Db &db = fixture(postgres).database->db();
    const reports::Period period = businessDay();
    report::Report r;
    for (auto _ : state) {
        r.bind(reports::openDatasets(db, productSales(), period));
        r.load(reports::templatePath(productSales().templateName));
        const QString text = r.toPlainText();
        benchmark::DoNotOptimize(text);
        if (r.datasets().value("usatis").rows.size() != Products)
            state.SkipWithError("not every product listed");
    }
}

void reportFloor(benchmark::State &state, bool postgres) {
    Db &db = fixture(postgres).database->db();
    QSqlQuery q(db.connection());
    q.setForwardOnly(true);
    if (!q.prepare(
            "SELECT StokKodu, StokAdi, Grup, SUM(Adet), SUM(Maliyet), SUM(Tutar) FROM Q_Items_mov "
            "WHERE Islem = ? AND tarih BETWEEN ? AND ? AND (tarih > ? OR Saat >= ?) AND (tarih < ? OR Saat <= ?) "
            "GROUP BY StokKodu, StokAdi, Grup ORDER BY SUM(Tutar) DESC"))
        qFatal("%s", qPrintable(q.lastError().text()));
    const QString day1 = Day.toString(Qt::ISODate), day2 = Day.addDays(1).toString(Qt::ISODate);
    const QLocale tr(QLocale::Turkish);
    for (auto _ : state) {
        const QVariantList values = {QString::fromUtf8("Satış"), day1, day2, day1, "07:00:00", day2, "05:59:00"};
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values[i]);
        q.exec();
        QStringList lines;
        while (q.next())
            lines << q.value(0).toString() + " | " + q.value(1).toString() + " | " + q.value(2).toString() + " | " +
                         tr.toString(q.value(3).toDouble(), 'f', 2) + " | " +
                         tr.toString(q.value(4).toDouble(), 'f', 2) + " | " +
                         tr.toString(q.value(5).toDouble(), 'f', 2);
        q.finish();
        benchmark::DoNotOptimize(lines);
        if (lines.size() != Products)
            state.SkipWithError("not every product listed");
    }
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    g_pgServer = qgetenv("MOLVET_TEST_PG");
    // The shipped template in a temporary current directory.
    QTemporaryDir cwd;
    g_cwd = &cwd;
    QDir(cwd.path()).mkpath("reports");
    QFile::copy(QStringLiteral(MOLVET_TEMPLATES_DIR "/urunsatisrap.fr3"), cwd.filePath("reports/urunsatisrap.fr3"));
    const QString previous = QDir::currentPath();
    QDir::setCurrent(cwd.path());
    for (bool postgres : {false, true}) {
        if (postgres && g_pgServer.isEmpty())
            continue;
        for (bool floor : {false, true}) {
            const std::string name = std::string("report-product-sales/") + (postgres ? "postgres" : "sqlite") + "/" +
                                     std::to_string(Movements) + (floor ? "/floor" : "/project");
            benchmark::RegisterBenchmark(name.c_str(), floor ? reportFloor : reportProject, postgres)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
    }
    const int rc = bench::runWithRatios(argc, argv);
    g_fixtures.clear();
    QDir::setCurrent(previous);
    return rc;
}
