// One add through the order-entry window as the program builds it (createWindows, headless): the
// product's tile, "Ekle", and the events the window then handles, on a table that holds 5, 50 or 500
// lines, in a pair with its floor (bench/ratio.h). Every case keeps its size: the added rows are taken
// away again outside the timing. The floor reads what the touch on the product shows (its extras) and
// what the add decides on, writes the rows an add writes (the line link, the queue row, the line, the
// header and the audit row) with one statement each, prepared once, in one transaction, and reads what
// the windows then show (the queue, the header, the lines appended to the panel). "window-add-growth" is the
// project's median on the table of 500 lines over that on the table of 5. SQLite always; PostgreSQL when
// MOLVET_TEST_PG names a server.
#include "bench/ratio.h"
#include "sample/sample_restaurant.h"
#include "support/test_database.h"

#include "app/context.h"
#include "app/db/db.h"
#include "main/window_factory.h"
#include "platform/clock.h"
#include "tableservice/anamenu/anamenu_frm.h"
#include "tableservice/ekle/ekle_frm.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace molvet;

namespace {

// What the pairs hold on a database (prepared statements, windows), dropped before the databases go.
std::vector<std::shared_ptr<void>> g_pairStates;

// The project's times per back end and size, for the growth line.
std::map<std::pair<bool, int>, std::vector<double>> g_projectTimes;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

template <typename T> T *kept() {
    auto state = std::make_shared<T>();
    g_pairStates.push_back(state);
    return state.get();
}

const QString Hall = QString::fromUtf8(SampleRestaurant::Hall);
const QString Terminal = QStringLiteral("BENCH");
const QString Waiter = QStringLiteral("Ali Garson");
const QString Soups = QStringLiteral("Çorbalar");
const QString Mercimek = QStringLiteral("Mercimek Çorbası");

// The sample restaurant, the main window and the windows it opens, per back end.
struct Floor {
    std::unique_ptr<test::TestDatabase> database;
    std::unique_ptr<Tanamenu_frm> main;
    WindowSet windows;
    std::map<int, QString> tables; // size → table number
    std::map<int, qlonglong> lastLine;

    ~Floor() {
        windows = WindowSet();
        main.reset();
    }
};

std::map<bool, std::unique_ptr<Floor>> g_floors;
QByteArray g_pgServer;

Floor &floorOf(bool postgres) {
    auto &slot = g_floors[postgres];
    if (!slot) {
        if (postgres)
            qputenv("MOLVET_TEST_PG", g_pgServer);
        else
            qunsetenv("MOLVET_TEST_PG");
        slot = std::make_unique<Floor>();
        slot->database = std::make_unique<test::TestDatabase>();
        Db &db = slot->database->db();
        SampleRestaurant::load(db, slot->database->dir(), Terminal);
        Tanamenu_frm::Options quiet;
        quiet.singleInstance = false;
        quiet.splash = false;
        slot->main = std::make_unique<Tanamenu_frm>(quiet);
        slot->windows = createWindows(db, slot->main->context(), slot->main.get(),
                                      {Terminal, [](const QString &) { return false; }});
        // Lines of earlier rounds, sent to the kitchen: two products by turns.
        int number = 1;
        for (const int size : {5, 50, 500}) {
            const QString table = QString::number(number++);
            slot->tables[size] = table;
            db.transaction([&] {
                for (int i = 0; i < size; ++i)
                    db.exec(QStringLiteral("INSERT INTO Q_master_detay (hall_name, Masa, ReceteKodu, ReceteAdi, "
                                           "adet, bfiyat, total, mal, yaz, sip_time, waiter) "
                                           "VALUES (?, ?, '1001', ?, 1, 90, 90, 30, 1, '12:00:00', ?)"),
                            {Hall, table, i % 2 ? QStringLiteral("Izgara Köfte") : Mercimek, Waiter});
                db.exec(QStringLiteral("UPDATE Q_master_table SET waiter = ?, subtotal = ?, total = ? "
                                       "WHERE hall_name = ? AND Masa = ?"),
                        {Waiter, 90.0 * size, 90.0 * size, Hall, table});
            });
            slot->lastLine[size] = db.scalar(QStringLiteral("SELECT MAX(QD_ID) FROM Q_master_detay "
                                                            "WHERE hall_name = ? AND Masa = ?"),
                                             {Hall, table})
                                       .toLongLong();
        }
        db.exec(QStringLiteral("ANALYZE"));
    }
    return *slot;
}

QListWidgetItem *tile(QListWidget *list, const QString &text) {
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->data(Qt::UserRole).toString() == text)
            return list->item(i);
    return nullptr;
}

