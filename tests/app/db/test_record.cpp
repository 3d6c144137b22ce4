#include "support/test_database.h"

#include "app/db/record.h"

#include <QDate>
#include <QDateTime>

#include <gtest/gtest.h>

using namespace molvet;
using molvet::test::TestDatabase;

namespace {

class RecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        db().exec(QStringLiteral("CREATE TABLE rd_day (id INTEGER, d DATE, ts TIMESTAMP, tx VARCHAR(20), "
                                 "amount DOUBLE PRECISION, n INTEGER)"));
        // Late in the evening, so that a day taken through another time zone would show.
        db().exec(QStringLiteral("INSERT INTO rd_day VALUES (?, ?, ?, ?, ?, ?)"),
                  {1, QDate(2026, 12, 17), QDateTime(QDate(2026, 12, 17), QTime(23, 45, 10)),
                   QStringLiteral("2026-12-17"), 12.5, 3});
        db().exec(QStringLiteral("INSERT INTO rd_day (id) VALUES (2)"));
        db().exec(QStringLiteral("INSERT INTO rd_day (id, tx, amount) VALUES (3, ?, ?)"), {QStringLiteral("kasım"), 7});
    }
    Db &db() { return database.db(); }
    QVariant read(const char *column, int id) {
        return db().scalar(QStringLiteral("SELECT %1 FROM rd_day WHERE id = ?").arg(QString::fromLatin1(column)), {id});
    }

    TestDatabase database{false};
};

TEST_F(RecordTest, DayValueReadsADayBackAsTheSameDayFromEitherDatabase) {
    struct Case {
        const char *column;
        int id;
        QVariant day; // null: stays null
    };
    const Case cases[] = {
        {"d", 1, QDate(2026, 12, 17)},  // a date
        {"ts", 1, QDate(2026, 12, 17)}, // a timestamp: its day
        {"tx", 1, QDate(2026, 12, 17)}, // the day as text
        {"d", 2, {}},
        {"ts", 2, {}},
        {"tx", 2, {}},
    };
    for (const Case &c : cases) {
        const QVariant value = record::dayValue(read(c.column, c.id));
        if (c.day.isValid()) {
            EXPECT_EQ(value.typeId(), QMetaType::QDate) << c.column << c.id;
            EXPECT_EQ(value.toDate(), c.day.toDate()) << c.column << c.id;
        } else {
            EXPECT_TRUE(value.isNull()) << c.column << c.id;
        }
    }
    // A text that holds no day shows as it stands.
    EXPECT_EQ(record::dayValue(read("tx", 3)), QVariant(QStringLiteral("kasım")));
}

TEST_F(RecordTest, DatasetRowsFollowTheColumnsByFieldInOneTypeOnBothDatabases) {
    using Format = GridColumn::Format;
    // The columns in another order and letter case than the statement's fields.
    const Dataset list{QStringLiteral("SELECT id, d, ts, amount, n FROM rd_day"),
                       {gridColumn(QStringLiteral("N"), {}, Format::Integer),
                        gridColumn(QStringLiteral("TS"), {}, Format::Date),
                        gridColumn(QStringLiteral("amount"), {}, Format::Money), gridColumn(QStringLiteral("d"))}};
    const QList<QVariantList> rows = record::datasetRows(db(), list, QStringLiteral(" WHERE id <> ? ORDER BY id"), {2});
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][0].typeId(), QMetaType::LongLong);
    EXPECT_EQ(rows[0][0].toLongLong(), 3);
    EXPECT_EQ(rows[0][1], QVariant(QDate(2026, 12, 17)));
    EXPECT_EQ(rows[0][2].typeId(), QMetaType::Double);
    EXPECT_EQ(rows[0][2].toDouble(), 12.5);
    // A Text column keeps what the database gave; nulls stay null.
    EXPECT_EQ(record::dayValue(rows[0][3]), QVariant(QDate(2026, 12, 17)));
    EXPECT_TRUE(rows[1][0].isNull());
    EXPECT_TRUE(rows[1][1].isNull());
    EXPECT_EQ(rows[1][2].typeId(), QMetaType::Double); // 7 stored in a double column
    EXPECT_EQ(rows[1][2].toDouble(), 7.0);

    // A column the statement does not give is refused, naming it.
    const Dataset wrong{list.sql, {gridColumn(QStringLiteral("amount")), gridColumn(QStringLiteral("Tutar"))}};
    try {
        record::datasetRows(db(), wrong);
        FAIL() << "a missing field was read";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("'Tutar'"))) << e.message().toStdString();
    }
}

} // namespace
