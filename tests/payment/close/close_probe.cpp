// A terminal program of the close tests and benchmarks: opens the database like another terminal (an
// SQLite file, or "pg" host port database user schema) and, on table SALON <table>, bills and closes
// <count> bills one after another, printing "C <bill>" after each close. A bill left on the table by
// an earlier run that was killed is closed first.
//
// Options after the count:
//   mix           the closes take turns: cash; cash and card; a named customer paying part on credit;
//                 the check handed to the outside database (when outside= is given, else cash). Each
//                 close then prints "C <bill> <turn>".
//   terminal=T    the terminal row (Q_admin_c.pcadi) the closes read.
//   outside=FILE  the outside back-office database, an SQLite file with the check tables.
//   customer=NAME the named customer of the credit turn (by default Deniz Yılmaz).
//   wait          bills and closes one bill of its own first (not counted, and printed as no "C"
//                 line), so that the connection has prepared its statements and read the catalog as a
//                 terminal that has been working has; then prints "R" and starts on the first line read
//                 from stdin; prints "D <ms since the epoch> <ms of CPU>" when the last close is done,
//                 the CPU its process spent since the start.
#include "app/db/connect.h"
#include "app/db/db.h"
#include "payment/close/close_context.h"
#include "payment/close/closing.h"
#include "tests/payment/close/silent_close.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSqlQuery>
#include <QTextStream>

#include <cstdio>
#include <memory>
#include <optional>

#include <sys/resource.h>

namespace {

using namespace molvet;

using test::NoPrints;
using test::Quiet;

constexpr double BillTotal = 320;

// The payment lines and the customer of the close in turn `turn` of the mix (all add up to 320).
struct Turn {
    QList<PaymentLine> lines;
    QString customer;
};

// Milliseconds of CPU (user and system) this process has spent.
double cpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}

Turn turnOf(int turn, bool outside, const QString &customer) {
    switch (turn) {
    case 1:
        return {{{QStringLiteral("NAKIT"), 200}, {QStringLiteral("KREDI KARTI"), 120}}, {}};
    case 2:
        return {{{QStringLiteral("NAKIT"), 20}, {QStringLiteral("KREDI"), 300}}, customer};
    case 3:
        if (outside)
            return {{{QStringLiteral("GENIUS"), BillTotal}}, {}};
        [[fallthrough]];
    default:
        return {{{QStringLiteral("NAKIT"), BillTotal}}, {}};
    }
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    const bool pg = args.size() >= 9 && args.at(1) == QLatin1String("pg");
    const int fixed = pg ? 9 : 4;
    if (args.size() < fixed)
        return 2;
    const QStringList options = args.mid(fixed);
    const QString table = args.at(fixed - 2);
    const int count = args.at(fixed - 1).toInt();
    bool mix = false;
    bool wait = false;
    QString terminal;
    QString outsideFile;
    QString customer = QStringLiteral("Deniz Yılmaz");
    for (const QString &o : options) {
        if (o == QLatin1String("mix"))
            mix = true;
        else if (o == QLatin1String("wait"))
            wait = true;
        else if (o.startsWith(QLatin1String("terminal=")))
            terminal = o.mid(9);
        else if (o.startsWith(QLatin1String("outside=")))
            outsideFile = o.mid(8);
        else if (o.startsWith(QLatin1String("customer=")))
            customer = o.mid(9);
        else
            return 2;
    }
    QTextStream out(stdout);
    {
        QSqlDatabase connection =
            pg ? openPostgres(args.at(2), args.at(3).toInt(), args.at(4), args.at(5), QStringLiteral("probe"))
               : openSqlite(args.at(1), QStringLiteral("probe"));
        if (!connection.isOpen())
            return 3;
        if (pg)
            QSqlQuery(connection).exec(QStringLiteral("SET search_path TO %1").arg(args.at(6)));
        Db db(connection);
        std::unique_ptr<Db> outside;
        if (!outsideFile.isEmpty()) {
            QSqlDatabase link = openSqlite(outsideFile, QStringLiteral("probe-outside"));
            if (!link.isOpen())
                return 3;
            outside = std::make_unique<Db>(link);
        }
        Quiet prompts;
        NoPrints prints;
        // Bills the table when it holds no bill and closes it, paid as turn `turn` says: the bill closed, or
        // none when the close did not end the table.
        const auto billAndClose = [&](int turn) {
            const Turn t = turnOf(turn, outside != nullptr, customer);
            Context ctx;
            ctx.pos_ed = QStringLiteral("SALON");
            ctx.masano = table;
            ctx.cash_ed = QStringLiteral("Kasa");
            ctx.lblpcadi = terminal;
            ctx.panel.cari_ed = t.customer;
            const TableHeader header = readHeader(db, ctx.currentTable());
            const bool billed =
                header.Adsno > 0 &&
                db.scalar(QStringLiteral("SELECT COUNT(*) FROM Q_master_detay WHERE hall_name = ? AND Masa = ?"),
                          {ctx.pos_ed, table})
                        .toInt() > 0;
            ctx.adi_ed = billed ? header.Adsno : db.allocateBillNumber();
            if (!billed)
                db.transaction([&] {
                    db.exec(QStringLiteral("INSERT INTO Q_master_detay (hall_name, Masa, ReceteKodu, ReceteAdi, "
                                           "bfiyat, adet, total, waiter, Adsno) VALUES (?, ?, '2001', "
                                           "'Izgara Köfte', 320, 1, 320, 'Ali Garson', ?)"),
                            {ctx.pos_ed, table, ctx.adi_ed});
                    db.exec(QStringLiteral("UPDATE Q_master_table SET waiter = 'Ali Garson', Adsno = ?, "
                                           "total = 320, subtotal = 320, HESADI = ? WHERE hall_name = ? AND "
                                           "Masa = ?"),
                            {ctx.adi_ed, t.customer.isEmpty() ? QStringLiteral("") : t.customer, ctx.pos_ed, table});
                });
            if (!Closing(db, closeRequest(ctx), prompts, prints, outside.get())
                     .closeTable(t.lines, QDate(2026, 12, 16))
                     .closed())
                return std::optional<double>();
            return std::optional<double>(ctx.adi_ed);
        };
        double cpuAtStart = 0;
        try {
            if (wait) {
                if (!billAndClose(0))
                    return 5;
                out << "R" << Qt::endl;
                char line[16];
                if (!std::fgets(line, sizeof line, stdin))
                    return 6;
            }
            cpuAtStart = cpuMs();
            for (int i = 0; i < count; ++i) {
                const int turn = mix ? i % 4 : 0;
                const std::optional<double> bill = billAndClose(turn);
                if (!bill)
                    return 5;
                out << "C " << qint64(*bill);
                if (mix)
                    out << ' ' << turn;
                out << Qt::endl;
            }
        } catch (const DbError &e) {
            QTextStream(stderr) << e.message() << '\n';
            return 4;
        }
        if (wait)
            out << "D " << QDateTime::currentMSecsSinceEpoch() << ' ' << qint64(cpuMs() - cpuAtStart) << Qt::endl;
    }
    QSqlDatabase::removeDatabase(QStringLiteral("probe-outside"));
    QSqlDatabase::removeDatabase(QStringLiteral("probe"));
    return 0;
}
