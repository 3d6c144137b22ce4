// Table and item transfers on the database: every row of both tables compared field by field with
// values worked out by hand, the refusals that change nothing, and terminal programs transferring onto
// one table while others add to it.
#include "support/fixtures.h"
#include "support/terminal_programs.h"

#include "app/context.h"
#include "app/db/db.h"
#include "tableservice/common/totals.h"
#include "tableservice/ekle/order_entry.h"
#include "tableservice/returns/returns.h"
#include "tableservice/transfer/transfer_context.h"
#include "tableservice/transfer/transfers.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlField>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

using namespace molvet;

namespace {

const QString Salon = QString::fromUtf8(SampleRestaurant::Hall);
const QString Bahce = QString::fromUtf8(SampleRestaurant::Garden);
const QString Cashier = QString::fromUtf8(SampleRestaurant::CashierName);
const QString Ali = QStringLiteral("Ali Garson");
const QString Veli = QStringLiteral("Veli Garson");

using Row = QList<QPair<const char *, QVariant>>;

struct TransferTest : test::SampleDbTest {
    Context ctx;

    void SetUp() override {
        test::SampleDbTest::SetUp();
        ctx.cash_ed = Cashier;
    }

    void exec(const QString &sql, const QVariantList &values = {}) { db().exec(sql, values); }
    double value(const QString &sql, const QVariantList &values = {}) { return db().scalar(sql, values).toDouble(); }

    qint64 addLine(const TableRef &at, const QString &code, const QString &name, double adet, double bfiyat, double mal,
                   int yaz, double sil, bool queued = false) {
        exec(QStringLiteral("INSERT INTO Q_master_detay (hall_name, Masa, sil, ReceteKodu, ReceteAdi, categori, "
                            "department, mal, bfiyat, adet, total, yaz, sip_time, waiter, fatura) "
                            "VALUES (?, ?, ?, ?, ?, 'Yiyecek', 'MUTFAK', ?, ?, ?, ?, ?, '12:05:00', ?, 'F1')"),
             {at.hall, at.table, sil, code, name, mal, bfiyat, adet, bfiyat * adet, yaz, Ali});
        if (queued)
            exec(QStringLiteral("INSERT INTO Q_master_delete (hall_name, masa, sil, ReceteKodu, ReceteAdi, category, "
                                "department, adet, total, gndr, articel_id) "
                                "VALUES (?, ?, ?, ?, ?, 'Yiyecek', 'MUTFAK', ?, ?, 'gonder', 7)"),
                 {at.hall, at.table, sil, code, name, adet, bfiyat * adet});
        return db().scalar(QStringLiteral("SELECT MAX(QD_ID) FROM Q_master_detay")).toLongLong();
    }

