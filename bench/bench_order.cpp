// Adding one order line and recomputing a table's totals, on tables of 5, 50 and 500 lines, on SQLite
// and, when MOLVET_TEST_PG names a server, on PostgreSQL. Each case keeps its table at its size: the
// rows an add wrote are removed again outside the timed part. Each operation runs in a pair with its
// floor (bench/ratio.h): the same rows read and the same values written with the fewest statements,
// each prepared once, through the same Qt driver. A line "statements <operation> <database> <size>
// <project> <floor>" gives the statements one run of each sends.
#include "ratio.h"

#include "sample/sample_restaurant.h"
#include "support/test_database.h"

#include "app/context.h"
#include "app/data/hall_settings.h"
#include "app/data/table_header.h"
#include "app/db/db.h"
#include "app/db/dialect.h"
#include "app/numbers.h"
#include "platform/clock.h"
#include "tableservice/common/totals.h"
#include "tableservice/ekle/order_entry.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace molvet;

namespace {

// What the pairs hold on a database (prepared statements, windows), dropped before the databases go.
std::vector<std::shared_ptr<void>> g_pairStates;

// The list owns the state as shared_ptr<void>, which still remembers how to destroy a T. The raw
// pointer returned stays valid while the vector grows, because the state has its own heap block,
// and ends when main clears the list.
template <typename T> T *kept() {
    auto state = std::make_shared<T>();
    g_pairStates.push_back(state);
    return state.get();
}

const QString Hall = QString::fromUtf8(SampleRestaurant::Hall);
const QString Soups = QStringLiteral("Çorbalar");
const QString Mercimek = QStringLiteral("Mercimek Çorbası");
const QString Waiter = QStringLiteral("Ali Garson");
// The index into this array, not the size itself, chooses the tables in tableOf, so a fourth size
// would need tables 13 to 16 in the sample hall.
constexpr int Sizes[] = {5, 50, 500};

// Keyed by back end (true is PostgreSQL). All sizes of one back end share a database, so the cases
// are kept apart by table number.
std::map<bool, std::unique_ptr<test::TestDatabase>> g_databases;
QByteArray g_pgServer;

test::TestDatabase &database(bool postgres) {
    auto &slot = g_databases[postgres];
    if (!slot) {
        // The back end is read from the environment when the TestDatabase is constructed, so the
        // variable must be set or removed before that. Removing it loses the server's name, hence
        // the copy in g_pgServer.
        if (postgres)
            qputenv("MOLVET_TEST_PG", g_pgServer);
        else
            qunsetenv("MOLVET_TEST_PG");
        slot = std::make_unique<test::TestDatabase>();
        SampleRestaurant::load(slot->db(), slot->dir(), QStringLiteral("BENCH"));
    }
    return *slot;
}

// Each case has a table of its own (tables 1 to 12 of the hall).
QString tableOf(int sizeIndex, int operation, bool floor) {
    // Four tables per size, two per operation, the floor's right after the project's. Size index
    // 0, operation 0, project gives 1; size index 2, operation 1, floor gives 1 + 8 + 2 + 1 = 12.
    return QString::number(1 + sizeIndex * 4 + operation * 2 + (floor ? 1 : 0));
}

// The table holding `lines` unsent lines of grilled meatballs with their queue rows, and an open header.
void fillTable(Db &db, const QString &table, int lines) {
    // Old rows go first, so a second call on the same table ends with exactly `lines` lines again.
    // The single transaction also spares a commit per insert, which counts at 500 lines.
    db.transaction([&] {
        db.exec(QStringLiteral("DELETE FROM Q_master_detay WHERE hall_name = ? AND Masa = ?"), {Hall, table});
        db.exec(QStringLiteral("DELETE FROM Q_master_delete WHERE hall_name = ? AND masa = ?"), {Hall, table});
        db.exec(QStringLiteral("DELETE FROM Q_bugs WHERE hall_name = ? AND masa = ?"), {Hall, table});
        for (int i = 0; i < lines; ++i) {
            // The line and its queue row share this link. The numbers repeat from table to table,
            // so a delete by link must also name the hall and the table. They must also stay clear
            // of the counter in Q_SETUP, or removeLastAdd would take filled lines.
            const double link = 1000000 + i;
            db.exec(QStringLiteral("INSERT INTO Q_master_detay (sil, hall_name, Masa, ozellik, ReceteKodu, ReceteAdi, "
                                   "categori, department, mal, bfiyat, adet, total, yaz, sip_time, fatura, waiter) "
                                   "VALUES (?, ?, ?, '', '2001', 'Izgara Köfte', 'Yiyecek', 'MUTFAK', 140, 320, 1, "
                                   "320, 0, '12:00:00', 'Yiyecek', ?)"),
                    {link, Hall, table, Waiter});
            db.exec(QStringLiteral("INSERT INTO Q_master_delete (sil, gndr, ozellik, hall_name, masa, ReceteKodu, "
                                   "ReceteAdi, adet, category, department, articel_id, total) "
                                   "VALUES (?, 'gonder', '', ?, ?, '2001', 'Izgara Köfte', 1, 'Yiyecek', 'MUTFAK', "
                                   "2, 320)"),
                    {link, Hall, table});
        }
        // The header agrees with the rows just written: 5 lines of 320 give 1600 in both total and
        // subtotal.
        db.exec(QStringLiteral("UPDATE Q_master_table SET waiter = ?, waipwd = ?, gelissaat = '12:00:00', "
                               "total = ?, subtotal = ? WHERE hall_name = ? AND Masa = ?"),
                {Waiter, Waiter, 320.0 * lines, 320.0 * lines, Hall, table});
    });
}

// Takes away what the last add wrote (its line link is the counter's value), keeping the table's size.
void removeLastAdd(Db &db, const QString &table) {
    // Call it before another add moves the counter: the rows are found by its current value. If an
    // add moved it from 41 to 42, its rows carry sil 42 and go; after one more add the subquery
    // gives 43 and they would stay.
    db.transaction([&] {
        // The subquery stands where one value is expected, so Q_SETUP must hold a single row;
        // PostgreSQL refuses a scalar subquery that returns more.
        db.exec(QStringLiteral("DELETE FROM Q_master_detay WHERE hall_name = ? AND Masa = ? "
                               "AND sil = (SELECT SILME_NO FROM Q_SETUP)"),
                {Hall, table});
        db.exec(QStringLiteral("DELETE FROM Q_master_delete WHERE hall_name = ? AND masa = ? "
                               "AND sil = (SELECT SILME_NO FROM Q_SETUP)"),
                {Hall, table});
        // Audit rows are removed by table, without the link. fillTable left none there, so this
        // returns the table to its filled state.
        db.exec(QStringLiteral("DELETE FROM Q_bugs WHERE hall_name = ? AND masa = ?"), {Hall, table});
    });
}

// A floor's statements: prepared once, counted at every run.
struct Statements {
    Db &db;
    // Counts executions, with BEGIN and COMMIT among them, but not the prepare calls. Setup resets
    // it just before the run it reports.
    int sent = 0;