// Takes the rows of the last add away again and shows the table as it was.
void restore(Floor &f, int size) {
    Db &db = f.database->db();
    const QString &table = f.tables[size];
    db.exec(QStringLiteral("DELETE FROM Q_master_detay WHERE hall_name = ? AND Masa = ? AND QD_ID > ?"),
            {Hall, table, f.lastLine[size]});
    db.exec(QStringLiteral("DELETE FROM Q_master_delete WHERE hall_name = ? AND masa = ?"), {Hall, table});
    db.exec(QStringLiteral("DELETE FROM Q_bugs WHERE hall_name = ? AND masa = ?"), {Hall, table});
    f.main->reopenTable();
}

// Order entry open on the table of `size` lines, the soup group chosen, ready for "Ekle".
struct OpenWindow {
    Tekle_frm *window = nullptr;
    QListWidgetItem *product = nullptr;
    QPushButton *ekle = nullptr;
};

OpenWindow openOn(Floor &f, int size) {
    Context &c = f.main->context();
    c.pos_ed = Hall;
    c.masano = f.tables[size];
    c.lblpcadi = Terminal;
    c.CurrentWaiter = Waiter;
    // The main window stands behind order entry with the table's lines in view, its refresh resting.
    f.main->prepareFromLogin(QStringLiteral("Ayşe Kasiyer"), Terminal, Hall);
    f.main->show();
    f.main->stopRefresh();
    if (auto *pages = f.main->findChild<QTabWidget *>(QStringLiteral("AdvOfficePager2")))
        pages->setCurrentWidget(f.main->findChild<QWidget *>(QStringLiteral("mssdetya")));
    f.main->reopenTable();
    OpenWindow o;
    o.window = f.windows.ekle_frm;
    o.window->show();
    QApplication::processEvents();
    auto *groups = o.window->findChild<QListWidget *>(QStringLiteral("AdvSmoothTileList2"));
    auto *products = o.window->findChild<QListWidget *>(QStringLiteral("AdvSmoothTileList1"));
    o.ekle = o.window->findChild<QPushButton *>(QStringLiteral("btnBtnEkle"));
    o.window->AdvSmoothTileList2TileClick(tile(groups, Soups));
    o.product = tile(products, Mercimek);
    if (!o.product)
        qFatal("no product tile");
    return o;
}

void addThroughWindow(const OpenWindow &o) {
    o.window->AdvSmoothTileList1TileClick(o.product);
    o.ekle->click();
    QApplication::processEvents();
}

// The floor: the product's extras read as the touch shows them, the add's rows written directly, with the
// fewest statements, prepared once (the product, its price and the header's figures in one read, the
// line link, the queue row, the line, the header with its sums, the audit row), then what the windows
// show afterwards read once: the table's queue, its header and the lines after the last one shown.
struct WindowFloor {
    QSqlDatabase connection;
    QString table;
    qlonglong lastShown;
    bool sqlite = false;
    std::unique_ptr<QSqlQuery> extras, read, move, link, queue, line, header, audit, shown, headerRow, appended;