    // Each column of the row compared with its expected value (numbers to the cent).
    void expectRow(const QString &what, const QString &sql, const QVariantList &key, const Row &expected) {
        SCOPED_TRACE(what.toStdString());
        const QList<QSqlRecord> rows = db().rows(sql, key);
        ASSERT_EQ(rows.size(), 1);
        for (const auto &[column, want] : expected) {
            SCOPED_TRACE(column);
            const QVariant got = rows.first().value(QString::fromLatin1(column));
            if (want.typeId() == QMetaType::Double || want.typeId() == QMetaType::Int)
                EXPECT_EQ(qRound64(got.toDouble() * 100), qRound64(want.toDouble() * 100))
                    << got.toString().toStdString();
            else if (want.typeId() == QMetaType::QDate)
                EXPECT_EQ(got.toDate(), want.toDate());
            else
                EXPECT_EQ(got.toString(), want.toString());
        }
    }
    void expectHeader(const TableRef &t, const Row &expected) {
        expectRow(t.hall + QLatin1Char(' ') + t.table,
                  QStringLiteral("SELECT * FROM Q_master_table WHERE hall_name = ? AND Masa = ?"), {t.hall, t.table},
                  expected);
    }
    // The lines of a table in order: name, quantity, total, cost.
    QStringList lines(const TableRef &t) {
        QStringList out;
        for (const QSqlRecord &r :
             db().rows(QStringLiteral("SELECT ReceteAdi, adet, total, mal, bfiyat, yaz, sil, sip_time, waiter, fatura "
                                      "FROM Q_master_detay WHERE hall_name = ? AND Masa = ? ORDER BY QD_ID"),
                       {t.hall, t.table}))
            out << QStringLiteral("%1 %2x%3=%4 mal %5 yaz %6 sil %7 %8 %9 %10")
                       .arg(r.value(0).toString())
                       .arg(r.value(1).toDouble())
                       .arg(r.value(4).toDouble())
                       .arg(r.value(2).toDouble())
                       .arg(r.value(3).toDouble())
                       .arg(r.value(5).toInt())
                       .arg(r.value(6).toDouble())
                       .arg(r.value(7).toString(), r.value(8).toString(), r.value(9).toString());
        return out;
    }
    QStringList queue(const TableRef &t) {
        QStringList out;
        for (const QSqlRecord &r : db().rows(QStringLiteral("SELECT ReceteAdi, adet, total, gndr, iade, articel_id "
                                                            "FROM Q_master_delete WHERE hall_name = ? AND masa = ? "
                                                            "ORDER BY QT_ID"),
                                             {t.hall, t.table}))
            out << QStringLiteral("%1 %2 %3 %4 %5 %6")
                       .arg(r.value(0).toString())
                       .arg(r.value(1).toDouble())
                       .arg(r.value(2).toDouble())
                       .arg(r.value(3).toString())
                       .arg(r.value(4).toInt())
                       .arg(r.value(5).toInt());
        return out;
    }
    int count(const QString &table, const TableRef &t, const char *masa = "Masa") {
        return db()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE hall_name = ? AND %2 = ?")
                        .arg(table, QString::fromLatin1(masa)),
                    {t.hall, t.table})
            .toInt();
    }
};

