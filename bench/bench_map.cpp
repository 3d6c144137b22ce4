// The table map's data work for one hall of 50, 200 and 1000 tables: the reads and the cell model of one
// redraw, on SQLite and, when MOLVET_TEST_PG names a server, on PostgreSQL.
#include "support/test_database.h"

#include "app/db/db.h"
#include "tableservice/anamenu/main_screen.h"

#include <QCoreApplication>
#include <QTime>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <utility>

using namespace molvet;

namespace {

const QString Hall = QStringLiteral("BENCH");

// A hall of n tables: every second one open with three order lines (so the last-order view has rows to
// read), every fifth with an unsent line, every seventh blocked; the idle rule is on.
void fillHall(Db &db, int n) {
    db.transaction([&] {
        db.exec(QStringLiteral("INSERT INTO Q_Admin (hall_name, sure, RNK, view_table, dcolumn, drow, harfsize, "
                               "harffontsize, masaac) VALUES (?, 30, '255', 1, 120, 80, 18, 10, 1)"),
                {Hall});
        for (int i = 1; i <= n; ++i) {
            const QString masa = QString::number(i);
            const bool open = i % 2 == 0;
            db.exec(QStringLiteral("INSERT INTO Q_master_table (hall_name, Masa, sira, waiter, subtotal, adisyaz, "
                                   "HESADI, RNK) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                    {Hall, masa, i,
                     open ? (i % 7 == 0 ? QStringLiteral("BLOKE") : QStringLiteral("Ali Garson")) : QString(),
                     open ? 100.0 + i : 0.0, i % 4 == 0 ? 1 : 0,
                     i % 3 == 0 ? QStringLiteral("Deniz Yılmaz") : QString(),
                     i % 11 == 0 ? QStringLiteral("65280") : QString()});
            if (open)
                for (int l = 0; l < 3; ++l)
                    db.exec(QStringLiteral("INSERT INTO Q_master_detay (hall_name, Masa, ReceteAdi, adet, total, yaz, "
                                           "sip_time) VALUES (?, ?, 'Çay', 1, 25, 1, ?)"),
                            {Hall, masa, QTime(10 + l, i % 60, 0).toString(QStringLiteral("HH:mm:ss"))});
            if (i % 5 == 0)
                db.exec(QStringLiteral("INSERT INTO Q_master_delete (hall_name, masa, ReceteAdi, adet) "
                                       "VALUES (?, ?, 'Çay', 1)"),
                        {Hall, masa});
        }
    });
}

// One database per back end and size, filled once and kept for every run of the benchmark.
std::map<std::pair<bool, int>, std::unique_ptr<test::TestDatabase>> g_databases;
QByteArray g_pgServer;

test::TestDatabase &database(bool postgres, int n) {
    auto &slot = g_databases[{postgres, n}];
    if (!slot) {
        // The test database chooses its back end from the environment when it is created.
        if (postgres)
            qputenv("MOLVET_TEST_PG", g_pgServer);
        else
            qunsetenv("MOLVET_TEST_PG");
        slot = std::make_unique<test::TestDatabase>();
        fillHall(slot->db(), n);
    }
    return *slot;
}

void BM_TableMap(benchmark::State &state, bool postgres) {
    const int n = int(state.range(0));
    MainScreen screen(database(postgres, n).db());
    const QTime now(14, 0, 0);
    for (auto _ : state) {
        TableMap map = screen.tableMap(Hall, 6, now);
        benchmark::DoNotOptimize(map);
    }
    state.SetLabel(postgres ? "postgres" : "sqlite");
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    g_pgServer = qgetenv("MOLVET_TEST_PG");
    for (bool postgres : {false, true}) {
        if (postgres && g_pgServer.isEmpty())
            continue;
        benchmark::RegisterBenchmark(postgres ? "BM_TableMap/postgres" : "BM_TableMap/sqlite", BM_TableMap, postgres)
            ->Arg(50)
            ->Arg(200)
            ->Arg(1000)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_databases.clear();
    return 0;
}
