#include "support/test_database.h"

#include "app/db/connect.h"

#include <QProcess>
#include <QSet>
#include <QSqlQuery>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using molvet::Db;
using molvet::DbError;
using molvet::test::TestDatabase;

TEST(Db, TransactionRollsBackEverythingOnError) {
    TestDatabase t;
    Db &db = t.db();
    EXPECT_THROW(db.transaction([&] {
        db.exec("INSERT INTO Q_adisyon (adisyon) VALUES (?)", {41.0});
        db.exec("INSERT INTO no_such_table VALUES (1)");
    }),
                 DbError);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM Q_adisyon").toInt(), 0);
    EXPECT_FALSE(db.inTransaction());
    // The handle is usable afterwards.
    db.transaction([&] { db.exec("INSERT INTO Q_adisyon (adisyon) VALUES (?)", {42.0}); });
    EXPECT_EQ(db.scalar("SELECT MAX(adisyon) FROM Q_adisyon").toInt(), 42);
}

TEST(Db, ValuesAreBoundNeverSpliced) {
    TestDatabase t;
    Db &db = t.db();
    const QString hostile = "x'); DELETE FROM Q_userkontrol; --";
    db.exec("INSERT INTO Q_userkontrol (username, pwd, bolum) VALUES (:u, :p, :b)",
            QVariantMap{{"u", hostile}, {"p", "5555"}, {"b", "Garson"}});
    EXPECT_EQ(db.scalar("SELECT username FROM Q_userkontrol WHERE pwd = ?", {"5555"}).toString(), hostile);
    EXPECT_GE(db.scalar("SELECT COUNT(*) FROM Q_userkontrol").toInt(), 2);
}

TEST(Db, BillNumbersFollowTheHighestStored) {
    TestDatabase t;
    Db &db = t.db();
    EXPECT_EQ(db.allocateBillNumber(), 1.0);
    db.exec("INSERT INTO Q_adisyon (adisyon, islem) VALUES (?, ?)", {17.0, "NAKIT"});
    EXPECT_EQ(db.allocateBillNumber(), 18.0);
    // The placeholder holds only the number.
    EXPECT_TRUE(db.scalar("SELECT islem FROM Q_adisyon WHERE adisyon = 18").isNull());
}

// Several terminals (connections) allocating at once never receive the same number.
TEST(Db, CountersAreUniqueAcrossConnections) {
    TestDatabase t;
    constexpr int kTerminals = 6;
    constexpr int kEach = 25;
    std::vector<QList<double>> lineLinks(kTerminals), bills(kTerminals);
    std::vector<std::unique_ptr<QThread>> threads;
    for (int i = 0; i < kTerminals; ++i) {
        threads.emplace_back(QThread::create([&, i] {
            const QString name = QStringLiteral("terminal_%1").arg(i);
            {
                Db db(t.openAnother(name));
                for (int n = 0; n < kEach; ++n) {
                    lineLinks[i] << db.nextLineLink();
                    bills[i] << db.allocateBillNumber();
                }
            }
            QSqlDatabase::removeDatabase(name);
        }));
        threads.back()->start();
    }
    for (auto &thread : threads)
        ASSERT_TRUE(thread->wait(90000));
    QSet<double> allLinks, allBills;
    for (int i = 0; i < kTerminals; ++i) {
        ASSERT_EQ(lineLinks[i].size(), kEach);
        for (double v : lineLinks[i])
            allLinks.insert(v);
        for (double v : bills[i])
            allBills.insert(v);
    }
    EXPECT_EQ(allLinks.size(), kTerminals * kEach);
    EXPECT_EQ(allBills.size(), kTerminals * kEach);
    EXPECT_EQ(t.db().scalar("SELECT SILME_NO FROM Q_SETUP").toInt(), kTerminals * kEach);
}

// Several programs on one machine share the embedded file: their numbers never collide either.
TEST(Db, CountersAreUniqueAcrossProcessesOnTheEmbeddedFile) {
    if (!TestDatabase::pgServer().host.isEmpty())
        GTEST_SKIP() << "processes share the embedded file only";
    TestDatabase t;
    constexpr int kPrograms = 4;
    constexpr int kEach = 40;
    std::vector<std::unique_ptr<QProcess>> programs;
    for (int i = 0; i < kPrograms; ++i) {
        programs.push_back(std::make_unique<QProcess>());
        programs.back()->start(QStringLiteral(MOLVET_COUNTER_PROBE), {t.sqliteFile(), QString::number(kEach)});
    }
    QSet<QString> links, bills;
    for (auto &p : programs) {
        ASSERT_TRUE(p->waitForFinished(90000));
        ASSERT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        for (const QByteArray &line : p->readAllStandardOutput().split('\n')) {
            if (line.startsWith("L "))
                links.insert(QString::fromLatin1(line));
            else if (line.startsWith("B "))
                bills.insert(QString::fromLatin1(line));
        }
    }
    EXPECT_EQ(links.size(), kPrograms * kEach);
    EXPECT_EQ(bills.size(), kPrograms * kEach);
}