// The bill of SALON 3 (printed as bill 57, a 10 % discount, covers, an unsent line, a held course item,
// an official-bill return and its discount giver) moved onto the occupied BAHÇE 21; then 2 of the 3 teas
// of BAHÇE 21 moved back to the now free SALON 3.
TEST_F(TransferTest, TableOntoAnOccupiedTableInAnotherHallThenTwoOfThreeBack) {
    const TableRef s{Salon, QStringLiteral("3")};
    const TableRef t{Bahce, QStringLiteral("21")};
    exec(QStringLiteral("UPDATE Q_Admin SET add_service_percent = 10 WHERE hall_name = ?"), {Bahce});
    // Lines 100 + 40 = 140; discount 14; cover 10: due 136.
    exec(QStringLiteral("UPDATE Q_master_table SET waiter = ?, waipwd = ?, gelissaat = '12:00:00', today = ?, "
                        "pax = 2, kuv_tut = 10, total = 140, subtotal = 136, indpercent = 10, indtotal = 14, "
                        "Adsno = 57, adisyaz = 1, on_odeme = 5, ma_baslik = 1, servtotal = 3 "
                        "WHERE hall_name = ? AND Masa = ?"),
         {Ali, Ali, QDate(2026, 12, 16), s.hall, s.table});
    addLine(s, "2001", "Izgara Köfte", 1, 100, 40, 1, 11);
    addLine(s, "3001", "Ayran", 2, 20, 10, 0, 12, true);
    exec(QStringLiteral("INSERT INTO Q_mars (hall_name, Masa, MADI, adet) VALUES (?, ?, 'Izgara Köfte', 1)"),
         {s.hall, s.table});
    exec(QStringLiteral("INSERT INTO Q_master_detay_MA (hall_name, Masa, ReceteAdi, adet, total) "
                        "VALUES (?, ?, 'Ayran', -1, -20)"),
         {s.hall, s.table});
    exec(QStringLiteral("INSERT INTO Q_disc_kdr (waiter, hall_name, masa) VALUES ('Mehmet Müdür', ?, ?)"),
         {s.hall, s.table});
    exec(QStringLiteral("INSERT INTO Q_adisyon (adisyon, islem, detay, hall_name, masa) "
                        "VALUES (57, 'Adisyon', '', ?, ?)"),
         {s.hall, s.table});
    // Three unsent teas at 20 and a cover of 5: due 65.
    exec(QStringLiteral("UPDATE Q_master_table SET waiter = ?, waipwd = ?, gelissaat = '11:00:00', pax = 1, "
                        "kuv_tut = 5, total = 60, subtotal = 65, adisyaz = 1 WHERE hall_name = ? AND Masa = ?"),
         {Veli, Veli, t.hall, t.table});
    const qint64 tea = addLine(t, "3002", "Çay", 3, 20, 9, 0, 13, true);

    const TransferResult moved = Transfers(db(), transferRequest(ctx)).moveTable(s, t);
    ASSERT_TRUE(moved.done());

    // Lines 200, the source's 10 % discount 20, BAHÇE's 10 % service 20, covers 15: due 215.
    expectHeader(t, {{"waiter", Ali},
                     {"waipwd", Ali},
                     {"gelissaat", "12:00:00"},
                     {"today", QDate(2026, 12, 16)},
                     {"HESADI", ""},
                     {"pax", 3.0},
                     {"kuv_tut", 15.0},
                     {"total", 200.0},
                     {"subtotal", 215.0},
                     {"indpercent", 10.0},
                     {"indtotal", 20.0},
                     {"manindyuz", 0.0},
                     {"manser", 0.0},
                     {"servpercent", 10.0},
                     {"on_odeme", 5.0},
                     {"Adsno", 57.0},
                     {"adisyaz", 0}});
    expectHeader(s, {{"waiter", ""},
                     {"waipwd", ""},
                     {"HESADI", ""},
                     {"gelissaat", "0"},
                     {"pax", 0.0},
                     {"kuv_tut", 0.0},
                     {"total", 0.0},
                     {"subtotal", 0.0},
                     {"indpercent", 0.0},
                     {"indtotal", 0.0},
                     {"servpercent", 0.0},
                     {"servtotal", 0.0},
                     {"Adsno", 0.0},
                     {"adisyaz", 0},
                     {"on_odeme", 0.0},
                     {"ma_baslik", 0}});
    EXPECT_EQ(lines(t), (QStringList{"Çay 3x20=60 mal 9 yaz 0 sil 13 12:05:00 Ali Garson F1",
                                     "Izgara Köfte 1x100=100 mal 40 yaz 1 sil 11 12:05:00 Ali Garson F1",
                                     "Ayran 2x20=40 mal 10 yaz 0 sil 12 12:05:00 Ali Garson F1"}));
    EXPECT_EQ(queue(t), (QStringList{"Çay 3 60 gonder 0 7", "Ayran 2 40 gonder 0 7"}));
    EXPECT_TRUE(lines(s).isEmpty());
    EXPECT_TRUE(queue(s).isEmpty());
    // Nothing of the bill stays under SALON 3 for the next guests.
    for (const char *table : {"Q_mars", "Q_master_detay_MA"}) {
        EXPECT_EQ(count(QString::fromLatin1(table), s), 0) << table;
        EXPECT_EQ(count(QString::fromLatin1(table), t), 1) << table;
    }
    EXPECT_EQ(count(QStringLiteral("Q_disc_kdr"), s, "masa"), 0);
    expectRow("discount giver", QStringLiteral("SELECT waiter FROM Q_disc_kdr WHERE hall_name = ? AND masa = ?"),
              {t.hall, t.table}, {{"waiter", "Mehmet Müdür"}});
    expectRow("journal", QStringLiteral("SELECT islem, detay FROM Q_adisyon WHERE adisyon = ?"), {57},
              {{"islem", "Transfer"}, {"detay", "21 Transfer "}});
    expectRow("audit", QStringLiteral("SELECT * FROM Q_bugs WHERE sebep = 'H.Trans'"), {},
              {{"garson", Cashier},
               {"username", Cashier},
               {"URUN_ADI", "BAHÇE 21"},
               {"ADET", 60.0},
               {"hall_name", Bahce},
               {"masa", "21"},
               {"total", 60.0},
               {"bill_trans", "BAHÇE  21"},
               {"item_trans", ""},
               {"deta", "SALON 3 Tutar 136 Ads:57"},
               {"GUN", QDate(2026, 12, 16)},
               {"ZAMAN", "12:30:00"}});

    // 2 of the 3 teas: 40 and a cost of 6 go, 20 and 3 stay; the queue row is split with them.
    ctx.masahar = TableHeader();
    const TransferResult item = Transfers(db(), transferRequest(ctx)).moveItem(t, tea, s, 2.0, Veli);
    ASSERT_TRUE(item.done());
    EXPECT_EQ(lines(t), (QStringList{"Çay 1x20=20 mal 3 yaz 0 sil 13 12:05:00 Ali Garson F1",
                                     "Izgara Köfte 1x100=100 mal 40 yaz 1 sil 11 12:05:00 Ali Garson F1",
                                     "Ayran 2x20=40 mal 10 yaz 0 sil 12 12:05:00 Ali Garson F1"}));
    EXPECT_EQ(lines(s), (QStringList{"Çay 2x20=40 mal 6 yaz 0 sil 13 12:05:00 Ali Garson F1"}));
    EXPECT_EQ(queue(t), (QStringList{"Çay 1 20 gonder 0 7", "Ayran 2 40 gonder 0 7"}));
    EXPECT_EQ(queue(s), (QStringList{"Çay 2 40 gonder 0 7"}));
    // Source: lines 160, discount 16, service 16, covers 15: due 175.
    expectHeader(t, {{"total", 160.0},
                     {"subtotal", 175.0},
                     {"indtotal", 16.0},
                     {"servpercent", 10.0},
                     {"waiter", Ali},
                     {"adisyaz", 0}});
    // The free target is opened for the user who gave the code, now.
    expectHeader(s, {{"total", 40.0},
                     {"subtotal", 40.0},
                     {"indtotal", 0.0},
                     {"waiter", Veli},
                     {"waipwd", Veli},
                     {"gelissaat", "12:30:00"},
                     {"today", QDate(2026, 12, 16)},
                     {"adisyaz", 0}});
    expectRow("audit", QStringLiteral("SELECT * FROM Q_bugs WHERE sebep = 'U.Trans'"), {},
              {{"URUN_ADI", "Çay"},
               {"ADET", 2.0},
               {"hall_name", Salon},
               {"masa", "3"},
               {"total", 0.0},
               {"item_trans", "SALON  3"},
               {"bill_trans", ""},
               {"deta", "POS: BAHÇE:Masa 21"}});
}

