// "Gönder" for one table of 5, 50 and 500 queued lines over 4 departments, each department printing to
// a file: the reads, the order tickets through the printer channel and the one transaction that marks
// the lines and deletes the queue. Beside it its floor: the same tickets and rows with the fewest
// statements, each prepared once, through the same Qt driver. On SQLite and, when MOLVET_TEST_PG names
// a server, on PostgreSQL.
#include "ratio.h"

#include "support/test_database.h"

#include "app/db/db.h"
#include "app/db/dialect.h"
#include "app/printer.h"
#include "platform/clock.h"
#include "tableservice/common/kitchen.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

using namespace molvet;

namespace {

const QString Hall = QStringLiteral("BENCH");
constexpr int Sizes[] = {5, 50, 500};
const QStringList Departments = {QStringLiteral("MUTFAK"), QStringLiteral("BAR"), QStringLiteral("IZGARA"),
                                 QStringLiteral("TATLI")};

// The table of a case: one per size and kind, so that each keeps its own lines.
QString tableOf(int sizeIndex, bool floor) {
    return QString::number(10 + sizeIndex * 2 + (floor ? 1 : 0));
}

struct Fixture {
    std::unique_ptr<test::TestDatabase> database;
    QTemporaryDir dir;
};

void setUp(Fixture &f) {
    Db &db = f.database->db();
    db.transaction([&] {
        db.exec(QStringLiteral("INSERT INTO Q_Admin (hall_name) VALUES (?)"), {Hall});
        for (const QString &d : Departments)
            db.exec(QStringLiteral("INSERT INTO Q_Admin_Details (hall_name, DEPARTMENT, PRNT_PATH) VALUES (?, ?, ?)"),
                    {Hall, d, f.dir.filePath(d.toLower() + QStringLiteral(".prn"))});
        for (int s = 0; s < int(std::size(Sizes)); ++s)
            for (bool floor : {false, true}) {
                const QString table = tableOf(s, floor);
                db.exec(QStringLiteral("INSERT INTO Q_master_table (hall_name, Masa, sira, waiter, pax) "
                                       "VALUES (?, ?, 1, 'Ali Garson', 4)"),
                        {Hall, table});
                for (int i = 0; i < Sizes[s]; ++i)
                    db.exec(QStringLiteral("INSERT INTO Q_master_detay (hall_name, Masa, sil, ReceteAdi, adet, waiter) "
                                           "VALUES (?, ?, ?, 'Izgara Köfte', 1, 'Ali Garson')"),
                            {Hall, table, 1000 + i});
            }
    });
}

// The table's queue as order entry leaves it: a row per line, spread over the departments, some with
// notes.
void fillQueue(Db &db, const QString &table, int lines) {
    db.transaction([&] {
        for (int i = 0; i < lines; ++i)
            db.exec(QStringLiteral("INSERT INTO Q_master_delete (hall_name, masa, sil, ReceteAdi, category, "
                                   "department, adet, ozellik, articel_id, gndr) "
                                   "VALUES (?, ?, ?, ?, 'Yiyecek', ?, ?, ?, ?, 'gonder')"),
                    {Hall, table, 1000 + i, QStringLiteral("Ürün %1 Közlenmiş Patlıcan").arg(i),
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

void sendProject(benchmark::State &state, bool postgres, int sizeIndex) {
    Fixture &f = fixture(postgres);
    Db &db = f.database->db();
    const TableRef table{Hall, tableOf(sizeIndex, false)};
    for (auto _ : state) {
        state.PauseTiming();
        fillQueue(db, table.table, Sizes[sizeIndex]);
        state.ResumeTiming();
        KitchenSend::Result result = KitchenSend(db, table, f.dir.path()).send(false);
        benchmark::DoNotOptimize(result);
        if (result.tickets.size() != Departments.size())
            state.SkipWithError("not every department printed");
    }
}

QSqlQuery prepared(Db &db, const QString &sql) {
    QSqlQuery q(db.connection());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    return q;
}

bool run(QSqlQuery &q, const QVariantList &values) {
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    return q.exec();
}

// The same tickets and rows: the queue in print order, the waiters of the table's lines, the printers
// of the hall, then the lines marked and the whole queue deleted in one transaction.
void sendFloor(benchmark::State &state, bool postgres, int sizeIndex) {
    Fixture &f = fixture(postgres);
    Db &db = f.database->db();
    const QString table = tableOf(sizeIndex, true);
    QSqlQuery queue = prepared(db, QStringLiteral("SELECT QT_ID, ReceteAdi, department, adet, sil, ozellik, articel_id "
                                                  "FROM Q_master_delete WHERE masa = ? AND hall_name = ? "
                                                  "AND gndr = 'gonder' AND iade = 0 ORDER BY articel_id, QT_ID"));
    QSqlQuery waiters = prepared(db, QStringLiteral("SELECT sil, waiter FROM Q_master_detay "
                                                    "WHERE hall_name = ? AND Masa = ? ORDER BY QD_ID"));
    QSqlQuery printers =
        prepared(db, QStringLiteral("SELECT DEPARTMENT, PRNT_PATH FROM Q_Admin_Details WHERE hall_name = ? "
                                    "ORDER BY ADMIN_ID"));
    QSqlQuery mark = prepared(db, QStringLiteral("UPDATE Q_master_detay SET yaz = 1 WHERE Masa = ? AND hall_name = ?"));
    QSqlQuery remove = prepared(db, QStringLiteral("DELETE FROM Q_master_delete WHERE masa = ? AND hall_name = ?"));
    const QString begin = db.dialect().beginTransaction();
    for (auto _ : state) {
        state.PauseTiming();
        fillQueue(db, table, Sizes[sizeIndex]);
        state.ResumeTiming();
        const QDateTime at = Clock::now();
        // The departments in the order their first row was queued, each with its rows in print order.
        std::map<qint64, QString> firstQueued;
        std::map<QString, QList<KitchenRow>> byDepartment;
        run(queue, {table, Hall});
        while (queue.next()) {
            KitchenRow row;
            row.QT_ID = queue.value(0).toLongLong();
            row.ReceteAdi = queue.value(1).toString();
            row.department = queue.value(2).toString();
            row.adet = queue.value(3).toDouble();
            row.sil = queue.value(4).toDouble();
            row.ozellik = queue.value(5).toString();
            row.articel_id = queue.value(6).toInt();
            QList<KitchenRow> &rows = byDepartment[row.department];
            if (rows.isEmpty() || row.QT_ID < rows.first().QT_ID)
                firstQueued[row.QT_ID] = row.department;
            rows << row;
        }
        queue.finish();
        std::map<double, QString> waiterOf;
        run(waiters, {Hall, table});
        while (waiters.next())
            waiterOf.emplace(waiters.value(0).toDouble(), waiters.value(1).toString());
        waiters.finish();
        std::map<QString, QString> printerOf;
        run(printers, {Hall});
        while (printers.next())
            printerOf.emplace(printers.value(0).toString(), printers.value(1).toString());
        printers.finish();
        QStringList order;
        for (const auto &[id, department] : firstQueued)
            if (!order.contains(department))
                order << department;
        int printed = 0;
        for (const QString &department : order) {
            const QList<KitchenRow> &rows = byDepartment[department];
            const LineBuffer lines =
                kitchen::orderTicket(Hall, table, at, waiterOf[rows.first().sil], byDepartment[department]);
            if (printBuffer(lines, spool::KitchenTicket, printerOf[department], {}, f.dir.path()) ==
                PrintResult::Printed)
                ++printed;
        }
        QSqlQuery(db.connection()).exec(begin);
        run(mark, {table, Hall});
        run(remove, {table, Hall});
        QSqlQuery(db.connection()).exec(QStringLiteral("COMMIT"));
        if (printed != Departments.size())
            state.SkipWithError("not every department printed");
    }
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    g_pgServer = qgetenv("MOLVET_TEST_PG");
    for (bool postgres : {false, true}) {
        if (postgres && g_pgServer.isEmpty())
            continue;
        for (int s = 0; s < int(std::size(Sizes)); ++s)
            for (bool floor : {false, true}) {
                const std::string name = std::string("send/") + (postgres ? "postgres" : "sqlite") + "/" +
                                         std::to_string(Sizes[s]) + (floor ? "/floor" : "/project");
                benchmark::RegisterBenchmark(name.c_str(), floor ? sendFloor : sendProject, postgres, s)
                    ->Unit(benchmark::kMicrosecond)
                    ->UseRealTime();
            }
    }
    const int rc = bench::runWithRatios(argc, argv);
    g_fixtures.clear();
    return rc;
}
