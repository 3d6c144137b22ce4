// Adding one order line and recomputing a table's totals, on tables of 5, 50 and 500 lines, on SQLite
// and, when MOLVET_TEST_PG names a server, on PostgreSQL. Each case keeps its table at its size: the
// rows an add wrote are removed again outside the timed part. Beside each operation runs its floor:
// the same rows written with the fewest statements, each prepared once, through the same Qt driver.
#include "ratio.h"

#include "sample/sample_restaurant.h"
#include "support/test_database.h"

#include "app/context.h"
#include "app/data/hall_settings.h"
#include "app/data/table_header.h"
#include "app/db/db.h"
#include "app/db/dialect.h"
#include "platform/clock.h"
#include "tableservice/common/totals.h"
#include "tableservice/ekle/order_entry.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

using namespace molvet;

namespace {

const QString Hall = QString::fromUtf8(SampleRestaurant::Hall);
const QString Soups = QStringLiteral("Çorbalar");
const QString Mercimek = QStringLiteral("Mercimek Çorbası");
const QString Waiter = QStringLiteral("Ali Garson");
constexpr int Sizes[] = {5, 50, 500};

std::map<bool, std::unique_ptr<test::TestDatabase>> g_databases;
QByteArray g_pgServer;

test::TestDatabase &database(bool postgres) {
    auto &slot = g_databases[postgres];
    if (!slot) {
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
    return QString::number(1 + sizeIndex * 4 + operation * 2 + (floor ? 1 : 0));
}

// The table holding `lines` unsent lines of grilled meatballs with their queue rows, and an open header.
void fillTable(Db &db, const QString &table, int lines) {
    db.transaction([&] {
        db.exec(QStringLiteral("DELETE FROM Q_master_detay WHERE hall_name = ? AND Masa = ?"), {Hall, table});
        db.exec(QStringLiteral("DELETE FROM Q_master_delete WHERE hall_name = ? AND masa = ?"), {Hall, table});
        db.exec(QStringLiteral("DELETE FROM Q_bugs WHERE hall_name = ? AND masa = ?"), {Hall, table});
        for (int i = 0; i < lines; ++i) {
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
        db.exec(QStringLiteral("UPDATE Q_master_table SET waiter = ?, waipwd = ?, gelissaat = '12:00:00', "
                               "total = ?, subtotal = ? WHERE hall_name = ? AND Masa = ?"),
                {Waiter, Waiter, 320.0 * lines, 320.0 * lines, Hall, table});
    });
}

// Takes away what the last add wrote (its line link is the counter's value), keeping the table's size.
void removeLastAdd(Db &db, const QString &table) {
    db.transaction([&] {
        db.exec(QStringLiteral("DELETE FROM Q_master_detay WHERE hall_name = ? AND Masa = ? "
                               "AND sil = (SELECT SILME_NO FROM Q_SETUP)"),
                {Hall, table});
        db.exec(QStringLiteral("DELETE FROM Q_master_delete WHERE hall_name = ? AND masa = ? "
                               "AND sil = (SELECT SILME_NO FROM Q_SETUP)"),
                {Hall, table});
        db.exec(QStringLiteral("DELETE FROM Q_bugs WHERE hall_name = ? AND masa = ?"), {Hall, table});
    });
}

void check(benchmark::State &state, QSqlQuery &q) {
    if (q.lastError().isValid())
        state.SkipWithError(q.lastError().text().toStdString().c_str());
}

QSqlQuery prepared(Db &db, const QString &sql) {
    QSqlQuery q(db.connection());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    return q;
}

void run(benchmark::State &state, QSqlQuery &q, const QVariantList &values) {
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    if (!q.exec())
        check(state, q);
}

void plain(benchmark::State &state, Db &db, const QString &sql) {
    QSqlQuery q(db.connection());
    if (!q.exec(sql))
        check(state, q);
}

// ---------------------------------------------------------------------------------------------
// Add a line.

LineRequest soup() {
    LineRequest r;
    r.grup = Soups;
    r.urun = Mercimek;
    r.quantity = 1;
    r.price = 90;
    r.waiter = Waiter;
    r.opening = {Waiter, Waiter, QStringLiteral("12:00:00")};
    return r;
}

void addLineProject(benchmark::State &state, bool postgres, int sizeIndex) {
    Db &db = database(postgres).db();
    const QString table = tableOf(sizeIndex, 0, false);
    fillTable(db, table, Sizes[sizeIndex]);
    Context c;
    c.pos_ed = Hall;
    c.masano = table;
    c.adi_ed = 0;
    OrderEntry entry(db, c);
    const LineRequest r = soup();
    for (auto _ : state) {
        if (entry.add(c.currentTable(), r) != AddResult::Added)
            state.SkipWithError("not added");
        state.PauseTiming();
        removeLastAdd(db, table);
        state.ResumeTiming();
    }
}

// The same rows: one read of what the add decides on (the header locked where rows are locked), the
// line link, the queue row, the line, the header and the audit row.
void addLineFloor(benchmark::State &state, bool postgres, int sizeIndex) {
    Db &db = database(postgres).db();
    const QString table = tableOf(sizeIndex, 0, true);
    fillTable(db, table, Sizes[sizeIndex]);
    const QString lock = db.dialect().lockRows();
    QSqlQuery read = prepared(
        db, QStringLiteral("SELECT h.subtotal, i.KODU, i.ADI, i.MALIYET, i.fixmenu, s.DEPARTMENT, s.articel_id, "
                           "g.CATEGORY, g.fatura, a.aqua, "
                           "EXISTS (SELECT 1 FROM Q_master_detay WHERE hall_name = h.hall_name AND Masa = h.Masa) "
                           "FROM Q_master_table h JOIN Q_ITEMS i ON i.URUN = 1 AND i.GRUP = ? AND i.ADI = ? "
                           "LEFT JOIN Q_Admin_Second s ON s.hall_name = h.hall_name AND s.GRUP = i.GRUP "
                           "LEFT JOIN Q_Grups g ON g.GRUP = i.GRUP "
                           "LEFT JOIN Q_Admin a ON a.hall_name = h.hall_name "
                           "WHERE h.hall_name = ? AND h.Masa = ?") +
                (lock.isEmpty() ? QString() : lock + QStringLiteral(" OF h")));
    QSqlQuery link = prepared(db, QStringLiteral("UPDATE Q_SETUP SET SILME_NO = SILME_NO + 1 RETURNING SILME_NO"));
    QSqlQuery queueRow = prepared(
        db, QStringLiteral("INSERT INTO Q_master_delete (sil, gndr, ozellik, hall_name, masa, ReceteKodu, ReceteAdi, "
                           "adet, category, department, articel_id, total) "
                           "VALUES (?, 'gonder', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    QSqlQuery line =
        prepared(db, QStringLiteral("INSERT INTO Q_master_detay (sil, hall_name, Masa, ozellik, ReceteKodu, ReceteAdi, "
                                    "categori, department, mal, bfiyat, adet, total, yaz, sip_time, fatura, waiter) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?)"));
    QSqlQuery header = prepared(
        db, QStringLiteral("UPDATE Q_master_table SET ILAVESIP = 1, adisyaz = 0, "
                           "subtotal = subtotal + ? + CASE WHEN subtotal = 0 THEN kuv_tut ELSE 0 END, "
                           "total = total + ? + CASE WHEN subtotal = 0 THEN kuv_tut ELSE 0 END, "
                           "waiter = ?, waipwd = ?, gelissaat = ?, today = ? WHERE Masa = ? AND hall_name = ?"));
    QSqlQuery audit = prepared(
        db, QStringLiteral("INSERT INTO Q_bugs (GUN, ZAMAN, garson, username, sebep, URUN_ADI, ADET, hall_name, "
                           "masa, total, adisyon, item_trans, bill_trans, deta) "
                           "VALUES (?, ?, ?, ?, 'Ekle', ?, ?, ?, ?, ?, ?, '', '', 'Ekle')"));
    const LineRequest r = soup();
    const QString begin = db.dialect().beginTransaction();
    for (auto _ : state) {
        plain(state, db, begin);
        run(state, read, {r.grup, r.urun, Hall, table});
        if (!read.next()) {
            state.SkipWithError("no product");
            break;
        }
        const QSqlRecord facts = read.record();
        read.finish();
        const double lineTotal = r.price * r.quantity;
        run(state, link, {});
        link.next();
        const double sil = link.value(0).toDouble();
        link.finish();
        const QString now = Clock::timeText();
        const QString code = facts.value(1).toString(), name = facts.value(2).toString();
        const QString category = facts.value(7).toString(), department = facts.value(5).toString();
        run(state, queueRow,
            {sil, r.note, Hall, table, code, name, r.quantity, category, department, facts.value(6).toInt(),
             lineTotal});
        run(state, line,
            {sil, Hall, table, r.note, code, name, category, department, facts.value(3).toDouble() * r.quantity,
             r.price, r.quantity, lineTotal, now, facts.value(8).toString(), r.waiter});
        run(state, header,
            {lineTotal, lineTotal, r.opening.waiter, r.opening.waipwd, r.opening.gelissaat, Clock::today(), table,
             Hall});
        run(state, audit, {Clock::today(), now, r.waiter, r.waiter, name, r.quantity, Hall, table, lineTotal, 0});
        plain(state, db, QStringLiteral("COMMIT"));
        state.PauseTiming();
        removeLastAdd(db, table);
        state.ResumeTiming();
    }
}

// ---------------------------------------------------------------------------------------------
// Totals recomputation (the hall's service over its threshold, a table discount).

void prepareTotalsTable(Db &db, const QString &table, int lines) {
    fillTable(db, table, lines);
    db.exec(QStringLiteral("UPDATE Q_Admin SET servisac = 1, serviskota = 100, add_service_percent = 10 "
                           "WHERE hall_name = ?"),
            {Hall});
    db.exec(QStringLiteral("UPDATE Q_master_table SET indpercent = 5 WHERE hall_name = ? AND Masa = ?"), {Hall, table});
}

void totalsProject(benchmark::State &state, bool postgres, int sizeIndex) {
    Db &db = database(postgres).db();
    const QString table = tableOf(sizeIndex, 1, false);
    prepareTotalsTable(db, table, Sizes[sizeIndex]);
    Totals totals(db);
    for (auto _ : state)
        benchmark::DoNotOptimize(totals.recompute(Hall, table, TotalsKind::CurrentTable));
}

// The same header values: the hall's switches, the header's amounts and the line sum in one read,
// then one update.
void totalsFloor(benchmark::State &state, bool postgres, int sizeIndex) {
    Db &db = database(postgres).db();
    const QString table = tableOf(sizeIndex, 1, true);
    prepareTotalsTable(db, table, Sizes[sizeIndex]);
    QSqlQuery read =
        prepared(db, QStringLiteral("SELECT a.servisac, a.serviskota, a.add_service_percent, h.kuv_tut, h.servpercent, "
                                    "h.indpercent, h.manindyuz, h.manser, l.n, l.s "
                                    "FROM Q_master_table h LEFT JOIN Q_Admin a ON a.hall_name = h.hall_name, "
                                    "(SELECT COUNT(*) AS n, SUM(total) AS s FROM Q_master_detay "
                                    "WHERE hall_name = ? AND Masa = ?) l WHERE h.hall_name = ? AND h.Masa = ?"));
    QSqlQuery write = prepared(db, QStringLiteral("UPDATE Q_master_table SET total = ?, servpercent = ?, subtotal = ?, "
                                                  "indtotal = ? WHERE hall_name = ? AND Masa = ?"));
    const QString begin = db.dialect().beginTransaction();
    for (auto _ : state) {
        plain(state, db, begin);
        run(state, read, {Hall, table, Hall, table});
        if (!read.next()) {
            state.SkipWithError("no header");
            break;
        }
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
        h.total = h.subtotal = read.value(9).toDouble();
        read.finish();
        const TotalsResult r = computeTotals(h, hall, 0, {}, TotalsKind::CurrentTable);
        run(state, write, {h.total, r.servpercent, r.subtotal, r.indtotal, Hall, table});
        plain(state, db, QStringLiteral("COMMIT"));
    }
}

// ---------------------------------------------------------------------------------------------

using Case = void (*)(benchmark::State &, bool, int);

void registerCase(const char *operation, bool postgres, int sizeIndex, const char *kind, Case fn) {
    const std::string name = std::string(operation) + "/" + (postgres ? "postgres" : "sqlite") + "/" +
                             std::to_string(Sizes[sizeIndex]) + "/" + kind;
    benchmark::RegisterBenchmark(name.c_str(), fn, postgres, sizeIndex)->Unit(benchmark::kMicrosecond)->UseRealTime();
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    g_pgServer = qgetenv("MOLVET_TEST_PG");
    for (bool postgres : {false, true}) {
        if (postgres && g_pgServer.isEmpty())
            continue;
        for (int s = 0; s < int(std::size(Sizes)); ++s) {
            registerCase("add-line", postgres, s, "project", addLineProject);
            registerCase("add-line", postgres, s, "floor", addLineFloor);
            registerCase("totals", postgres, s, "project", totalsProject);
            registerCase("totals", postgres, s, "floor", totalsFloor);
        }
    }
    const int rc = bench::runWithRatios(argc, argv);
    g_databases.clear();
    return rc;
}