// A line moved whole goes with its queue row; the rest of the table stays as it was.
TEST_F(TransferTest, WholeLineTakesItsQueueRow) {
    const TableRef s{Salon, QStringLiteral("1")};
    const TableRef t{Salon, QStringLiteral("2")};
    exec(QStringLiteral("UPDATE Q_master_table SET waiter = ?, total = 130, subtotal = 130 "
                        "WHERE hall_name = ? AND Masa IN ('1', '2')"),
         {Ali, Salon});
    const qint64 soup = addLine(s, "1001", "Mercimek Çorbası", 1, 30, 12, 0, 21, true);
    addLine(s, "2001", "Izgara Köfte", 1, 100, 40, 0, 22, true);
    addLine(t, "2001", "Izgara Köfte", 1, 100, 40, 1, 23);
    exec(QStringLiteral("UPDATE Q_master_table SET total = 100, subtotal = 100 WHERE hall_name = ? AND Masa = '2'"),
         {Salon});

    ASSERT_TRUE(Transfers(db(), transferRequest(ctx)).moveItem(s, soup, t, std::nullopt, std::nullopt).done());
    EXPECT_EQ(queue(s), QStringList{"Izgara Köfte 1 100 gonder 0 7"});
    EXPECT_EQ(queue(t), QStringList{"Mercimek Çorbası 1 30 gonder 0 7"});
    EXPECT_EQ(lines(s).size(), 1);
    EXPECT_EQ(lines(t).last(), "Mercimek Çorbası 1x30=30 mal 12 yaz 0 sil 21 12:05:00 Ali Garson F1");
    expectHeader(s, {{"total", 100.0}, {"subtotal", 100.0}, {"waiter", Ali}});
    expectHeader(t, {{"total", 130.0}, {"subtotal", 130.0}, {"waiter", Ali}});
}

