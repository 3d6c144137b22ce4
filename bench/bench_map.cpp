// The table map's data for one hall of 20, 200 and 2000 tables: the project's reads and cell model of one
// redraw against its floor, run in pairs (bench/ratio.h): the same values (the hall's row, and per table
// its header fields, unsent count and last order time) read with the fewest statements, each prepared
// once, through the same Qt driver. SQLite always; PostgreSQL when MOLVET_TEST_PG names a server.
#include "bench/ratio.h"
#include "support/test_database.h"

#include "app/db/db.h"
#include "tableservice/anamenu/main_screen.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTime>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

using namespace molvet;

namespace {

// What the pairs hold on a database (prepared statements, windows), dropped before the databases go.
std::vector<std::shared_ptr<void>> g_pairStates;

template <typename T> T *kept() {
    auto state = std::make_shared<T>();
    g_pairStates.push_back(state);
    return state.get();
}

const QString Hall = QStringLiteral("BENCH");
constexpr int LinesPerOpenTable = 20;

// A hall of n tables: every second one open with its order lines (so the last-order view has rows to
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
                for (int l = 0; l < LinesPerOpenTable; ++l)
                    db.exec(QStringLiteral("INSERT INTO Q_master_detay (hall_name, Masa, ReceteAdi, adet, total, yaz, "
                                           "sip_time) VALUES (?, ?, 'Çay', 1, 25, 1, ?)"),
                            {Hall, masa, QTime(10 + l % 4, (i + l) % 60, 0).toString(QStringLiteral("HH:mm:ss"))});
            if (i % 5 == 0)
                db.exec(QStringLiteral("INSERT INTO Q_master_delete (hall_name, masa, ReceteAdi, adet) "
                                       "VALUES (?, ?, 'Çay', 1)"),
                        {Hall, masa});
        }
    });
    // Both planners see the tables as filled.
    db.exec(QStringLiteral("ANALYZE"));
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

// The floor: the hall's row, then every table with its unsent count and the time text of its highest
// line, each statement prepared once; every value read is taken as the map takes it.
struct MapFloor {
    QSqlQuery hall, tables;

    explicit MapFloor(Db &db) : hall(db.connection()), tables(db.connection()) {
        hall.setForwardOnly(true);
        hall.prepare(QStringLiteral("SELECT dcolumn, drow, harffontsize, harfsize, view_table, sure, RNK, masaac "
                                    "FROM Q_Admin WHERE hall_name = ?"));
        tables.setForwardOnly(true);
        tables.prepare(QStringLiteral(
            "SELECT t.Masa, t.masaadi, t.RNK, t.waiter, t.subtotal, t.adisyaz, t.HESADI, "
            "(SELECT COUNT(*) FROM Q_master_delete u WHERE u.hall_name = t.hall_name AND u.masa = t.Masa), "
            "(SELECT d.sip_time FROM Q_master_detay d WHERE d.hall_name = t.hall_name AND d.Masa = t.Masa "
            "ORDER BY d.QD_ID DESC LIMIT 1) "
            "FROM Q_master_table t WHERE t.hall_name = ? ORDER BY t.sira, t.Q_ID"));
    }

    qsizetype run() {
        hall.addBindValue(Hall);
        if (!hall.exec())
            qFatal("hall: %s", qPrintable(hall.lastError().text()));
        qsizetype values = 0;
        if (hall.next())
            for (int c = 0; c < 8; ++c)
                values += hall.value(c).toString().size();
        hall.finish();
        tables.addBindValue(Hall);
        if (!tables.exec())
            qFatal("tables: %s", qPrintable(tables.lastError().text()));
        while (tables.next())
            for (int c = 0; c < 9; ++c)
                values += tables.value(c).toString().size();
        tables.finish();
        return values;
    }
};

void mapPair(bool postgres, int n) {
    struct State {
        std::unique_ptr<MainScreen> screen;
        std::unique_ptr<MapFloor> floor;
    };
    State *st = kept<State>();
    bench::Pair p;
    p.operation = "map";
    p.database = postgres ? "postgres" : "sqlite";
    p.size = std::to_string(n);
    p.setup = [st, postgres, n] {
        Db &db = database(postgres, n).db();
        st->screen = std::make_unique<MainScreen>(db);
        st->floor = std::make_unique<MapFloor>(db);
        if (st->screen->tableMap(Hall, 6, QTime(14, 0, 0)).cells.size() < n)
            qFatal("the map has not every table");
    };
    p.project = [st] {
        TableMap map = st->screen->tableMap(Hall, 6, QTime(14, 0, 0));
        benchmark::DoNotOptimize(map);
    };
    p.floor = [st] {
        const qsizetype values = st->floor->run();
        benchmark::DoNotOptimize(values);
    };
    // The small hall's runs are short: more of them per round.
    if (n <= 20)
        p.runsPerRound = 61;
    bench::addPair(p);
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    g_pgServer = qgetenv("MOLVET_TEST_PG");
    for (const bool postgres : {false, true}) {
        if (postgres && g_pgServer.isEmpty())
            continue;
        for (const int n : {20, 200, 2000})
            mapPair(postgres, n);
    }
    const int result = molvet::bench::runWithRatios(argc, argv);
    g_pairStates.clear();
    g_databases.clear();
    return result;
}
