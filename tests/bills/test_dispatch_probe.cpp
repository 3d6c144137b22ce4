// A program of the bill-numbering test: another terminal on the database given as its first argument
// (an embedded file, or "pg:<host>:<port>/<database>/<schema>" on the PostgreSQL server). It waits until
// the file named by its fourth argument exists, so that every terminal starts at once, then prints the
// bill of each table of its third argument (comma-separated) in the hall of its second, as "Adisyon"
// does, with its spool files in the folder of its fifth. Each bill prints "<table> <number>" on a line.
#include "support/probe_database.h"

#include "app/context.h"
#include "app/db/db.h"
#include "bills/bill_context.h"
#include "bills/bill_printer.h"
#include "bills/dispatch.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlQuery>
#include <QTextStream>
#include <QThread>

using namespace molvet;

namespace {

// Nobody answers here: nothing waits, no sheet printer is used.
struct SilentPrompts : bills::BillPrompts {
    void tell(const TaskText &) override {}
    bool newSheet(const TaskText &) override { return true; }
};
struct NoPause : bills::Pause {
    void wait(double) override {}
};

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6)
        return 2;
    QTextStream out(stdout);
    {
        Db db(test::openProbeDatabase(args.at(1), QStringLiteral("probe")));
        if (!db.connection().isOpen())
            return 3;
        Context context;
        context.pos_ed = args.at(2);
        context.cash_ed = QStringLiteral("Ayşe Kasiyer");
        SilentPrompts prompts;
        NoPause pause;
        bills::BillDispatch::Steps steps;
        steps.timedItemUpdate = [](const TableHeader &read) { return read; };
        steps.print = [&](int format, double bill) {
            bills::BillRequest request = bills::billRequest(context);
            request.bill = bill;
            return bills::BillPrinter(db, request, prompts, pause, args.at(5)).print(format).printed;
        };
        while (!QFile::exists(args.at(4)))
            QThread::usleep(200);
        try {
            for (const QString &table : args.at(3).split(QLatin1Char(','))) {
                context.masano = table;
                context.adi_ed = readHeader(db, context.currentTable()).Adsno;
                const bills::BillDispatch::Outcome outcome = bills::keepDispatch(
                    context, bills::BillDispatch(db, bills::dispatchRequest(context)).print(false, steps));
                if (outcome != bills::BillDispatch::Outcome::Printed)
                    return 5;
                out << table << ' ' << qint64(context.adi_ed) << '\n';
            }
        } catch (const DbError &e) {
            QTextStream(stderr) << e.message() << '\n';
            return 4;
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("probe"));
    return 0;
}