// The stops inside the transaction change nothing: the line gone, more than it holds, more than the
// source's amount due, a source without lines, one table for both.
TEST_F(TransferTest, StopsChangeNothing) {
    const TableRef s{Salon, QStringLiteral("1")};
    const TableRef t{Salon, QStringLiteral("2")};
    exec(QStringLiteral("UPDATE Q_master_table SET waiter = ?, total = 60, subtotal = 50 "
                        "WHERE hall_name = ? AND Masa = '1'"),
         {Ali, Salon});
    const qint64 line = addLine(s, "3002", "Çay", 3, 20, 9, 1, 5);
    const QStringList before = lines(s);
    using O = TransferResult::Outcome;
    struct Case {
        const char *what;
        std::function<TransferResult(Transfers &)> run;
        O outcome;
    } cases[] = {
        {"line gone", [&](Transfers &x) { return x.moveItem(s, line + 1, t, 1.0, std::nullopt); }, O::LineGone},
        {"more than the line", [&](Transfers &x) { return x.moveItem(s, line, t, 4.0, std::nullopt); }, O::TooMany},
        {"over the amount due", [&](Transfers &x) { return x.moveItem(s, line, t, 1.0, std::nullopt); },
         O::OverSubtotal},
        {"same table", [&](Transfers &x) { return x.moveTable(s, s); }, O::SameTable},
        {"source without lines", [&](Transfers &x) { return x.moveTable(t, s); }, O::SourceEmpty},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Transfers transfers(db(), transferRequest(ctx));
        EXPECT_EQ(c.run(transfers).outcome, c.outcome);
        EXPECT_EQ(lines(s), before);
        EXPECT_TRUE(lines(t).isEmpty());
        expectHeader(s, {{"waiter", Ali}, {"total", 60.0}, {"subtotal", 50.0}});
        expectHeader(t, {{"waiter", ""}, {"total", 0.0}});
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Q_bugs")), 0);
    }
}

struct TransferTerminals : TransferTest {
    // Runs the terminal programs at once; each must finish every round. Returns what each printed.
    QStringList runTerminals(int terminals, const QString &mode, int rounds) {
        QStringList printed;
        const QString go = QDir(database.dir()).filePath(QStringLiteral("go-") + mode);
        QList<QStringList> arguments;
        for (int i = 0; i < terminals; ++i)
            arguments << QStringList{test::probeTarget(database, db()), mode, QString::number(i + 1),
                                     QString::number(rounds), go};
        for (const QByteArray &out :
             test::runTerminalPrograms(QStringLiteral(MOLVET_TRANSFER_PROBE), arguments, go, 90000)) {
            printed.append(QString::fromLatin1(out));
            EXPECT_EQ(printed.last().count(QLatin1Char('T')), rounds);
        }
        return printed;
    }
    // Every header holds the sum of its lines (no service, discount or covers in these halls).
    void expectHeadersHoldTheirLines() {
        for (const QSqlRecord &r : db().rows(QStringLiteral(
                 "SELECT h.hall_name, h.Masa, h.total, h.subtotal, "
                 "(SELECT COALESCE(SUM(d.total), 0) FROM Q_master_detay d WHERE d.hall_name = h.hall_name "
                 "AND d.Masa = h.Masa) AS lines FROM Q_master_table h"))) {
            SCOPED_TRACE((r.value(0).toString() + QLatin1Char(' ') + r.value(1).toString()).toStdString());
            EXPECT_EQ(qRound64(r.value(2).toDouble() * 100), qRound64(r.value(4).toDouble() * 100));
            EXPECT_EQ(qRound64(r.value(3).toDouble() * 100), qRound64(r.value(4).toDouble() * 100));
        }
    }
};

