/*
 * Builds a database of closed restaurant bills and keeps it open for the caller. One day is made
 * bill by bill through Closing; SQL then multiplies its journal rows into the remaining days. The
 * constructor chooses between a PostgreSQL server, filled anew for each object, and an SQLite
 * file, filled only when no cached one exists. Filling works through m_db, so that pointer must be
 * set first, and seedDay() has to finish before copyDays(), which copies whatever rows the
 * journals hold at that moment.
 */
#include "fill.h"

#include "support/test_database.h"

#include "app/db/connect.h"
#include "app/install.h"
#include "payment/close/close_context.h"
#include "payment/close/closing.h"
#include "platform/clock.h"
#include "sample/sample_restaurant.h"
#include "schema/schema.h"
#include "tests/payment/close/silent_close.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cstdio>
#include <stdexcept>

namespace molvet::bench {

namespace {

// Raise when the fill itself changes, so that a cached file of an older fill is not taken.
constexpr int FillVersion = 1;
constexpr int BillStride = 1000; // a copied day's bill numbers: the first day's plus day x 1000

const QString Hall = QString::fromUtf8(SampleRestaurant::Hall);

// The code and the department are read back with fromLatin1, the name and the category with
// fromUtf8, so a new product needs a plain ASCII code and department.
struct Product {
    const char *code;
    const char *name;
    const char *group;
    const char *category;
    const char *department;
    double price;
    double cost;
};
// The sample restaurant's products, as its menu lists them.
const Product Menu[] = {
    {"1001", "Mercimek Çorbası", "Çorbalar", "Yiyecek", "MUTFAK", 90, 25},
    {"1002", "Ezogelin Çorbası", "Çorbalar", "Yiyecek", "MUTFAK", 90, 25},
    {"2001", "Izgara Köfte", "Ana Yemekler", "Yiyecek", "MUTFAK", 320, 140},
    {"2002", "Tavuk Şiş", "Ana Yemekler", "Yiyecek", "MUTFAK", 280, 110},
    {"2003", "Karışık Izgara", "Ana Yemekler", "Yiyecek", "MUTFAK", 450, 210},
    {"3001", "Sütlaç", "Tatlılar", "Yiyecek", "MUTFAK", 110, 35},
    {"3002", "Künefe", "Tatlılar", "Yiyecek", "MUTFAK", 160, 60},
    {"4001", "Çay", "İçecekler", "İçecek", "BAR", 25, 4},
    {"4002", "Türk Kahvesi", "İçecekler", "İçecek", "BAR", 70, 15},
    {"4003", "Ayran", "İçecekler", "İçecek", "BAR", 40, 10},
    {"4004", "Maden Suyu", "İçecekler", "İçecek", "BAR", 35, 9},
};

// The journals a day of business writes, each with its identity, its day and its bill-number column.
struct Journal {
    const char *table;
    // Left out of the copy's column list, so the database numbers the new rows itself; it also
    // gives the order in which rows are copied.
    const char *identity;
    // Null for a table without a day column to shift, as for Q_yazarkasa_C; its rows then differ
    // between days only by the bill number.
    const char *day;
    const char *bill;
};
const Journal Journals[] = {
    {"Q_adisyon", "ADS_NO", "tarih", "adisyon"},
    {"Q_Items_mov", "S_ID", "tarih", "adsno"},
    {"Q_Customer_details", "KAYIT_NO", "Tarih", "ads"},
    {"Q_Kasa_Detay", "KAYIT_NO", "Tarih", "ADEGIS"},
    {"Q_bugs", "S_ID", "GUN", "adisyon"},
    {"Q_yazarkasa_C", "ID", nullptr, "adsno"},
};

// Both the span and FillVersion are in the name, so 30 days at version 1 gives
// restaurant-30d-v1.db and a raised version simply misses the old file. applicationDirPath() needs
// a living QCoreApplication.
QString cacheFile(int days) {
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../bench-cache");
    QDir().mkpath(dir);
    return QDir(dir).filePath(QStringLiteral("restaurant-%1d-v%2.db").arg(days).arg(FillVersion));
}

// Turns a failed statement into an exception that carries the SQL and the driver's message, so a
// fill cannot go on with a step left out.
void exec(QSqlDatabase connection, const QString &sql) {
    QSqlQuery q(connection);
    if (!q.exec(sql))
        throw std::runtime_error((sql + QStringLiteral(": ") + q.lastError().text()).toStdString());
}

} // namespace

FilledRestaurant::FilledRestaurant(int days, const QByteArray &pgServer) : m_days(days) {
    m_postgres = !pgServer.isEmpty();
    if (m_postgres) {
        // Changes the environment of the whole process, and has to happen before the TestDatabase
        // is constructed.
        qputenv("MOLVET_TEST_PG", pgServer);
        m_pg = std::make_unique<test::TestDatabase>(false);
        m_db = &m_pg->db();
        Schema::ensure(*m_db);
        Installation::ensureRows(*m_db);
        fill();
        return;
    }
    // The variable is gone for the whole process after this, so a caller that also wants a
    // PostgreSQL run must read it before making an SQLite restaurant, as main() in fill_year.cpp
    // does.
    qunsetenv("MOLVET_TEST_PG");
    const QString file = cacheFile(days);
    // Qt's connection names are shared by the process and this one varies only with the day count,
    // so two SQLite restaurants alive together need different spans.
    m_connection = QStringLiteral("bench_fill_%1").arg(days);
    if (!QFile::exists(file)) {
        // Filled beside the cache and renamed when complete, so an interrupted fill leaves no cache.
        const QString partial = file + QStringLiteral(".part");
        // A partial file left by an interrupted fill would already hold tables and rows, so the
        // fill starts from none.
        QFile::remove(partial);
        {
            // The inner scopes end the Db and then the handle c before removeDatabase() below,
            // because Qt requires that nothing still uses a connection when it is removed.
            QSqlDatabase c = openSqlite(partial, m_connection + QStringLiteral("_fill"));
            {
                Db db(c);
                Schema::ensure(db);
                Installation::ensureRows(db);
                // fill() and its helpers reach the database through m_db, so it is lent this local
                // Db and cleared before the local goes out of scope.
                m_db = &db;
                fill();
                m_db = nullptr;
            }
            c.close();
        }
        QSqlDatabase::removeDatabase(m_connection + QStringLiteral("_fill"));
        QFile::rename(partial, file);
    }
    m_owned = std::make_unique<Db>(openSqlite(file, m_connection));
    m_db = m_owned.get();
    Schema::ensure(*m_db); // views made again when their definitions changed since the fill
}

FilledRestaurant::~FilledRestaurant() {
    // The Db objects go first, as they use the connections. On SQLite the connection is then
    // closed through a temporary handle, which is gone by the end of its statement, before the
    // name is removed. On PostgreSQL m_connection is empty and there is nothing more to do here.
    m_owned.reset();
    m_pg.reset();
    if (!m_connection.isEmpty()) {
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
    }
}

void FilledRestaurant::fill() {
    std::fprintf(stderr, "filling %d days of %d bills on %s...\n", m_days, BillsPerDay,
                 m_postgres ? "PostgreSQL" : "SQLite");
    SampleRestaurant::load(*m_db, m_printers.path(), QStringLiteral("BENCH"));
    seedDay();
    copyDays();
    if (!m_postgres) {
        // SQLite stores these planner statistics in the database file, so a run that opens the
        // cached file has them without analysing again.
        exec(m_db->connection(), QStringLiteral("ANALYZE"));
        return;
    }
    // What the server would otherwise do in the middle of the timings: autovacuum setting the copied
    // rows' hint bits and visibility, and the checkpointer writing out the pages that dirtied. The
    // checkpoint needs a superuser (or pg_checkpoint): on another server it is left to the server.
    exec(m_db->connection(), QStringLiteral("VACUUM ANALYZE"));
    // Run on a plain QSqlQuery because exec() would throw, and a refusal is acceptable here.
    QSqlQuery(m_db->connection()).exec(QStringLiteral("CHECKPOINT"));
}

void FilledRestaurant::seedDay() {
    Db &db = *m_db;
    db.transaction([&] {
        // Two ingredients per product, raw goods of their own group.
        const char *goods[][2] = {{"9001", "Un"}, {"9002", "Et"}, {"9003", "Süt"}, {"9004", "Şeker"}};
        for (const auto &g : goods)
            db.exec(QStringLiteral("INSERT INTO Q_ITEMS (KODU, ADI, GRUP, BIRIM, SFIYAT, MALIYET, KDV, URUN) "
                                   "VALUES (?, ?, 'Hammadde', 'Kg', 0, 50, 10, 0)"),
                    {QString::fromLatin1(g[0]), QString::fromUtf8(g[1])});
        // n runs on across the products, so the ingredients go round in pairs: 1001 gets 9001 and
        // 9002, 1002 gets 9003 and 9004, 2001 starts again at 9001. Each row costs 0.1 x 50 = 5.
        int n = 0;
        for (const Product &p : Menu)
            for (int k = 0; k < 2; ++k, ++n)
                db.exec(QStringLiteral("INSERT INTO Q_ITEMS_DETAY (ReceteKodu, StokKodu, StokAdi, Fiyati, Miktar, "
                                       "Tutar) VALUES (?, ?, ?, 50, 0.1, 5)"),
                        {QString::fromLatin1(p.code), QString::fromLatin1(goods[n % 4][0]),
                         QString::fromUtf8(goods[n % 4][1])});
    });

    test::Quiet prompts;
    test::NoPrints prints;
    const QString table = QStringLiteral("5");
    const QString waiter = QStringLiteral("Ali Garson");
    const QDateTime opening(FillFirstDay, QTime(7, 0));
    for (int b = 0; b < BillsPerDay; ++b) {
        // Spread over the business day, 07:00 to 06:55 the next morning.
        const QDateTime at = opening.addSecs(qint64(b) * 24 * 3600 / BillsPerDay);
        // Pinned so that the times written below are the bill's own. With 300 bills the step is
        // 288 seconds: bill 212 falls at 23:57:36 and bill 213 at 00:02:24, so from there on
        // at.date() is 2 January although the business day is the same.
        Clock::pin(at);
        Context ctx;
        ctx.pos_ed = Hall;
        ctx.masano = table;
        ctx.cash_ed = QString::fromUtf8(SampleRestaurant::CashierName);
        ctx.lblpcadi = QStringLiteral("BENCH");
        ctx.adi_ed = db.allocateBillNumber();
        // A copy adds 1000 per day: bill 300 becomes 1300 on the next day, which a first-day bill
        // numbered 1300 would already occupy.
        if (ctx.adi_ed >= BillStride)
            throw std::runtime_error("the first day's bill numbers must stay below the copies' stride");
        double total = 0;
        db.transaction([&] {
            for (int l = 0; l < LinesPerBill; ++l) {
                // The menu has 11 products and the step of 3 shares no factor with 11, so the ten
                // lines of a bill are ten different products. Bill 0 takes indexes 0, 3, 6, 9, 1,
                // 4, 7, 10, 2, 5. Quantities alternate between 1 and 2.
                const Product &p = Menu[(b * 7 + l * 3) % std::size(Menu)];
                const double adet = 1 + (b + l) % 2;
                total += adet * p.price;
                db.exec(QStringLiteral("INSERT INTO Q_master_detay (hall_name, Masa, ReceteKodu, ReceteAdi, categori, "
                                       "department, fatura, mal, bfiyat, adet, total, yaz, sip_time, waiter, Adsno) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?)"),
                        {Hall, table, QString::fromLatin1(p.code), QString::fromUtf8(p.name),
                         QString::fromUtf8(p.category), QString::fromLatin1(p.department),
                         QString::fromUtf8(p.category), p.cost, p.price, adet, adet * p.price, Clock::timeText(),
                         waiter, ctx.adi_ed});
                db.exec(QStringLiteral("INSERT INTO Q_bugs (GUN, ZAMAN, garson, username, sebep, URUN_ADI, ADET, "
                                       "hall_name, masa, total, adisyon, deta) "
                                       "VALUES (?, ?, ?, ?, 'Ekle', ?, ?, ?, ?, ?, ?, 'Ekle')"),
                        {at.date(), Clock::timeText(), waiter, waiter, QString::fromUtf8(p.name), adet, Hall, table,
                         adet * p.price, ctx.adi_ed});
            }
            // Bills 3, 13, 23 and so on, 30 a day, get an extra audit row for a returned tea. It
            // does not reduce total, so the payments below still match the bill's lines.
            if (b % 10 == 3)
                db.exec(QStringLiteral("INSERT INTO Q_bugs (GUN, ZAMAN, garson, username, sebep, URUN_ADI, ADET, "
                                       "hall_name, masa, total, adisyon, deta) "
                                       "VALUES (?, ?, ?, ?, 'Iade', 'Çay', 1, ?, ?, 25, ?, 'Soğuk')"),
                        {at.date(), Clock::timeText(), waiter, waiter, Hall, table, ctx.adi_ed});
            // The table row must carry the same number and total as the lines just inserted, so it
            // is updated in their transaction, before the close begins.
            db.exec(QStringLiteral("UPDATE Q_master_table SET waiter = ?, Adsno = ?, total = ?, subtotal = ? "
                                   "WHERE hall_name = ? AND Masa = ?"),
                    {waiter, ctx.adi_ed, total, total, Hall, table});
        });
        Closing closing(db, closeRequest(ctx), prompts, prints);
        CloseResult result;
        // Tested first, because these bills also fit one of the branches below: bill 7 would
        // otherwise go by card. Of 300 bills, 15 are complimentary and 95 each are paid by card,
        // split, and in cash. Ten different products come to well over 100, so the cash part of a
        // split stays positive.
        if (b % 20 == 7)
            result = closing.closeFree(FreeCloseKind::Complimentary, at.date());
        else if (b % 3 == 1)
            result = closing.closeTable({{QStringLiteral("KREDI KARTI"), total}}, at.date());
        else if (b % 3 == 2)
            result = closing.closeTable({{QStringLiteral("NAKIT"), total - 100}, {QStringLiteral("KREDI KARTI"), 100}},
                                        at.date());
        else
            result = closing.closeTable({{QStringLiteral("NAKIT"), total}}, at.date());
        // Every bill uses table 5, so going on after a stopped close would put the next bill's
        // lines on a table still occupied.
        if (!result.closed())
            throw std::runtime_error("the fill's close stopped");
    }
    Clock::unpin();
}

void FilledRestaurant::copyDays() {
    // With a single day the VALUES list below would be empty, which is not valid SQL.
    if (m_days <= 1)
        return;
    Db &db = *m_db;
    QSqlDatabase c = db.connection();
    db.transaction([&] {
        // Holds one number per copied day: a span of 3 days gives (1), (2), and the cross join
        // then yields each first-day row twice more.
        exec(c, QStringLiteral("CREATE TABLE fill_days (n INTEGER)"));
        QString values;
        for (int n = 1; n < m_days; ++n)
            values += (n > 1 ? QStringLiteral(", (") : QStringLiteral("(")) + QString::number(n) + u')';
        exec(c, QStringLiteral("INSERT INTO fill_days (n) VALUES ") + values);
        for (const Journal &j : Journals) {
            const QString table = QString::fromLatin1(j.table);
            // PostgreSQL folds unquoted names to lower case, so the catalogue lookup needs the
            // lower-case form while the SQL text can keep the mixed one.
            const QSqlRecord record = c.record(m_postgres ? table.toLower() : table);
            if (record.isEmpty())
                throw std::runtime_error("no table " + table.toStdString());
            QStringList columns, selected;
            for (int i = 0; i < record.count(); ++i) {
                const QString name = record.fieldName(i);
                if (name.compare(QLatin1String(j.identity), Qt::CaseInsensitive) == 0)
                    continue;
                // columns and selected must grow together, one entry each per field, since the
                // INSERT matches them by position.
                columns << name;
                // In PostgreSQL adding an integer to a date adds days; SQLite needs a date()
                // modifier. With n = 3, 2025-01-01 becomes 2025-01-04 in both.
                if (j.day && name.compare(QLatin1String(j.day), Qt::CaseInsensitive) == 0)
                    selected << (m_postgres ? QStringLiteral("x.%1 + d.n").arg(name)
                                            : QStringLiteral("date(x.%1, '+' || d.n || ' days')").arg(name));
                else if (name.compare(QLatin1String(j.bill), Qt::CaseInsensitive) == 0)
                    selected << QStringLiteral("x.%1 + d.n * %2").arg(name).arg(BillStride);
                else
                    selected << QStringLiteral("x.") + name;
            }
            // One statement makes all the days, so it reads only the first day's rows; a statement
            // per day would copy earlier copies too. The order inserts the rows day after day,
            // each day in the first day's sequence.
            exec(c, QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 x CROSS JOIN fill_days d ORDER BY d.n, x.%4")
                        .arg(table, columns.join(u", "), selected.join(u", "), QString::fromLatin1(j.identity)));
        }
        exec(c, QStringLiteral("DROP TABLE fill_days"));
    });
}

} // namespace molvet::bench
