// The whole close of a 20-line bill paid in two types (NAKIT and KREDI KARTI), walk-in, no register:
// the reads under the row locks, the postings (account movements, journal, audit, cash book, stock
// movements) and the clean-up, in one transaction. The floor writes the same rows with one statement
// each in one transaction, without reading anything. On SQLite and, when MOLVET_TEST_PG names a server,
// on PostgreSQL. Run by hand (scripts/bench.sh); not a test.
//
// On PostgreSQL also the throughput of terminals closing at once: 8 terminal programs (the close probe),
// each billing and closing its own table 50 times in the probe's mix of payments (cash; cash and card;
// its own named customer paying part on credit), against one program doing the same. The time is per
// close, from the moment all programs are connected and told to start until the last close is done;
// "ratio close-terminals postgres 8" is the 8-program time per close over the 1-program one (the goal
// is 0.25 or less), and a line "throughput close postgres ..." gives the closes per second of both.
#include "support/test_database.h"

#include "app/db/db.h"
#include "bench/ratio.h"
#include "payment/close/closing.h"
#include "sample/sample_restaurant.h"
#include "tests/payment/close/silent_close.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

using namespace molvet;

namespace {

constexpr int Lines = 20;

using test::NoPrints;
using test::Quiet;

std::map<bool, std::unique_ptr<test::TestDatabase>> g_databases;
QByteArray g_pgServer;

test::TestDatabase &database(bool postgres) {
    auto &d = g_databases[postgres];
    if (!d) {
        if (postgres)
            qputenv("MOLVET_TEST_PG", g_pgServer);
        else
            qunsetenv("MOLVET_TEST_PG");
        d = std::make_unique<test::TestDatabase>();
        SampleRestaurant::load(d->db(), d->dir(), QStringLiteral("BENCH"));
    }
    return *d;
}

// Table SALON 5 billed with 20 lines of 10 (amount due 200); the context on it.
void billTable(Db &db, Context &ctx) {
    ctx = Context();
    ctx.pos_ed = QStringLiteral("SALON");
    ctx.masano = QStringLiteral("5");
    ctx.cash_ed = QStringLiteral("Ayşe Kasiyer");
    ctx.lblpcadi = QStringLiteral("BENCH");
    ctx.adi_ed = db.allocateBillNumber();
    db.transaction([&] {
        for (int i = 0; i < Lines; ++i)
            db.exec(QStringLiteral("INSERT INTO Q_master_detay (hall_name, Masa, ReceteKodu, ReceteAdi, bfiyat, adet, "
                                   "total, waiter, Adsno) VALUES ('SALON', '5', '4001', 'Çay', 10, 1, 10, 'Ali', ?)"),
                    {ctx.adi_ed});
        db.exec(QStringLiteral("UPDATE Q_master_table SET waiter = 'Ali', Adsno = ?, total = 200, subtotal = 200 "
                               "WHERE hall_name = 'SALON' AND Masa = '5'"),
                {ctx.adi_ed});
    });
}

void BM_Close(benchmark::State &state, bool postgres) {
    Db &db = database(postgres).db();
    Quiet prompts;
    NoPrints prints;
    Context ctx;
    const QList<PaymentLine> lines{{QStringLiteral("NAKIT"), 120}, {QStringLiteral("KREDI KARTI"), 80}};
    for (auto _ : state) {
        state.PauseTiming();
        billTable(db, ctx);
        state.ResumeTiming();
        if (!Closing(db, ctx, prompts, prints).closeTable(lines, QDate(2026, 12, 16)).closed())
            state.SkipWithError("the close stopped");
    }
}

void BM_Floor(benchmark::State &state, bool postgres) {
    Db &db = database(postgres).db();
    Context ctx;
    for (auto _ : state) {
        state.PauseTiming();
        billTable(db, ctx);
        state.ResumeTiming();
        const QVariant bill = ctx.adi_ed;
        db.transaction([&] {
            for (const char *type : {"NAKIT", "KREDI KARTI"}) {
                const QString t = QString::fromLatin1(type);
                db.exec(QStringLiteral("INSERT INTO Q_Customer_details (HESNO, Q_odemetipi, Borc, ads) "
                                       "VALUES ('SALON', ?, 1, ?)"),
                        {t, bill});
                db.exec(QStringLiteral("INSERT INTO Q_adisyon (adisyon, islem, tutar) VALUES (?, ?, 1)"), {bill, t});
                db.exec(QStringLiteral("INSERT INTO Q_bugs (adisyon, sebep) VALUES (?, ?)"), {bill, t});
                db.exec(QStringLiteral("INSERT INTO Q_Kasa_Detay (ADEGIS, Q_odemetipi, Alacak) VALUES (?, ?, 1)"),
                        {bill, t});
            }
            db.exec(QStringLiteral("DELETE FROM Q_adisyon WHERE adisyon = ? AND islem IS NULL"), {bill});
            for (int i = 0; i < Lines; ++i)
                db.exec(QStringLiteral("INSERT INTO Q_Items_mov (adsno, StokKodu, Tutar) VALUES (?, '4001', 10)"),
                        {bill});
            db.exec(QStringLiteral("UPDATE Q_master_table SET Adsno = 0, subtotal = 0, total = 0, waiter = '' "
                                   "WHERE hall_name = 'SALON' AND Masa = '5'"));
            db.exec(QStringLiteral("DELETE FROM Q_master_detay WHERE hall_name = 'SALON' AND Masa = '5'"));
        });
    }
}

constexpr int ClosesEach = 50;
std::map<int, double> g_closesPerSecond; // programs -> closes per second over all runs

// The probe's command line for the benchmark's PostgreSQL schema, taken while MOLVET_TEST_PG is set
// (the SQLite database unsets it).
QStringList g_probeTarget;

// Seconds from the start signal until the last of `programs` probes has done its closes; < 0 on failure.
double runTerminals(int programs, QString *failure) {
    std::vector<std::unique_ptr<QProcess>> probes;
    for (int p = 0; p < programs; ++p) {
        probes.push_back(std::make_unique<QProcess>());
        probes.back()->start(QStringLiteral(MOLVET_CLOSE_PROBE),
                             g_probeTarget + QStringList{QString::number(p + 1), QString::number(ClosesEach),
                                                         QStringLiteral("mix"), QStringLiteral("wait"),
                                                         QStringLiteral("customer=Bench Müşteri %1").arg(p + 1)});
    }
    for (auto &probe : probes) {
        while (!probe->canReadLine())
            if (!probe->waitForReadyRead(30000)) {
                *failure = QStringLiteral("a probe did not connect: ") + probe->readAllStandardError();
                return -1;
            }
        probe->readLine();
    }
    const qint64 start = QDateTime::currentMSecsSinceEpoch();
    // QProcess writes when waited on: each start signal is sent before any program is waited for.
    for (auto &probe : probes) {
        probe->write("go\n");
        probe->waitForBytesWritten(10000);
    }
    qint64 done = start;
    for (auto &probe : probes) {
        if (!probe->waitForFinished(300000) || probe->exitCode() != 0) {
            *failure = QStringLiteral("a probe failed: ") + probe->readAllStandardError();
            return -1;
        }
        for (const QByteArray &line : probe->readAllStandardOutput().split('\n'))
            if (line.startsWith("D "))
                done = std::max(done, line.mid(2).toLongLong());
    }
    return double(done - start) / 1000;
}

// Time per close with `programs` terminal programs closing at once.
void BM_Terminals(benchmark::State &state, int programs) {
    const int closes = programs * ClosesEach;
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        QString failure;
        const double seconds = runTerminals(programs, &failure);
        if (seconds < 0) {
            state.SkipWithError(failure.toStdString().c_str());
            return;
        }
        state.SetIterationTime(seconds / closes);
        total += seconds;
        ++runs;
    }
    g_closesPerSecond[programs] = closes * runs / total;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    g_pgServer = qgetenv("MOLVET_TEST_PG");
    for (const bool postgres : {false, true}) {
        if (postgres && g_pgServer.isEmpty())
            continue;
        const std::string base = std::string("close/") + (postgres ? "postgres" : "sqlite") + "/20/";
        benchmark::RegisterBenchmark((base + "project").c_str(), BM_Close, postgres)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((base + "floor").c_str(), BM_Floor, postgres)->Unit(benchmark::kMillisecond);
    }
    if (!g_pgServer.isEmpty()) {
        // The named customers of the terminals, one card each, without a credit limit.
        Db &db = database(true).db();
        for (int p = 1; p <= 8; ++p)
            db.exec(
                QStringLiteral("INSERT INTO Q_Customer (HESNO, HESADI, Grup, ustlimit) VALUES (?, ?, 'Müşteri', -1)"),
                {QStringLiteral("120.9%1").arg(p, 2, 10, QLatin1Char('0')), QStringLiteral("Bench Müşteri %1").arg(p)});
        const auto pg = test::TestDatabase::pgServer();
        g_probeTarget =
            QStringList{QStringLiteral("pg"), pg.host, QString::number(pg.port),
                        pg.database,          pg.user, db.scalar(QStringLiteral("SELECT current_schema()")).toString()};
        for (const auto &[programs, name] : {std::pair{8, "project"}, std::pair{1, "floor"}})
            benchmark::RegisterBenchmark((std::string("close-terminals/postgres/8/") + name).c_str(), BM_Terminals,
                                         programs)
                ->UseManualTime()
                ->Iterations(3)
                ->Unit(benchmark::kMillisecond);
    }
    const int result = molvet::bench::runWithRatios(argc, argv);
    if (g_closesPerSecond.count(1) && g_closesPerSecond.count(8))
        std::printf("throughput close postgres 1 terminal %.0f/s, 8 terminals %.0f/s, %.2fx\n", g_closesPerSecond[1],
                    g_closesPerSecond[8], g_closesPerSecond[8] / g_closesPerSecond[1]);
    g_databases.clear();
    return result;
}
