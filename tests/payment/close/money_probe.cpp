// A terminal program of the money test: another till on the database given as its first argument (an
// SQLite file, or "pg:<host>:<port>/<database>/<schema>" on the PostgreSQL server), working on the
// shared tables SALON 1 .. <tables> with the program's own logic classes, as the main window, the
// payment window, the quick-close window and the split-bill window call them.
//
//   money_probe <database> <terminal key> <index> <rounds> <seed> <deadline ms since the epoch> <go file>
//               amounts|percentages
//
// It waits until the go file exists, so that every terminal starts at once, then runs at most <rounds>
// rounds (fewer when the deadline passes). Each round picks, by a random generator seeded with <seed>,
// one table and one operation: an add, a kitchen send, a return of one unit, an item or table transfer,
// a bill print, a discount (by amount; with "percentages" also by percentage, a service percentage and
// a discount on a split part), a customer or room put on the table or taken off, the account
// balances recomputed, or a close of one of the kinds (cash; cash and card; cash and credit on the named
// customer; meal voucher; complimentary; unpaid; one-touch; quick close; split bill; room charge). The
// table's totals are recomputed after every operation, as the main window does. A close is decided
// on what the payment window reads when it opens (its amount due and lines); the operator's questions
// are answered yes after a short random pause (the dialog open on the screen).
//
// Refusals are counted, not errors. Output, one per line:
//   S <operation> <done> <refused>   per operation
//   C <bill> <close>                 per bill closed, with the kind of close
//   U <units added> <value added> <units returned> <value returned>
// A database error ends the program with code 4 and its message on stderr.
#include "support/probe_database.h"

#include "app/context.h"
#include "app/data/table_header.h"
#include "app/db/db.h"
#include "app/numbers.h"
#include "bills/bill_context.h"
#include "bills/dispatch.h"
#include "payment/close/close_context.h"
#include "payment/close/closing.h"
#include "payment/hesap/room_charge.h"
#include "payment/hesapbol/split_bill.h"
#include "payment/hesapbol/split_context.h"
#include "tableservice/adjust/adjust_context.h"
#include "tableservice/adjust/bill_adjustments.h"
#include "tableservice/anamenu/account_balances.h"
#include "tableservice/anamenu/main_screen.h"
#include "tableservice/carisec/customer_picker.h"
#include "tableservice/common/kitchen.h"
#include "tableservice/common/totals.h"
#include "tableservice/ekle/order_entry.h"
#include "tableservice/returns/returns.h"
#include "tableservice/transfer/transfer_context.h"
#include "tableservice/transfer/transfers.h"
#include "tests/payment/close/silent_close.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <iterator>

using namespace molvet;

namespace {

constexpr int SharedTables = 4;
const QString Hall = QStringLiteral("SALON");
const QString Customer = QStringLiteral("Deniz Yılmaz");
const QString Room = QStringLiteral("101");
const QString Cashier = QStringLiteral("Ayşe Kasiyer");
const QString Waiter = QStringLiteral("Ali Garson");
const QDate PostingDay(2026, 12, 16);

struct Product {
    const char *group;
    const char *name;
    double price;
};
const Product Products[] = {{"Çorbalar", "Mercimek Çorbası", 90},
                            {"Ana Yemekler", "Izgara Köfte", 320},
                            {"Tatlılar", "Künefe", 160},
                            {"İçecekler", "Çay", 25},
                            {"İçecekler", "Ayran", 40}};

// The operator: yes to every question, after looking at it for a moment.
struct Operator : test::Quiet {
    explicit Operator(QRandomGenerator &random) : m_random(random) {}
    bool confirm(const TaskText &) override {
        pause();
        return true;
    }
    bool askRight(int) override {
        pause();
        return true;
    }
    QString askReason() override {
        pause();
        return QStringLiteral("test");
    }
    void pause() { QThread::usleep(m_random.bounded(15000)); }

private:
    QRandomGenerator &m_random;
};

double toCents(double amount) {
    return static_cast<double>(cents(amount)) / 100;
}

class Terminal {
public:
    Terminal(Db &db, const QString &terminalKey, quint32 seed, bool percentages)
        : m_db(db), m_random(seed), m_operator(m_random), m_terminalKey(terminalKey), m_percentages(percentages) {}

