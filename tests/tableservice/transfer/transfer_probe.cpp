// A program of the transfer test: another terminal on the database given as its first argument (an
// embedded file, or "pg:<host>:<port>/<database>/<schema>" on the PostgreSQL server). It waits until
// the file named by its last argument exists, so that every terminal starts at once, then runs
// <rounds> rounds by the rule named in its second argument, printing "T" after each round:
//   gather <table>  on table <table> of SALON: two soups added, one of them moved onto BAHÇE 21, a soup
//                   added to BAHÇE 21, and the whole table moved onto BAHÇE 21;
//   swap <n>        a soup added to SALON 1 and moved onto SALON 2 (n even), or the other way (n odd);
//   mix <n>         on SALON 1 to 3 in turn, as the main window runs them: two soups added to the table,
//                   the table sent (printing off) and one sent soup returned, one unit moved onto the
//                   next table, and every third round the whole table moved there, each followed by the
//                   totals recomputation outside a transaction. Ends with the line
//                   "units <added> <returned> <items moved> <tables moved>".
#include "support/probe_database.h"

#include "app/context.h"
#include "app/data/table_header.h"
#include "app/db/db.h"
#include "app/numbers.h"
#include "tableservice/common/kitchen.h"
#include "tableservice/common/totals.h"
#include "tableservice/ekle/order_entry.h"
#include "tableservice/returns/returns.h"
#include "tableservice/transfer/transfer_context.h"
#include "tableservice/transfer/transfers.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlQuery>
#include <QTextStream>
#include <QThread>

using namespace molvet;

namespace {

// The terminal of the mix rule; returns the exit code.
class Mixer {
public:
    Mixer(Db &db, Context &context, LineRequest request) : m_db(db), m_ctx(context), m_request(std::move(request)) {}

    int round(int terminal, int i) {
        const TableRef own{QStringLiteral("SALON"), QString::number((terminal + i) % 3 + 1)};
        const TableRef next{QStringLiteral("SALON"), QString::number((terminal + i + 1) % 3 + 1)};
        m_request.quantity = 2;
        if (OrderEntry(m_db, {m_ctx.adi_ed}).add(own, m_request) != AddResult::Added)
            return 5;
        added += 2;
        recompute(own);

        KitchenSend(m_db, own).send(true);
        recompute(own);
        giveOneBack(own);

        // The table's last line with a unit to move; another terminal may move or return it first.
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QVariant line =
                m_db.scalar(QStringLiteral("SELECT MAX(QD_ID) FROM Q_master_detay WHERE hall_name = ? AND Masa = ? "
                                           "AND adet >= 1"),
                            {own.hall, own.table});
            if (line.isNull())
                break;
            const TransferResult moved =
                Transfers(m_db, transferRequest(m_ctx)).moveItem(own, line.toLongLong(), next, 1.0, std::nullopt);
            if (moved.done()) {
                ++items;
                break;
            }
            if (moved.outcome != TransferResult::Outcome::LineGone && moved.outcome != TransferResult::Outcome::TooMany)
                break;
        }
        if (i % 3 == 2 && Transfers(m_db, transferRequest(m_ctx)).moveTable(own, next).done())
            ++tables;
        return 0;
    }

    double added = 0;
    double returned = 0;
    int items = 0;
    int tables = 0;

private:
    // As the main window recomputes its current table: on a connection outside a transaction.
    void recompute(const TableRef &table) { Totals(m_db).recompute(table.hall, table.table, TotalsKind::CurrentTable); }

