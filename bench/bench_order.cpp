// Adding one order line (the full add: line, queue row, header totals, audit row, in one transaction)
// and one quick add, on SQLite and, when MOLVET_TEST_PG names a server, on PostgreSQL.
#include "sample/sample_restaurant.h"
#include "support/test_database.h"

#include "app/context.h"
#include "app/db/db.h"
#include "tableservice/ekle/order_entry.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

using namespace molvet;

namespace {

std::map<bool, std::unique_ptr<test::TestDatabase>> g_databases;
QByteArray g_pgServer;

test::TestDatabase &database(bool postgres) {
    auto &slot = g_databases[postgres];
    if (!slot) {
        if (postgres)
            qputenv("MOLVET_TEST_PG", g_pgServer);
        else
            qunsetenv("MOLVET_TEST_PG");
        slot = std::make_unique<test::TestDatabase>();
        SampleRestaurant::load(slot->db(), slot->dir(), QStringLiteral("BENCH"));
    }
    return *slot;
}

Context context() {
    Context c;
    c.pos_ed = QString::fromUtf8(SampleRestaurant::Hall);
    c.masano = QStringLiteral("1");
    c.lblpcadi = QStringLiteral("BENCH");
    return c;
}

void BM_AddLine(benchmark::State &state, bool postgres) {
    Db &db = database(postgres).db();
    Context c = context();
    OrderEntry entry(db, c);
    LineRequest r;
    r.grup = QStringLiteral("Çorbalar");
    r.urun = QStringLiteral("Mercimek Çorbası");
    r.quantity = 1;
    r.price = 90;
    r.waiter = QStringLiteral("Ali Garson");
    r.opening = {r.waiter, r.waiter, QStringLiteral("12:00:00")};
    for (auto _ : state)
        benchmark::DoNotOptimize(entry.add(c.currentTable(), r));
    state.SetLabel(postgres ? "postgres" : "sqlite");
}

void BM_QuickAdd(benchmark::State &state, bool postgres) {
    Db &db = database(postgres).db();
    Context c = context();
    c.masano = QStringLiteral("2");
    OrderEntry entry(db, c);
    const OpeningValues opening{QStringLiteral("Ali Garson"), QStringLiteral("Ali Garson"), QStringLiteral("12:00:00")};
    for (auto _ : state)
        entry.quickAdd(c.currentTable(), entry.fastSale(8), 1, opening);
    state.SetLabel(postgres ? "postgres" : "sqlite");
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    g_pgServer = qgetenv("MOLVET_TEST_PG");
    for (bool postgres : {false, true}) {
        if (postgres && g_pgServer.isEmpty())
            continue;
        benchmark::RegisterBenchmark(postgres ? "BM_AddLine/postgres" : "BM_AddLine/sqlite", BM_AddLine, postgres)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(postgres ? "BM_QuickAdd/postgres" : "BM_QuickAdd/sqlite", BM_QuickAdd, postgres)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_databases.clear();
    return 0;
}
