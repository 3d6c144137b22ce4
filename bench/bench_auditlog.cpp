// The audit-log viewer's "Tümü" over 200,000 rows of Q_bugs: the project opens the grid on every row
// ("auditlog-all/<database>/200000/project": the count and footer statement and the first page, as the
// window shows them) against the floor ("…/floor": the same aggregate and the same first rows, each
// statement prepared once, through the same Qt driver); and reads every row through the grid's pages
// ("auditlog-read/…/project") against one forward-only read of them all ("…/floor"). SQLite always;
// PostgreSQL when MOLVET_TEST_PG names a server.
#include "bench/ratio.h"
#include "support/test_database.h"

#include "app/db/db.h"
#include "backoffice/bugs/audit_log.h"
#include "platform/data_grid.h"

#include <QApplication>
#include <QDate>
#include <QSqlQuery>
#include <QToolButton>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

using namespace molvet;

namespace {

// The fill, the row checks and the benchmark names take their size from Rows, here 200 * 1000 =
// 200000, so changing one factor keeps them in step.
constexpr int Days = 200;
constexpr int RowsPerDay = 1000;
constexpr int Rows = Days * RowsPerDay;
// Must equal the number of rows the grid loads on its own: openProject reports an error for
// another count, and the floor uses it as its LIMIT.
constexpr int FirstPage = 256;

// 200 days of 1,000 rows, every third with a product name, every tenth a bill transfer.
void fillLog(Db &db) {
    // One transaction covers all the inserts. The temporary table exists only on this connection,
    // so the insert that reads it has to run here too.
    db.transaction([&] {
        db.exec(QStringLiteral("CREATE TEMPORARY TABLE bench_days (d DATE)"));
        for (int d = 0; d < Days; ++d)
            db.exec(QStringLiteral("INSERT INTO bench_days (d) VALUES (?)"), {QDate(2025, 1, 1).addDays(d)});
        // The recursive part numbers 1 to 1000 and the cross join repeats them for each day. Row i
        // = 30 gets the name 'Çay', ADET 0, masa '30' and a bill transfer; i = 7 gets an empty
        // name, ADET 2 and no transfer.
        db.exec(QStringLiteral(
                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                    "INSERT INTO Q_bugs (GUN, ZAMAN, garson, username, sebep, URUN_ADI, ADET, hall_name, masa, total, "
                    "adisyon, item_trans, bill_trans, deta) "
                    "SELECT d.d, '12:00:00', 'Ali', 'Ali', 'Ekle', CASE WHEN n.i % 3 = 0 THEN 'Çay' ELSE '' END, "
                    "n.i % 5, 'SALON', CAST(n.i % 40 AS VARCHAR(10)), 25.5, n.i, '', "
                    "CASE WHEN n.i % 10 = 0 THEN 'SALON  7' ELSE '' END, 'Ekle' FROM bench_days d CROSS JOIN n")
                    .arg(RowsPerDay));
        db.exec(QStringLiteral("DROP TABLE bench_days"));
    });
    // Runs after the commit so that the planner's statistics cover the new rows, for the grid's
    // statements and the floor's alike.
    db.exec(QStringLiteral("ANALYZE"));
}

std::map<bool, std::unique_ptr<test::TestDatabase>> g_databases;
QByteArray g_pgServer;

Db &database(bool postgres) {
    // Indexing inserts a null pointer the first time an engine is asked for, which is the sign to
    // build and fill it. Later calls return the same database, so the fill is paid once per
    // engine.
    auto &slot = g_databases[postgres];
    if (!slot) {
        if (postgres)
            qputenv("MOLVET_TEST_PG", g_pgServer);
        else
            qunsetenv("MOLVET_TEST_PG");
        slot = std::make_unique<test::TestDatabase>();
        fillLog(slot->db());
    }
    return slot->db();
}

QList<GridColumn> columns() {
    QList<GridColumn> out;
    // The columns follow the order of fields(), and openProject reads a footer by index (9), so a
    // change of that order moves what it reads. The one sum and three counts set below match the
    // aggregates in openFloor.
    for (const QString &f : AuditLogRows::fields()) {
        GridColumn c{f, f};
        if (f == QLatin1String("ADET"))
            c.footer = GridColumn::Footer::Sum;
        else if (f == QLatin1String("URUN_ADI") || f == QLatin1String("item_trans") || f == QLatin1String("bill_trans"))
            c.footer = GridColumn::Footer::Count;
        out << c;
    }
    return out;
}

void openProject(benchmark::State &state, bool postgres) {
    Db &db = database(postgres);
    DataGrid grid;
    grid.setColumns(columns());
    for (auto _ : state) {
        // Each iteration hands the grid a new source, so the count, the footers and the first page
        // are read again. The grid and its columns are built outside the timed loop.
        grid.setSource(std::make_shared<AuditLogRows>(db, std::nullopt));
        if (grid.totalRows() != Rows || grid.loadedRows() != FirstPage)
            state.SkipWithError("wrong rows");
        benchmark::DoNotOptimize(grid.footerValue(9));
    }
}

// Seventeen columns, which the loop in openFloor counts on. The trailing space is needed because
// both users append their ORDER BY directly.
const QString FloorSelect = QStringLiteral(
    "SELECT GUN, ZAMAN, PCNAME, garson, username, hall_name, masa, sebep, URUN_ADI, ADET, deta, total, indirim, "
    "adisyon, item_trans, bill_trans, S_ID FROM Q_bugs ");

void openFloor(benchmark::State &state, bool postgres) {
    Db &db = database(postgres);
    QSqlQuery totals(db.connection());
    // Forward-only has to be set before the query is executed; Qt then need not keep rows that
    // have been passed.
    totals.setForwardOnly(true);
    totals.prepare(QStringLiteral("SELECT COUNT(*), SUM(ADET), SUM(CASE WHEN URUN_ADI <> '' THEN 1 ELSE 0 END), "
                                  "SUM(CASE WHEN item_trans <> '' THEN 1 ELSE 0 END), "
                                  "SUM(CASE WHEN bill_trans <> '' THEN 1 ELSE 0 END) FROM Q_bugs"));
    QSqlQuery page(db.connection());
    page.setForwardOnly(true);
    page.prepare(FloorSelect + QStringLiteral("ORDER BY GUN, S_ID LIMIT %1").arg(FirstPage));
    for (auto _ : state) {
        totals.exec();
        double sum = 0;
        // Converting and adding the five aggregates makes the floor fetch each of them; the sum
        // itself has no meaning.
        if (totals.next())
            for (int c = 0; c < 5; ++c)
                sum += totals.value(c).toDouble();
        page.exec();
        qsizetype values = 0;
        while (page.next())
            for (int c = 0; c < 17; ++c)
                values += page.value(c).toString().size();
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(values);
    }
}

void readProject(benchmark::State &state, bool postgres) {
    Db &db = database(postgres);
    DataGrid grid;
    grid.setColumns(columns());
    // The lookup goes by object name, so the grid's button has to keep the name navNext.
    auto *next = grid.findChild<QToolButton *>(QStringLiteral("navNext"));
    for (auto _ : state) {
        grid.setSource(std::make_shared<AuditLogRows>(db, std::nullopt));
        // "Next" at the end of what was read, as scrolling to the end would.
        while (grid.loadedRows() < grid.totalRows()) {
            const int before = grid.loadedRows();
            // Moves to the last loaded row, for example index 255 when 256 are loaded, so that the
            // click asks for the row after it.
            grid.setCurrentRow(before - 1);
            next->click();
            // A click that loads nothing would repeat forever. Leaving the loop lets the row check
            // below report it instead.
            if (grid.loadedRows() == before)
                break;
        }
        if (grid.loadedRows() != Rows)
            state.SkipWithError("wrong rows");
    }
}

void readFloor(benchmark::State &state, bool postgres) {
    Db &db = database(postgres);
    QSqlQuery all(db.connection());
    all.setForwardOnly(true);
    all.prepare(FloorSelect + QStringLiteral("ORDER BY GUN, S_ID"));
    for (auto _ : state) {
        all.exec();
        QList<QVariantList> rows;
        while (all.next()) {
            QVariantList row;
            // Takes columns 0 to 15; S_ID, the seventeenth, serves the ordering and is not copied.
            for (int c = 0; c < 16; ++c)
                row << all.value(c);
            rows << row;
        }
        if (rows.size() != Rows)
            state.SkipWithError("wrong rows");
    }
}

} // namespace