    // One unit of a sent line of the table, as the return button takes it: the first line the checks allow.
    void giveOneBack(const TableRef &table) {
        Returns returns(m_db, table);
        const QList<QSqlRecord> candidates =
            m_db.rows(QStringLiteral("SELECT QD_ID FROM Q_master_detay WHERE hall_name = ? AND Masa = ? AND adet >= 1 "
                                     "ORDER BY QD_ID"),
                      {table.hall, table.table});
        for (const QSqlRecord &candidate : candidates) {
            const std::optional<ReturnLine> line = returns.line(candidate.value(0).toDouble());
            if (!line || returns.waitingToSend(line->sil))
                continue;
            if (Returns::check(readHeader(m_db, table).total, *line, 1) != Returns::Check::Allowed)
                continue;
            Returns::Request request;
            request.QD_ID = line->QD_ID;
            request.quantity = 1;
            request.auditWaiter = m_ctx.cash_ed;
            request.cashier = m_ctx.cash_ed;
            request.day = QDate::currentDate();
            if (returns.giveBack(request).result != Returns::Outcome::Result::Returned)
                continue;
            returned += 1;
            if (cents(readHeader(m_db, table).total) > 0)
                recompute(table);
            return;
        }
    }

    Db &m_db;
    Context &m_ctx;
    LineRequest m_request;
};

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6)
        return 2;
    const bool swap = args.at(2) == QLatin1String("swap");
    const bool mix = args.at(2) == QLatin1String("mix");
    const bool even = args.at(3).toInt() % 2 == 0;
    const TableRef own{QStringLiteral("SALON"), swap ? QString::fromLatin1(even ? "1" : "2") : args.at(3)};
    const TableRef target = swap ? TableRef{QStringLiteral("SALON"), QString::fromLatin1(even ? "2" : "1")}
                                 : TableRef{QString::fromUtf8("BAHÇE"), QStringLiteral("21")};
    const int rounds = args.at(4).toInt();
    QTextStream out(stdout);
    int code = 0;
    {
        Db db(test::openProbeDatabase(args.at(1), QStringLiteral("probe")));
        if (!db.connection().isOpen())
            return 3;
        Context context;
        context.cash_ed = QStringLiteral("Kasa");
        OrderEntry entry(db, {context.adi_ed});
        Transfers transfers(db, transferRequest(context));
        LineRequest r;
        r.grup = QStringLiteral("Çorbalar");
        r.urun = QStringLiteral("Mercimek Çorbası");
        r.waiter = QStringLiteral("Ali Garson");
        r.opening = {r.waiter, r.waiter, QStringLiteral("12:00:00")};
        r.price = 90;

        while (!QFile::exists(args.at(5)))
            QThread::usleep(200);
        try {
            if (mix) {
                Mixer mixer(db, context, r);
                for (int i = 0; i < rounds && code == 0; ++i) {
                    code = mixer.round(args.at(3).toInt(), i);
                    if (code == 0)
                        out << "T" << Qt::endl;
                }
                out << "units " << mixer.added << ' ' << mixer.returned << ' ' << mixer.items << ' ' << mixer.tables
                    << Qt::endl;
            }
            for (int i = 0; i < rounds && code == 0 && !mix; ++i) {
                r.quantity = swap ? 1 : 2;
                if (entry.add(own, r) != AddResult::Added)
                    code = 5;
                // The table's last line; terminals sharing the table may move it first, then the next.
                TransferResult moved;
                for (int attempt = 0; attempt < 1000 && code == 0; ++attempt) {
                    const qint64 line = db.scalar(QStringLiteral("SELECT MAX(QD_ID) FROM Q_master_detay "
                                                                 "WHERE hall_name = ? AND Masa = ?"),
                                                  {own.hall, own.table})
                                            .toLongLong();
                    moved = transfers.moveItem(own, line, target, 1.0, std::nullopt);
                    if (moved.outcome != TransferResult::Outcome::LineGone)
                        break;
                }
                if (code == 0 && !moved.done())
                    code = 6;
                if (swap) {
                    if (code == 0)
                        out << "T" << Qt::endl;
                    continue;
                }
                r.quantity = 1;
                if (code == 0 && entry.add(target, r) != AddResult::Added)
                    code = 7;
                if (code == 0 && !transfers.moveTable(own, target).done())
                    code = 8;
                if (code == 0)
                    out << "T" << Qt::endl;
            }
        } catch (const DbError &e) {
            QTextStream(stderr) << e.message() << '\n';
            code = 4;
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("probe"));
    return code;
}
