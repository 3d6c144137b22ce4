// Terminals working at once on PostgreSQL: the throughput of 8 terminal programs, each adding to (or
// billing and closing) a table of its own, over that of one program doing the same. The programs are the
// add and close probes of the tests; the time runs from the moment all of them are connected and told to
// start until the last one is done. Rounds of one program and then eight alternate, so that a load that
// comes and goes on the machine weighs on both; the ratio is the median over the rounds.
//
//     ratio scale-add pg 8 <throughput of 8 / throughput of 1>      (the goal is 4 or more)
//     ratio scale-close pg 8 <...>
//     throughput <add|close> pg 1 <per second> 8 <per second>
//
// With MOLVET_BENCH_WAITS=1 it also samples, while the eight run, what their sessions are doing (the
// state and wait event of pg_stat_activity, every 5 ms on a connection of its own) and prints the
// shares of the samples, most first:
//
//     waits <add|close> pg 8 <share>% <state>[ <wait event type>:<wait event>]
//
// "idle in transaction" and "idle" with Client:ClientRead are the server waiting for the program
// (its own work, or a number it waits for); Lock:* and LWLock:* are sessions waiting on each other.
// The sampling loads the machine a little: leave it off for the ratios that are reported.
//
// Needs MOLVET_TEST_PG (the server of the tests); without it the program says so and ends.
#include "bench/ratio.h"
#include "sample/sample_restaurant.h"
#include "support/test_database.h"

#include "app/db/db.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include <QMap>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace molvet;

