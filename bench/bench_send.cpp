// "Gönder" for one table of 20 queued lines over 4 departments, each department printing to a file:
// the reads, the four order tickets through the printer channel and the one transaction that marks the
// lines and deletes the queue. On SQLite and, when MOLVET_TEST_PG names a server, on PostgreSQL.
#include "support/test_database.h"

#include "app/context.h"
#include "app/db/db.h"
#include "tableservice/common/kitchen.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

using namespace molvet;

namespace {

const QString Hall = QStringLiteral("BENCH");
const QString Table = QStringLiteral("7");
const QStringList Departments = {QStringLiteral("MUTFAK"), QStringLiteral("BAR"), QStringLiteral("IZGARA"),
                                 QStringLiteral("TATLI")};
constexpr int Lines = 20;

struct Fixture {
    std::unique_ptr<test::TestDatabase> database;
    QTemporaryDir dir;
};

void setUp(Fixture &f) {
    Db &db = f.database->db();
    db.transaction([&] {
        db.exec(QStringLiteral("INSERT INTO Q_Admin (hall_name) VALUES (?)"), {Hall});
        db.exec(QStringLiteral("INSERT INTO Q_master_table (hall_name, Masa, sira, waiter, pax) "
                               "VALUES (?, ?, 1, 'Ali Garson', 4)"),
                {Hall, Table});
        for (const QString &d : Departments)
            db.exec(QStringLiteral("INSERT INTO Q_Admin_Details (hall_name, DEPARTMENT, PRNT_PATH) VALUES (?, ?, ?)"),
                    {Hall, d, f.dir.filePath(d.toLower() + QStringLiteral(".prn"))});
        for (int i = 0; i < Lines; ++i)
            db.exec(QStringLiteral("INSERT INTO Q_master_detay (hall_name, Masa, sil, ReceteAdi, adet, waiter) "
                                   "VALUES (?, ?, ?, 'Izgara Köfte', 1, 'Ali Garson')"),
                    {Hall, Table, 1000 + i});
    });
}

// The table's queue as order entry leaves it: 20 rows, five per department, some with notes.
void fillQueue(Db &db) {
    db.transaction([&] {
        for (int i = 0; i < Lines; ++i)
            db.exec(QStringLiteral("INSERT INTO Q_master_delete (hall_name, masa, sil, ReceteAdi, category, "
                                   "department, adet, ozellik, articel_id, gndr) "
                                   "VALUES (?, ?, ?, ?, 'Yiyecek', ?, ?, ?, ?, 'gonder')"),
                    {Hall, Table, 1000 + i, QStringLiteral("Ürün %1 Közlenmiş Patlıcan").arg(i),
                     Departments[i % Departments.size()], 1 + i % 3,
                     i % 4 == 0 ? QStringLiteral("Az pişmiş, soğansız, yanında ekstra sos ve lavaş") : QString(),
                     i % 5});
    });
}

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
        setUp(f);
    }
    return f;
}

void BM_Send(benchmark::State &state, bool postgres) {
    Fixture &f = fixture(postgres);
    Db &db = f.database->db();
    Context context;
    context.pos_ed = Hall;
    context.masano = Table;
    for (auto _ : state) {
        state.PauseTiming();
        fillQueue(db);
        state.ResumeTiming();
        KitchenSend::Result result = KitchenSend(db, context.currentTable(), f.dir.path()).send(false);
        benchmark::DoNotOptimize(result);
        if (result.tickets.size() != Departments.size())
            state.SkipWithError("not every department printed");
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
        benchmark::RegisterBenchmark(postgres ? "BM_Send/postgres" : "BM_Send/sqlite", BM_Send, postgres)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_fixtures.clear();
    return 0;
}
