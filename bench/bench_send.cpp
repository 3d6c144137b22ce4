// "Gönder" for one table over 4 departments, each department printing to a file, in two cases: every
// line of a table of 500 queued ("send ... 500"), and 5 new lines queued on a table of 5 or 500 lines
// sent before ("send-new ... 5|500"). The project is the send itself: the reads, the order tickets
// through the printer channel and the one transaction that marks the lines and deletes the queue. Its
// floor, run alternately with it, reads the same rows, composes the same tickets, writes their bytes to
// the spool file and the printer file with plain file writes, and marks and deletes in one transaction
// through statements prepared once on the same driver. Between runs the lines are set back to unsent
// and the queue filled again. On SQLite and, when MOLVET_TEST_PG names a server, on PostgreSQL.
#include "ratio.h"

#include "support/test_database.h"

#include "app/db/db.h"
#include "app/db/dialect.h"
#include "app/printer.h"
#include "platform/clock.h"
#include "tableservice/common/kitchen.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <string>

using namespace molvet;

namespace {

const QString Hall = QStringLiteral("BENCH");
const QString Table = QStringLiteral("10");
const QStringList Departments = {QStringLiteral("MUTFAK"), QStringLiteral("BAR"), QStringLiteral("IZGARA"),
                                 QStringLiteral("TATLI")};
constexpr int NewLines = 5;

struct Fixture {
    std::unique_ptr<test::TestDatabase> database;
    QTemporaryDir dir;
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
        db.transaction([&] {
            db.exec(QStringLiteral("INSERT INTO Q_Admin (hall_name) VALUES (?)"), {Hall});
            for (const QString &d : Departments)
                db.exec(QStringLiteral("INSERT INTO Q_Admin_Details (hall_name, DEPARTMENT, PRNT_PATH) "
                                       "VALUES (?, ?, ?)"),
                        {Hall, d, f.dir.filePath(d.toLower() + QStringLiteral(".prn"))});
            db.exec(QStringLiteral("INSERT INTO Q_master_table (hall_name, Masa, sira, waiter, pax) "
                                   "VALUES (?, ?, 1, 'Ali Garson', 4)"),
                    {Hall, Table});
        });
    }
    return f;
}

// Order lines sil from..to-1 of the table, unsent, each with its queue row as order entry leaves it,
// spread over the departments, some with notes.
void addQueuedLines(Db &db, int from, int to) {
    db.transaction([&] {
        for (int i = from; i < to; ++i) {
            db.exec(QStringLiteral("INSERT INTO Q_master_detay (hall_name, Masa, sil, ReceteAdi, adet, waiter, yaz) "
                                   "VALUES (?, ?, ?, 'Izgara Köfte', 1, 'Ali Garson', 0)"),
                    {Hall, Table, i});
            db.exec(QStringLiteral("INSERT INTO Q_master_delete (hall_name, masa, sil, ReceteAdi, category, "
                                   "department, adet, ozellik, articel_id, gndr) "
                                   "VALUES (?, ?, ?, ?, 'Yiyecek', ?, ?, ?, ?, 'gonder')"),
                    {Hall, Table, i, QStringLiteral("Ürün %1 Közlenmiş Patlıcan").arg(i),
                     Departments[i % Departments.size()], 1 + i % 3,
                     i % 4 == 0 ? QStringLiteral("Az pişmiş, soğansız, yanında ekstra sos ve lavaş") : QString(),
                     i % 5});
        }
    });
}

// The table holds `sent` lines sent before and `queued` lines waiting, whatever the last run left.
void fillTable(Db &db, int sent, int queued) {
    db.transaction([&] {
        db.exec(QStringLiteral("DELETE FROM Q_master_delete WHERE hall_name = ? AND masa = ?"), {Hall, Table});
        db.exec(QStringLiteral("DELETE FROM Q_master_detay WHERE hall_name = ? AND Masa = ?"), {Hall, Table});
        addQueuedLines(db, 1000, 1000 + sent + queued);
        db.exec(QStringLiteral("DELETE FROM Q_master_delete WHERE hall_name = ? AND masa = ? AND sil < ?"),
                {Hall, Table, 1000 + sent});
        db.exec(QStringLiteral("UPDATE Q_master_detay SET yaz = 1 WHERE hall_name = ? AND Masa = ? AND sil < ?"),
                {Hall, Table, 1000 + sent});
    });
}