    WindowFloor(Db &db, const QString &t, qlonglong last) : connection(db.connection()), table(t), lastShown(last) {
        auto prepared = [this](const char *sql) {
            auto q = std::make_unique<QSqlQuery>(connection);
            q->setForwardOnly(true);
            if (!q->prepare(QString::fromUtf8(sql)))
                qFatal("%s: %s", sql, qPrintable(q->lastError().text()));
            return q;
        };
        extras = prepared("SELECT DETAY, FIYAT, KODU FROM Q_ITEMS_DETAYX WHERE receno = ? UNION ALL "
                          "SELECT OZELLIK, FIYAT, '' FROM Q_ITEMS_ORTAK WHERE ADI = ?");
        read = prepared("SELECT i.KODU, i.ADI, i.MALIYET, s.DEPARTMENT, g.CATEGORY, g.fatura, h.subtotal, "
                        "(SELECT SUM(total) FROM Q_master_detay WHERE hall_name = h.hall_name AND Masa = h.Masa), "
                        "i.SFIYAT, i.secenek, i.BGNSAT "
                        "FROM Q_master_table h JOIN Q_ITEMS i ON i.URUN = 1 AND i.GRUP = ? AND i.ADI = ? "
                        "LEFT JOIN Q_Admin_Second s ON s.hall_name = h.hall_name AND s.GRUP = i.GRUP "
                        "LEFT JOIN Q_Grups g ON g.GRUP = i.GRUP WHERE h.hall_name = ? AND h.Masa = ?");
        // The link as the project takes it: on the embedded file the counter is moved and read (SQLite
        // builds a table in memory for a RETURNING), on PostgreSQL moved and returned.
        sqlite = db.isSqlite();
        if (sqlite) {
            move = prepared("UPDATE Q_SETUP SET SILME_NO = SILME_NO + 1");
            link = prepared("SELECT SILME_NO FROM Q_SETUP");
        } else {
            link = prepared("UPDATE Q_SETUP SET SILME_NO = SILME_NO + 1 RETURNING SILME_NO");
        }
        queue = prepared("INSERT INTO Q_master_delete (sil, gndr, ozellik, hall_name, masa, ReceteKodu, "
                         "ReceteAdi, adet, category, department, articel_id, total) "
                         "VALUES (?, 'gonder', '', ?, ?, ?, ?, 1, ?, ?, 0, 90)");
        line = prepared("INSERT INTO Q_master_detay (sil, hall_name, Masa, ozellik, ReceteKodu, ReceteAdi, "
                        "categori, department, mal, bfiyat, adet, total, yaz, sip_time, fatura, waiter) "
                        "VALUES (?, ?, ?, '', ?, ?, ?, ?, ?, 90, 1, 90, 0, '12:30:00', ?, ?)");
        header = prepared("UPDATE Q_master_table SET ILAVESIP = 1, adisyaz = 0, total = ?, subtotal = ?, "
                          "indtotal = 0, servpercent = 0, waiter = ?, waipwd = ?, gelissaat = ?, today = ? "
                          "WHERE Masa = ? AND hall_name = ?");
        audit = prepared("INSERT INTO Q_bugs (GUN, ZAMAN, garson, username, sebep, URUN_ADI, ADET, hall_name, "
                         "masa, total, adisyon, item_trans, bill_trans, deta) "
                         "VALUES (?, '12:30:00', ?, ?, 'Ekle', ?, 1, ?, ?, 90, 0, '', '', 'Ekle')");
        shown = prepared("SELECT QT_ID, ReceteAdi, ozellik, adet, total FROM Q_master_delete "
                         "WHERE hall_name = ? AND masa = ? ORDER BY QT_ID");
        headerRow = prepared("SELECT * FROM Q_master_table WHERE hall_name = ? AND Masa = ?");
        appended = prepared("SELECT QD_ID, ReceteAdi, ozellik, adet, total, mal, sip_time, yaz, waiter "
                            "FROM Q_master_detay WHERE hall_name = ? AND Masa = ? AND QD_ID > ? ORDER BY QD_ID");
    }

