#pragma once

#include "report/report.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace molvet {

class Db;

// The bill history of an account for a period: its closed bills with their sold lines, and its statement.
namespace bill_history {

// An account of the picker (sec: the cards ordered by HESADI).
struct Account {
    QString hesno;
    QString hesadi;
    QString grup;
};
QList<Account> accounts(Db &db);

// "Adisyon": the bills of the period whose cari is the account's name, ordered by bill number, as
// "adisdok212a"; a bill paid in several payment types is one row (its amounts added up, its payment
// types joined by ", ", its first moment), so that its lines print once. Their sold-product stock
// movements (urun 1), ordered by bill and line, as "adisdok212b", which the template prints under each
// bill by adsno = adisyon. The period includes both ends.
QList<report::Dataset> billDatasets(Db &db, const QString &accountName, const QDateTime &start, const QDateTime &end);

// "Extre": the account's movements of the period (Q_CUSTOMER_MOVE by zaman, in order of day, time and
// row) as "cariislemdetay2", and the account's all-time sums of borc and alacak as "hrestop".
QList<report::Dataset> statementDatasets(Db &db, const QString &hesno, const QDateTime &start, const QDateTime &end);

} // namespace bill_history

} // namespace molvet
