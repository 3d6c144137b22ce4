#pragma once

#include "app/printer.h"
#include "backoffice/raporlar/period_reports.h"

#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <QString>

namespace molvet {

class Db;

// The cashier report: the takings of a period per payment type, service, covers, discounts, account
// credits, collections and payments, expenses, products sold, returns, cancelled bills and unpaid or
// complimentary lines, as a list report, a full report on screen and a text print-out.
namespace cashier {

// The defaults of the window: today 07:00:00 to tomorrow 06:59:59.
reports::PeriodFields defaultPeriod(const QDate &today);

// The list report ("Listele"): the cash book per box and payment type, without the payment types that
// go on a fiscal receipt (FIS 1).
const reports::ReportOption &listReport();
// The full report ("Ekran"): twelve datasets in their opening order.
const reports::ReportOption &screenReport();

// The rows the print-out is made of, read for a period (returns by whole days of their day column).
struct PrintRows {
    QList<QSqlRecord> genrap;     // per payment type: Q_odemetipi, Borc, Alacak
    QList<QSqlRecord> kisi;       // kuver, pax, ind, servis
    QList<QSqlRecord> sertut;     // servis
    QList<QSqlRecord> genrap1;    // account credits: kasiyer, HESADI, Borc, İndirim, Alacak
    QList<QSqlRecord> genrap2;    // collections and payments of accounts: cari, HESADI, Q_odemetipi, Borc, Alacak
    QList<QSqlRecord> kasayermas; // expenses
    QList<QSqlRecord> urunsatis;  // products sold
    QList<QSqlRecord> iad;        // returns
    QList<QSqlRecord> adsiptal6;  // cancelled bills
    QList<QSqlRecord> odemez;     // unpaid and complimentary products
};
PrintRows readPrintRows(Db &db, const reports::Period &period);
// The statements of the print-out's rows, in the order of PrintRows' members.
const QList<reports::DatasetQuery> &printQueries();

// What the print-out's head shows besides the rows.
struct PrintHead {
    QString caption1; // the current hall's captions (Q_Admin)
    QString caption2;
    QString cashier;
    QString startDate, startTime, endDate, endTime; // the period's texts as used
    QDate today;
    QString now; // "HH:mm:ss"
};

// The print-out, line by line (control lines included), from the rows alone.
LineBuffer composePrint(const PrintHead &head, const PrintRows &rows);

} // namespace cashier

} // namespace molvet
