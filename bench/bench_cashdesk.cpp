// The cash desk over a long journal: 100,000 cash-book rows and 300,000 stock movements over 100 days.
// "Tümü" of the cash-desk list (every day of one box's collections, payments and expenses, every row of
// the day's query and the totals per day) and the cashier report's three outputs for one business day:
// the list report's dataset, the screen report's twelve datasets with its template rendered, and the
// print-out's rows composed. On SQLite and, when MOLVET_TEST_PG names a server, on PostgreSQL.
#include "ratio.h"

#include "support/test_database.h"

#include "app/db/db.h"
#include "backoffice/kasaislem/cash_desk.h"
#include "backoffice/reeel/cashier_report.h"
#include "report/report.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTime>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

using namespace molvet;

namespace {

// Spread over 100 days, this gives 1000 cash-book rows, 3000 stock movements and, from CashRows /
// 4, 250 bills a day. All three row counts must stay multiples of the batch size in fill().
constexpr int CashRows = 100000;
constexpr int Movements = 300000;
constexpr int Days = 100;
const QDate FirstDay(2025, 1, 1);
// The fifty-first day, 20 February 2025, which has rows before and after it, so a report for one
// day has to select among them.
const QDate Day = FirstDay.addDays(Days / 2);
const QString Box = QStringLiteral("Kasa 1");

// Rows in batches of multi-row inserts, one transaction.
void fill(Db &db, const QString &head, int columns, int count, const std::function<QVariantList(int)> &row) {
    // The statement has exactly 500 tuples and each batch calls row() 500 times, so count must be
    // a multiple of 500, and row() must return as many values as columns says. 100000 rows make
    // 200 statements.
    constexpr int Batch = 500;
    QString sql = head;
    // One tuple of placeholders; three columns would give (?,?,?).
    const QString one = QStringLiteral("(") + QStringList(columns, QStringLiteral("?")).join(u',') + u')';
    for (int i = 0; i < Batch; ++i)
        sql += (i ? QStringLiteral(", ") : QString()) + one;
    db.transaction([&] {
        // The same SQL text serves every batch, with the values of 500 rows laid end to end in
        // column order.
        for (int start = 0; start < count; start += Batch) {
            QVariantList values;
            for (int i = start; i < start + Batch; ++i)
                values << row(i);
            db.exec(sql, values);
        }
    });
}

void fill(Db &db) {
    const QStringList types = {QStringLiteral("NAKIT"), QStringLiteral("KREDI KARTI"), QStringLiteral("KREDI")};
    // Four boxes; one row in five an expense, one in ten a payment, the rest collections.
    fill(db,
         QStringLiteral("INSERT INTO Q_Kasa_Detay (HESADI, Tarih, Saat, Detay, Q_odemetipi, Alacak, Borc, "
                        "CARIHESAP_ID, AADI) VALUES "),
         9, CashRows, [&](int i) {
             // The two cases cannot overlap: a remainder of 3 by 10 is a remainder of 3 by 5,
             // never 4. Row 3 is a payment with Borc 8 in "Kasa 4"; row 4 is an expense with Borc
             // 9 in "Kasa 1"; row 0 is a collection with Alacak 10.
             const bool expense = i % 5 == 4;
             const bool payment = i % 10 == 3;
             // The expense rows carry a CARIHESAP_ID of 0 while the others bind NULL, so the two
             // stay distinguishable in that column.
             return QVariantList{QStringLiteral("Kasa %1").arg(1 + i % 4),
                                 FirstDay.addDays(i % Days),
                                 QTime(0, 0).addSecs((i * 53) % 86400).toString(QStringLiteral("HH:mm:ss")),
                                 QStringLiteral("Satır %1").arg(i),
                                 types.at(i % 3),
                                 expense || payment ? 0.0 : 10.0 + i % 90,
                                 expense || payment ? 5.0 + i % 20 : 0.0,
                                 expense ? QVariant(0) : QVariant(),
                                 expense ? QStringLiteral("Mutfak") : QString()};
         });
    fill(db,
         QStringLiteral("INSERT INTO Q_Items_mov (Islem, tarih, Saat, StokKodu, StokAdi, Grup, Adet, Fiyat, Tutar, "
                        "Maliyet, urun) VALUES "),
         11, Movements, [&](int i) {
             // Product and day use different parts of i: each block of 200 rows sells every
             // product once on one day, and each day gets 15 blocks. Taking the day as i % 100
             // would tie product 7 to a single day.
             const int product = i % 200;
             // Keeps Tutar equal to Adet times Fiyat: i = 4 gives product P4, Adet 2, Fiyat 14 and
             // Tutar 28.
             const double adet = 1 + i % 3;
             // Since 200 is a multiple of 10, the remainder follows the product: P9, P19 and so on
             // up to P199 appear only as ODENMEZ, and the other 180 products only as sales.
             return QVariantList{i % 10 == 9 ? QStringLiteral("ODENMEZ") : QString::fromUtf8("Satış"),
                                 FirstDay.addDays((i / 200) % Days),
                                 QTime(0, 0).addSecs((i * 37) % 86400).toString(QStringLiteral("HH:mm:ss")),
                                 QStringLiteral("P%1").arg(product),
                                 QStringLiteral("Ürün %1").arg(product),
                                 QStringLiteral("Grup %1").arg(product % 12),
                                 adet,
                                 10.0 + product,
                                 adet * (10.0 + product),
                                 3.0,
                                 1};
         });
    fill(db,
         QStringLiteral("INSERT INTO Q_adisyon (adisyon, islem, tarih, saat, kasiyer, tutar, servis, pax, hall_name) "
                        "VALUES "),
         9, CashRows / 4, [&](int i) {
             // Bill numbers run from 1 to 25000 without gaps or repeats. One bill in seven,
             // starting with the first, has a service charge of 4.
             return QVariantList{double(i + 1),
                                 types.at(i % 3),
                                 FirstDay.addDays(i % Days),
                                 QTime(0, 0).addSecs((i * 71) % 86400).toString(QStringLiteral("HH:mm:ss")),
                                 QStringLiteral("Ayşe"),
                                 40.0 + i % 60,
                                 i % 7 == 0 ? 4.0 : 0.0,
                                 2.0,
                                 QStringLiteral("SALON")};
         });
}

std::map<bool, std::unique_ptr<test::TestDatabase>> g_databases;
QByteArray g_pgServer;

Db &database(bool postgres) {
    std::unique_ptr<test::TestDatabase> &d = g_databases[postgres];
    // Filling happens on the first request for each engine, outside the timed loops because the
    // benchmarks ask for the database before they start.
    if (!d) {
        if (postgres)
            qputenv("MOLVET_TEST_PG", g_pgServer);
        else
            qunsetenv("MOLVET_TEST_PG");
        d = std::make_unique<test::TestDatabase>();
        fill(d->db());
    }
    return d->db();
}

reports::Period businessDay() {
    // Only the resulting period is taken from the check. The list report and the print-out share
    // it, while the screen report calls the check with a second argument of false and so has its
    // own.
    return reports::checkPeriod(cashier::defaultPeriod(Day)).period;
}

void allDays(benchmark::State &state, bool postgres) {
    Db &db = database(postgres);
    for (auto _ : state) {
        // The sizes are added only so that every result is used; the time is that of building the
        // five lists. The first three are limited to one box, the last two are not.
        qsizetype rows = cashdesk::collections(db, Box, std::nullopt).size() +
                         cashdesk::payments(db, Box, std::nullopt).size() +
                         cashdesk::expenses(db, Box, std::nullopt).size();
        rows += cashdesk::allRows(db, std::nullopt).size() + cashdesk::dayTotals(db).size();
        benchmark::DoNotOptimize(rows);
    }
}

void listReport(benchmark::State &state, bool postgres) {
    Db &db = database(postgres);
    const reports::Period period = businessDay();
    report::Report r;
    for (auto _ : state) {
        // Opening the datasets, loading the template and rendering the text are all timed. The
        // report object is made once and bound again in each iteration.
        r.bind(reports::openDatasets(db, cashier::listReport(), period));
        r.load(reports::templatePath(cashier::listReport().templateName));
        const QString text = r.toPlainText();
        benchmark::DoNotOptimize(text);
    }
}

void screenReport(benchmark::State &state, bool postgres) {
    Db &db = database(postgres);
    const reports::Period period = reports::checkPeriod(cashier::defaultPeriod(Day), false).period;
    report::Report r;
    for (auto _ : state) {
        r.bind(reports::openDatasets(db, cashier::screenReport(), period));
        r.load(reports::templatePath(cashier::screenReport().templateName));
        const QString text = r.toPlainText();
        benchmark::DoNotOptimize(text);
        // A period without sales would make the report look fast, so an empty product dataset is
        // reported as an error.
        if (r.datasets().value(QStringLiteral("urunler")).rows.isEmpty())
            state.SkipWithError("no products sold");
    }
}

void printOut(benchmark::State &state, bool postgres) {
    Db &db = database(postgres);
    const reports::Period period = businessDay();
    // The members are given by position and the empty braces leave theirs at the default, so a
    // change in the order of PrintHead's fields has to be followed here.
    const cashier::PrintHead head{QStringLiteral("Merkez"),  {}, QStringLiteral("Ayşe"), {}, {}, {}, {}, Day,
                                  QStringLiteral("12:00:00")};
    for (auto _ : state) {
        // Reading the rows and composing the lines are timed together; the head is prepared once
        // outside.
        const LineBuffer lines = cashier::composePrint(head, cashier::readPrintRows(db, period));
        benchmark::DoNotOptimize(lines);
    }
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    g_pgServer = qgetenv("MOLVET_TEST_PG");
    // The reports load their templates from here: both files are copied into a reports folder
    // below a temporary directory, which then becomes the current one. The directory is deleted
    // when main returns.
    QTemporaryDir cwd;
    QDir(cwd.path()).mkpath("reports");
    for (const char *name : {"kasiyer.fr3", "112013.fr3"})
        QFile::copy(QStringLiteral(MOLVET_TEMPLATES_DIR "/") + QString::fromLatin1(name),
                    cwd.filePath(QStringLiteral("reports/") + QString::fromLatin1(name)));
    // Remembered so that the process can leave the temporary directory before it is deleted.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(cwd.path());
    const std::pair<const char *, void (*)(benchmark::State &, bool)> cases[] = {{"cash-desk-all-days", allDays},
                                                                                 {"cashier-list", listReport},
                                                                                 {"cashier-screen", screenReport},
                                                                                 {"cashier-print", printOut}};
    for (bool postgres : {false, true}) {
        if (postgres && g_pgServer.isEmpty())
            continue;
        // Each entry is registered once per engine, with a name such as
        // cash-desk-all-days/sqlite/100000/project. No floor is registered in this program.
        for (const auto &[operation, fn] : cases) {
            const std::string name = std::string(operation) + "/" + (postgres ? "postgres" : "sqlite") + "/" +
                                     std::to_string(CashRows) + "/project";
            benchmark::RegisterBenchmark(name.c_str(), fn, postgres)->Unit(benchmark::kMillisecond)->UseRealTime();
        }
    }
    const int rc = bench::runWithRatios(argc, argv);
    g_databases.clear();
    // Has to happen before cwd goes out of scope, otherwise the directory being removed would
    // still be the current one.
    QDir::setCurrent(previous);
    return rc;
}
