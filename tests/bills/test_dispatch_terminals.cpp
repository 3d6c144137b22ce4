// Bill numbers across terminal programs printing bills of different tables at once: every bill gets
// its own number, the numbers run on without a gap, and after the highest bill is cancelled the next
// bill is numbered above it.
#include "support/fixtures.h"
#include "support/terminal_programs.h"

#include "app/db/db.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace molvet;

namespace {

const QString Salon = QString::fromUtf8(SampleRestaurant::Hall);

struct DispatchTerminals : test::SampleDbTest {
    void occupy(const QString &table) {
        db().exec(QStringLiteral("INSERT INTO Q_master_detay (hall_name, Masa, ReceteAdi, adet, bfiyat, total, yaz) "
                                 "VALUES (?, ?, 'Ayran', 1, 15, 15, 1)"),
                  {Salon, table});
        db().exec(QStringLiteral("UPDATE Q_master_table SET waiter = 'Ali Garson', total = 15, subtotal = 15 "
                                 "WHERE hall_name = ? AND Masa = ?"),
                  {Salon, table});
    }

    // Starts one terminal program per table list, all at once; returns each table's bill number.
    QMap<QString, qint64> runTerminals(const QStringList &tableLists, const QString &round) {
        const QString go = QDir(database.dir()).filePath(QStringLiteral("go-") + round);
        const QString target = test::probeTarget(database, db());
        QList<QStringList> arguments;
        for (int i = 0; i < tableLists.size(); ++i) {
            const QString spool = QDir(database.dir()).filePath(QStringLiteral("spool-%1-%2").arg(round).arg(i));
            QDir().mkpath(spool);
            arguments << QStringList{target, Salon, tableLists[i], go, spool};
        }
        QElapsedTimer timer;
        timer.start();
        QMap<QString, qint64> numbers;
        for (const QByteArray &out :
             test::runTerminalPrograms(QStringLiteral(MOLVET_DISPATCH_PROBE), arguments, go, 90000)) {
            for (const QByteArray &line : out.split('\n')) {
                const QList<QByteArray> parts = line.split(' ');
                if (parts.size() == 2)
                    numbers.insert(QString::fromLatin1(parts[0]), parts[1].toLongLong());
            }
        }
        std::printf("%s: %lld terminals, %lld bills in %lld ms\n", qPrintable(round), qint64(tableLists.size()),
                    qint64(numbers.size()), qint64(timer.elapsed()));
        return numbers;
    }
};

TEST_F(DispatchTerminals, NumbersAreDistinctConsecutiveAndNeverReused) {
    // Twelve tables: four terminals of three on the embedded file, six of two on the server.
    const int terminals = database.isPostgres() ? 6 : 4;
    const int each = 12 / terminals;
    QStringList lists;
    for (int i = 0; i < terminals; ++i) {
        QStringList tables;
        for (int j = 0; j < each; ++j) {
            tables << QString::number(i * each + j + 1);
            occupy(tables.last());
        }
        lists << tables.join(QLatin1Char(','));
    }
    const QMap<QString, qint64> numbers = runTerminals(lists, QStringLiteral("first"));
    ASSERT_EQ(numbers.size(), 12);
    QList<qint64> all = numbers.values();
    std::sort(all.begin(), all.end());
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(all[i], i + 1);
    for (auto it = numbers.cbegin(); it != numbers.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        const QVariantList key{Salon, it.key()};
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT Adsno FROM Q_master_table WHERE hall_name = ? AND Masa = ?"), key)
                      .toLongLong(),
                  it.value());
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT Adsno FROM Q_master_detay WHERE hall_name = ? AND Masa = ?"), key)
                      .toLongLong(),
                  it.value());
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Q_adisyon")).toInt(), 12);

    // The highest bill is cancelled: its journal rows go and its table is free for a new bill.
    const QString highest = numbers.key(12);
    db().exec(QStringLiteral("DELETE FROM Q_adisyon WHERE adisyon = 12"));
    db().exec(QStringLiteral("UPDATE Q_master_table SET Adsno = 0, adisyaz = 0 WHERE hall_name = ? AND Masa = ?"),
              {Salon, highest});
    const QMap<QString, qint64> again = runTerminals({highest}, QStringLiteral("second"));
    EXPECT_EQ(again.value(highest), 13);
}

} // namespace
