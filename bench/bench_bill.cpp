// The bill of one table in format 1, 20 item lines, printed to a file: the reads (the kitchen queue,
// header, hall, terminal, grouped items, VAT lines and today's rates where the hall prints them, the
// hand-off table), the composition, the spool file and the printer file, and the mark. Its floor, run
// alternately with it, makes the same reads through statements prepared once on the same driver, writes
// the bill's bytes (those the first print-out wrote, the clock held still) to the spool file and the
// printer file with plain file writes, and marks the table. On SQLite and, when MOLVET_TEST_PG names a
// server, on PostgreSQL. Run by hand (scripts/bench.sh); not a test.
#include "bills/bill_fixture.h"

#include "app/data/hall_settings.h"
#include "app/db/db.h"
#include "app/printer.h"
#include "bench/ratio.h"
#include "bills/bill_context.h"
#include "bills/bill_printer.h"
#include "platform/clock.h"
#include "sample/sample_restaurant.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

using namespace molvet;

namespace {

// Both the number of item lines asked of buildLong and the size shown in the results.
constexpr int Lines = 20;
const QString Terminal = QStringLiteral("BENCH");
const QString Table = QStringLiteral("23");

// Keeps a database together with the context of the bill in it. BillFloor holds a reference to
// this context, which stays valid because map entries do not move when others are added.
struct Fixture {
    std::unique_ptr<test::TestDatabase> database;
    Context context;
};

std::map<bool, Fixture> g_fixtures;
QByteArray g_pgServer;

Fixture &fixture(bool postgres) {
    Fixture &f = g_fixtures[postgres];
    // A missing database marks a fixture not yet built. The environment variable is set or cleared
    // just before construction, so one process can use both engines in turn.
    if (!f.database) {
        if (postgres)
            qputenv("MOLVET_TEST_PG", g_pgServer);
        else
            qunsetenv("MOLVET_TEST_PG");
        f.database = std::make_unique<test::TestDatabase>();
        Db &db = f.database->db();
        // The sample restaurant goes in before the long bill, which is built on that database and
        // receives the same terminal name and the context to fill.
        SampleRestaurant::load(db, f.database->dir(), Terminal);
        test::GoldenBill::buildLong(db, f.context, Terminal, Table, Lines);
    }
    return f;
}

// Gives an empty array for a file that cannot be opened as well as for an empty one; the setup
// below treats both as a failed print-out.
QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int g_floorStatements = 0;

// Replays a finished print-out. The constructor prepares the statements and takes the bytes to
// write, and print() executes them without composing anything. The context is held by reference
// and must outlive the object.
class BillFloor {
public:
    BillFloor(Db &db, const Context &context, QByteArray bytes, QString spoolPath)
        : m_context(context), m_bytes(std::move(bytes)), m_spoolPath(std::move(spoolPath)) {
        const auto prepared = [&](QSqlQuery &q, const QString &sql) {
            // The members start as queries without this connection, so each is replaced by one
            // made on it before preparing. A statement that does not prepare ends the run.
            q = QSqlQuery(db.connection());
            q.setForwardOnly(db.isSqlite());
            if (!q.prepare(sql))
                qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        };
        // Binds the table first and the hall second, the reverse of the other statements that take
        // both.
        prepared(m_waiting,
                 QStringLiteral("SELECT COUNT(*) FROM Q_master_delete q WHERE q.masa = ? AND q.hall_name = ? "
                                "AND q.gndr = 'gonder' AND q.iade = 0 AND EXISTS (SELECT 1 FROM "
                                "Q_Admin_Details p WHERE p.hall_name = q.hall_name AND p.DEPARTMENT = "
                                "q.department)"));
        prepared(m_header, QStringLiteral("SELECT * FROM Q_master_table WHERE hall_name = ? AND Masa = ?"));
        prepared(m_hall, QStringLiteral("SELECT * FROM Q_Admin WHERE hall_name = ?"));
        prepared(m_terminal, QStringLiteral("SELECT * FROM Q_admin_c WHERE clnum = ?"));
        // Grouping merges equal items at equal prices, and MIN(QD_ID) orders the groups by their
        // first line: lines A, B, A come out as A, B.
        prepared(m_items, QStringLiteral("SELECT ReceteAdi, bfiyat, SUM(adet) AS Miktar, SUM(total) AS Tutar FROM "
                                         "Q_master_detay WHERE hall_name = ? AND Masa = ? GROUP BY ReceteAdi, bfiyat "
                                         "ORDER BY MIN(QD_ID)"));
        prepared(m_vat, QStringLiteral("SELECT i.KDV AS KDV, d.fatura AS fatura, SUM(d.total) AS NETFIYAT FROM "
                                       "Q_master_detay d JOIN Q_ITEMS i ON i.KODU = d.ReceteKodu WHERE d.hall_name = ? "
                                       "AND d.Masa = ? GROUP BY i.KDV, d.fatura ORDER BY MIN(d.QD_ID)"));
        prepared(m_rate, QStringLiteral("SELECT tlsat FROM kur WHERE kurdate = ? AND kisa = ? ORDER BY auto_no"));
        prepared(m_transfer, QStringLiteral("SELECT masa FROM Q_IBM_ENT ORDER BY Q_I"));
        prepared(m_mark, QStringLiteral("UPDATE Q_master_table SET adisyaz = 1 WHERE hall_name = ? AND Masa = ?"));
    }