// Eight terminal programs at once, each on a table of its own in SALON, every round: two soups onto
// its table, one of them moved onto BAHÇE 21, a soup added to BAHÇE 21 directly, then its whole table
// moved onto BAHÇE 21. Nothing is lost, and every header holds the sum of its lines.
TEST_F(TransferTerminals, TransferringOntoOneTableWhileAddingToItLosesNothing) {
    constexpr int Terminals = 8;
    constexpr int Rounds = 4;
    runTerminals(Terminals, QStringLiteral("gather"), Rounds);
    const TableRef t{Bahce, QStringLiteral("21")};
    // Three soups at 90 a round on each terminal, all on BAHÇE 21.
    EXPECT_EQ(value(QStringLiteral("SELECT SUM(adet) FROM Q_master_detay WHERE hall_name = ? AND Masa = ?"),
                    {t.hall, t.table}),
              Terminals * Rounds * 3);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Q_master_detay WHERE hall_name <> ? OR Masa <> ?"),
                    {t.hall, t.table}),
              0);
    expectHeader(t, {{"total", Terminals * Rounds * 3 * 90.0}, {"subtotal", Terminals * Rounds * 3 * 90.0}});
    expectHeadersHoldTheirLines();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Q_bugs WHERE sebep = 'H.Trans'")), Terminals * Rounds);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Q_bugs WHERE sebep = 'U.Trans'")), Terminals * Rounds);
}

// Terminals moving lines between two tables in both directions at once take the two headers in the
// same order, so none of them ever waits for another for good.
TEST_F(TransferTerminals, TransfersBothWaysBetweenTwoTablesNeverDeadlock) {
    constexpr int Terminals = 8;
    constexpr int Rounds = 10;
    runTerminals(Terminals, QStringLiteral("swap"), Rounds);
    EXPECT_EQ(value(QStringLiteral("SELECT SUM(adet) FROM Q_master_detay")), Terminals * Rounds);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Q_bugs WHERE sebep = 'U.Trans'")), Terminals * Rounds);
    expectHeadersHoldTheirLines();
}

// Eight terminal programs at once on three tables of SALON, each round on the next table: two soups
// added, the table sent and one sent soup returned, a unit moved onto the following table, and every
// third round the whole table moved there, the totals recomputed after each step as the main window
// does. Every unit added and not returned is on a table once, every header holds the sum of its
// lines, and every return and transfer left its audit row.
TEST_F(TransferTerminals, AddsReturnsAndTransfersOnSharedTablesLoseNothing) {
    constexpr int Terminals = 8;
    constexpr int Rounds = 9;
    double added = 0, returned = 0;
    int items = 0, tables = 0;
    for (const QString &printed : runTerminals(Terminals, QStringLiteral("mix"), Rounds)) {
        const QStringList units = printed.section(QStringLiteral("units "), 1).trimmed().split(QLatin1Char(' '));
        ASSERT_EQ(units.size(), 4) << printed.toStdString();
        added += units.at(0).toDouble();
        returned += units.at(1).toDouble();
        items += units.at(2).toInt();
        tables += units.at(3).toInt();
    }
    EXPECT_EQ(added, Terminals * Rounds * 2);
    // A table moved away by another terminal meanwhile leaves nothing to return or move that round.
    EXPECT_GT(returned, 0);
    EXPECT_GT(items, 0);
    EXPECT_EQ(value(QStringLiteral("SELECT COALESCE(SUM(adet), 0) FROM Q_master_detay")), added - returned);
    EXPECT_EQ(value(QStringLiteral("SELECT COALESCE(SUM(total), 0) FROM Q_master_detay")), (added - returned) * 90);
    expectHeadersHoldTheirLines();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Q_bugs WHERE sebep = 'Ekle'")), Terminals * Rounds);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Q_bugs WHERE sebep = 'U.Trans'")), items);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Q_bugs WHERE sebep = 'H.Trans'")), tables);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Q_master_detay_MA")), returned);
}

