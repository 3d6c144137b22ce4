// The add's decisions against other terminals: terminal programs adding to the same table at once
// keep the prepaid credit, the first-line price and the daily stock exactly, and an add against the
// removal of a queued line never dead-locks.
#include "support/fixtures.h"
#include "support/terminal_programs.h"

#include "app/context.h"
#include "app/db/db.h"
#include "tableservice/ekle/order_entry.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

using namespace molvet;

namespace {

const QString Salon = QString::fromUtf8(SampleRestaurant::Hall);
const QString Soups = QStringLiteral("Çorbalar");
const QString Mercimek = QStringLiteral("Mercimek Çorbası");
const QString Ali = QStringLiteral("Ali Garson");

struct AddTerminals : test::SampleDbTest {
    // Runs the terminal programs at once and returns their result letters, all together.
    QString runTerminals(int terminals, const QString &mode, int count) {
        const QString go = QDir(database.dir()).filePath(QStringLiteral("go-") + mode);
        const QList<QStringList> arguments(
            terminals, {test::probeTarget(database, db()), Salon, mode, QString::number(count), go});
        QString letters;
        for (const QByteArray &out : test::runTerminalPrograms(QStringLiteral(MOLVET_ADD_PROBE), arguments, go, 90000))
            letters += QString::fromLatin1(out).remove(QLatin1Char('\n'));
        return letters;
    }

    double value(const QString &sql, const QVariantList &values = {}) { return db().scalar(sql, values).toDouble(); }
};

// Eight terminals (four on the embedded file) racing for what one table or product has left.
TEST_F(AddTerminals, LimitsHoldExactlyAcrossTerminalPrograms) {
    const int terminals = database.isPostgres() ? 8 : 4;
    struct Case {
        const char *what;
        const char *mode;
        int count; // adds per terminal
        std::function<void(Db &)> setUp;
        std::function<void(const QString &letters)> check;
    };
    const Case cases[] = {
        // A credit of 100 takes three soups at 30, never a fourth.
        {"prepaid credit", "credit", 3,
         [](Db &db) {
             db.exec(QStringLiteral("UPDATE Q_Admin SET aqua = 1 WHERE hall_name = ?"), {Salon});
             db.exec(QStringLiteral("UPDATE Q_master_table SET subtotal = -100, total = -100 "
                                    "WHERE hall_name = ? AND Masa = '1'"),
                     {Salon});
         },
         [&](const QString &letters) {
             EXPECT_EQ(letters.count(QLatin1Char('A')), 3) << letters.toStdString();
             EXPECT_EQ(letters.count(QLatin1Char('C')), terminals * 3 - 3);
             EXPECT_EQ(value(QStringLiteral("SELECT subtotal FROM Q_master_table WHERE hall_name = ? AND Masa = '1'"),
                             {Salon}),
                       -10);
             EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Q_master_detay")), 3);
         }},
        // Every one of four tables gets exactly one line at the first-line price.
        {"first-line price", "first", 4,
         [](Db &db) {
             db.exec(QStringLiteral("DELETE FROM Q_CONSTANT"));
             db.exec(QStringLiteral("INSERT INTO Q_CONSTANT (CONSTANT) VALUES (25)"));
         },
         [&](const QString &letters) {
             EXPECT_EQ(letters.count(QLatin1Char('A')), terminals * 4);
             for (int table = 1; table <= 4; ++table) {
                 SCOPED_TRACE(table);
                 const QVariantList key{Salon, QString::number(table)};
                 EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Q_master_detay WHERE hall_name = ? AND Masa = ? "
                                                "AND bfiyat = 25"),
                                 key),
                           1);
                 EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Q_master_detay WHERE hall_name = ? AND Masa = ? "
                                                "AND bfiyat = 90"),
                                 key),
                           terminals - 1);
             }
         }},
        // A daily stock of 11 (ten portions) takes five adds of two and ends at 1, never below.
        {"daily stock", "stock", 2,
         [](Db &db) { db.exec(QStringLiteral("UPDATE Q_ITEMS SET BGNSAT = 11 WHERE KODU = '1001'")); },
         [&](const QString &letters) {
             EXPECT_EQ(letters.count(QLatin1Char('A')), 5) << letters.toStdString();
             EXPECT_EQ(letters.count(QLatin1Char('S')), terminals * 2 - 5);
             EXPECT_EQ(value(QStringLiteral("SELECT BGNSAT FROM Q_ITEMS WHERE KODU = '1001'")), 1);
             EXPECT_EQ(value(QStringLiteral("SELECT SUM(adet) FROM Q_master_detay WHERE ReceteKodu = '1001'")), 10);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        db().exec(QStringLiteral("DELETE FROM Q_master_detay"));
        db().exec(QStringLiteral("DELETE FROM Q_master_delete"));
        db().exec(QStringLiteral("UPDATE Q_master_table SET subtotal = 0, total = 0"));
        db().exec(QStringLiteral("UPDATE Q_Admin SET aqua = 0"));
        c.setUp(db());
        const QString letters = runTerminals(terminals, QString::fromLatin1(c.mode), c.count);
        ASSERT_EQ(letters.size(), terminals * c.count);
        c.check(letters);
    }
}