    void round() {
        const TableRef table{Hall, QString::number(m_random.bounded(SharedTables) + 1)};
        const int pick = m_random.bounded(100);
        if (pick < 28)
            add(table);
        else if (pick < 36)
            count("send", true, [&] { KitchenSend(m_db, table).send(true); });
        else if (pick < 42)
            giveOneBack(table);
        else if (pick < 49)
            moveItem(table);
        else if (pick < 52)
            moveTable(table);
        else if (pick < 59)
            printBill(table);
        else if (pick < 63)
            adjust(table);
        else if (pick < 67)
            chooseCustomer(table);
        else if (pick < 69)
            count("balances", true, [&] { recomputeAccountBalances(m_db); });
        else
            close(table);
        recompute(table);
    }

    void report(QTextStream &out) const {
        for (auto it = m_stats.cbegin(); it != m_stats.cend(); ++it)
            out << "S " << it.key() << ' ' << it->first << ' ' << it->second << Qt::endl;
        for (const auto &[bill, kind] : m_closed)
            out << "C " << bill << ' ' << kind << Qt::endl;
        out << "U " << m_addedUnits << ' ' << m_addedValue << ' ' << m_returnedUnits << ' ' << m_returnedValue
            << Qt::endl;
    }

private:
    Context context(const TableRef &table) const {
        Context ctx;
        ctx.pos_ed = table.hall;
        ctx.masano = table.table;
        ctx.cash_ed = Cashier;
        ctx.lblpcadi = m_terminalKey;
        ctx.tarih = PostingDay;
        return ctx;
    }
    void tally(const char *what, bool done) {
        auto &s = m_stats[QString::fromLatin1(what)];
        (done ? s.first : s.second) += 1;
    }
    template <class Fn> void count(const char *what, bool done, Fn fn) {
        fn();
        tally(what, done);
    }
    int lineCount(const TableRef &table) {
        return m_db
            .scalar(QStringLiteral("SELECT COUNT(*) FROM Q_master_detay WHERE hall_name = ? AND Masa = ?"),
                    {table.hall, table.table})
            .toInt();
    }
    // As the main window recomputes its current table: on a connection outside a transaction.
    void recompute(const TableRef &table) { Totals(m_db).recompute(table.hall, table.table, TotalsKind::CurrentTable); }

