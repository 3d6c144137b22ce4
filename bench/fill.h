#pragma once

// A busy restaurant's journals over a span of days, for the back-office benchmarks: 300 closed bills a
// business day (07:00 to 06:59 the next morning), each of 10 lines of the sample restaurant's products
// with their recipes, paid in cash, by card, both, or closed complimentary. The first business day is
// made through the program's own close; every further day is a copy of it, shifted by whole days (and
// its bill numbers by 1000 a day) with one INSERT ... SELECT per journal. On SQLite the filled file is
// kept under the build folder (bench-cache/) and opened again by the next run; on PostgreSQL the fill
// goes into a schema of its own on the server MOLVET_TEST_PG names, dropped at the end.
#include "app/db/db.h"

#include <QByteArray>
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace molvet::test {
class TestDatabase;
}

namespace molvet::bench {

inline constexpr int BillsPerDay = 300;
inline constexpr int LinesPerBill = 10;
inline const QDate FillFirstDay(2025, 1, 1);

class FilledRestaurant {
public:
    // days: 30 for a month, 365 for a year. pgServer empty: SQLite.
    FilledRestaurant(int days, const QByteArray &pgServer);
    ~FilledRestaurant();
    FilledRestaurant(const FilledRestaurant &) = delete;
    FilledRestaurant &operator=(const FilledRestaurant &) = delete;

    Db &db() { return *m_db; }
    bool isPostgres() const { return m_postgres; }
    int days() const { return m_days; }
    // The business day the one-day cases ask for: the middle day of the span.
    QDate reportDay() const { return FillFirstDay.addDays(m_days / 2); }

private:
    void fill();
    void seedDay();
    void copyDays();

    int m_days = 0;
    bool m_postgres = false;
    std::unique_ptr<test::TestDatabase> m_pg;
    QString m_connection;
    std::unique_ptr<Db> m_owned;
    Db *m_db = nullptr;
    QTemporaryDir m_printers;
};

} // namespace molvet::bench