// What a send undid, put back: the `queued` newest lines unsent again, with their queue rows.
void restore(Db &db, int sent, int queued) {
    db.transaction([&] {
        db.exec(QStringLiteral("DELETE FROM Q_master_delete WHERE hall_name = ? AND masa = ?"), {Hall, Table});
        db.exec(QStringLiteral("DELETE FROM Q_master_detay WHERE hall_name = ? AND Masa = ? AND sil >= ?"),
                {Hall, Table, 1000 + sent});
        addQueuedLines(db, 1000 + sent, 1000 + sent + queued);
    });
}

void sendProject(Fixture &f) {
    const KitchenSend::Result result = KitchenSend(f.database->db(), {Hall, Table}, f.dir.path()).send(false);
    if (result.tickets.size() != Departments.size())
        qFatal("not every department printed");
}

QSqlQuery prepared(Db &db, const QString &sql) {
    QSqlQuery q(db.connection());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    return q;
}

int g_floorStatements = 0;

void run(QSqlQuery &q, const QVariantList &values) {
    ++g_floorStatements;
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    if (!q.exec())
        qFatal("%s: %s", qPrintable(q.lastQuery()), qPrintable(q.lastError().text()));
}

// The floor of a send: the queue in print order, the waiters of the table's lines, the printers of the
// hall; each department's ticket composed, encoded and written to the spool file and its printer; then
// the header locked, the lines not sent yet marked and the queue deleted in one transaction.
class SendFloor {
public:
    SendFloor(Db &db, QString spoolDir)
        : m_spoolDir(std::move(spoolDir)),
          m_queue(prepared(db, QStringLiteral("SELECT QT_ID, ReceteAdi, department, adet, sil, ozellik, articel_id "
                                              "FROM Q_master_delete WHERE masa = ? AND hall_name = ? "
                                              "AND gndr = 'gonder' AND iade = 0 ORDER BY articel_id, QT_ID"))),
          m_waiters(prepared(db, QStringLiteral("SELECT sil, waiter FROM Q_master_detay WHERE hall_name = ? AND "
                                                "Masa = ? ORDER BY QD_ID"))),
          m_printers(prepared(db, QStringLiteral("SELECT DEPARTMENT, PRNT_PATH FROM Q_Admin_Details WHERE "
                                                 "hall_name = ? ORDER BY ADMIN_ID"))),
          m_db(db),
          m_lock(prepared(db, QStringLiteral("SELECT waiter FROM Q_master_table WHERE hall_name = ? AND Masa = ?") +
                                  db.dialect().lockRows())),
          m_mark(prepared(db, QStringLiteral("UPDATE Q_master_detay SET yaz = 1 WHERE Masa = ? AND hall_name = ? AND "
                                             "(yaz IS NULL OR yaz <> 1)"))),
          m_remove(prepared(db, QStringLiteral("DELETE FROM Q_master_delete WHERE masa = ? AND hall_name = ?"))) {}

    void send() {
        const QDateTime at = Clock::now();
        // The departments in the order their first row was queued, each with its rows in print order.
        std::map<qint64, QString> firstQueued;
        std::map<QString, QList<KitchenRow>> byDepartment;
        run(m_queue, {Table, Hall});
        while (m_queue.next()) {
            KitchenRow row;
            row.QT_ID = m_queue.value(0).toLongLong();
            row.ReceteAdi = m_queue.value(1).toString();
            row.department = m_queue.value(2).toString();
            row.adet = m_queue.value(3).toDouble();
            row.sil = m_queue.value(4).toDouble();
            row.ozellik = m_queue.value(5).toString();
            row.articel_id = m_queue.value(6).toInt();
            QList<KitchenRow> &rows = byDepartment[row.department];
            if (rows.isEmpty() || row.QT_ID < rows.first().QT_ID)
                firstQueued[row.QT_ID] = row.department;
            rows << row;
        }
        m_queue.finish();
        std::map<double, QString> waiterOf;
        run(m_waiters, {Hall, Table});
        while (m_waiters.next())
            waiterOf.emplace(m_waiters.value(0).toDouble(), m_waiters.value(1).toString());
        m_waiters.finish();
        std::map<QString, QString> printerOf;
        run(m_printers, {Hall});
        while (m_printers.next())
            printerOf.emplace(m_printers.value(0).toString(), m_printers.value(1).toString());
        m_printers.finish();
        QStringList order;
        for (const auto &[id, department] : firstQueued)
            if (!order.contains(department))
                order << department;
        const QString spoolPath = QDir(m_spoolDir).filePath(spool::KitchenTicket);
        for (const QString &department : order) {
            const QList<KitchenRow> &rows = byDepartment[department];
            const LineBuffer lines = kitchen::orderTicket(Hall, Table, at, waiterOf[rows.first().sil], rows);
            QByteArray bytes;
            QStringEncoder encode("windows-1254");
            for (const QString &line : lines.lines())
                bytes += QByteArray(encode(line)) + "\r\n";
            for (const QString &path : {spoolPath, printerOf[department]}) {
                QFile file(path);
                if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
                    qFatal("cannot write %s", qPrintable(path));
            }
        }
        plain(db().dialect().beginTransaction());
        run(m_lock, {Hall, Table});
        m_lock.finish();
        run(m_mark, {Table, Hall});
        run(m_remove, {Table, Hall});
        plain(QStringLiteral("COMMIT"));
    }

private:
    Db &db() { return m_db; }
    // Transaction boundaries, which PostgreSQL does not prepare.
    void plain(const QString &sql) {
        ++g_floorStatements;
        if (!QSqlQuery(m_db.connection()).exec(sql))
            qFatal("%s failed", qPrintable(sql));
    }

