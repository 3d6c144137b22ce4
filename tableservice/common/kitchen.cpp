#include "kitchen.h"

#include "app/data/table_header.h"
#include "app/db/db.h"
#include "app/db/dialect.h"
#include "platform/clock.h"
#include "printing/amounts.h"
#include "printing/blocks.h"

#include <QSet>

#include <algorithm>

namespace molvet {

namespace {

// The queue's marks: a row to print, and the category of the food ticket.
const QString ToSend = QStringLiteral("gonder");
const QString FoodCategory = QStringLiteral("Yiyecek");

// Hall and department compared as the Turkish case-insensitive collation does: I and ı, İ and i are
// the same letter in two cases.
QString turkishFold(const QString &text) {
    QString out = text;
    out.replace(QChar(u'I'), QChar(u'ı')).replace(QChar(u'İ'), QChar(u'i'));
    return out.toLower();
}

// Deletes the table's queue rows of the given numbers in one statement, whatever their count: the
// numbers go in as one bound text, "1,2,3", which the statement reads as a list (a JSON array on
// SQLite, an array on PostgreSQL, where the primary key's index finds each row).
void deleteQueueRows(Db &db, const TableRef &table, const QList<qint64> &ids) {
    if (ids.isEmpty())
        return;
    QStringList numbers;
    numbers.reserve(ids.size());
    for (qint64 id : ids)
        numbers << QString::number(id);
    // The list is made an array once, by an uncorrelated subquery: the server's generic plan would
    // otherwise parse it again for every queue row of the table it compares.
    const QString listed =
        db.isSqlite()
            ? QStringLiteral("QT_ID IN (SELECT value FROM json_each('[' || ? || ']'))")
            : QStringLiteral("QT_ID = ANY (CAST((SELECT CAST(string_to_array(?, ',') AS BIGINT[])) AS BIGINT[]))");
    db.exec(QStringLiteral("DELETE FROM Q_master_delete WHERE masa = ? AND hall_name = ? AND ") + listed,
            {table.table, table.hall, numbers.join(QLatin1Char(','))});
}

// The portions order entry appends to a product's name.
const QStringList PortionSuffixes = {QStringLiteral(" D"), QStringLiteral(" 1.5"), QStringLiteral(" A")};

// ---------------------------------------------------------------------------------------------
// The kitchen tickets: four formats over the same small blocks.

// What a ticket prints.
struct Ticket {
    printing::TicketHead head;
    QList<KitchenRow> rows;
    double pax = 0; // the food ticket's covers
};

struct TicketFormat {
    // The title line under the opening rule.
    QString title;
    // Counted item lines ("2 x name"): the name cut to this many characters; -1 prints it whole.
    int nameCut = -1;
    // Dotted item lines: the name filled with dots, then the quantity.
    printing::ItemLayout dotted;
    // The note of an item in pieces of this width under it; 0 prints no notes.
    int noteWidth = 0;
    // The lines after the last block of text.
    QStringList end;
};

using TicketLayout = printing::Layout<TicketFormat, Ticket>;

void tableBlock(LineBuffer &b, const TicketFormat &, const Ticket &t) {
    b << printing::tableLine(t.head);
}

void dateWaiterBlock(LineBuffer &b, const TicketFormat &, const Ticket &t) {
    b << printing::dateWaiterLine(t.head);
}

void titleBlock(LineBuffer &b, const TicketFormat &f, const Ticket &) {
    b << printing::openingRule() << f.title;
}

void ruleBlock(LineBuffer &b, const TicketFormat &, const Ticket &) {
    b << RuleLine;
}

void noteLines(LineBuffer &b, const TicketFormat &f, const KitchenRow &row) {
    if (f.noteWidth > 0)
        printing::addLines(b, printing::plusLines(row.ozellik, f.noteWidth));
}

// "quantity x name" per row, notes under it; a rule opens the items and every run of another
// ticket order (articel_id).
void countedItemsBlock(LineBuffer &b, const TicketFormat &f, const Ticket &t) {
    for (qsizetype i = 0; i < t.rows.size(); ++i) {
        const KitchenRow &row = t.rows[i];
        if (i == 0 || row.articel_id != t.rows[i - 1].articel_id)
            b << RuleLine;
        b << printing::countLine(row.adet, row.ReceteAdi, f.nameCut);
        noteLines(b, f, row);
    }
}

void dottedItemsBlock(LineBuffer &b, const TicketFormat &f, const Ticket &t) {
    for (const KitchenRow &row : t.rows) {
        b << printing::itemLine(f.dotted, row.ReceteAdi, {row.adet});
        noteLines(b, f, row);
    }
}

void endBlock(LineBuffer &b, const TicketFormat &f, const Ticket &) {
    printing::addLines(b, f.end);
}

// The food ticket's own head: waiter, table and covers; the first row's queue number and the hall;
// date and time.
void foodHeadBlock(LineBuffer &b, const TicketFormat &, const Ticket &t) {
    b << escpos::printMode(0x10);
    b << QStringLiteral("Garson: ") + printing::fold(t.head.waiter) + QStringLiteral("    Masa:") + t.head.table +
             QStringLiteral(" pax") + printing::numberText(t.pax, printing::NumberFormat::General);
    b << escpos::printMode(0x0E);
    b << QStringLiteral("Sira  :") + QString::number(t.rows.isEmpty() ? 0 : t.rows.first().QT_ID) +
             QStringLiteral("  P.O.S.:") + printing::fold(t.head.hall);
    b << QStringLiteral("Tarih Saat:") + printing::dateText(t.head.at) + QStringLiteral(" / ") +
             printing::timeText(t.head.at);
}

void foodColumnsBlock(LineBuffer &b, const TicketFormat &f, const Ticket &) {
    b << printing::columnHeader(QStringLiteral("URUN ADI"), f.dotted.name.width, QStringLiteral("ADET"),
                                f.dotted.numbers.first().width);
    b << QStringLiteral("---------------------------       ----");
}

// The name and note widths of the item lines.
constexpr int OrderNameWidth = 42;
constexpr int ReturnNameWidth = 42;
constexpr int FoodNameWidth = 35;
constexpr int FoodNoteWidth = 33;
// The quantity after a dotted name: a blank, then right-aligned in 4.
const printing::NumberColumn Quantity{printing::NumberFormat::General, 4, QStringLiteral(" ")};

const TicketLayout OrderTicket{{.title = hyphenTitle(QStringLiteral("  S I P A R I S  ")),
                                .nameCut = OrderNameWidth,
                                .dotted = {},
                                .noteWidth = OrderNameWidth,
                                .end = printing::blankLines(2) + printing::ends::Cut},
                               {tableBlock, dateWaiterBlock, titleBlock, countedItemsBlock, ruleBlock, endBlock}};

const TicketLayout CancellationTicket{
    {.title = hyphenTitle(QStringLiteral(" I A D E / C A N C E L ")),
     .nameCut = -1,
     .dotted = {{ReturnNameWidth, ReturnNameWidth, u'.'}, {Quantity}},
     .noteWidth = 0,
     .end = printing::ends::FeedCut},
    {tableBlock, dateWaiterBlock, titleBlock, ruleBlock, dottedItemsBlock, ruleBlock, endBlock}};

const TicketLayout CourseCallTicket{{.title = hyphenTitle(QStringLiteral("  M A R S L A N D I  "), 12),
                                     .nameCut = -1,
                                     .dotted = {},
                                     .noteWidth = 0,
                                     .end = printing::ends::FeedCut},
                                    {tableBlock, titleBlock, countedItemsBlock, ruleBlock, endBlock}};

const TicketLayout FoodTicket{{.title = {},
                               .nameCut = -1,
                               .dotted = {{FoodNameWidth, FoodNameWidth, u'.'}, {Quantity}},
                               .noteWidth = FoodNoteWidth,
                               .end = printing::blankLines(3) + printing::ends::Cut + printing::blankLines(2) +
                                      QStringList{escpos::DrawerPulse0, escpos::DrawerPulse1}},
                              {foodHeadBlock, foodColumnsBlock, dottedItemsBlock, endBlock}};

} // namespace

namespace kitchen {

LineBuffer orderTicket(const QString &hall, const QString &table, const QDateTime &at, const QString &waiter,
                       const QList<KitchenRow> &rows) {
    return printing::compose(OrderTicket, Ticket{{hall, table, at, waiter}, rows});
}

LineBuffer cancellationTicket(const QString &hall, const QString &table, const QDateTime &at, const QString &waiter,
                              const QList<KitchenRow> &rows) {
    return printing::compose(CancellationTicket, Ticket{{hall, table, at, waiter}, rows});
}

LineBuffer foodTicket(const QString &hall, const QString &table, const QDateTime &at, const QString &waiter, double pax,
                      const QList<KitchenRow> &rows) {
    return printing::compose(FoodTicket, Ticket{{hall, table, at, waiter}, rows, pax});
}

LineBuffer courseCallTicket(const QString &hall, const QString &table, const QDateTime &at, double adet,
                            const QString &name) {
    KitchenRow row;
    row.ReceteAdi = name;
    row.adet = adet;
    return printing::compose(CourseCallTicket, Ticket{{hall, table, at, {}}, {row}});
}

} // namespace kitchen

// ---------------------------------------------------------------------------------------------

KitchenSend::KitchenSend(Db &db, const TableRef &table, const QString &spoolDir)
    : m_db(db), m_table(table), m_spoolDir(spoolDir) {}

QList<KitchenRow> KitchenSend::rows(const QList<QSqlRecord> &records) const {
    QList<KitchenRow> out;
    out.reserve(records.size());
    for (const QSqlRecord &r : records) {
        KitchenRow row;
        row.QT_ID = r.value(QStringLiteral("QT_ID")).toLongLong();
        row.ReceteAdi = r.value(QStringLiteral("ReceteAdi")).toString();
        row.department = r.value(QStringLiteral("department")).toString();
        row.adet = r.value(QStringLiteral("adet")).toDouble();
        row.sil = r.value(QStringLiteral("sil")).toDouble();
        row.ozellik = r.value(QStringLiteral("ozellik")).toString();
        row.articel_id = r.value(QStringLiteral("articel_id")).toInt();
        out << row;
    }
    return out;
}

TableHeader KitchenSend::header() {
    return readHeader(m_db, m_table);
}

QHash<double, QString> KitchenSend::orderWaiters(const QList<double> &links) {
    QHash<double, QString> waiters;
    if (links.isEmpty())
        return waiters;
    // The links go in as one bound text, "1,2,3", read as a list as deleteQueueRows reads its numbers.
    QStringList numbers;
    for (double link : links)
        numbers << QString::number(link, 'g', 17);
    const QString listed = m_db.isSqlite()
                               ? QStringLiteral("sil IN (SELECT value FROM json_each('[' || ? || ']'))")
                               : QStringLiteral("sil = ANY (CAST((SELECT CAST(string_to_array(?, ',') AS DOUBLE "
                                                "PRECISION[])) AS DOUBLE PRECISION[]))");
    for (const QSqlRecord &r : m_db.rows(QStringLiteral("SELECT sil, waiter FROM Q_master_detay WHERE ") + listed +
                                             QStringLiteral(" ORDER BY QD_ID"),
                                         {numbers.join(QLatin1Char(','))})) {
        const double link = r.value(0).toDouble();
        if (!waiters.contains(link))
            waiters.insert(link, r.value(1).toString());
    }
    return waiters;
}

std::optional<QString> KitchenSend::printerOf(const QString &department, bool turkishCaseInsensitive) {
    if (!m_printersRead) {
        m_printers =
            m_db.rows(QStringLiteral("SELECT hall_name, DEPARTMENT, PRNT_PATH FROM Q_Admin_Details ORDER BY ADMIN_ID"));
        m_printersRead = true;
    }
    const QString hall = turkishCaseInsensitive ? turkishFold(m_table.hall) : m_table.hall;
    const QString dep = turkishCaseInsensitive ? turkishFold(department) : department;
    for (const QSqlRecord &p : m_printers) {
        QString h = p.value(0).toString(), d = p.value(1).toString();
        if (turkishCaseInsensitive) {
            h = turkishFold(h);
            d = turkishFold(d);
        }
        if (h == hall && d == dep)
            return p.value(2).toString();
    }
    return std::nullopt;
}

PrintResult KitchenSend::print(KitchenTicket &ticket) {
    ticket.result = printBuffer(ticket.lines, ticket.spoolName, ticket.destination, {}, m_spoolDir);
    return ticket.result;
}

std::optional<KitchenTicket> KitchenSend::printFoodTicket(const QString &printer) {
    if (printer.isEmpty())
        return std::nullopt;
    // The queued food rows that a department printer of the hall prints, first queued first.
    QList<KitchenRow> food;
    for (const KitchenRow &row :
         rows(m_db.rows(QStringLiteral("SELECT QT_ID, ReceteAdi, department, adet, ozellik FROM Q_master_delete "
                                       "WHERE masa = ? AND hall_name = ? AND category = ? AND gndr = ? AND iade = 0 "
                                       "ORDER BY QT_ID"),
                        {m_table.table, m_table.hall, FoodCategory, ToSend})))
        if (printerOf(row.department, false))
            food << row;
    if (food.isEmpty())
        return std::nullopt;
    const TableHeader head = header();
    KitchenTicket ticket;
    ticket.destination = printer;
    ticket.spoolName = spool::FoodTicket;
    ticket.lines = kitchen::foodTicket(m_table.hall, m_table.table, Clock::now(), head.waiter, head.pax, food);
    print(ticket);
    return ticket;
}

namespace kitchen {

SendPlan::SendPlan(QList<Queued> queue) : m_printOrder(std::move(queue)) {
    for (qsizetype i = 0; i < m_printOrder.size(); ++i)
        m_byEntry << i;
    std::sort(m_byEntry.begin(), m_byEntry.end(),
              [this](qsizetype a, qsizetype b) { return m_printOrder[a].row.QT_ID < m_printOrder[b].row.QT_ID; });
}

QStringList SendPlan::departments(const QSet<qint64> &printed) const {
    QStringList names;
    for (qsizetype i : m_byEntry) {
        const KitchenRow &row = m_printOrder[i].row;
        if (!printed.contains(row.QT_ID) && !names.contains(row.department))
            names << row.department;
    }
    return names;
}

QList<KitchenRow> SendPlan::ordersOf(const QString &department) const {
    QList<KitchenRow> out;
    for (const Queued &q : m_printOrder)
        if (q.hasDepartment && q.row.department == department && q.toSend && q.iade == 0)
            out << q.row;
    return out;
}

QList<KitchenRow> SendPlan::returnsOf(const QString &department) const {
    QList<KitchenRow> out;
    for (qsizetype i : m_byEntry) {
        const Queued &q = m_printOrder[i];
        if (q.hasDepartment && q.row.department == department && q.iade == 1) {
            KitchenRow row = q.row;
            row.sil = 0;
            row.articel_id = 0;
            out << row;
        }
    }
    return out;
}

QList<qint64> SendPlan::returns() const {
    QList<qint64> ids;
    for (qsizetype i : m_byEntry)
        if (m_printOrder[i].iade == 1)
            ids << m_printOrder[i].row.QT_ID;
    return ids;
}

} // namespace kitchen

// What a send has printed so far: the order rows printed, the table's returns as they stood at the
// cancellation tickets less those of a department whose printer failed, and the returns actually printed
// (what a stop on a spool error deletes).
struct KitchenSend::Sent {
    QSet<qint64> orders;
    QList<qint64> returns;
    QList<qint64> printedReturns;
};

namespace {
void addFailed(KitchenSend::Result &result, const QString &department) {
    if (!result.failedDepartments.contains(department))
        result.failedDepartments << department;
}
} // namespace

// Every line of the table ends up sent; only those not marked yet are written, so a send of a few new
// lines on a long table rewrites those few.
void KitchenSend::markLines() {
    m_db.exec(QStringLiteral("UPDATE Q_master_detay SET yaz = 1 WHERE Masa = ? AND hall_name = ? AND "
                             "(yaz IS NULL OR yaz <> 1)"),
              {m_table.table, m_table.hall});
}

kitchen::SendPlan KitchenSend::readQueue() {
    QList<kitchen::SendPlan::Queued> queue;
    for (const QSqlRecord &r :
         m_db.rows(QStringLiteral("SELECT QT_ID, ReceteAdi, department, adet, sil, iade, ozellik, articel_id, gndr "
                                  "FROM Q_master_delete WHERE masa = ? AND hall_name = ? ORDER BY articel_id, QT_ID"),
                   {m_table.table, m_table.hall})) {
        kitchen::SendPlan::Queued q;
        q.row = rows({r}).first();
        q.hasDepartment = !r.value(QStringLiteral("department")).isNull();
        q.toSend = r.value(QStringLiteral("gndr")).toString() == ToSend;
        if (!r.value(QStringLiteral("iade")).isNull())
            q.iade = r.value(QStringLiteral("iade")).toInt();
        queue << q;
    }
    return kitchen::SendPlan(std::move(queue));
}

// Order tickets, one per department that has rows to print and a printer in the hall, each under the
// waiter of its first row's order line.
void KitchenSend::printOrders(const kitchen::SendPlan &plan, const QDateTime &at, Result &result, Sent &sent) {
    struct Order {
        QString department, printer;
        QList<KitchenRow> rows;
    };
    QList<Order> orders;
    QList<double> firstLinks;
    for (const QString &department : plan.departments()) {
        const std::optional<QString> printer = printerOf(department, false);
        if (!printer)
            continue; // no printer row: the rows stay queued
        QList<KitchenRow> rows = plan.ordersOf(department);
        if (rows.isEmpty())
            continue;
        firstLinks << rows.first().sil;
        orders.append({department, *printer, std::move(rows)});
    }
    const QHash<double, QString> waiters = orderWaiters(firstLinks);
    for (const Order &order : orders) {
        KitchenTicket ticket;
        ticket.department = order.department;
        ticket.destination = order.printer;
        ticket.spoolName = spool::KitchenTicket;
        ticket.lines =
            kitchen::orderTicket(m_table.hall, m_table.table, at, waiters.value(order.rows.first().sil), order.rows);
        result.tickets << ticket;
        if (print(result.tickets.last()) == PrintResult::Printed) {
            for (const KitchenRow &row : order.rows)
                sent.orders.insert(row.QT_ID);
        } else {
            addFailed(result, order.department);
        }
    }
}

// Cancellation tickets for the queued returns, one per department with returns, of the departments still
// queued after the order tickets.
void KitchenSend::printReturns(const kitchen::SendPlan &plan, const QDateTime &at, Result &result, Sent &sent) {
    const QStringList remaining = plan.departments(sent.orders);
    if (remaining.isEmpty())
        return;
    result.returnsStage = true;
    const QString waiter = header().waiter;
    // The returns as they stand now; only these are deleted at the end.
    sent.returns = plan.returns();
    for (const QString &department : remaining) {
        const QList<KitchenRow> back = plan.returnsOf(department);
        if (back.isEmpty())
            continue;
        const std::optional<QString> printer = printerOf(department, true);
        if (!printer) {
            // Returns no printer of the hall takes wait, as those of a printer that failed.
            addFailed(result, department);
            for (const KitchenRow &row : back)
                sent.returns.removeAll(row.QT_ID);
            continue;
        }
        KitchenTicket ticket;
        ticket.department = department;
        ticket.destination = *printer;
        ticket.spoolName = spool::ReturnTicket;
        ticket.lines = kitchen::cancellationTicket(m_table.hall, m_table.table, at, waiter, back);
        result.tickets << ticket;
        if (print(result.tickets.last()) == PrintResult::Printed) {
            for (const KitchenRow &row : back)
                sent.printedReturns << row.QT_ID;
        } else {
            addFailed(result, department);
            for (const KitchenRow &row : back)
                sent.returns.removeAll(row.QT_ID);
        }
    }
}

// Writes what has been printed: every line sent, the printed order rows and the returns gone (those of a
// department whose printer failed stay).
void KitchenSend::commit(const Sent &sent) {
    m_db.transaction([&] {
        lockHeader(m_db, m_table);
        markLines();
        deleteQueueRows(m_db, m_table, sent.orders.values() + sent.returns);
    });
}

KitchenSend::Result KitchenSend::send(bool printingOff, std::optional<QDateTime> at) {
    Result result;
    if (printingOff) {
        m_db.transaction([&] {
            lockHeader(m_db, m_table);
            markLines();
            m_db.exec(QStringLiteral("DELETE FROM Q_master_delete WHERE masa = ? AND hall_name = ?"),
                      {m_table.table, m_table.hall});
        });
        return result;
    }

    // Every ticket of one send carries the same time.
    const QDateTime sentAt = at ? *at : Clock::now();
    const kitchen::SendPlan plan = readQueue();
    Sent sent;
    try {
        printOrders(plan, sentAt, result, sent);
        printReturns(plan, sentAt, result, sent);
    } catch (const SpoolFileError &) {
        // What was printed is written; the rest stays queued.
        sent.returns = sent.printedReturns;
        commit(sent);
        throw;
    }
    commit(sent);
    return result;
}

// ---------------------------------------------------------------------------------------------

CourseCall::CourseCall(Db &db, const TableRef &table, const QString &spoolDir)
    : m_db(db), m_table(table), m_spoolDir(spoolDir) {}

QList<QSqlRecord> CourseCall::heldItems() {
    return m_db.rows(QStringLiteral("SELECT KDR_ID, MADI, adet, hall_name, Masa FROM Q_mars "
                                    "WHERE Masa = ? AND hall_name = ? ORDER BY KDR_ID"),
                     {m_table.table, m_table.hall});
}

QString CourseCall::productCode(const QString &heldName) {
    // The order line written with the held item carries the product's code.
    const QVariant fromLine = m_db.scalar(
        QStringLiteral("SELECT ReceteKodu FROM Q_master_detay WHERE hall_name = ? AND Masa = ? AND ReceteAdi = ? "
                       "AND ReceteKodu <> '' ORDER BY QD_ID"),
        {m_table.hall, m_table.table, heldName});
    if (fromLine.isValid() && !fromLine.toString().isEmpty())
        return fromLine.toString();
    // Without the line (moved to another table, or taken back): the product of that name, with or without
    // the portion order entry appended to it.
    QStringList names{heldName};
    for (const QString &suffix : PortionSuffixes)
        if (heldName.endsWith(suffix))
            names << heldName.chopped(suffix.size());
    for (const QString &name : names) {
        const QVariant code =
            m_db.scalar(QStringLiteral("SELECT KODU FROM Q_ITEMS WHERE ADI = ? ORDER BY URUN_ID"), {name});
        if (code.isValid())
            return code.toString();
    }
    return {};
}

CourseCall::Destination CourseCall::printerFor(const QString &heldName) {
    Destination d;
    const QString code = productCode(heldName);
    const QVariant group =
        m_db.scalar(QStringLiteral("SELECT GRUP FROM Q_ITEMS WHERE KODU = ? ORDER BY URUN_ID"), {code});
    if (code.isEmpty() || !group.isValid())
        return d;
    const QVariant department = m_db.scalar(
        QStringLiteral("SELECT DEPARTMENT FROM Q_Admin_Second WHERE hall_name = ? AND GRUP = ? ORDER BY D_ID"),
        {m_table.hall, group.toString()});
    if (!department.isValid())
        return d;
    d.department = department.toString();
    const QVariant printer = m_db.scalar(QStringLiteral("SELECT PRNT_PATH FROM Q_Admin_Details WHERE hall_name = ? "
                                                        "AND DEPARTMENT = ? ORDER BY ADMIN_ID"),
                                         {m_table.hall, d.department});
    d.printer = printer.toString();
    return d;
}

KitchenTicket CourseCall::call(const QSqlRecord &item) {
    const QString name = item.value(QStringLiteral("MADI")).toString();
    const Destination to = printerFor(name);
    KitchenTicket ticket;
    ticket.department = to.department;
    ticket.destination = to.printer;
    ticket.spoolName = spool::CourseCall;
    ticket.lines = kitchen::courseCallTicket(item.value(QStringLiteral("hall_name")).toString(),
                                             item.value(QStringLiteral("Masa")).toString(), Clock::now(),
                                             item.value(QStringLiteral("adet")).toDouble(), name);
    // No printer found is an empty destination, which cannot be written either.
    ticket.result = printBuffer(ticket.lines, ticket.spoolName, ticket.destination, {}, m_spoolDir);
    // A held item is called only once its ticket has reached the kitchen.
    if (ticket.result == PrintResult::Printed)
        m_db.exec(QStringLiteral("DELETE FROM Q_mars WHERE KDR_ID = ?"), {item.value(QStringLiteral("KDR_ID"))});
    return ticket;
}

QString kitchen::courseCallFailed(const KitchenTicket &ticket, const QString &heldName) {
    return QStringLiteral("Marş yazıcıya yazılamadı: %1\nÜrün bekliyor, tekrar Marş'a basınız.")
        .arg(ticket.department.isEmpty() ? heldName : ticket.department);
}

QString kitchen::foodTicketFailed(const KitchenTicket &ticket) {
    return QStringLiteral("Yiyecek fişi yazıcıya yazılamadı: %1").arg(ticket.destination);
}

} // namespace molvet