    void print() {
        const QString hall = m_context.pos_ed, table = m_context.masano;
        read(m_waiting, {table, hall});
        read(m_header, {hall, table});
        const QList<QSqlRecord> halls = read(m_hall, {hall});
        read(m_terminal, {m_context.lblpcadi});
        read(m_items, {hall, table});
        // The hall row has to be read before this point, since it decides which of the following
        // reads happen and where the second file goes. value(0) gives an empty record if the hall
        // has no row.
        const HallSettings settings = HallSettings::from(halls.value(0));
        if (settings.malifis)
            read(m_vat, {hall, table});
        // With both switches on, a print-out executes 11 statements: seven fixed ones including
        // the mark, one for the VAT lines and three for the currencies.
        if (settings.DVZ)
            for (const char *code : {"EUR", "USD", "GBP"})
                read(m_rate, {Clock::today().toString(QStringLiteral("yyyy-MM-dd")), QString::fromLatin1(code)});
        read(m_transfer, {});
        // Both files are cut to zero length first, so they hold just this bill. A short write
        // counts as a failure like a failed open.
        for (const QString &path : {m_spoolPath, settings.which_port}) {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(m_bytes) != m_bytes.size())
                qFatal("cannot write %s", qPrintable(path));
        }
        // The mark comes last, after both files are written. It is an UPDATE, so read() finds no
        // rows and returns an empty list.
        read(m_mark, {hall, table});
    }

private:
    QList<QSqlRecord> read(QSqlQuery &q, const QVariantList &values) {
        ++g_floorStatements;
        // Values are bound by position, so each caller's list must follow the order of the
        // question marks.
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values[i]);
        if (!q.exec())
            qFatal("%s: %s", qPrintable(q.lastQuery()), qPrintable(q.lastError().text()));
        QList<QSqlRecord> rows;
        while (q.next())
            rows << q.record();
        // Releases the result so that the same prepared statement can be executed again; the
        // records were copied out above.
        q.finish();
        return rows;
    }

    const Context &m_context;
    QByteArray m_bytes;
    QString m_spoolPath;
    QSqlQuery m_waiting, m_header, m_hall, m_terminal, m_items, m_vat, m_rate, m_transfer, m_mark;
};

void addBillPair(bool postgres) {
    // The pair's functions outlive this call and capture by value. The outer shared pointer lets
    // their copies see the one BillFloor, which exists only once setup has created it.
    auto floor = std::make_shared<std::unique_ptr<BillFloor>>();
    auto prompts = std::make_shared<test::RecordingPrompts>();
    auto pause = std::make_shared<test::CountingPause>();
    bench::Pair pair;
    pair.operation = "bill";
    pair.database = postgres ? "postgres" : "sqlite";
    pair.size = std::to_string(Lines);
    const auto project = [=] {
        // Builds a new printer for each run, while the prompts and the pause are shared. A refused
        // bill ends the process, so it can never be timed as a quick one.
        Fixture &f = fixture(postgres);
        if (!bills::BillPrinter(f.database->db(), bills::billRequest(f.context), *prompts, *pause, f.database->dir())
                 .print(1)
                 .printed)
            qFatal("the bill was refused");
    };
    pair.setup = [=] {
        Fixture &f = fixture(postgres);
        Db &db = f.database->db();
        // The clock held still for the whole pair: every print-out has the same bytes.
        Clock::pin(QDateTime(QDate(2026, 12, 16), QTime(13, 5, 0)));
        const QString spoolPath = QDir(f.database->dir()).filePath(spool::BillFormat1);
        // The counter is cumulative, so the difference around a single print-out gives its
        // statement count.
        const quint64 before = db.counts().executed;
        project();
        const quint64 statements = db.counts().executed - before;
        const QByteArray bytes = readAll(spoolPath);
        if (bytes.isEmpty())
            qFatal("the bill wrote no spool file");
        *floor = std::make_unique<BillFloor>(db, f.context, bytes, spoolPath);
        // With the first print-out's file gone, the comparison below can succeed only if the floor
        // wrote the spool file itself.
        QFile::remove(spoolPath);
        // Reset just before the one checking print, so the summary shows the statements of a
        // single floor run.
        g_floorStatements = 0;
        (*floor)->print();
        if (readAll(spoolPath) != bytes)
            qFatal("the floor wrote other bytes than the bill");
        bench::addSummaryLine("statements bill " + pair.database + " " + pair.size + " " + std::to_string(statements) +
                              "/" + std::to_string(g_floorStatements));
    };
    pair.project = project;
    pair.floor = [=] { (*floor)->print(); };
    bench::addPair(pair);
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    g_pgServer = qgetenv("MOLVET_TEST_PG");
    for (const bool postgres : {false, true}) {
        if (postgres && g_pgServer.isEmpty())
            continue;
        addBillPair(postgres);
    }
    const int result = molvet::bench::runWithRatios(argc, argv);
    // The setup pins the clock and leaves it pinned through the timed runs, so it is released
    // here, after the last of them.
    Clock::unpin();
    g_fixtures.clear();
    return result;
}
