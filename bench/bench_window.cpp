// One add through the order-entry window as the program builds it (createWindows, headless): the
// product's tile, "Ekle", and the events the window then handles, on a table that holds 5, 50 or 500
// lines ("window-add/<database>/<size>/project"). Every case keeps its size: the added rows are taken
// away again outside the timing. The floor ("…/floor") writes the rows an add writes (the line link, the
// queue row, the line, the header and the audit row) with one statement each, prepared once, in one
// transaction. SQLite always; PostgreSQL when MOLVET_TEST_PG names a server.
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
#include <QSqlQuery>
#include <QTabWidget>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

using namespace molvet;

namespace {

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

void projectRun(benchmark::State &state, bool postgres, int size) {
    Floor &f = floorOf(postgres);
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
    Tekle_frm *w = f.windows.ekle_frm;
    w->show();
    QApplication::processEvents();
    auto *groups = w->findChild<QListWidget *>(QStringLiteral("AdvSmoothTileList2"));
    auto *products = w->findChild<QListWidget *>(QStringLiteral("AdvSmoothTileList1"));
    auto *ekle = w->findChild<QPushButton *>(QStringLiteral("btnBtnEkle"));
    w->AdvSmoothTileList2TileClick(tile(groups, Soups));
    QListWidgetItem *product = tile(products, Mercimek);
    if (!product) {
        state.SkipWithError("no product tile");
        return;
    }
    for (auto _ : state) {
        w->AdvSmoothTileList1TileClick(product);
        ekle->click();
        QApplication::processEvents();
        state.PauseTiming();
        restore(f, size);
        QApplication::processEvents();
        state.ResumeTiming();
    }
    w->hide();
    f.main->hide();
}

// The floor: the add's rows, written directly.
void floorRun(benchmark::State &state, bool postgres, int size) {
    Floor &f = floorOf(postgres);
    QSqlDatabase &connection = f.database->db().connection();
    const QString &table = f.tables[size];
    auto prepared = [&connection](const char *sql) {
        auto q = std::make_unique<QSqlQuery>(connection);
        q->prepare(QString::fromUtf8(sql));
        return q;
    };
    const auto link = prepared("UPDATE Q_SETUP SET SILME_NO = SILME_NO + 1 RETURNING SILME_NO");
    const auto queue = prepared("INSERT INTO Q_master_delete (sil, gndr, ozellik, hall_name, masa, ReceteKodu, "
                                "ReceteAdi, adet, category, department, articel_id, total) "
                                "VALUES (?, 'gonder', '', ?, ?, '1001', ?, 1, '', '', 0, 90)");
    const auto line = prepared("INSERT INTO Q_master_detay (sil, hall_name, Masa, ozellik, ReceteKodu, ReceteAdi, "
                               "categori, department, mal, bfiyat, adet, total, yaz, sip_time, fatura, waiter) "
                               "VALUES (?, ?, ?, '', '1001', ?, '', '', 30, 90, 1, 90, 0, '12:30:00', '', ?)");
    const auto header = prepared("UPDATE Q_master_table SET ILAVESIP = 1, adisyaz = 0, subtotal = subtotal + 90, "
                                 "total = total + 90, waiter = ?, waipwd = ?, gelissaat = ?, today = ? "
                                 "WHERE Masa = ? AND hall_name = ?");
    const auto audit = prepared("INSERT INTO Q_bugs (GUN, ZAMAN, garson, username, sebep, URUN_ADI, ADET, hall_name, "
                                "masa, total, adisyon, item_trans, bill_trans, deta) "
                                "VALUES (?, '12:30:00', ?, ?, 'Ekle', ?, 1, ?, ?, 90, 0, '', '', 'Ekle')");
    const QDate today = Clock::today();
    for (auto _ : state) {
        connection.transaction();
        link->exec();
        link->next();
        const double sil = link->value(0).toDouble();
        link->finish();
        for (const QVariant &v : {QVariant(sil), QVariant(Hall), QVariant(table), QVariant(Mercimek)})
            queue->addBindValue(v);
        queue->exec();
        for (const QVariant &v : {QVariant(sil), QVariant(Hall), QVariant(table), QVariant(Mercimek), QVariant(Waiter)})
            line->addBindValue(v);
        line->exec();
        for (const QVariant &v : {QVariant(Waiter), QVariant(Waiter), QVariant(QStringLiteral("12:00:00")),
                                  QVariant(today), QVariant(table), QVariant(Hall)})
            header->addBindValue(v);
        header->exec();
        for (const QVariant &v :
             {QVariant(today), QVariant(Waiter), QVariant(Waiter), QVariant(Mercimek), QVariant(Hall), QVariant(table)})
            audit->addBindValue(v);
        audit->exec();
        connection.commit();
        state.PauseTiming();
        restore(f, size);
        state.ResumeTiming();
    }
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
        for (const int size : {5, 50, 500}) {
            const std::string prefix =
                "window-add/" + std::string(postgres ? "postgres" : "sqlite") + "/" + std::to_string(size) + "/";
            benchmark::RegisterBenchmark((prefix + "project").c_str(), projectRun, postgres, size)
                ->Unit(benchmark::kMicrosecond)
                ->UseRealTime();
            benchmark::RegisterBenchmark((prefix + "floor").c_str(), floorRun, postgres, size)
                ->Unit(benchmark::kMicrosecond)
                ->UseRealTime();
        }
    }
    const int result = molvet::bench::runWithRatios(argc, argv);
    g_floors.clear();
    return result;
}