    QString m_spoolDir;
    QSqlQuery m_queue, m_waiters, m_printers;
    Db &m_db;
    QSqlQuery m_lock, m_mark, m_remove;
};

QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Both printer files and the lines after a send, to check the floor against the project once.
QByteArray written(Fixture &f) {
    QByteArray out;
    for (const QString &d : Departments)
        out += readAll(f.dir.filePath(d.toLower() + QStringLiteral(".prn")));
    out += readAll(f.dir.filePath(spool::KitchenTicket));
    for (const QSqlRecord &r :
         f.database->db().rows(QStringLiteral("SELECT COUNT(*), SUM(yaz) FROM Q_master_detay WHERE Masa = ?"), {Table}))
        out += r.value(0).toString().toLatin1() + " " + r.value(1).toString().toLatin1();
    out += " " + f.database->db()
                     .scalar(QStringLiteral("SELECT COUNT(*) FROM Q_master_delete WHERE masa = ?"), {Table})
                     .toString()
                     .toLatin1();
    return out;
}

void addSendPair(bool postgres, const std::string &operation, const std::string &size, int sent, int queued) {
    auto floor = std::make_shared<std::unique_ptr<SendFloor>>();
    bench::Pair pair;
    pair.operation = operation;
    pair.database = postgres ? "postgres" : "sqlite";
    pair.size = size;
    pair.setup = [=] {
        Fixture &f = fixture(postgres);
        Db &db = f.database->db();
        *floor = std::make_unique<SendFloor>(db, f.dir.path());
        // The same time on both tickets, and the same bytes and rows after one run of each.
        Clock::pin(QDateTime(QDate(2026, 12, 16), QTime(19, 45, 30)));
        fillTable(db, sent, queued);
        const quint64 before = db.counts().executed;
        sendProject(f);
        const quint64 statements = db.counts().executed - before;
        const QByteArray project = written(f);
        restore(db, sent, queued);
        g_floorStatements = 0;
        (*floor)->send();
        if (written(f) != project)
            qFatal("the floor of %s writes other bytes or rows than the send", operation.c_str());
        Clock::unpin();
        bench::addSummaryLine("statements " + operation + " " + pair.database + " " + pair.size + " " +
                              std::to_string(statements) + "/" + std::to_string(g_floorStatements));
        restore(db, sent, queued);
    };
    pair.project = [=] { sendProject(fixture(postgres)); };
    pair.floor = [=] { (*floor)->send(); };
    pair.restore = [=] { restore(fixture(postgres).database->db(), sent, queued); };
    bench::addPair(pair);
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    g_pgServer = qgetenv("MOLVET_TEST_PG");
    for (bool postgres : {false, true}) {
        if (postgres && g_pgServer.isEmpty())
            continue;
        addSendPair(postgres, "send", "500", 0, 500);
        for (const int sent : {5, 500})
            addSendPair(postgres, "send-new", std::to_string(sent), sent, NewLines);
    }
    const int rc = bench::runWithRatios(argc, argv);
    g_fixtures.clear();
    return rc;
}
