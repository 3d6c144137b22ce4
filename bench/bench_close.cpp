// The whole close of a 20-line bill paid in two types (NAKIT and KREDI KARTI), walk-in, no register:
// the reads under the row locks, the postings (account movements, journal, audit, cash book, stock
// movements) and the clean-up, in one transaction. The floor writes the same rows with one statement
// each in one transaction, without reading anything. On SQLite and, when MOLVET_TEST_PG names a server,
// on PostgreSQL. Run by hand (scripts/bench.sh); not a test.
#include "support/test_database.h"

#include "app/db/db.h"
#include "bench/ratio.h"
#include "payment/close/closing.h"
#include "sample/sample_restaurant.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

using namespace molvet;

namespace {

constexpr int Lines = 20;

struct Quiet : ClosePrompts, FiscalPrompts {
    void tell(const TaskText &) override {}
    bool confirm(const TaskText &) override { return true; }
    bool askRight(int) override { return true; }
    QString askReason() override { return {}; }
    FiscalPrompts &fiscal() override { return *this; }
    bool confirmLimit(const QString &) override { return true; }
    QString askTaxNumber() override { return {}; }
    void notice(const QString &) override {}
};

struct NoPrints : ClosingPrints {
    void closingReceipt() override {}
    void closingFooter() override {}
    void transferBill() override {}
};

std::map<bool, std::unique_ptr<test::TestDatabase>> g_databases;
QByteArray g_pgServer;

test::TestDatabase &database(bool postgres) {
    auto &d = g_databases[postgres];
    if (!d) {
        if (postgres)
            qputenv("MOLVET_TEST_PG", g_pgServer);
        else
            qunsetenv("MOLVET_TEST_PG");
        d = std::make_unique<test::TestDatabase>();
        SampleRestaurant::load(d->db(), d->dir(), QStringLiteral("BENCH"));
    }
    return *d;
}

// Table SALON 5 billed with 20 lines of 10 (amount due 200); the context on it.
void billTable(Db &db, Context &ctx) {
    ctx = Context();
    ctx.pos_ed = QStringLiteral("SALON");
    ctx.masano = QStringLiteral("5");
    ctx.cash_ed = QStringLiteral("Ayşe Kasiyer");
    ctx.lblpcadi = QStringLiteral("BENCH");
    ctx.adi_ed = db.allocateBillNumber();
    db.transaction([&] {
        for (int i = 0; i < Lines; ++i)
            db.exec(QStringLiteral("INSERT INTO Q_master_detay (hall_name, Masa, ReceteKodu, ReceteAdi, bfiyat, adet, "
                                   "total, waiter, Adsno) VALUES ('SALON', '5', '4001', 'Çay', 10, 1, 10, 'Ali', ?)"),
                    {ctx.adi_ed});
        db.exec(QStringLiteral("UPDATE Q_master_table SET waiter = 'Ali', Adsno = ?, total = 200, subtotal = 200 "
                               "WHERE hall_name = 'SALON' AND Masa = '5'"),
                {ctx.adi_ed});
    });
}

void BM_Close(benchmark::State &state, bool postgres) {
    Db &db = database(postgres).db();
    Quiet prompts;
    NoPrints prints;
    Context ctx;
    const QList<PaymentLine> lines{{QStringLiteral("NAKIT"), 120}, {QStringLiteral("KREDI KARTI"), 80}};
    for (auto _ : state) {
        state.PauseTiming();
        billTable(db, ctx);
        state.ResumeTiming();
        if (!Closing(db, ctx, prompts, prints).closeTable(lines, QDate(2026, 12, 16)).closed())
            state.SkipWithError("the close stopped");
    }
}

void BM_Floor(benchmark::State &state, bool postgres) {
    Db &db = database(postgres).db();
    Context ctx;
    for (auto _ : state) {
        state.PauseTiming();
        billTable(db, ctx);
        state.ResumeTiming();
        const QVariant bill = ctx.adi_ed;
        db.transaction([&] {
            for (const char *type : {"NAKIT", "KREDI KARTI"}) {
                const QString t = QString::fromLatin1(type);
                db.exec(QStringLiteral("INSERT INTO Q_Customer_details (HESNO, Q_odemetipi, Borc, ads) "
                                       "VALUES ('SALON', ?, 1, ?)"),
                        {t, bill});
                db.exec(QStringLiteral("INSERT INTO Q_adisyon (adisyon, islem, tutar) VALUES (?, ?, 1)"), {bill, t});
                db.exec(QStringLiteral("INSERT INTO Q_bugs (adisyon, sebep) VALUES (?, ?)"), {bill, t});
                db.exec(QStringLiteral("INSERT INTO Q_Kasa_Detay (ADEGIS, Q_odemetipi, Alacak) VALUES (?, ?, 1)"),
                        {bill, t});
            }
            db.exec(QStringLiteral("DELETE FROM Q_adisyon WHERE adisyon = ? AND islem IS NULL"), {bill});
            for (int i = 0; i < Lines; ++i)
                db.exec(QStringLiteral("INSERT INTO Q_Items_mov (adsno, StokKodu, Tutar) VALUES (?, '4001', 10)"),
                        {bill});
            db.exec(QStringLiteral("UPDATE Q_master_table SET Adsno = 0, subtotal = 0, total = 0, waiter = '' "
                                   "WHERE hall_name = 'SALON' AND Masa = '5'"));
            db.exec(QStringLiteral("DELETE FROM Q_master_detay WHERE hall_name = 'SALON' AND Masa = '5'"));
        });
    }
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    g_pgServer = qgetenv("MOLVET_TEST_PG");
    for (const bool postgres : {false, true}) {
        if (postgres && g_pgServer.isEmpty())
            continue;
        const std::string base = std::string("close/") + (postgres ? "postgres" : "sqlite") + "/20/";
        benchmark::RegisterBenchmark((base + "project").c_str(), BM_Close, postgres)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((base + "floor").c_str(), BM_Floor, postgres)->Unit(benchmark::kMillisecond);
    }
    const int result = molvet::bench::runWithRatios(argc, argv);
    g_databases.clear();
    return result;
}