int main(int argc, char **argv) {
    // Qt reads the platform when the QApplication is constructed, so this comes first. A value
    // already set is kept; otherwise offscreen lets the widgets run without a display.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // Saved before the first call of database(), which clears the variable for SQLite and restores
    // it from this copy for PostgreSQL.
    g_pgServer = qgetenv("MOLVET_TEST_PG");
    for (const bool postgres : {false, true}) {
        if (postgres && g_pgServer.isEmpty())
            continue;
        const std::string db = postgres ? "postgres" : "sqlite";
        const std::string size = "/" + std::to_string(Rows) + "/";
        benchmark::RegisterBenchmark(("auditlog-all/" + db + size + "project").c_str(), openProject, postgres)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("auditlog-all/" + db + size + "floor").c_str(), openFloor, postgres)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        // One iteration already pages through 200000 rows, so the count is fixed instead of
        // letting the library choose it.
        benchmark::RegisterBenchmark(("auditlog-read/" + db + size + "project").c_str(), readProject, postgres)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(1);
        benchmark::RegisterBenchmark(("auditlog-read/" + db + size + "floor").c_str(), readFloor, postgres)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(1);
    }
    const int result = molvet::bench::runWithRatios(argc, argv);
    // Destroys the databases while the QApplication still exists; left to static destruction they
    // would outlive it.
    g_databases.clear();
    return result;
}
