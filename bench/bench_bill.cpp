// The bill of one table in format 1, 20 and 100 item lines, printed to a file: the reads (header,
// hall, terminal, customer, grouped items, VAT lines, today's rates), the composition, the spool file
// and the printer file, and the mark. On SQLite and, when MOLVET_TEST_PG names a server, on PostgreSQL.
// Run by hand (scripts/bench.sh); not a test.
#include "bills/bill_fixture.h"

#include "app/db/db.h"
#include "bench/ratio.h"
#include "bills/bill_printer.h"
#include "sample/sample_restaurant.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

using namespace molvet;

namespace {

struct Fixture {
    std::unique_ptr<test::TestDatabase> database;
    Context context20, context100;
};

std::map<bool, Fixture> g_fixtures;
QByteArray g_pgServer;

Fixture &fixture(bool postgres) {
    Fixture &f = g_fixtures[postgres];
    if (!f.database) {
        if (postgres)
            qputenv("MOLVET_TEST_PG", g_pgServer);
        else
            qunsetenv("MOLVET_TEST_PG");
        f.database = std::make_unique<test::TestDatabase>();
        Db &db = f.database->db();
        const QString terminal = QStringLiteral("BENCH");
        SampleRestaurant::load(db, f.database->dir(), terminal);
        test::GoldenBill::buildLong(db, f.context20, terminal, QStringLiteral("23"), 20);
        test::GoldenBill::buildLong(db, f.context100, terminal, QStringLiteral("24"), 100);
    }
    return f;
}

void BM_Bill(benchmark::State &state, bool postgres, int lines) {
    Fixture &f = fixture(postgres);
    Context &context = lines == 20 ? f.context20 : f.context100;
    test::RecordingPrompts prompts;
    test::CountingPause pause;
    bills::BillPrinter printer(f.database->db(), context, prompts, pause, f.database->dir());
    for (auto _ : state) {
        if (!printer.print(1))
            state.SkipWithError("the bill was refused");
    }
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    g_pgServer = qgetenv("MOLVET_TEST_PG");
    for (const bool postgres : {false, true}) {
        if (postgres && g_pgServer.isEmpty())
            continue;
        for (const int lines : {20, 100}) {
            const std::string name =
                std::string("bill/") + (postgres ? "postgres" : "sqlite") + "/" + std::to_string(lines) + "/project";
            benchmark::RegisterBenchmark(name.c_str(), BM_Bill, postgres, lines)->Unit(benchmark::kMillisecond);
        }
    }
    const int result = molvet::bench::runWithRatios(argc, argv);
    g_fixtures.clear();
    return result;
}