    QSqlQuery prepare(const QString &sql) {
        QSqlQuery q(db.connection());
        // Forward-only has to be set before the query runs; it lets the driver skip caching rows
        // for moving backwards, a cost the floor should not carry.
        q.setForwardOnly(true);
        if (!q.prepare(sql))
            qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return q;
    }
    void run(QSqlQuery &q, const QVariantList &values) {
        // Binding by position overwrites the values of the previous run, so one prepared query
        // serves every run. The list must follow the order of the question marks in the SQL; an
        // empty list binds nothing.
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values[i]);
        ++sent;
        if (!q.exec())
            qFatal("%s: %s", qPrintable(q.lastQuery()), qPrintable(q.lastError().text()));
    }
    // For statements without values. The text is parsed again at each call, which is why the
    // repeated reads and writes go through prepare and run instead.
    void plain(const QString &sql) {
        ++sent;
        QSqlQuery q(db.connection());
        if (!q.exec(sql))
            qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    }
};

std::string databaseName(bool postgres) {
    return postgres ? "postgres" : "sqlite";
}

void statementsLine(const char *operation, bool postgres, int size, quint64 project, int floor) {
    char line[160];
    // The cast matches %llu on platforms where quint64 is another type than unsigned long long.
    // snprintf cuts a line longer than 159 characters instead of writing past the buffer.
    std::snprintf(line, sizeof line, "statements %s %s %d %llu %d", operation, databaseName(postgres).c_str(), size,
                  static_cast<unsigned long long>(project), floor);
    bench::addSummaryLine(line);
}