    void add(const TableRef &table) {
        const Product &p = Products[m_random.bounded(int(std::size(Products)))];
        Context ctx = context(table);
        LineRequest r;
        r.grup = QString::fromUtf8(p.group);
        r.urun = QString::fromUtf8(p.name);
        r.price = p.price;
        r.quantity = m_random.bounded(3) + 1;
        r.waiter = Waiter;
        r.opening = captureOpening(readHeader(m_db, table), Waiter, QStringLiteral("12:00:00"));
        const bool added = OrderEntry(m_db, {ctx.adi_ed}).add(table, r) == AddResult::Added;
        if (added) {
            m_addedUnits += r.quantity;
            m_addedValue += r.quantity * p.price;
        }
        tally("add", added);
    }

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
            request.auditWaiter = Cashier;
            request.cashier = Cashier;
            request.day = PostingDay;
            const Returns::Outcome outcome = returns.giveBack(request);
            if (outcome.result != Returns::Outcome::Result::Returned)
                continue;
            m_returnedUnits += 1;
            m_returnedValue += outcome.amount;
            tally("return", true);
            return;
        }
        tally("return", false);
    }

    TableRef otherTable(const TableRef &table) {
        const int own = table.table.toInt();
        const int other = (own + m_random.bounded(SharedTables - 1)) % SharedTables + 1;
        return {Hall, QString::number(other)};
    }

    void moveItem(const TableRef &table) {
        Context ctx = context(table);
        const QList<QSqlRecord> lines = m_db.rows(
            QStringLiteral("SELECT QD_ID FROM Q_master_detay WHERE hall_name = ? AND Masa = ? AND adet >= 1 ORDER BY "
                           "QD_ID"),
            {table.hall, table.table});
        if (lines.isEmpty()) {
            tally("item transfer", false);
            return;
        }
        const qint64 line = lines.at(m_random.bounded(int(lines.size()))).value(0).toLongLong();
        const TableRef target = otherTable(table);
        const TransferResult moved =
            Transfers(m_db, transferRequest(ctx)).moveItem(table, line, target, 1.0, std::nullopt);
        tally("item transfer", moved.done());
        recompute(target);
    }

    void moveTable(const TableRef &table) {
        Context ctx = context(table);
        const TableRef target = otherTable(table);
        tally("table transfer", Transfers(m_db, transferRequest(ctx)).moveTable(table, target).done());
        recompute(target);
    }

    // "Adisyon" with printing off: the bill number on the header and the lines.
    bool printBill(const TableRef &table) {
        if (lineCount(table) == 0) {
            tally("bill print", false);
            return false;
        }
        Context ctx = context(table);
        loadPanelContext(ctx, readHeader(m_db, table));
        const auto outcome =
            bills::keepDispatch(ctx, bills::BillDispatch(m_db, bills::dispatchRequest(ctx)).print(true, {}));
        const bool done = outcome == bills::BillDispatch::Outcome::NumberedOnly;
        tally("bill print", done);
        return done;
    }

    void adjust(const TableRef &table) {
        if (lineCount(table) == 0) {
            tally("adjustment", false);
            return;
        }
        Context ctx = context(table);
        BillAdjustments adjustments(m_db, adjustmentRequest(ctx));
        // Without percentages: a discount by amount or none.
        if (!m_percentages) {
            adjustments.setDiscount(AdjustmentKind::Amount, m_random.bounded(2) == 0 ? 20 : 0,
                                    QStringLiteral("Mehmet Müdür"));
            tally("adjustment", true);
            return;
        }
        switch (m_random.bounded(5)) {
        case 0:
            adjustments.setDiscount(AdjustmentKind::Percent, 10, QStringLiteral("Mehmet Müdür"));
            break;
        case 1:
            adjustments.setDiscount(AdjustmentKind::Amount, 20, QStringLiteral("Mehmet Müdür"));
            break;
        case 2:
            adjustments.setDiscount(AdjustmentKind::Percent, 0, QStringLiteral("Mehmet Müdür"));
            break;
        case 3:
            adjustments.setService(AdjustmentKind::Percent, 10);
            break;
        default:
            adjustments.setService(AdjustmentKind::Percent, 0);
            break;
        }
        tally("adjustment", true);
    }

    void chooseCustomer(const TableRef &table) {
        CustomerPicker picker(m_db);
        switch (m_random.bounded(3)) {
        case 0:
            tally("customer", picker.putOnTable(table, Customer));
            break;
        case 1:
            tally("room", picker.putOnTable(table, Room));
            break;
        default:
            picker.takeOffTable(table);
            tally("customer off", true);
            break;
        }
    }

    // The panel of the table as the cashier sees it when the payment window opens, and what the window
    // reads then as the basis of its close: printed first when it has no bill number yet. False when
    // there is nothing to close.
    bool openForPayment(const TableRef &table, Context &ctx, ClosingBasis &basis) {
        if (lineCount(table) == 0)
            return false;
        if (readHeader(m_db, table).Adsno == 0 && !printBill(table))
            return false;
        const TableHeader header = readHeader(m_db, table);
        if (header.Adsno == 0 || cents(header.subtotal) <= 0)
            return false;
        loadPanelContext(ctx, header);
        basis = ClosingBasis::read(m_db, table);
        // The window stays open for a moment before the button is pressed.
        QThread::usleep(m_random.bounded(10000));
        return true;
    }

    void close(const TableRef &table) {
        Context ctx = context(table);
        test::NoPrints prints;
        const int kind = m_random.bounded(10);
        if (kind == 8) {
            split(ctx);
            return;
        }
        // The credit close needs the named customer on the table, the room charge the room.
        if (kind == 2 && readHeader(m_db, table).HESADI != Customer)
            CustomerPicker(m_db).putOnTable(table, Customer);
        if (kind == 9 && readHeader(m_db, table).HESADI != Room)
            CustomerPicker(m_db).putOnTable(table, Room);
        ClosingBasis basis;
        if (!openForPayment(table, ctx, basis)) {
            tally("close: nothing to close", false);
            return;
        }
        const double due = toCents(basis.subtotal);
        const double bill = ctx.adi_ed;
        Closing closing(m_db, closeRequest(ctx), m_operator, prints);
        const auto lines = [&](std::initializer_list<PaymentLine> l) { return QList<PaymentLine>(l); };
        const double part = toCents(std::floor(due / 2));
        CloseResult result;
        const char *name = "";
        switch (kind) {
        case 0:
            name = "close cash";
            result = closing.closeTable(basis, lines({{QStringLiteral("NAKIT"), due}}), PostingDay);
            break;
        case 1:
            name = "close cash and card";
            result = closing.closeTable(
                basis, lines({{QStringLiteral("NAKIT"), part}, {QStringLiteral("KREDI KARTI"), toCents(due - part)}}),
                PostingDay);
            break;
        case 2:
            name = "close cash and credit";
            result = closing.closeTable(
                basis, lines({{QStringLiteral("NAKIT"), part}, {QStringLiteral("KREDI"), toCents(due - part)}}),
                PostingDay);
            break;
        case 3:
            name = "close voucher";
            result = closing.closeTable(basis, lines({{QStringLiteral("YEMEK CEKI"), due}}), PostingDay);
            break;
        case 4:
            name = "close complimentary";
            result = closing.closeFree(basis, FreeCloseKind::Complimentary, PostingDay);
            break;
        case 5:
            name = "close unpaid";
            result = closing.closeFree(basis, FreeCloseKind::Unpaid, PostingDay);
            break;
        case 6:
            name = "close one-touch";
            result = closing.closeOneTouch(QStringLiteral("NAKIT"));
            break;
        case 7: {
            name = "close quick";
            const QStringList types = Closing::quickCloseTypes(m_db);
            if (closing.openingCheck(false) != CloseStop::None) {
                result.stop = CloseStop::NotPayable;
                break;
            }
            result = closing.closeQuick(basis, types.at(m_random.bounded(int(types.size()))));
            break;
        }
        default:
            name = "close room charge";
            result = RoomCharge(m_db, m_operator).charge(closing, basis, PostingDay);
            break;
        }
        tally(name, result.closed());
        if (result.closed())
            m_closed << qMakePair(qint64(bill), QString::fromLatin1(name));
    }

    void split(Context &ctx) {
        SplitBill bill(m_db, splitRequest(ctx), nullptr, QDir::currentPath());
        if (keepSplitOpening(ctx, bill.openingCheck()) != SplitOpenStop::None) {
            tally("split bill", false);
            return;
        }
        const QList<TableLine> lines = bill.tableLines();
        if (lines.isEmpty()) {
            tally("split bill", false);
            return;
        }
        SplitList list;
        const int take = std::min<int>(int(lines.size()), m_random.bounded(2) + 1);
        for (int i = 0; i < take; ++i) {
            const TableLine &line = lines.at(i);
            list.add(line, m_random.bounded(2) == 0 ? 1.0 : line.adet);
        }
        if (m_percentages && list.sum() > 100 && m_random.bounded(2) == 0)
            list.setDiscount(10);
        const QStringList types = SplitBill::paymentTypes(m_db);
        // The operator picks the lines and the payment type before pressing the button.
        QThread::usleep(m_random.bounded(10000));
        const SplitPostResult posted = bill.post(list.lines(), types.at(m_random.bounded(int(types.size()))),
                                                 list.amountToPay(), list.discount(), PostingDay);
        keepSplitPost(ctx, posted);
        bill.printReceipt(posted);
        tally("split bill", posted.posted());
        if (posted.posted())
            m_closed << qMakePair(qint64(posted.billNumber), QStringLiteral("split bill"));
    }

    Db &m_db;
    QRandomGenerator m_random;
    Operator m_operator;
    QString m_terminalKey;
    bool m_percentages = false;
    QMap<QString, QPair<int, int>> m_stats;
    QList<QPair<qint64, QString>> m_closed;
    double m_addedUnits = 0, m_addedValue = 0, m_returnedUnits = 0, m_returnedValue = 0;
};

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 9)
        return 2;
    const int rounds = args.at(4).toInt();
    const quint32 seed = args.at(5).toUInt();
    const qint64 deadline = args.at(6).toLongLong();
    QTextStream out(stdout);
    int code = 0;
    {
        Db db(test::openProbeDatabase(args.at(1), QStringLiteral("probe")));
        if (!db.connection().isOpen())
            return 3;
        Terminal terminal(db, args.at(2), seed, args.at(8) == QLatin1String("percentages"));
        while (!QFile::exists(args.at(7)))
            QThread::usleep(200);
        try {
            for (int i = 0; i < rounds && QDateTime::currentMSecsSinceEpoch() < deadline; ++i)
                terminal.round();
        } catch (const DbError &e) {
            QTextStream(stderr) << "DbError " << e.code() << ": " << e.message() << " in " << e.statement() << '\n';
            code = 4;
        }
        terminal.report(out);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("probe"));
    return code;
}
