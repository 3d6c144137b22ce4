// Fills a month and a year of the busy restaurant (bench/fill.h) and says how long each took: on SQLite
// the files are left in the build folder's bench-cache/ for the report benchmarks (remove them to fill
// again); with MOLVET_TEST_PG set, also on PostgreSQL (a schema dropped at the end).
#include "fill.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>

#include <cstdio>

using namespace molvet;

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QByteArray pg = qgetenv("MOLVET_TEST_PG");
    for (bool postgres : {false, true}) {
        if (postgres && pg.isEmpty())
            continue;
        const QByteArray server = postgres ? pg : QByteArray();
        for (int days : {30, 365}) {
            QElapsedTimer t;
            t.start();
            bench::FilledRestaurant r(days, server);
            QSqlQuery q(r.db().connection());
            q.exec(QStringLiteral("SELECT (SELECT COUNT(*) FROM Q_adisyon), (SELECT COUNT(*) FROM Q_Items_mov), "
                                  "(SELECT COUNT(*) FROM Q_bugs)"));
            q.next();
            std::printf("%s %d days: %.1f s, %lld journal rows, %lld movements, %lld audit rows\n",
                        server.isEmpty() ? "sqlite" : "postgres", days, t.elapsed() / 1000.0, q.value(0).toLongLong(),
                        q.value(1).toLongLong(), q.value(2).toLongLong());
        }
    }
    return 0;
}