// ---------------------------------------------------------------------------------------------
// Add a line.

LineRequest soup() {
    // Both sides add this same request, so they write the same line: 1 portion at 90, a line total
    // of 90. The opening values are what the floor writes into the header's waiter, waipwd and
    // gelissaat.
    LineRequest r;
    r.grup = Soups;
    r.urun = Mercimek;
    r.quantity = 1;
    r.price = 90;
    r.waiter = Waiter;
    r.opening = {Waiter, Waiter, QStringLiteral("12:00:00")};
    return r;
}

// The floor of an add: one read of everything the add decides on and computes the amount due from (the
// header locked where rows are locked: the product, its group's department and category, the hall's
// switches, the header's figures and the line sum), the line link, the queue row, the line, the header
// with its new sums and amount due, and the audit row.
struct AddFloor {
    // Must stay the first member: the constructor body prepares the queries through it, and it
    // holds the reference to the database.
    Statements s;
    QString table;
    QSqlQuery read, move, link, queueRow, line, header, audit;
    QString begin;
    bool sqlite = false;

    AddFloor(Db &db, const QString &t) : s{db}, table(t) {
        // Empty on a back end without row locks, and then nothing is appended below. Otherwise OF
        // h limits the lock to the header row; PostgreSQL rejects a row lock on the nullable side
        // of an outer join, which is where s, g and a stand.
        const QString lock = db.dialect().lockRows();
        // run reads these columns by index, from 0 (KODU) to 18 (the line sum), so a column added
        // in the middle shifts the ones after it. The inner join on the product means an unknown
        // product returns no row, while a group without a department or category still returns
        // one, with nulls.
        read = s.prepare(
            QStringLiteral(
                "SELECT i.KODU, i.ADI, i.MALIYET, i.fixmenu, s.DEPARTMENT, s.articel_id, g.CATEGORY, g.fatura, "
                "a.aqua, a.servisac, a.serviskota, a.add_service_percent, h.kuv_tut, h.servpercent, h.indpercent, "
                "h.manindyuz, h.manser, h.subtotal, "
                "(SELECT SUM(total) FROM Q_master_detay WHERE hall_name = h.hall_name AND Masa = h.Masa) "
                "FROM Q_master_table h JOIN Q_ITEMS i ON i.URUN = 1 AND i.GRUP = ? AND i.ADI = ? "
                "LEFT JOIN Q_Admin_Second s ON s.hall_name = h.hall_name AND s.GRUP = i.GRUP "
                "LEFT JOIN Q_Grups g ON g.GRUP = i.GRUP "
                "LEFT JOIN Q_Admin a ON a.hall_name = h.hall_name "
                "WHERE h.hall_name = ? AND h.Masa = ?") +
            (lock.isEmpty() ? QString() : lock + QStringLiteral(" OF h")));
        // The link as the project takes it: on the embedded file the counter is moved and read (SQLite
        // builds a table in memory for a RETURNING), on PostgreSQL moved and returned.
        sqlite = db.isSqlite();
        // On PostgreSQL `move` stays unprepared, so run must test the same flag before sending it.
        if (sqlite) {
            move = s.prepare(QStringLiteral("UPDATE Q_SETUP SET SILME_NO = SILME_NO + 1"));
            link = s.prepare(QStringLiteral("SELECT SILME_NO FROM Q_SETUP"));
        } else {
            link = s.prepare(QStringLiteral("UPDATE Q_SETUP SET SILME_NO = SILME_NO + 1 RETURNING SILME_NO"));
        }
        queueRow = s.prepare(
            QStringLiteral("INSERT INTO Q_master_delete (sil, gndr, ozellik, hall_name, masa, ReceteKodu, ReceteAdi, "
                           "adet, category, department, articel_id, total) "
                           "VALUES (?, 'gonder', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        line = s.prepare(
            QStringLiteral("INSERT INTO Q_master_detay (sil, hall_name, Masa, ozellik, ReceteKodu, ReceteAdi, "
                           "categori, department, mal, bfiyat, adet, total, yaz, sip_time, fatura, waiter) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?)"));
        // Here Masa comes before hall_name in the condition, the reverse of the other statements,
        // so run passes table and then Hall at the end.
        header = s.prepare(QStringLiteral(
            "UPDATE Q_master_table SET ILAVESIP = 1, adisyaz = 0, total = ?, servpercent = ?, subtotal = ?, "
            "indtotal = ?, waiter = ?, waipwd = ?, gelissaat = ?, today = ? WHERE Masa = ? AND hall_name = ?"));
        audit = s.prepare(
            QStringLiteral("INSERT INTO Q_bugs (GUN, ZAMAN, garson, username, sebep, URUN_ADI, ADET, hall_name, "
                           "masa, total, adisyon, item_trans, bill_trans, deta) "
                           "VALUES (?, ?, ?, ?, 'Ekle', ?, ?, ?, ?, ?, ?, '', '', 'Ekle')"));
        begin = db.dialect().beginTransaction();
    }

    // One run sends nine statements on SQLite (BEGIN, read, move, link, queue row, line, header,
    // audit, COMMIT) and eight on PostgreSQL, where move and link are one. Any failure ends the
    // process through qFatal.
    void run(const LineRequest &r) {
        s.plain(begin);
        // Read inside the transaction, so a lock on the header lasts until the COMMIT. It comes
        // before the insert, so the line sum does not yet include the new line.
        s.run(read, {r.grup, r.urun, Hall, table});
        if (!read.next())
            qFatal("no product");
        // The record is a copy of the row and outlives finish(), which releases the result set
        // before the writes begin.
        const QSqlRecord facts = read.record();
        read.finish();
        const double lineTotal = r.price * r.quantity;
        if (sqlite)
            s.run(move, {});
        // Gives the counter's new value on both back ends: on SQLite the move has just raised it
        // in this transaction, on PostgreSQL this statement raises and returns it.
        s.run(link, {});
        link.next();
        // The one value goes into both the queue row and the line, and it is what removeLastAdd
        // later looks for.
        const double sil = link.value(0).toDouble();
        link.finish();
        const QString now = Clock::timeText();
        const QString code = facts.value(0).toString(), name = facts.value(1).toString();
        const QString category = facts.value(6).toString(), department = facts.value(4).toString();
        s.run(queueRow, {sil, r.note, Hall, table, code, name, r.quantity, category, department, facts.value(5).toInt(),
                         lineTotal});
        // The item's cost is multiplied by the quantity, while the price is stored per unit next
        // to the quantity and the line total.
        s.run(line, {sil, Hall, table, r.note, code, name, category, department, facts.value(2).toDouble() * r.quantity,
                     r.price, r.quantity, lineTotal, now, facts.value(7).toString(), r.waiter});
        HallSettings hall;
        hall.servisac = facts.value(9).toInt() != 0;
        hall.serviskota = facts.value(10).toDouble();
        hall.add_service_percent = facts.value(11).toDouble();
        TableHeader h;
        h.kuv_tut = facts.value(12).toDouble();
        h.servpercent = facts.value(13).toDouble();
        h.indpercent = facts.value(14).toDouble();
        h.manindyuz = facts.value(15).toDouble();
        h.manser = facts.value(16).toDouble();
        h.total = h.subtotal = facts.value(18).toDouble() + lineTotal;
        const TotalsResult due = computeTotals(h, hall, 0, {}, TotalsKind::CurrentTable);
        s.run(header, {h.total, due.servpercent, due.subtotal, due.indtotal, r.opening.waiter, r.opening.waipwd,
                       r.opening.gelissaat, Clock::today(), table, Hall});
        s.run(audit, {Clock::today(), now, r.waiter, r.waiter, name, r.quantity, Hall, table, lineTotal, 0});
        s.plain(QStringLiteral("COMMIT"));
    }
};

void addLinePair(bool postgres, int sizeIndex) {
    struct State {
        std::unique_ptr<AddFloor> floor;
        std::unique_ptr<OrderEntry> entry;
        Context c;
        QString projectTable, floorTable;
    };
    // The lambdas run after this function has returned, so they capture the pointer to the kept
    // state by value and take no references to locals.
    State *st = kept<State>();
    const int size = Sizes[sizeIndex];
    bench::Pair p;
    p.operation = "add-line";
    p.database = databaseName(postgres);
    p.size = std::to_string(size);
    p.setup = [st, postgres, sizeIndex, size] {
        // The database is first asked for in setup, not when the pair is registered, so
        // registering a case creates and fills nothing.
        Db &db = database(postgres).db();
        st->projectTable = tableOf(sizeIndex, 0, false);
        st->floorTable = tableOf(sizeIndex, 0, true);
        fillTable(db, st->projectTable, size);
        fillTable(db, st->floorTable, size);
        st->c.pos_ed = Hall;
        st->c.masano = st->projectTable;
        st->c.adi_ed = 0;
        st->entry = std::make_unique<OrderEntry>(db, OrderRequest{st->c.adi_ed});
        st->floor = std::make_unique<AddFloor>(db, st->floorTable);
        // One run of each, untimed, for the statement counts (and the prepared statements).
        const quint64 before = db.counts().executed;
        if (st->entry->add(st->c.currentTable(), soup()) != AddResult::Added)
            qFatal("not added");
        // Taken before removeLastAdd, whose deletes would otherwise count as part of the add. The
        // removal in turn must come before the floor's add, which moves the counter.
        const quint64 project = db.counts().executed - before;
        removeLastAdd(db, st->projectTable);
        st->floor->s.sent = 0;
        st->floor->run(soup());
        removeLastAdd(db, st->floorTable);
        statementsLine("add-line", postgres, size, project, st->floor->s.sent);
    };
    p.project = [st] {
        // The result is checked in the timed part too: a refused add would otherwise pass as a
        // fast one.
        if (st->entry->add(st->c.currentTable(), soup()) != AddResult::Added)
            qFatal("not added");
    };
    p.floor = [st] { st->floor->run(soup()); };
    p.restore = [st, postgres] {
        Db &db = database(postgres).db();
        removeLastAdd(db, st->projectTable);
        removeLastAdd(db, st->floorTable);
    };
    bench::addPair(p);
}

// ---------------------------------------------------------------------------------------------
// Totals recomputation (the hall's service over its threshold, a table discount).

void prepareTotalsTable(Db &db, const QString &table, int lines) {
    fillTable(db, table, lines);
    // This row belongs to the hall, not to the table, and nothing here sets it back, so later
    // add-line runs on the same database read these service values as well. The smallest table's
    // 1600 already exceeds the threshold of 100.
    db.exec(QStringLiteral("UPDATE Q_Admin SET servisac = 1, serviskota = 100, add_service_percent = 10 "
                           "WHERE hall_name = ?"),
            {Hall});
    db.exec(QStringLiteral("UPDATE Q_master_table SET indpercent = 5 WHERE hall_name = ? AND Masa = ?"), {Hall, table});
}

// The floor of the totals: the hall's switches, the header's figures (its account's discount with them)
// and the line sum in one read, then one update, in one transaction.
struct TotalsFloor {
    Statements s;
    QString table;
    QSqlQuery read, write;
    QString begin;

