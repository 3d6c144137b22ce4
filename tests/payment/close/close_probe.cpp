// A terminal program of the close test: opens the database like another terminal (an SQLite file, or
// "pg" host port database user schema) and, on table SALON <table>, bills and closes one bill after
// another in cash, printing "C <bill>" after each close. A bill left on the table by an earlier run that
// was killed is closed first.
#include "app/db/connect.h"
#include "app/db/db.h"
#include "payment/close/closing.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTextStream>

namespace {

using namespace molvet;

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

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool pg = args.size() == 9 && args.at(1) == QLatin1String("pg");
    if (!pg && args.size() != 4)
        return 2;
    const QString table = args.at(pg ? 7 : 2);
    const int count = args.at(pg ? 8 : 3).toInt();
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
        Quiet prompts;
        NoPrints prints;
        try {
            for (int i = 0; i < count; ++i) {
                Context ctx;
                ctx.pos_ed = QStringLiteral("SALON");
                ctx.masano = table;
                ctx.cash_ed = QStringLiteral("Kasa");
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
                                               "total = 320, subtotal = 320 WHERE hall_name = ? AND Masa = ?"),
                                {ctx.adi_ed, ctx.pos_ed, table});
                    });
                if (!Closing(db, ctx, prompts, prints)
                         .closeTable({{QStringLiteral("NAKIT"), 320}}, QDate(2026, 12, 16))
                         .closed())
                    return 5;
                out << "C " << qint64(ctx.adi_ed) << Qt::endl;
            }
        } catch (const DbError &e) {
            QTextStream(stderr) << e.message() << '\n';
            return 4;
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("probe"));
    return 0;
}
