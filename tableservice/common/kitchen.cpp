#include "kitchen.h"

#include "app/db/db.h"
#include "platform/clock.h"

#include <QLocale>

namespace molvet {

namespace {

// Widths of the ticket columns.
constexpr int OrderNameWidth = 42;  // product name and note pieces of the order ticket
constexpr int ReturnNameWidth = 42; // product name of the cancellation ticket, filled with dots
constexpr int FoodNameWidth = 35;   // product name of the food ticket, filled with dots
constexpr int FoodNoteWidth = 33;   // note pieces of the food ticket
constexpr int QuantityWidth = 4;    // right-aligned quantity after a dotted name

// The queue's marks: a row to print, and the category of the food ticket.
const QString ToSend = QStringLiteral("gonder");
const QString FoodCategory = QStringLiteral("Yiyecek");

const QString OrderTitle = QStringLiteral("---------------  S I P A R I S  ---------------");
const QString ReturnTitle = QStringLiteral("------------ I A D E / C A N C E L ------------");
const QString CourseCallTitle = QStringLiteral("------------  M A R S L A N D I  --------------");

QString fold(const QString &text) {
    return TransliterateTurkish(text);
}

// "Masa: " + hall + "-" + table + " / " + time, opened by ESC ! 1A.
QString tableLine(const QString &hall, const QString &table, const QDateTime &at) {
    return escpos::printMode(0x1A) + QStringLiteral("Masa: ") + fold(hall) + QLatin1Char('-') + table +
           QStringLiteral(" / ") + kitchen::timeText(at);
}

// A name cut to width and filled with dots to it, then the quantity right-aligned.
QString dottedLine(const QString &name, int width, double adet) {
    return fold(name).left(width).leftJustified(width, u'.') + QLatin1Char(' ') +
           kitchen::quantityText(adet).rightJustified(QuantityWidth, u' ');
}

// The whole note in consecutive pieces of width, each after "+ ".
void addNote(LineBuffer &buffer, const QString &note, int width) {
    const QString folded = fold(note);
    for (qsizetype at = 0; at < folded.size(); at += width)
        buffer << QStringLiteral("+ ") + folded.mid(at, width);
}

void addTicketEnd(LineBuffer &buffer) {
    buffer << escpos::PrintModeBare << escpos::Esc << escpos::Cut << escpos::PageLength030203;
}

void addCancelEnd(LineBuffer &buffer) {
    buffer << escpos::printMode(0x14) << escpos::printMode(0x10) << escpos::FeedBare << escpos::PrintModeBare
           << escpos::Cut << escpos::PageLength030203;
}

// Hall and department compared as the Turkish case-insensitive collation does: I and ı, İ and i are
// the same letter in two cases.
QString turkishFold(const QString &text) {
    QString out = text;
    out.replace(QChar(u'I'), QChar(u'ı')).replace(QChar(u'İ'), QChar(u'i'));
    return out.toLower();
}

} // namespace

namespace kitchen {

QString quantityText(double value) {
    QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    turkish.setNumberOptions(QLocale::OmitGroupSeparator);
    return turkish.toString(value, 'g', 15);
}

QString dateText(const QDateTime &at) {
    return at.date().toString(QStringLiteral("dd.MM.yyyy"));
}

QString timeText(const QDateTime &at) {
    return at.time().toString(QStringLiteral("HH:mm:ss"));
}

LineBuffer orderTicket(const QString &hall, const QString &table, const QDateTime &at, const QString &waiter,
                       const QList<KitchenRow> &rows) {
    LineBuffer b;
    b << tableLine(hall, table, at);
    b << dateText(at) + QStringLiteral(" / ") + fold(waiter);
    b << escpos::printMode(0x1A) + RuleLine;
    b << OrderTitle;
    for (int i = 0; i < rows.size(); ++i) {
        const KitchenRow &row = rows[i];
        // A rule opens the ticket's items and every run of another ticket order (articel_id).
        if (i == 0 || row.articel_id != rows[i - 1].articel_id)
            b << RuleLine;
        b << quantityText(row.adet) + QStringLiteral(" x ") + fold(row.ReceteAdi).left(OrderNameWidth);
        addNote(b, row.ozellik, OrderNameWidth);
    }
    b << RuleLine << QString() << QString();
    addTicketEnd(b);
    return b;
}

LineBuffer cancellationTicket(const QString &hall, const QString &table, const QDateTime &at, const QString &waiter,
                              const QList<KitchenRow> &rows) {
    LineBuffer b;
    b << tableLine(hall, table, at);
    b << dateText(at) + QStringLiteral(" / ") + fold(waiter);
    b << escpos::printMode(0x1A) + RuleLine;
    b << ReturnTitle;
    b << RuleLine;
    for (const KitchenRow &row : rows)
        b << dottedLine(row.ReceteAdi, ReturnNameWidth, row.adet);
    b << RuleLine;
    addCancelEnd(b);
    return b;
}

LineBuffer foodTicket(const QString &hall, const QString &table, const QDateTime &at, const QString &waiter, double pax,
                      const QList<KitchenRow> &rows) {
    LineBuffer b;
    b << escpos::printMode(0x10);
    b << QStringLiteral("Garson: ") + fold(waiter) + QStringLiteral("    Masa:") + table + QStringLiteral(" pax") +
             quantityText(pax);
    b << escpos::printMode(0x0E);
    b << QStringLiteral("Sira  :") + QString::number(rows.isEmpty() ? 0 : rows.first().QT_ID) +
             QStringLiteral("  P.O.S.:") + fold(hall);
    b << QStringLiteral("Tarih Saat:") + dateText(at) + QStringLiteral(" / ") + timeText(at);
    b << QStringLiteral("URUN ADI") + QString(28, u' ') + QStringLiteral("ADET");
    b << QStringLiteral("---------------------------       ----");
    for (const KitchenRow &row : rows) {
        b << dottedLine(row.ReceteAdi, FoodNameWidth, row.adet);
        addNote(b, row.ozellik, FoodNoteWidth);
    }
    b << QString() << QString() << QString();
    addTicketEnd(b);
    b << QString() << QString() << escpos::DrawerPulse0 << escpos::DrawerPulse1;
    return b;
}

LineBuffer courseCallTicket(const QString &hall, const QString &table, const QDateTime &at, double adet,
                            const QString &name) {
    LineBuffer b;
    b << tableLine(hall, table, at);
    b << escpos::printMode(0x1A) + RuleLine;
    b << CourseCallTitle;
    b << RuleLine;
    b << quantityText(adet) + QStringLiteral(" x ") + fold(name);
    b << RuleLine;
    addCancelEnd(b);
    return b;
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

QString KitchenSend::orderWaiter(double sil) {
    return m_db.scalar(QStringLiteral("SELECT waiter FROM Q_master_detay WHERE sil = ? ORDER BY QD_ID"), {sil})
        .toString();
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

KitchenSend::Result KitchenSend::send(bool printingOff) {
    Result result;
    const QString &hall = m_table.hall;
    const QString &table = m_table.table;

    auto markLines = [&] {
        m_db.exec(QStringLiteral("UPDATE Q_master_detay SET yaz = 1 WHERE Masa = ? AND hall_name = ?"), {table, hall});
    };

    if (printingOff) {
        m_db.transaction([&] {
            markLines();
            m_db.exec(QStringLiteral("DELETE FROM Q_master_delete WHERE masa = ? AND hall_name = ?"), {table, hall});
        });
        return result;
    }

    QList<qint64> printedOrders;
    // The departments of the queue, in the order their first row was queued, leaving out the rows
    // printed so far (they are deleted together at the end).
    auto departments = [&] {
        QStringList names;
        for (const QSqlRecord &r : m_db.rows(QStringLiteral("SELECT QT_ID, department FROM Q_master_delete "
                                                            "WHERE masa = ? AND hall_name = ? ORDER BY QT_ID"),
                                             {table, hall}))
            if (!printedOrders.contains(r.value(0).toLongLong()) && !names.contains(r.value(1).toString()))
                names << r.value(1).toString();
        return names;
    };

    // The table's returns as they stood at the cancellation tickets, less those of a department whose
    // printer failed; and those actually printed (what a stop on a spool error deletes).
    QList<qint64> returns;
    QList<qint64> printedReturns;
    auto failed = [&](const QString &department) {
        if (!result.failedDepartments.contains(department))
            result.failedDepartments << department;
    };

    // Writes what has been printed: every line sent, the printed order rows and the returns gone (those
    // of a department whose printer failed stay).
    auto commit = [&] {
        m_db.transaction([&] {
            markLines();
            for (qint64 id : printedOrders)
                m_db.exec(QStringLiteral("DELETE FROM Q_master_delete WHERE QT_ID = ?"), {id});
            for (qint64 id : returns)
                m_db.exec(QStringLiteral("DELETE FROM Q_master_delete WHERE QT_ID = ?"), {id});
        });
    };

    try {
        // Order tickets, one per department that has rows to print and a printer in the hall.
        for (const QString &department : departments()) {
            const std::optional<QString> printer = printerOf(department, false);
            if (!printer)
                continue; // no printer row: the rows stay queued
            const QList<KitchenRow> orders = rows(
                m_db.rows(QStringLiteral("SELECT QT_ID, ReceteAdi, department, adet, sil, iade, ozellik, articel_id "
                                         "FROM Q_master_delete WHERE masa = ? AND hall_name = ? AND department = ? "
                                         "AND gndr = ? AND iade = 0 ORDER BY articel_id, QT_ID"),
                          {table, hall, department, ToSend}));
            if (orders.isEmpty())
                continue;
            KitchenTicket ticket;
            ticket.department = department;
            ticket.destination = *printer;
            ticket.spoolName = spool::KitchenTicket;
            ticket.lines = kitchen::orderTicket(hall, table, Clock::now(), orderWaiter(orders.first().sil), orders);
            result.tickets << ticket;
            if (print(result.tickets.last()) == PrintResult::Printed) {
                for (const KitchenRow &row : orders)
                    printedOrders << row.QT_ID;
            } else {
                failed(department);
            }
        }

        // Cancellation tickets for the queued returns, one per department with returns.
        const QStringList remaining = departments();
        if (!remaining.isEmpty()) {
            result.returnsStage = true;
            const QString waiter = header().waiter;
            // The returns as they stand now; only these are deleted at the end.
            for (const QSqlRecord &r :
                 m_db.rows(QStringLiteral("SELECT QT_ID, department FROM Q_master_delete "
                                          "WHERE masa = ? AND hall_name = ? AND iade = 1 ORDER BY QT_ID"),
                           {table, hall}))
                returns << r.value(0).toLongLong();
            for (const QString &department : remaining) {
                const QList<KitchenRow> back = rows(m_db.rows(
                    QStringLiteral("SELECT QT_ID, ReceteAdi, department, adet, iade, ozellik FROM Q_master_delete "
                                   "WHERE masa = ? AND hall_name = ? AND department = ? AND iade = 1 ORDER BY QT_ID"),
                    {table, hall, department}));
                const std::optional<QString> printer = printerOf(department, true);
                if (back.isEmpty() || !printer)
                    continue;
                KitchenTicket ticket;
                ticket.department = department;
                ticket.destination = *printer;
                ticket.spoolName = spool::ReturnTicket;
                ticket.lines = kitchen::cancellationTicket(hall, table, Clock::now(), waiter, back);
                result.tickets << ticket;
                if (print(result.tickets.last()) == PrintResult::Printed) {
                    for (const KitchenRow &row : back)
                        printedReturns << row.QT_ID;
                } else {
                    failed(department);
                    for (const KitchenRow &row : back)
                        returns.removeAll(row.QT_ID);
                }
            }
        }
    } catch (const SpoolFileError &) {
        // What was printed is written; the rest stays queued.
        returns = printedReturns;
        commit();
        throw;
    }
    commit();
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

QString CourseCall::printerFor(const QString &productName) {
    const QVariant group =
        m_db.scalar(QStringLiteral("SELECT GRUP FROM Q_ITEMS WHERE ADI = ? ORDER BY URUN_ID"), {productName});
    if (!group.isValid())
        return {};
    const QVariant department = m_db.scalar(
        QStringLiteral("SELECT DEPARTMENT FROM Q_Admin_Second WHERE hall_name = ? AND GRUP = ? ORDER BY D_ID"),
        {m_table.hall, group.toString()});
    if (!department.isValid())
        return {};
    return m_db
        .scalar(QStringLiteral("SELECT PRNT_PATH FROM Q_Admin_Details WHERE hall_name = ? AND DEPARTMENT = ? "
                               "ORDER BY ADMIN_ID"),
                {m_table.hall, department.toString()})
        .toString();
}

KitchenTicket CourseCall::call(const QSqlRecord &item) {
    const QString name = item.value(QStringLiteral("MADI")).toString();
    KitchenTicket ticket;
    ticket.destination = printerFor(name);
    ticket.spoolName = spool::CourseCall;
    ticket.lines = kitchen::courseCallTicket(item.value(QStringLiteral("hall_name")).toString(),
                                             item.value(QStringLiteral("Masa")).toString(), Clock::now(),
                                             item.value(QStringLiteral("adet")).toDouble(), name);
    ticket.result = printBuffer(ticket.lines, ticket.spoolName, ticket.destination, {}, m_spoolDir);
    m_db.exec(QStringLiteral("DELETE FROM Q_mars WHERE KDR_ID = ?"), {item.value(QStringLiteral("KDR_ID"))});
    return ticket;
}

} // namespace molvet