    TotalsFloor(Db &db, const QString &t) : s{db}, table(t) {
        // The aggregate l yields one row even for a table without lines, so an empty result means
        // that the header is missing. Its two question marks come first in the text, hence hall
        // and table bound twice, for l and then for h.
        read = s.prepare(QStringLiteral(
            "SELECT a.servisac, a.serviskota, a.add_service_percent, h.kuv_tut, h.servpercent, "
            "h.indpercent, h.manindyuz, h.manser, l.n, l.s, "
            "(SELECT c.auto_ind FROM Q_Customer c WHERE c.HESADI = h.HESADI ORDER BY c.CARIHESAP_ID LIMIT 1) "
            "FROM Q_master_table h LEFT JOIN Q_Admin a ON a.hall_name = h.hall_name, "
            "(SELECT COUNT(*) AS n, SUM(total) AS s FROM Q_master_detay "
            "WHERE hall_name = ? AND Masa = ?) l WHERE h.hall_name = ? AND h.Masa = ?"));
        write = s.prepare(QStringLiteral("UPDATE Q_master_table SET total = ?, servpercent = ?, subtotal = ?, "
                                         "indtotal = ? WHERE hall_name = ? AND Masa = ?"));
        begin = db.dialect().beginTransaction();
    }

    // Four statements: BEGIN, read, update, COMMIT. The result is returned so that setup can
    // compare it with the project's.
    TotalsResult run() {
        s.plain(begin);
        s.run(read, {Hall, table, Hall, table});
        if (!read.next())
            qFatal("no header");
        HallSettings hall;
        hall.servisac = read.value(0).toInt() != 0;
        hall.serviskota = read.value(1).toDouble();
        hall.add_service_percent = read.value(2).toDouble();
        TableHeader h;
        h.kuv_tut = read.value(3).toDouble();
        h.servpercent = read.value(4).toDouble();
        h.indpercent = read.value(5).toDouble();
        h.manindyuz = read.value(6).toDouble();
        h.manser = read.value(7).toDouble();
        // The sum of the lines is the starting figure, not the total stored in the header: 1600
        // for 5 lines, and 0 when the sum is null.
        h.total = h.subtotal = read.value(9).toDouble();
        // The figures were read straight from the query, so finish() may come only after the last
        // value() call.
        read.finish();
        const TotalsResult r = computeTotals(h, hall, 0, {}, TotalsKind::CurrentTable);
        s.run(write, {h.total, r.servpercent, r.subtotal, r.indtotal, Hall, table});
        s.plain(QStringLiteral("COMMIT"));
        return r;
    }
};

void totalsPair(bool postgres, int sizeIndex) {
    struct State {
        std::unique_ptr<TotalsFloor> floor;
        std::unique_ptr<Totals> totals;
        QString projectTable;
    };
    State *st = kept<State>();
    const int size = Sizes[sizeIndex];
    bench::Pair p;
    p.operation = "totals";
    p.database = databaseName(postgres);
    p.size = std::to_string(size);
    p.setup = [st, postgres, sizeIndex, size] {
        Db &db = database(postgres).db();
        st->projectTable = tableOf(sizeIndex, 1, false);
        prepareTotalsTable(db, st->projectTable, size);
        // The floor's table gets the same lines, discount and hall settings as the project's;
        // without that the comparison of the two amounts below would mean nothing.
        prepareTotalsTable(db, tableOf(sizeIndex, 1, true), size);
        st->totals = std::make_unique<Totals>(db);
        st->floor = std::make_unique<TotalsFloor>(db, tableOf(sizeIndex, 1, true));
        const quint64 before = db.counts().executed;
        const TotalsResult project = st->totals->recompute(Hall, st->projectTable, TotalsKind::CurrentTable);
        const quint64 statements = db.counts().executed - before;
        st->floor->s.sent = 0;
        const TotalsResult floor = st->floor->run();
        // Compared in cents, since two doubles reached by different sums may differ in far
        // decimals. A mismatch stops the benchmark, because a floor that computes another amount
        // is no measure for the project.
        if (cents(project.subtotal) != cents(floor.subtotal))
            qFatal("the floor's amount due differs from the project's");
        statementsLine("totals", postgres, size, statements, st->floor->s.sent);
    };
    p.project = [st] { st->totals->recompute(Hall, st->projectTable, TotalsKind::CurrentTable); };
    p.floor = [st] { st->floor->run(); };
    // No restore is set: the floor's run updates the header in place and inserts no lines, so its
    // table keeps its size.
    bench::addPair(p);
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    // Must be read before the first call of database(), which changes or removes this variable.
    g_pgServer = qgetenv("MOLVET_TEST_PG");
    for (bool postgres : {false, true}) {
        if (postgres && g_pgServer.isEmpty())
            continue;
        // Registers the cases only; their setup and timing happen in runWithRatios.
        for (int s = 0; s < int(std::size(Sizes)); ++s) {
            addLinePair(postgres, s);
            totalsPair(postgres, s);
        }
    }
    const int rc = bench::runWithRatios(argc, argv);
    // Cleared here and not left to the globals' destructors, which would run after main has
    // destroyed the application object. The states come first because their prepared queries
    // belong to the databases' connections.
    g_pairStates.clear();
    g_databases.clear();
    return rc;
}
