#pragma once

#include "app/data/table_header.h"
#include "app/data/table_ref.h"
#include "app/printer.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

#include <optional>

namespace molvet {

class Db;

// Kitchen sending: the print queue of a table (Q_master_delete) becomes order tickets per department,
// cancellation tickets for queued returns and the food ticket of the terminal's own printer; the
// course call prints one held item (Q_mars). No widgets here: the main window and the course-call
// window call this and show the outcome.

// One queue row as the tickets print it.
struct KitchenRow {
    qint64 QT_ID = 0;
    QString ReceteAdi;
    QString department;
    double adet = 0;
    double sil = 0;
    QString ozellik;
    int articel_id = 0;
};

// The ticket layouts, put together from the blocks of printing/. Name texts (hall, product names,
// notes, waiters) are folded to ASCII; the table number, quantities (the general number format,
// 0.5 -> "0,5"), date and time go in as they are.
namespace kitchen {

// "S I P A R I S": the order ticket of one department. waiter is the waiter of the order line of the
// first row; rows are in print order (articel_id, then QT_ID).
LineBuffer orderTicket(const QString &hall, const QString &table, const QDateTime &at, const QString &waiter,
                       const QList<KitchenRow> &rows);
// "I A D E / C A N C E L": the returns of one department. waiter is the table's waiter.
LineBuffer cancellationTicket(const QString &hall, const QString &table, const QDateTime &at, const QString &waiter,
                              const QList<KitchenRow> &rows);
// The food ticket of the terminal's printer; rows must not be empty (the first row's QT_ID heads it).
LineBuffer foodTicket(const QString &hall, const QString &table, const QDateTime &at, const QString &waiter, double pax,
                      const QList<KitchenRow> &rows);
// "M A R S L A N D I": the course call of one held item.
LineBuffer courseCallTicket(const QString &hall, const QString &table, const QDateTime &at, double adet,
                            const QString &name);

} // namespace kitchen

// A ticket as it was handed to the printer channel.
struct KitchenTicket {
    QString department; // empty for the food ticket; the held item's, if found, for the course call
    QString destination;
    QString spoolName;
    LineBuffer lines;
    PrintResult result = PrintResult::Printed;
};

namespace kitchen {

// What one send prints, worked out from the table's queue alone: the order rows and the returns of each
// department. A NULL department, mark or return flag matches nothing, as in SQL.
class SendPlan {
public:
    struct Queued {
        KitchenRow row;
        bool hasDepartment = false;
        bool toSend = false; // marked to print
        std::optional<int> iade;
    };
    // The queue in the order the order tickets print (articel_id, then QT_ID).
    explicit SendPlan(QList<Queued> queue);

    // The departments of the queue in the order their first row was queued (by QT_ID), leaving out the
    // rows in printed.
    QStringList departments(const QSet<qint64> &printed = {}) const;
    // A department's order rows (to print, not returns) in print order.
    QList<KitchenRow> ordersOf(const QString &department) const;
    // A department's returns by QT_ID; a return's ticket knows neither the line link nor the ticket order.
    QList<KitchenRow> returnsOf(const QString &department) const;
    // Every return of the queue by QT_ID.
    QList<qint64> returns() const;

private:
    QList<Queued> m_printOrder;
    QList<qsizetype> m_byEntry; // indexes into m_printOrder, by QT_ID
};

// The notices of a ticket that could not be written: the course call of a held item (named by its
// department, or by the item when it has none) and the food ticket.
QString courseCallFailed(const KitchenTicket &ticket, const QString &heldName);
QString foodTicketFailed(const KitchenTicket &ticket);
} // namespace kitchen

class KitchenSend {
public:
    // spoolDir: where the spool files go (the current directory when empty).
    KitchenSend(Db &db, const TableRef &table, const QString &spoolDir = {});

    struct Result {
        // The tickets in print order (the food ticket is not among them).
        QList<KitchenTicket> tickets;
        // Departments whose order or cancellation ticket could not be written, and departments with
        // returns but no printer row in the hall: their queue rows stay for the next send. In the
        // order of the tickets, each once.
        QStringList failedDepartments;
        // Departments were still queued after the order tickets (returns, or rows that stay): the
        // payment buttons are disabled until the panel refresh sets them from the table's state.
        bool returnsStage = false;
    };

    // The food ticket: the table's queued food rows that have a department printer, printed on
    // printer. Nothing is printed (and nothing returned) when printer is empty or there is no such
    // row. Changes nothing in the database. Throws SpoolFileError when the spool file cannot be written.
    std::optional<KitchenTicket> printFoodTicket(const QString &printer);

    // The send of the current table: marks every order line as sent and prints and deletes the queue.
    // printingOff ("Yazdırma"): no order or cancellation ticket; the table's queue is emptied.
    // The database writes run in one transaction after the tickets have been handed to the printers.
    // A SpoolFileError stops the printing; what was printed until then is still marked and deleted,
    // then the error is thrown on. Every ticket carries the time at (the clock, read once, when empty).
    Result send(bool printingOff, std::optional<QDateTime> at = std::nullopt);

private:
    struct Sent;
    kitchen::SendPlan readQueue();
    void printOrders(const kitchen::SendPlan &plan, const QDateTime &at, Result &result, Sent &sent);
    void printReturns(const kitchen::SendPlan &plan, const QDateTime &at, Result &result, Sent &sent);
    void commit(const Sent &sent);
    void markLines();
    QList<KitchenRow> rows(const QList<QSqlRecord> &records) const;
    // The waiter of the first order line of each line link (by QD_ID), read in one statement; a link
    // without a line has none.
    QHash<double, QString> orderWaiters(const QList<double> &links);
    TableHeader header();
    // The department's printer in the hall, the first settings row by exact match or (returns) by the
    // Turkish case-insensitive match; empty when the hall has none.
    std::optional<QString> printerOf(const QString &department, bool turkishCaseInsensitive);
    PrintResult print(KitchenTicket &ticket);

    Db &m_db;
    TableRef m_table;
    QString m_spoolDir;
    QList<QSqlRecord> m_printers;
    bool m_printersRead = false;
};

// The course call: the held items of the current table and the ticket of one of them.
class CourseCall {
public:
    CourseCall(Db &db, const TableRef &table, const QString &spoolDir = {});

    // The held items of the current table (KDR_ID, MADI, adet, hall_name, Masa), first held first.
    QList<QSqlRecord> heldItems();
    // Where a held item prints: its product (by the code of the table's order line held with it,
    // else by its name, with or without a portion), the product's group, the group's department in
    // the current hall and that department's printer in the hall. Empty from the first part missing.
    struct Destination {
        QString department;
        QString printer;
    };
    Destination printerFor(const QString &heldName);
    // Prints the ticket of the held item and deletes it from Q_mars once the ticket has been written.
    // When its printer is missing or cannot be written the item stays for a later call (the ticket's
    // result says so). Throws SpoolFileError (then nothing is deleted).
    KitchenTicket call(const QSqlRecord &item);

private:
    QString productCode(const QString &heldName);

    Db &m_db;
    TableRef m_table;
    QString m_spoolDir;
};

} // namespace molvet