namespace {

constexpr int Terminals = 8;
constexpr int Rounds = 3;
constexpr int AddsEach = 200;
constexpr int ClosesEach = 40;

const QString Hall = QString::fromUtf8(SampleRestaurant::Hall);

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Runs one program per argument list at once and returns the operations per second of them all:
// `each` operations per program over the time from the start signal to the last one's "D <ms>".
double throughput(const QString &program, const QList<QStringList> &arguments, int each) {
    std::vector<std::unique_ptr<QProcess>> probes;
    for (const QStringList &args : arguments) {
        probes.push_back(std::make_unique<QProcess>());
        probes.back()->start(program, args);
    }
    for (auto &probe : probes) {
        while (!probe->canReadLine())
            if (!probe->waitForReadyRead(60000))
                qFatal("a terminal program did not connect: %s", probe->readAllStandardError().constData());
        probe->readLine();
    }
    const qint64 start = QDateTime::currentMSecsSinceEpoch();
    for (auto &probe : probes) {
        probe->write("go\n");
        probe->waitForBytesWritten(10000);
    }
    qint64 done = start;
    for (auto &probe : probes) {
        if (!probe->waitForFinished(600000) || probe->exitCode() != 0)
            qFatal("a terminal program failed: %s", probe->readAllStandardError().constData());
        for (const QByteArray &line : probe->readAllStandardOutput().split('\n'))
            if (line.startsWith("D "))
                done = std::max(done, line.mid(2).toLongLong());
    }
    return double(each) * double(arguments.size()) * 1000.0 / double(std::max<qint64>(done - start, 1));
}

// What the other sessions on the database are doing, sampled from a thread of its own on a clone of the
// benchmark's connection (the bench's own session, `ownPid`, left out) until it is destroyed.
class WaitSampler {
public:
    WaitSampler(const QString &connection, qint64 ownPid, QMap<QString, qint64> &counts)
        : m_thread([this, connection, ownPid, &counts] { run(connection, ownPid, counts); }) {}
    ~WaitSampler() {
        m_stop = true;
        m_thread.join();
    }
    WaitSampler(const WaitSampler &) = delete;
    WaitSampler &operator=(const WaitSampler &) = delete;

private:
    void run(const QString &connection, qint64 ownPid, QMap<QString, qint64> &counts) {
        const QString name = connection + QStringLiteral("/waits");
        {
            QSqlDatabase db = QSqlDatabase::cloneDatabase(connection, name);
            if (db.open()) {
                QSqlQuery q(db);
                q.prepare(QStringLiteral(
                    "SELECT COALESCE(state, ''), COALESCE(wait_event_type || ':' || wait_event, '') "
                    "FROM pg_stat_activity WHERE datname = current_database() AND backend_type = 'client backend' "
                    "AND pid <> pg_backend_pid() AND pid <> ?"));
                q.bindValue(0, ownPid);
                while (!m_stop) {
                    if (q.exec())
                        while (q.next()) {
                            const QString event = q.value(1).toString();
                            ++counts[event.isEmpty() ? q.value(0).toString()
                                                     : q.value(0).toString() + QLatin1Char(' ') + event];
                        }
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
            }
        }
        QSqlDatabase::removeDatabase(name);
    }

    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

struct Scaling {
    std::vector<double> one, many, ratios;
    QMap<QString, qint64> waits; // samples of the eight programs' runs (MOLVET_BENCH_WAITS)
};

// The sampler of the eight programs' runs, when asked for.
struct Sampling {
    QString connection;
    qint64 ownPid = 0;
};

// Rounds of one program, then `Terminals` programs; arguments(p) is program p's command line (p from 1).
// reset (may be empty) puts the tables back as they were before each run.
Scaling measure(const QString &program, const std::function<QStringList(int)> &arguments, int each,
                const std::function<void()> &reset, const Sampling &sampling) {
    Scaling s;
    for (int round = 0; round < Rounds; ++round) {
        if (reset)
            reset();
        const double one = throughput(program, {arguments(1)}, each);
        if (reset)
            reset();
        QList<QStringList> all;
        for (int p = 1; p <= Terminals; ++p)
            all << arguments(p);
        double many = 0;
        {
            std::unique_ptr<WaitSampler> sampler;
            if (!sampling.connection.isEmpty())
                sampler = std::make_unique<WaitSampler>(sampling.connection, sampling.ownPid, s.waits);
            many = throughput(program, all, each);
        }
        s.one.push_back(one);
        s.many.push_back(many);
        s.ratios.push_back(many / one);
        std::printf("round %d %s: 1 terminal %.0f/s, %d terminals %.0f/s\n", round + 1,
                    qPrintable(QFileInfo(program).fileName()), one, Terminals, many);
        std::fflush(stdout);
    }
    return s;
}

void summary(const char *operation, const Scaling &s) {
    char line[160];
    std::snprintf(line, sizeof line, "ratio scale-%s pg %d %.2f", operation, Terminals, median(s.ratios));
    bench::addSummaryLine(line);
    std::snprintf(line, sizeof line, "throughput %s pg 1 %.0f/s %d %.0f/s", operation, median(s.one), Terminals,
                  median(s.many));
    bench::addSummaryLine(line);
    qint64 samples = 0;
    for (qint64 n : s.waits)
        samples += n;
    std::vector<std::pair<qint64, QString>> shares;
    for (auto it = s.waits.cbegin(); it != s.waits.cend(); ++it)
        shares.emplace_back(it.value(), it.key());
    std::sort(shares.rbegin(), shares.rend());
    for (const auto &[n, what] : shares)
        std::printf("waits %s pg %d %.1f%% %s\n", operation, Terminals, 100.0 * double(n) / double(samples),
                    qPrintable(what));
}

// Sampling of the eight programs' sessions when MOLVET_BENCH_WAITS is set, over the bench's connection.
Sampling sampling(Db &db) {
    if (qEnvironmentVariableIntValue("MOLVET_BENCH_WAITS") == 0)
        return {};
    return {db.connection().connectionName(), db.scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong()};
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("MOLVET_TEST_PG")) {
        std::printf("bench_scale: MOLVET_TEST_PG names no server; nothing measured\n");
        return 0;
    }
    // A database of its own for each operation, the sample restaurant in it.
    const auto sample = [] {
        auto database = std::make_unique<test::TestDatabase>();
        SampleRestaurant::load(database->db(), database->dir(), QStringLiteral("BENCH"));
        return database;
    };
    const auto pg = test::TestDatabase::pgServer();
    {
        // Adds: terminal p adds soups to table p.
        const auto database = sample();
        const QString schema = database->db().scalar(QStringLiteral("SELECT current_schema()")).toString();
        const QString target = QStringLiteral("pg:%1:%2/%3/%4").arg(pg.host).arg(pg.port).arg(pg.database, schema);
        qputenv("MOLVET_TEST_PG_USER", pg.user.toUtf8());
        summary("add", measure(
                           QStringLiteral(MOLVET_ADD_PROBE),
                           [&](int p) {
                               return QStringList{target, Hall, QStringLiteral("table:%1").arg(p),
                                                  QString::number(AddsEach), QStringLiteral("-")};
                           },
                           AddsEach,
                           [&] {
                               // Every run starts on empty tables.
                               Db &db = database->db();
                               db.transaction([&] {
                                   for (const char *table : {"Q_master_detay", "Q_master_delete", "Q_bugs"})
                                       db.exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table)));
                                   db.exec(QStringLiteral("UPDATE Q_master_table SET total = 0, subtotal = 0, "
                                                          "indtotal = 0"));
                               });
                           },
                           sampling(database->db())));
    }
    {
        // Closes: terminal p bills and closes table p again and again, paid in cash.
        const auto database = sample();
        const QStringList target{
            QStringLiteral("pg"), pg.host, QString::number(pg.port),
            pg.database,          pg.user, database->db().scalar(QStringLiteral("SELECT current_schema()")).toString()};
        summary("close", measure(
                             QStringLiteral(MOLVET_CLOSE_PROBE),
                             [&](int p) {
                                 return target + QStringList{QString::number(p), QString::number(ClosesEach),
                                                             QStringLiteral("wait")};
                             },
                             ClosesEach, {}, sampling(database->db())));
    }
    return bench::runWithRatios(argc, argv);
}
