// Terminals working at once on PostgreSQL: the throughput of 8 terminal programs, each adding to (or
// billing and closing) a table of its own, over that of one program doing the same. The programs are the
// add and close probes of the tests; the time runs from the moment all of them are connected and told to
// start until the last one is done. Rounds of one program and then eight alternate, so that a load that
// comes and goes on the machine weighs on both; the ratio is the median over the rounds.
//
//     ratio scale-add pg 8 <throughput of 8 / throughput of 1>      (the goal is 4 or more)
//     ratio scale-close pg 8 <...>
//     throughput <add|close> pg 1 <per second> 8 <per second>
//     cpu <add|close> pg <1|8> programs <ms> server <ms> per operation, machine <busy> of <cores> cores busy
//
// The cpu lines say what the operations cost the machine: the programs' own CPU from the start signal to
// their last operation (as each reports it), the CPU of the server processes that served them (read from
// the server's process table, so only when it runs on this machine; the backends' start included), and
// how busy the machine's cores were over the run, this program and everything else on it together.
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

#include <QFile>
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

#include <unistd.h>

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

// User and system CPU of a process, in milliseconds: its own, or that of its children it has reaped;
// -1 when the process is not on this machine.
double processCpuMs(qint64 pid, bool reapedChildren) {
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray stat = file.readAll();
    // The fields after the command name in parentheses: state is field 3, utime 14, stime 15, cutime 16,
    // cstime 17.
    const QList<QByteArray> f = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    const int first = reapedChildren ? 13 : 11;
    if (f.size() <= first + 1)
        return -1;
    return (f[first].toDouble() + f[first + 1].toDouble()) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

qint64 parentOf(qint64 pid) {
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray stat = file.readAll();
    return stat.mid(stat.lastIndexOf(')') + 2).split(' ').value(1).toLongLong();
}

// Busy and all jiffies of the machine's cores since boot.
std::pair<double, double> machineJiffies() {
    QFile file(QStringLiteral("/proc/stat"));
    if (!file.open(QIODevice::ReadOnly))
        return {0, 0};
    const QList<QByteArray> f = file.readLine().simplified().split(' ');
    double all = 0, idle = 0;
    for (qsizetype i = 1; i < f.size(); ++i)
        all += f[i].toDouble();
    idle = f.value(4).toDouble() + f.value(5).toDouble();
    return {all - idle, all};
}

// What one run cost: operations per second, the programs' and the server's CPU per operation (ms; the
// server's < 0 when it is not on this machine) and the machine's busy cores.
struct Run {
    double perSecond = 0, programsMs = 0, serverMs = -1, busyCores = 0;
};

// The server's processes as the run sees them: the postmaster, whose reaped children's CPU grows with
// every backend that ends, and the backends of the database other than the bench's own.
class ServerCpu {
public:
    explicit ServerCpu(Db &db) : m_db(db) {
        m_ownPid = db.scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
        m_postmaster = parentOf(m_ownPid);
        m_others = backends().size();
    }
    // At the start signal: the CPU of the backends alive then and the postmaster's reaped children.
    void start() {
        m_atStart.clear();
        for (qint64 pid : backends())
            m_atStart.emplace_back(pid, processCpuMs(pid, false));
        m_reapedAtStart = processCpuMs(m_postmaster, true);
    }
    // Once the programs have ended: the CPU of the backends that served them and have ended since.
    double sinceStart() {
        for (int i = 0; i < 300 && backends().size() > m_others; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(50)); // until the postmaster has reaped them
        const double reaped = processCpuMs(m_postmaster, true);
        if (m_postmaster == 0 || reaped < 0 || m_reapedAtStart < 0)
            return -1;
        double before = 0;
        for (const auto &[pid, ms] : m_atStart)
            if (processCpuMs(pid, false) < 0)
                before += ms;
        return reaped - m_reapedAtStart - before;
    }

private:
    std::vector<qint64> backends() {
        std::vector<qint64> pids;
        for (const QSqlRecord &r :
             m_db.rows(QStringLiteral("SELECT pid FROM pg_stat_activity WHERE datname = current_database() "
                                      "AND backend_type = 'client backend' AND pid <> pg_backend_pid()")))
            pids.push_back(r.value(0).toLongLong());
        return pids;
    }
    Db &m_db;
    qint64 m_ownPid = 0, m_postmaster = 0;
    std::size_t m_others = 0;
    std::vector<std::pair<qint64, double>> m_atStart;
    double m_reapedAtStart = -1;
};

// Runs one program per argument list at once: `each` operations per program over the time from the start
// signal to the last one's "D <ms> <cpu ms>".
Run throughput(const QString &program, const QList<QStringList> &arguments, int each, Db &db) {
    ServerCpu server(db);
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
    server.start();
    const auto [busyAtStart, allAtStart] = machineJiffies();
    const qint64 start = QDateTime::currentMSecsSinceEpoch();
    for (auto &probe : probes) {
        probe->write("go\n");
        probe->waitForBytesWritten(10000);
    }
    qint64 done = start;
    double programsMs = 0;
    for (auto &probe : probes) {
        if (!probe->waitForFinished(600000) || probe->exitCode() != 0)
            qFatal("a terminal program failed: %s", probe->readAllStandardError().constData());
        for (const QByteArray &line : probe->readAllStandardOutput().split('\n'))
            if (line.startsWith("D ")) {
                const QList<QByteArray> f = line.split(' ');
                done = std::max(done, f.value(1).toLongLong());
                programsMs += f.value(2).toDouble();
            }
    }
    const auto [busyAtEnd, allAtEnd] = machineJiffies();
    const double operations = double(each) * double(arguments.size());
    Run run;
    run.perSecond = operations * 1000.0 / double(std::max<qint64>(done - start, 1));
    run.programsMs = programsMs / operations;
    const double serverMs = server.sinceStart();
    run.serverMs = serverMs < 0 ? -1 : serverMs / operations;
    run.busyCores = allAtEnd > allAtStart ? double(std::thread::hardware_concurrency()) * (busyAtEnd - busyAtStart) /
                                                (allAtEnd - allAtStart)
                                          : 0;
    return run;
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
    std::vector<Run> oneRuns, manyRuns;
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
                const std::function<void()> &reset, const Sampling &sampling, Db &db) {
    Scaling s;
    for (int round = 0; round < Rounds; ++round) {
        if (reset)
            reset();
        const Run oneRun = throughput(program, {arguments(1)}, each, db);
        const double one = oneRun.perSecond;
        if (reset)
            reset();
        QList<QStringList> all;
        for (int p = 1; p <= Terminals; ++p)
            all << arguments(p);
        Run manyRun;
        {
            std::unique_ptr<WaitSampler> sampler;
            if (!sampling.connection.isEmpty())
                sampler = std::make_unique<WaitSampler>(sampling.connection, sampling.ownPid, s.waits);
            manyRun = throughput(program, all, each, db);
        }
        const double many = manyRun.perSecond;
        s.oneRuns.push_back(oneRun);
        s.manyRuns.push_back(manyRun);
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
    for (const auto &[terminals, runs] : {std::pair{1, &s.oneRuns}, std::pair{Terminals, &s.manyRuns}}) {
        std::vector<double> programs, server, busy;
        for (const Run &r : *runs) {
            programs.push_back(r.programsMs);
            server.push_back(r.serverMs);
            busy.push_back(r.busyCores);
        }
        const double serverMs = median(server);
        std::printf("cpu %s pg %d programs %.2f ms server %s per operation, machine %.1f of %u cores busy\n", operation,
                    terminals, median(programs),
                    serverMs < 0 ? "(not on this machine)"
                                 : qPrintable(QStringLiteral("%1 ms").arg(serverMs, 0, 'f', 2)),
                    median(busy), std::thread::hardware_concurrency());
    }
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
                           sampling(database->db()), database->db()));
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
                             ClosesEach, {}, sampling(database->db()), database->db()));
    }
    return bench::runWithRatios(argc, argv);
}
