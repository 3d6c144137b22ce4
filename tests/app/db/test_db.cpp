#include "support/test_database.h"

#include "app/db/bind.h"
#include "app/db/connect.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QThread>
#include <QTime>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <sys/stat.h>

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

TEST(Db, StatementsArePreparedOncePerConnection) {
    TestDatabase t;
    Db &db = t.db();
    const Db::Counts before = db.counts();
    for (int i = 0; i < 3; ++i) {
        db.exec("INSERT INTO Q_adisyon (adisyon) VALUES (?)", {double(i + 1)});
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM Q_adisyon WHERE adisyon <= ?", {100.0}).toInt(), i + 1);
    }
    EXPECT_EQ(db.counts().prepared - before.prepared, 2u);
    EXPECT_EQ(db.counts().executed - before.executed, 6u);

    // A reused read never keeps an old view of the database: another terminal's row shows at once.
    {
        QSqlDatabase other = t.openAnother(QStringLiteral("other_terminal"));
        QSqlQuery q(other);
        ASSERT_TRUE(q.exec("INSERT INTO Q_adisyon (adisyon) VALUES (50)"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other_terminal"));
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM Q_adisyon WHERE adisyon <= ?", {100.0}).toInt(), 4);
    EXPECT_NO_THROW(db.transaction([&] { db.exec("DELETE FROM Q_adisyon WHERE adisyon = ?", {50.0}); }));

    // A result the caller still reads is its own: the same text run meanwhile does not disturb it.
    QSqlQuery outer = db.exec("SELECT adisyon FROM Q_adisyon WHERE adisyon <= ? ORDER BY adisyon", {100.0});
    QList<int> seen;
    while (outer.next()) {
        seen << outer.value(0).toInt();
        EXPECT_EQ(db.rows("SELECT adisyon FROM Q_adisyon WHERE adisyon <= ? ORDER BY adisyon", {100.0}).size(), 3);
    }
    EXPECT_EQ(seen, (QList<int>{1, 2, 3}));

    // A table that changes shape: the reused statement is prepared again.
    db.exec("CREATE TABLE shaped (a INTEGER)");
    db.exec("INSERT INTO shaped (a) VALUES (?)", {1});
    EXPECT_EQ(db.rows("SELECT * FROM shaped WHERE a = ?", {1}).first().count(), 1);
    db.exec("ALTER TABLE shaped ADD COLUMN b INTEGER");
    EXPECT_EQ(db.rows("SELECT * FROM shaped WHERE a = ?", {1}).first().count(), 2);
}

// Reads without values are kept as well, and still see what was written since; a write without values
// runs as it stands (DDL cannot be prepared on PostgreSQL).
TEST(Db, ReadsWithoutValuesArePreparedOnce) {
    TestDatabase t;
    Db &db = t.db();
    const Db::Counts before = db.counts();
    for (int i = 0; i < 3; ++i) {
        db.exec("INSERT INTO Q_adisyon (adisyon) VALUES (7)");
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM Q_adisyon").toInt(), i + 1);
        EXPECT_EQ(db.rows("SELECT adisyon FROM Q_adisyon").size(), i + 1);
    }
    EXPECT_EQ(db.counts().prepared - before.prepared, 2u);
    EXPECT_EQ(db.counts().executed - before.executed, 9u);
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

// A bill number is handed out while another terminal's close has written its journal rows and not yet
// committed: the allocation does not wait for the close.
TEST(Db, ABillNumberDoesNotWaitForAnOpenClose) {
    if (TestDatabase::pgServer().host.isEmpty())
        GTEST_SKIP() << "the embedded file has one writer at a time";
    TestDatabase t;
    Db &closing = t.db();
    const double first = closing.allocateBillNumber();
    {
        Db other(t.openAnother("allocator"));
        other.exec("SET lock_timeout = '2s'");
        closing.transaction([&] {
            closing.exec("INSERT INTO Q_adisyon (adisyon, islem, tutar) VALUES (?, 'NAKIT', 320)", {first});
            closing.exec("DELETE FROM Q_adisyon WHERE adisyon = ? AND islem IS NULL", {first});
            double next = 0;
            EXPECT_NO_THROW(next = other.allocateBillNumber());
            EXPECT_EQ(next, first + 1);
        });
    }
    QSqlDatabase::removeDatabase("allocator");
    EXPECT_EQ(closing.allocateBillNumber(), first + 2);
}

// One terminal's operation has taken a line link and a bill number and is still open: another terminal
// takes its own at once, inside a transaction or not. The operation then rolls back: its numbers stay
// taken (gaps), its placeholder row goes, and no number is ever handed out twice.
TEST(Db, CountersDoNotWaitForAnOpenOperation) {
    if (TestDatabase::pgServer().host.isEmpty())
        GTEST_SKIP() << "the embedded file has one writer at a time";
    TestDatabase t;
    Db &open = t.db();
    double link = 0, bill = 0;
    {
        Db other(t.openAnother("second_terminal"));
        other.exec("SET lock_timeout = '2s'");
        EXPECT_THROW(open.transaction([&] {
            link = open.nextLineLink();
            bill = open.allocateBillNumber();
            EXPECT_EQ(other.nextLineLink(), link + 1);
            EXPECT_EQ(other.allocateBillNumber(), bill + 1);
            other.transaction([&] {
                EXPECT_EQ(other.nextLineLink(), link + 2);
                EXPECT_EQ(other.allocateBillNumber(), bill + 2);
            });
            throw DbError("test", "rolled back");
        }),
                     DbError);
    }
    QSqlDatabase::removeDatabase("second_terminal");
    EXPECT_EQ(open.nextLineLink(), link + 3);
    EXPECT_EQ(open.allocateBillNumber(), bill + 3);
    EXPECT_EQ(open.scalar("SELECT COUNT(*) FROM Q_adisyon WHERE adisyon = ?", {bill}).toInt(), 0);
    EXPECT_EQ(open.scalar("SELECT COUNT(*) FROM Q_adisyon WHERE adisyon IN (?, ?, ?)", {bill + 1, bill + 2, bill + 3})
                  .toInt(),
              3);
}

// A line link taken while the operation goes on: it is the next number, as nextLineLink() gives it, it
// costs one statement, a missing counters' row fails at get(), and on PostgreSQL one never fetched (the
// operation failed first) is a gap, never handed out again.
TEST(Db, ALineLinkTakenLaterIsTheNextNumber) {
    TestDatabase t;
    Db &db = t.db();
    const double first = db.nextLineLink();
    db.transaction([&] {
        molvet::PendingNumber pending = db.lineLinkLater();
        db.exec("UPDATE Q_master_table SET total = 0 WHERE Masa = ?", {"none"});
        const quint64 before = db.counts().executed;
        EXPECT_EQ(pending.get(), first + 1);
        EXPECT_LE(db.counts().executed - before, 1u);
        EXPECT_EQ(db.nextLineLink(), first + 2);
    });
    EXPECT_THROW(db.transaction([&] {
        molvet::PendingNumber unused = db.lineLinkLater();
        throw DbError("test", "failed before the number was used");
    }),
                 DbError);
    // On the embedded file the number joined the transaction and went back with it.
    EXPECT_EQ(db.lineLinkLater().get(), db.isSqlite() ? first + 3 : first + 4);

    db.exec("DELETE FROM Q_SETUP");
    EXPECT_THROW(db.transaction([&] { db.lineLinkLater().get(); }), DbError);
    EXPECT_THROW(db.lineLinkLater().get(), DbError);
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

// Line links taken while operations go on, on several connections at once: on PostgreSQL each handle's
// counters open their own connection (a clone of the handle's) from their own thread, all at the same
// time; every number is handed out once, and the counter ends on the last of them.
TEST(Db, LineLinksTakenLaterAreUniqueAcrossConnections) {
    TestDatabase t;
    constexpr int kTerminals = 6;
    constexpr int kEach = 20;
    std::vector<QList<double>> links(kTerminals);
    std::vector<QString> errors(kTerminals);
    std::vector<std::unique_ptr<QThread>> threads;
    for (int i = 0; i < kTerminals; ++i) {
        threads.emplace_back(QThread::create([&, i] {
            const QString name = QStringLiteral("later_%1").arg(i);
            {
                Db db(t.openAnother(name));
                try {
                    for (int n = 0; n < kEach; ++n)
                        db.transaction([&] {
                            molvet::PendingNumber pending = db.lineLinkLater();
                            db.exec("UPDATE Q_master_table SET total = 0 WHERE Masa = ?", {"none"});
                            links[i] << pending.get();
                        });
                } catch (const DbError &e) {
                    errors[i] = e.message();
                }
            }
            QSqlDatabase::removeDatabase(name);
        }));
        threads.back()->start();
    }
    for (auto &thread : threads)
        ASSERT_TRUE(thread->wait(90000));
    QSet<double> all;
    for (int i = 0; i < kTerminals; ++i) {
        EXPECT_EQ(errors[i], QString());
        for (double v : links[i])
            all.insert(v);
    }
    EXPECT_EQ(all.size(), kTerminals * kEach);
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

// ---- Values bound with their column's type ----------------------------------------------------------

// Texts as windows and imports hold them, bound through the helper of their column's kind: both
// databases store and compare the same values.
TEST(Db, TextValuesAreBoundWithTheirColumnsType) {
    TestDatabase t;
    Db &db = t.db();
    db.exec("CREATE TABLE bind_probe (n INTEGER, flag INTEGER DEFAULT 0, amount DOUBLE PRECISION DEFAULT 0, "
            "day DATE, at_time VARCHAR(8) DEFAULT '')");
    struct Case {
        QVariant flag, amount, day, time;
        int wantFlag;
        double wantAmount;
        QDate wantDay; // invalid: NULL
        const char *wantTime;
    };
    const Case cases[] = {
        {"True", "", "16.12.2025", "9:05", 1, 0, QDate(2025, 12, 16), "09:05:00"},
        {"False", "12,5", "2025-12-01", "23:59:59", 0, 12.5, QDate(2025, 12, 1), "23:59:59"},
        {" true ", " 3.25 ", QDateTime(QDate(2026, 1, 2), QTime(10, 30)), QTime(7, 8, 9), 1, 3.25, QDate(2026, 1, 2),
         "07:08:09"},
        {"", QVariant(), "", "", 0, 0, QDate(), ""},
        {true, 7, QDate(2024, 2, 29), QDateTime(QDate(2024, 2, 29), QTime(18, 0)), 1, 7, QDate(2024, 2, 29),
         "18:00:00"},
        {QVariant(), 0.1, QVariant(), QVariant(), 0, 0.1, QDate(), ""},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(n);
        db.exec("INSERT INTO bind_probe (n, flag, amount, day, at_time) VALUES (?, ?, ?, ?, ?)",
                {n, molvet::bind::flag(c.flag), molvet::bind::number(c.amount), molvet::bind::day(c.day),
                 molvet::bind::timeOfDay(c.time)});
        const QSqlRecord r = db.rows("SELECT flag, amount, day, at_time FROM bind_probe WHERE n = ?", {n}).value(0);
        EXPECT_EQ(r.value(0).toInt(), c.wantFlag);
        EXPECT_DOUBLE_EQ(r.value(1).toDouble(), c.wantAmount);
        EXPECT_EQ(r.value(3).toString(), QString::fromLatin1(c.wantTime));
        if (c.wantDay.isValid()) {
            // Stored as a day: found by a day, and ordered among days.
            EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM bind_probe WHERE n = ? AND day = ?", {n, c.wantDay}).toInt(), 1);
            EXPECT_EQ(QDate::fromString(r.value(2).toString().left(10), Qt::ISODate), c.wantDay);
        } else {
            EXPECT_TRUE(r.value(2).isNull());
        }
        ++n;
    }
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM bind_probe WHERE day BETWEEN ? AND ?",
                        {QDate(2025, 12, 1), QDate(2025, 12, 31)})
                  .toInt(),
              2);
    EXPECT_DOUBLE_EQ(db.scalar("SELECT SUM(amount) FROM bind_probe").toDouble(), 22.85);
}

TEST(Db, TextThatIsNotOfItsColumnsKindIsRefusedWithoutRepeatingIt) {
    const std::function<QVariant(const QVariant &)> helpers[] = {molvet::bind::flag, molvet::bind::number,
                                                                 molvet::bind::day, molvet::bind::timeOfDay};
    for (const auto &helper : helpers) {
        for (const char *text : {"4711x", "31.02.2025", "25:99"}) {
            SCOPED_TRACE(text);
            try {
                helper(QString::fromLatin1(text));
                // "31.02.2025" is no day but could be nothing else either; only the day helper refuses it.
            } catch (const DbError &e) {
                EXPECT_FALSE(e.message().contains(QString::fromLatin1(text)));
                EXPECT_FALSE(e.message().isEmpty());
            }
        }
        EXPECT_THROW(helper(QStringLiteral("4711x")), DbError);
    }
    EXPECT_THROW(molvet::bind::day(QStringLiteral("31.02.2025")), DbError);
    EXPECT_THROW(molvet::bind::timeOfDay(QStringLiteral("25:99")), DbError);
}

// Raw values bound as they come, never through bind.h: one stored value or one refusal on both
// databases, for a whole-number, a real-number and a text column, by an INSERT and by an UPDATE.
TEST(Db, RawValuesAreStoredOrRefusedAlikeOnBothDatabases) {
    TestDatabase t;
    Db &db = t.db();
    db.exec("CREATE TABLE raw_probe (n INTEGER, pax DOUBLE PRECISION DEFAULT 0, covers INTEGER DEFAULT 0, "
            "note VARCHAR(20) DEFAULT '')");
    struct Case {
        QVariant raw;
        std::optional<double> number; // none: refused by both number columns
        std::optional<qint64> whole;  // none: refused by the whole-number column
        bool textRefused = false;
    };
    const QList<Case> cases = {
        {QStringLiteral("True"), 1, 1},
        {QStringLiteral("false"), 0, 0},
        {QStringLiteral(""), 0, 0},
        {QStringLiteral(" 2,5 "), 2.5, std::nullopt},
        {QStringLiteral("3.0"), 3, 3},
        {QStringLiteral("abc"), std::nullopt, std::nullopt},
        {QStringLiteral("1e309"), std::nullopt, std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt, std::nullopt},
        {QStringLiteral("a") + QChar(0) + QStringLiteral("b"), std::nullopt, std::nullopt, true},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(n);
        db.exec("INSERT INTO raw_probe (n) VALUES (?)", {n});
        const auto stored = [&](const char *column) {
            return db.scalar(QStringLiteral("SELECT %1 FROM raw_probe WHERE n = ?").arg(QLatin1String(column)), {n});
        };
        const auto refused = [&](const char *sql, const QVariantList &values) {
            try {
                db.exec(QString::fromLatin1(sql), values);
                return false;
            } catch (const DbError &e) {
                EXPECT_FALSE(e.message().isEmpty());
                return true;
            }
        };
        // Into a real-number column, by an INSERT and by an UPDATE.
        EXPECT_EQ(refused("INSERT INTO raw_probe (n, pax) VALUES (?, ?)", {n + 100, c.raw}), !c.number);
        EXPECT_EQ(refused("UPDATE raw_probe SET pax = ? WHERE n = ?", {c.raw, n}), !c.number);
        if (c.number) {
            EXPECT_DOUBLE_EQ(stored("pax").toDouble(), *c.number);
            EXPECT_DOUBLE_EQ(db.scalar("SELECT pax FROM raw_probe WHERE n = ?", {n + 100}).toDouble(), *c.number);
            // Stored as a number, not as the text: it adds up.
            EXPECT_DOUBLE_EQ(db.scalar("SELECT pax + 1 FROM raw_probe WHERE n = ?", {n}).toDouble(), *c.number + 1);
        } else {
            EXPECT_DOUBLE_EQ(stored("pax").toDouble(), 0);
        }
        EXPECT_EQ(refused("UPDATE raw_probe SET covers = ? WHERE n = ?", {c.raw, n}), !c.whole);
        EXPECT_EQ(stored("covers").toLongLong(), c.whole.value_or(0));
        // A text column takes every text but one holding a NUL.
        EXPECT_EQ(refused("UPDATE raw_probe SET note = ? WHERE n = ?", {c.raw, n}), c.textRefused);
        if (c.textRefused) {
            EXPECT_EQ(stored("note").toString(), QString());
        }
        ++n;
    }
    // A NUL refused in a named value too, and nothing half-written by a transaction it stops.
    EXPECT_THROW(db.exec("UPDATE raw_probe SET note = :note", QVariantMap{{"note", QStringLiteral("x") + QChar(0)}}),
                 DbError);
    EXPECT_THROW(db.transaction([&] {
        db.exec("UPDATE raw_probe SET note = ?", {QStringLiteral("ok")});
        db.exec("UPDATE raw_probe SET note = ?", {QStringLiteral("a") + QChar(0)});
    }),
                 DbError);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM raw_probe WHERE note = 'ok'").toInt(), 0);
}

// Days and times are bound as the texts the program writes, whatever their digits, and an invalid one
// as NULL; a date and time keeps its own clock, never shifted to another zone.
TEST(Db, DaysAndTimesAreBoundAsTheProgramsTexts) {
    TestDatabase t;
    Db &db = t.db();
    db.exec("CREATE TABLE day_probe (n INTEGER, t VARCHAR(30))");
    const QList<std::pair<QVariant, QVariant>> cases = {
        {QDate(2026, 1, 5), QStringLiteral("2026-01-05")},
        {QDate(987, 12, 31), QStringLiteral("0987-12-31")},
        {QTime(7, 3, 9), QStringLiteral("07:03:09")},
        {QTime(23, 59, 59, 999), QStringLiteral("23:59:59")},
        {QDateTime(QDate(2026, 1, 5), QTime(0, 0)), QStringLiteral("2026-01-05 00:00:00")},
        {QDateTime(QDate(2025, 12, 31), QTime(23, 4, 5), Qt::UTC), QStringLiteral("2025-12-31 23:04:05")},
        {QDate(), QVariant()},
        {QTime(25, 0), QVariant()},
        {QDateTime(), QVariant()},
    };
    for (int n = 0; n < cases.size(); ++n) {
        SCOPED_TRACE(n);
        db.exec("INSERT INTO day_probe (n, t) VALUES (?, ?)", {n, cases[n].first});
        const QVariant stored = db.scalar("SELECT t FROM day_probe WHERE n = ?", {n});
        EXPECT_EQ(stored.isNull(), cases[n].second.isNull());
        if (!cases[n].second.isNull()) {
            EXPECT_EQ(stored.toString(), cases[n].second.toString());
        }
    }
}

// write() stores what exec() stores, value for value and (on SQLite) kind for kind, in a transaction
// where on the embedded file it binds through SQLite itself; a refused row is refused alike, without
// its values in the text and with the duplicate's code, and undoes nothing else.
TEST(Db, WritesStoreWhatExecStores) {
    TestDatabase t;
    Db &db = t.db();
    db.exec("CREATE TABLE write_probe (via VARCHAR(10), i INTEGER, r DOUBLE PRECISION, t VARCHAR(40), "
            "u VARCHAR(40), d VARCHAR(20), m VARCHAR(30), e VARCHAR(10))");
    db.exec("CREATE UNIQUE INDEX ux_write_probe ON write_probe (via, i)");
    const QString sql = "INSERT INTO write_probe (via, i, r, t, u, d, m, e) VALUES (?, ?, ?, ?, ?, ?, ?, ?), "
                        "(?, ?, ?, ?, ?, ?, ?, ?)";
    const QList<QVariantList> rows = {
        {7, QStringLiteral(" 2,5 "), QStringLiteral("Mercimek Çorbası ğüşİı"), QString(), QDate(2026, 12, 16),
         QTime(23, 4, 5, 999), QStringLiteral("")},
        {true, 2.25, qlonglong(1) << 40, QVariant(), QDate(), QDateTime(QDate(2026, 1, 5), QTime(7, 0)),
         QVariant(QMetaType::fromType<QString>())},
    };
    const auto values = [&](const QString &via) {
        QVariantList all;
        for (const QVariantList &row : rows)
            all << via << row;
        return all;
    };
    db.transaction([&] {
        db.exec(sql, values("exec"));
        // Prepared once more on the embedded file (for SQLite itself), then kept.
        const Db::Counts before = db.counts();
        for (int round = 0; round < 2; ++round)
            db.write(sql, values(QStringLiteral("write%1").arg(round)));
        EXPECT_EQ(db.counts().prepared - before.prepared, db.isSqlite() ? 1u : 0u);
        EXPECT_EQ(db.counts().executed - before.executed, 2u);
    });
    const QStringList columns = {"i", "r", "t", "u", "d", "m", "e"};
    const QString kinds = db.isSqlite() ? QStringLiteral("typeof(%1)") : QStringLiteral("%1 IS NULL");
    for (const QString &via : {QStringLiteral("write0"), QStringLiteral("write1")})
        for (int row = 0; row < 2; ++row)
            for (const QString &c : columns) {
                SCOPED_TRACE((via + " " + c + " " + QString::number(row)).toStdString());
                const QString read =
                    QStringLiteral("SELECT %1, %2 FROM write_probe WHERE via = ? ORDER BY rowid").arg(c, kinds.arg(c));
                const QString readPg = QString(read).replace("rowid", "i");
                const auto stored = [&](const QString &v) {
                    return db.rows(db.isSqlite() ? read : readPg, {v}).value(row);
                };
                const QSqlRecord want = stored("exec"), got = stored(via);
                EXPECT_EQ(got.value(0).isNull(), want.value(0).isNull());
                EXPECT_EQ(got.value(0).toString(), want.value(0).toString());
                EXPECT_EQ(got.value(1).toString(), want.value(1).toString());
            }
    // A duplicate refused by write() as by exec(), and the transaction it stops leaves nothing.
    try {
        db.transaction([&] {
            db.exec("DELETE FROM write_probe WHERE via = 'exec'");
            db.write(sql, values("write0"));
        });
        ADD_FAILURE() << "the duplicate was written";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.code() == "2067" || e.code() == "19" || e.code() == "23505") << e.code().toStdString();
        EXPECT_FALSE(e.message().contains(QLatin1String("Mercimek"))) << e.message().toStdString();
    }
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM write_probe").toInt(), 6);
}

// ---- Error texts -----------------------------------------------------------------------------------

// A refused duplicate or a failed row never brings its values (codes among them) into the error text.
TEST(Db, ErrorTextsNeverRepeatBoundValues) {
    TestDatabase t;
    Db &db = t.db();
    db.exec("INSERT INTO Q_userkontrol (username, pwd, bolum) VALUES (?, ?, ?)", {"Ali", "90817", "Garson"});
    struct Case {
        const char *sql;
        QVariantList values;
        const char *secret;
        bool refusedBySqlite; // SQLite keeps a NULL key
    };
    const Case cases[] = {
        {"INSERT INTO Q_userkontrol (username, pwd, bolum) VALUES (?, ?, ?)",
         {"Veli", "90817", "Kasiyer"},
         "90817",
         true},
        {"UPDATE Q_userkontrol SET pwd = ? WHERE username = ?", {"90817", "Admin"}, "90817", true},
        {"INSERT INTO Q_kurulum (anahtar, deger) VALUES (?, ?)", {QVariant(), "90817"}, "90817", false},
        {"INSERT INTO Q_adisyon (adisyon, detay) VALUES (?, ?)", {"4711x", "x"}, "4711x", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        try {
            db.exec(c.sql, c.values);
            EXPECT_TRUE(db.isSqlite() && !c.refusedBySqlite) << "accepted";
        } catch (const DbError &e) {
            EXPECT_FALSE(e.message().isEmpty());
            EXPECT_FALSE(e.message().contains(QLatin1String(c.secret))) << e.message().toStdString();
            EXPECT_FALSE(QString::fromStdString(e.what()).contains(QLatin1String(c.secret)));
        }
    }
}

// ---- A lost connection ------------------------------------------------------------------------------

namespace {

// Ends the server session of `db` from another connection, as a server restart would, and waits until
// the server has let it go.
void endSession(TestDatabase &t, Db &db) {
    const QVariant pid = db.scalar("SELECT pg_backend_pid()");
    const QString name = QStringLiteral("session_ender");
    {
        QSqlDatabase other = t.openAnother(name);
        ASSERT_TRUE(other.isOpen());
        QSqlQuery q(other);
        ASSERT_TRUE(q.prepare("SELECT pg_terminate_backend(?)"));
        q.addBindValue(pid);
        ASSERT_TRUE(q.exec());
        for (int i = 0; i < 200; ++i) {
            QSqlQuery alive(other);
            alive.prepare("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?");
            alive.addBindValue(pid);
            if (alive.exec() && alive.next() && alive.value(0).toInt() == 0)
                break;
            QThread::msleep(10);
        }
        other.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

// The server ends the session (a restart does the same to every session): the next statement outside
// a transaction opens the connection again and runs; a transaction that lost it fails once, naming
// the error, and nothing of it stays.
TEST(Db, LostConnectionIsOpenedAgainByTheNextStatement) {
    if (TestDatabase::pgServer().host.isEmpty())
        GTEST_SKIP() << "MOLVET_TEST_PG not set";
    TestDatabase t;
    Db &db = t.db();
    struct Case {
        const char *what;
        std::function<void()> run;
    };
    const Case runsAgain[] = {
        {"read", [&] { EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM Q_SETUP").toInt(), 1); }},
        {"write with values", [&] { db.exec("INSERT INTO Q_adisyon (adisyon) VALUES (?)", {5.0}); }},
        {"transaction", [&] { db.transaction([&] { db.exec("INSERT INTO Q_adisyon (adisyon) VALUES (?)", {6.0}); }); }},
        {"counter", [&] { EXPECT_EQ(db.nextLineLink(), 1.0); }},
    };
    for (const Case &c : runsAgain) {
        SCOPED_TRACE(c.what);
        endSession(t, db);
        EXPECT_NO_THROW(c.run());
    }
    // Each ran exactly once, in this test's own schema.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM Q_adisyon WHERE adisyon IN (5, 6)").toInt(), 2);

    // A transaction that loses its connection half-way.
    try {
        db.transaction([&] {
            db.exec("INSERT INTO Q_adisyon (adisyon) VALUES (?)", {7.0});
            endSession(t, db);
            db.exec("INSERT INTO Q_adisyon (adisyon) VALUES (?)", {8.0});
        });
        ADD_FAILURE() << "the transaction went through";
    } catch (const DbError &e) {
        EXPECT_FALSE(e.message().trimmed().isEmpty());
    }
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM Q_adisyon WHERE adisyon IN (7, 8)").toInt(), 0);

    // A session the server ended ran nothing after its end: a write that met the end (prepared once
    // before, or without values) runs once on the connection opened again.
    db.exec("UPDATE Q_SETUP SET SILME_NO = SILME_NO + ?", {0});
    endSession(t, db);
    EXPECT_NO_THROW(db.exec("UPDATE Q_SETUP SET SILME_NO = SILME_NO + ?", {10}));
    endSession(t, db);
    EXPECT_NO_THROW(db.exec("UPDATE Q_SETUP SET SILME_NO = SILME_NO + 100"));
    EXPECT_EQ(db.scalar("SELECT SILME_NO FROM Q_SETUP").toInt(), 111);
}

// The server itself is restarted under a running terminal: a throw-away cluster of this test's own (the
// suite's server is shared by the other tests), restarted between two statements of one connection.
TEST(Db, ServerRestartUnderARunningTerminal) {
    if (TestDatabase::pgServer().host.isEmpty())
        GTEST_SKIP() << "MOLVET_TEST_PG not set";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Run as root, the cluster belongs to the postgres user, who must reach its folder.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                          QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    const QString script = QStringLiteral(MOLVET_PG_CLUSTER_SCRIPT);
    const auto run = [&](const QStringList &args, QString *out = nullptr) {
        QProcess p;
        p.start(QStringLiteral("bash"), QStringList{script} + args);
        const bool done = p.waitForFinished(60000);
        if (out)
            *out = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
        return done && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    };
    const QString cluster = dir.filePath(QStringLiteral("pg"));
    QString server;
    int port = 0;
    for (int attempt = 0; attempt < 5 && server.isEmpty(); ++attempt) {
        port = 20000 + int(QDateTime::currentMSecsSinceEpoch() % 20000) + attempt;
        if (!run({QStringLiteral("start"), cluster, QString::number(port)}, &server)) {
            run({QStringLiteral("stop"), cluster});
            server.clear();
        }
    }
    ASSERT_FALSE(server.isEmpty()) << "no throw-away cluster could be started";
    struct Stop {
        std::function<void()> fn;
        ~Stop() { fn(); }
    } stop{[&] { run({QStringLiteral("stop"), cluster}); }};
    {
        QSqlDatabase c = molvet::openPostgres(QStringLiteral("127.0.0.1"), port, QStringLiteral("molvet_test"),
                                              QStringLiteral("mol"), QStringLiteral("restart_probe"));
        ASSERT_TRUE(c.isOpen()) << c.lastError().text().toStdString();
        Db db(c);
        db.exec("CREATE TABLE kept (a INTEGER)");
        db.exec("INSERT INTO kept VALUES (?)", {1});

        ASSERT_TRUE(run({QStringLiteral("restart"), cluster}));

        // The next statements work on a connection opened again, and what was committed is there.
        EXPECT_NO_THROW(db.exec("INSERT INTO kept VALUES (?)", {2}));
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM kept").toInt(), 2);
        EXPECT_NO_THROW(db.transaction([&] { db.exec("INSERT INTO kept VALUES (?)", {3}); }));
        EXPECT_EQ(db.scalar("SELECT SUM(a) FROM kept").toInt(), 6);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("restart_probe"));
}

// ---- Files -------------------------------------------------------------------------------------------

TEST(Db, NewEmbeddedFileIsTheOwnersOnly) {
    QTemporaryDir dir;
    const QString file = dir.filePath("molbase.db");
    {
        QSqlDatabase c = molvet::openSqlite(file, "mode_probe");
        ASSERT_TRUE(c.isOpen());
        Db db(c);
        db.exec("CREATE TABLE x (a INTEGER)");
        db.exec("INSERT INTO x VALUES (?)", {1});
        for (const QString &f : {file, file + "-wal", file + "-shm"}) {
            SCOPED_TRACE(f.toStdString());
            struct stat st = {};
            ASSERT_EQ(::stat(QFile::encodeName(f).constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0600u);
        }
        c.close();
    }
    QSqlDatabase::removeDatabase("mode_probe");
    // A file of the installation's own keeps its mode (a group shares it).
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0660), 0);
    {
        QSqlDatabase c = molvet::openSqlite(file, "mode_probe");
        ASSERT_TRUE(c.isOpen());
        c.close();
    }
    QSqlDatabase::removeDatabase("mode_probe");
    struct stat st = {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0660u);
}