// The main window recomputes its table's totals on a connection outside a transaction. A
// recomputation that starts while another terminal's transaction holds the table (moving it away,
// adding to it, returning from it) must not write the amounts it read before that commit: the
// header then holds the sum of its lines. SQLite's write transaction shuts every other writer out
// from its start, so only the server shows the overlap.
TEST_F(TransferTest, RecomputationDuringAnotherTerminalsWriteKeepsItsResult) {
    if (!database.isPostgres())
        GTEST_SKIP() << "one writer at a time on SQLite";
    const TableRef s{Salon, QStringLiteral("5")};
    const TableRef t{Salon, QStringLiteral("6")};
    struct Case {
        const char *what;
        std::function<void(Db &, qint64 line)> write;
    } cases[] = {
        {"table moved away",
         [&](Db &d, qint64) { ASSERT_TRUE(Transfers(d, transferRequest(ctx)).moveTable(s, t).done()); }},
        {"line added",
         [&](Db &d, qint64) {
             LineRequest r;
             r.grup = QStringLiteral("Çorbalar");
             r.urun = QStringLiteral("Mercimek Çorbası");
             r.price = 90;
             r.quantity = 1;
             r.waiter = Ali;
             r.opening = {Ali, Ali, QStringLiteral("12:00:00")};
             ASSERT_EQ(OrderEntry(d, {ctx.adi_ed}).add(s, r), AddResult::Added);
         }},
        {"sent line returned",
         [&](Db &d, qint64 line) {
             Returns::Request r;
             r.QD_ID = static_cast<double>(line);
             r.quantity = 1;
             r.auditWaiter = Cashier;
             r.cashier = Cashier;
             r.day = QDate::currentDate();
             ASSERT_EQ(Returns(d, s).giveBack(r).result, Returns::Outcome::Result::Returned);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        exec(QStringLiteral("DELETE FROM Q_master_detay"));
        exec(QStringLiteral("UPDATE Q_master_table SET waiter = '', total = 0, subtotal = 0"));
        const qint64 line = addLine(s, QStringLiteral("1001"), QStringLiteral("Mercimek Çorbası"), 2, 90, 60, 1, 1);
        exec(QStringLiteral("UPDATE Q_master_table SET waiter = ?, total = 180, subtotal = 180 "
                            "WHERE hall_name = ? AND Masa = ?"),
             {Ali, s.hall, s.table});

        std::atomic<qint64> pid{0};
        QString error;
        std::unique_ptr<QThread> recomputing(QThread::create([&] {
            {
                Db other(database.openAnother(QStringLiteral("recompute")));
                pid = other.scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
                try {
                    Totals(other).recompute(s.hall, s.table, TotalsKind::CurrentTable);
                } catch (const DbError &e) {
                    error = e.message();
                }
            }
            QSqlDatabase::removeDatabase(QStringLiteral("recompute"));
        }));
        {
            Db watch(database.openAnother(QStringLiteral("watch")));
            db().transaction([&] {
                c.write(db(), line);
                recomputing->start();
                // Until the recomputation waits for this transaction's lock on the header.
                QString waiting;
                for (int i = 0; i < 1000 && waiting != QLatin1String("Lock"); ++i) {
                    QThread::msleep(10);
                    if (pid != 0)
                        waiting = watch
                                      .scalar(QStringLiteral("SELECT wait_event_type FROM pg_stat_activity "
                                                             "WHERE pid = ?"),
                                              {pid.load()})
                                      .toString();
                }
                EXPECT_EQ(waiting, QStringLiteral("Lock"));
            });
        }
        QSqlDatabase::removeDatabase(QStringLiteral("watch"));
        ASSERT_TRUE(recomputing->wait(30000));
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        const double lines =
            value(QStringLiteral("SELECT COALESCE(SUM(total), 0) FROM Q_master_detay WHERE hall_name = ? AND Masa = ?"),
                  {s.hall, s.table});
        expectHeader(s, {{"total", lines}, {"subtotal", lines}});
    }
}

} // namespace