    static void run(QSqlQuery &q, const QVariantList &values) {
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values[i]);
        if (!q.exec())
            qFatal("%s: %s", qPrintable(q.lastQuery()), qPrintable(q.lastError().text()));
    }

    void add() {
        const QDate today = Clock::today();
        qsizetype values = 0;
        run(*extras, {QStringLiteral("1001"), Soups});
        while (extras->next())
            values += extras->value(0).toString().size();
        extras->finish();
        connection.transaction();
        run(*read, {Soups, Mercimek, Hall, table});
        if (!read->next())
            qFatal("no product");
        const QSqlRecord facts = read->record();
        read->finish();
        if (sqlite)
            run(*move, {});
        run(*link, {});
        link->next();
        const double sil = link->value(0).toDouble();
        link->finish();
        const QString code = facts.value(0).toString(), name = facts.value(1).toString();
        const QString department = facts.value(3).toString(), category = facts.value(4).toString();
        run(*queue, {sil, Hall, table, code, name, category, department});
        run(*line, {sil, Hall, table, code, name, category, department, facts.value(2).toDouble(),
                    facts.value(5).toString(), Waiter});
        const double sum = facts.value(7).toDouble() + 90;
        run(*header, {sum, sum, Waiter, Waiter, QStringLiteral("12:00:00"), today, table, Hall});
        run(*audit, {today, Waiter, Waiter, name, Hall, table});
        connection.commit();
        // What the windows show: the queue grid, the header's figures and the lines appended to the panel.
        run(*shown, {Hall, table});
        while (shown->next())
            for (int c = 0; c < 5; ++c)
                values += shown->value(c).toString().size();
        shown->finish();
        run(*headerRow, {Hall, table});
        if (headerRow->next())
            values += headerRow->record().count();
        headerRow->finish();
        run(*appended, {Hall, table, lastShown});
        while (appended->next())
            for (int c = 0; c < 9; ++c)
                values += appended->value(c).toString().size();
        appended->finish();
        benchmark::DoNotOptimize(values);
    }
};

std::string databaseName(bool postgres) {
    return postgres ? "postgres" : "sqlite";
}

// The add through the window against its floor, on the table of `size` lines.
void windowPair(bool postgres, int size) {
    struct State {
        OpenWindow window;
        std::unique_ptr<WindowFloor> floor;
    };
    State *st = kept<State>();
    bench::Pair p;
    p.operation = "window-add";
    p.database = databaseName(postgres);
    p.size = std::to_string(size);
    p.setup = [st, postgres, size] {
        Floor &f = floorOf(postgres);
        st->window = openOn(f, size);
        st->floor = std::make_unique<WindowFloor>(f.database->db(), f.tables[size], f.lastLine[size]);
    };
    p.project = [st, postgres, size] {
        const auto start = std::chrono::steady_clock::now();
        addThroughWindow(st->window);
        g_projectTimes[{postgres, size}].push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    };
    p.floor = [st] { st->floor->add(); };
    p.restore = [postgres, size] {
        Floor &f = floorOf(postgres);
        restore(f, size);
        QApplication::processEvents();
    };
    bench::addPair(p);
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Clock::pin(QDateTime(QDate(2024, 5, 6), QTime(12, 30, 0)));
    g_pgServer = qgetenv("MOLVET_TEST_PG");
    for (const bool postgres : {false, true}) {
        if (postgres && g_pgServer.isEmpty())
            continue;
        for (const int size : {5, 50, 500})
            windowPair(postgres, size);
    }
    const int result = molvet::bench::runWithRatios(argc, argv);
    // The add on the table of 500 lines against the add on the table of 5.
    for (const bool postgres : {false, true}) {
        const auto small = g_projectTimes.find({postgres, 5}), large = g_projectTimes.find({postgres, 500});
        if (small != g_projectTimes.end() && large != g_projectTimes.end() && median(small->second) > 0)
            std::printf("ratio window-add-growth %s 500 %.2f\n", databaseName(postgres).c_str(),
                        median(large->second) / median(small->second));
    }
    std::fflush(stdout);
    g_pairStates.clear();
    g_floors.clear();
    return result;
}
