// A program of the add test: another terminal on the database given as its first argument (an
// embedded file, or "pg:<host>:<port>/<database>/<schema>" on the PostgreSQL server). It waits until
// the file named by its last argument exists, so that every terminal starts at once, then adds
// Mercimek Çorbası to the hall's tables by the rule named in its second argument:
//   credit  <count> adds of one at 30 to table 1;
//   first   one add at 90 to each of the tables 1 .. <count>;
//   stock   <count> adds of two to table 1, the daily stock kept;
//   table:N <count> adds of one at 90 to table N.
// Each add prints its result on a line of its own: "A" added, "C" no credit, "S" out of stock.
// With "-" in place of the file it makes one add of its own first (not counted), so that its connections
// have prepared their statements and read the catalog as a terminal that has been working has, prints "R",
// starts on the first line read from stdin and prints "D <ms since the epoch> <ms of CPU>" when its last
// add is done, the CPU its process spent (its threads together) since the start (the throughput
// benchmark).
#include "support/probe_database.h"

#include "app/context.h"
#include "app/db/db.h"
#include "tableservice/ekle/order_entry.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QSqlQuery>
#include <QTextStream>
#include <QThread>

#include <cstdio>

#include <sys/resource.h>

using namespace molvet;

namespace {

// Milliseconds of CPU (user and system) this process has spent.
double cpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}

char letter(AddResult result) {
    switch (result) {
    case AddResult::Added:
        return 'A';
    case AddResult::NoCredit:
        return 'C';
    case AddResult::OutOfStock:
        return 'S';
    case AddResult::Abandoned:
        break;
    }
    return '?';
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6)
        return 2;
    const QString hall = args.at(2);
    const QString mode = args.at(3);
    const int count = args.at(4).toInt();
    QTextStream out(stdout);
    {
        Db db(test::openProbeDatabase(args.at(1), QStringLiteral("probe")));
        if (!db.connection().isOpen())
            return 3;
        Context context;
        context.pos_ed = hall;
        OrderEntry entry(db, {context.adi_ed});
        LineRequest r;
        r.grup = QStringLiteral("Çorbalar");
        r.urun = QStringLiteral("Mercimek Çorbası");
        r.waiter = QStringLiteral("Ali Garson");
        r.opening = {r.waiter, r.waiter, QStringLiteral("12:00:00")};
        r.price = mode == QLatin1String("credit") ? 30 : 90;
        r.quantity = mode == QLatin1String("stock") ? 2 : 1;
        r.dailyStock = mode == QLatin1String("stock");

        const QString own = mode.startsWith(QLatin1String("table:")) ? mode.mid(6) : QString();
        const auto tableOf = [&](int i) {
            return mode == QLatin1String("first") ? QString::number(i + 1) : own.isEmpty() ? QStringLiteral("1") : own;
        };
        const bool handshake = args.at(5) == QLatin1String("-");
        if (handshake) {
            try {
                entry.add(TableRef{hall, tableOf(0)}, r);
            } catch (const DbError &e) {
                QTextStream(stderr) << e.message() << '\n';
                return 4;
            }
            out << "R" << Qt::endl;
            char line[16];
            if (!std::fgets(line, sizeof line, stdin))
                return 6;
        } else {
            while (!QFile::exists(args.at(5)))
                QThread::usleep(200);
        }
        const double cpuAtStart = cpuMs();
        try {
            for (int i = 0; i < count; ++i)
                out << letter(entry.add(TableRef{hall, tableOf(i)}, r)) << '\n';
        } catch (const DbError &e) {
            QTextStream(stderr) << e.message() << '\n';
            return 4;
        }
        if (handshake)
            out << "D " << QDateTime::currentMSecsSinceEpoch() << ' ' << qint64(cpuMs() - cpuAtStart) << Qt::endl;
    }
    QSqlDatabase::removeDatabase(QStringLiteral("probe"));
    return 0;
}