// One terminal adds a stock-limited product while another adds and takes back queued lines of it on
// the same table: the locks are taken in one order, so neither ever waits for the other for good.
TEST_F(AddTerminals, AddAgainstRemovingAQueuedLineNeverDeadlocks) {
    db().exec(QStringLiteral("UPDATE Q_ITEMS SET BGNSAT = 100000 WHERE KODU = '1001'"));
    constexpr int kRounds = 60;
    std::atomic<int> ready{0};
    std::vector<QString> errors(2);
    auto terminal = [&](int index) {
        return QThread::create([&, index] {
            const QString name = QStringLiteral("deadlock_%1").arg(index);
            {
                Db other(database.openAnother(name));
                Context c;
                c.pos_ed = Salon;
                c.masano = QStringLiteral("1");
                OrderEntry entry(other, {c.adi_ed});
                LineRequest r;
                r.grup = Soups;
                r.urun = Mercimek;
                r.price = 90;
                r.waiter = Ali;
                r.opening = {Ali, Ali, QStringLiteral("12:00:00")};
                r.dailyStock = true;
                ++ready;
                while (ready.load() < 2)
                    QThread::yieldCurrentThread();
                try {
                    for (int i = 0; i < kRounds; ++i) {
                        entry.add(c.currentTable(), r);
                        if (index == 1) {
                            const QList<QSqlRecord> queued = entry.queued(c.currentTable());
                            if (!queued.isEmpty())
                                entry.removeQueued(c.currentTable(),
                                                   queued.last().value(QStringLiteral("QT_ID")).toDouble());
                        }
                    }
                } catch (const DbError &e) {
                    errors[index] = e.message();
                }
            }
            QSqlDatabase::removeDatabase(name);
        });
    };
    std::unique_ptr<QThread> adder(terminal(0));
    std::unique_ptr<QThread> remover(terminal(1));
    adder->start();
    remover->start();
    ASSERT_TRUE(adder->wait(90000));
    ASSERT_TRUE(remover->wait(90000));
    EXPECT_TRUE(errors[0].isEmpty()) << errors[0].toStdString();
    EXPECT_TRUE(errors[1].isEmpty()) << errors[1].toStdString();
    // What is left adds up: each line took its portion and the header holds the lines' sum.
    const double left = value(QStringLiteral("SELECT COUNT(*) FROM Q_master_detay WHERE ReceteKodu = '1001'"));
    EXPECT_EQ(left, kRounds);
    EXPECT_EQ(value(QStringLiteral("SELECT BGNSAT FROM Q_ITEMS WHERE KODU = '1001'")), 100000 - left);
    EXPECT_EQ(value(QStringLiteral("SELECT subtotal FROM Q_master_table WHERE hall_name = ? AND Masa = '1'"), {Salon}),
              90 * left);
}

// An add still open on one terminal (its table locked, its line link taken) does not hold up an add to
// another table on another terminal: the line link is not a lock the two share.
TEST_F(AddTerminals, AnOpenAddDoesNotHoldUpAnAddToAnotherTable) {
    if (!database.isPostgres())
        GTEST_SKIP() << "the embedded file has one writer at a time";
    const auto soup = [] {
        LineRequest r;
        r.grup = Soups;
        r.urun = Mercimek;
        r.price = 90;
        r.waiter = Ali;
        r.opening = {Ali, Ali, QStringLiteral("12:00:00")};
        return r;
    };
    const QString name = QStringLiteral("second_terminal");
    {
        Db other(database.openAnother(name));
        other.exec(QStringLiteral("SET lock_timeout = '2s'"));
        Context first, second;
        first.pos_ed = second.pos_ed = Salon;
        first.masano = QStringLiteral("1");
        second.masano = QStringLiteral("2");
        OrderEntry mine(db(), {first.adi_ed}), theirs(other, {second.adi_ed});
        db().transaction([&] {
            ASSERT_EQ(mine.add(first.currentTable(), soup()), AddResult::Added);
            AddResult result = AddResult::Abandoned;
            EXPECT_NO_THROW(result = theirs.add(second.currentTable(), soup()));
            EXPECT_EQ(result, AddResult::Added);
        });
    }
    QSqlDatabase::removeDatabase(name);
    // Two lines, two links.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(DISTINCT sil) FROM Q_master_detay WHERE hall_name = ?"), {Salon}), 2);
}

} // namespace
