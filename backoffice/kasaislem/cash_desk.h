#pragma once

#include "platform/grid_column.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace molvet {

class Db;

// The cash book as the cash-desk list reads it. A day of nullopt reads every day.
//
// Kinds of rows: a collection has Borc 0 and no CARIHESAP_ID, a payment Alacak 0 and no CARIHESAP_ID
// (a row of 0 and 0 is both), an expense a CARIHESAP_ID; a collection or payment whose DOVIZ_ID is
// neither NULL nor 0 is a half of a transfer between boxes.
namespace cashdesk {

using Rows = QList<QVariantList>;
using Day = std::optional<QDate>;

// The datasets of the window's grids, each its statement and its columns (fields, captions, formats,
// footers). The lists of one box end with the row's KAYIT_NO and DOVIZ_ID, which the window keeps
// without showing them.
const Dataset &boxList();        // oku
const Dataset &collectionList(); // detay
const Dataset &paymentList();    // tediye
const Dataset &expenseList();    // masraf
const Dataset &boxTotalList();   // kgenel
const Dataset &dailyTotalList(); // gunluk
const Dataset &allRowList();     // KDET
const Dataset &dayTotalList();   // gunbaz

// The expense's detail is kept to this many characters.
inline constexpr int ExpenseDetailWidth = 49;

// The rows of the datasets above, one value per column of their lists.
// Every cash box, by KASAADI descending.
Rows boxes(Db &db);
// The collections, payments and expenses of one box.
Rows collections(Db &db, const QString &box, Day day);
Rows payments(Db &db, const QString &box, Day day);
Rows expenses(Db &db, const QString &box, Day day);
// Per HESADI and Q_odemetipi over every row: Σ Borc, Σ Alacak, Bakiye = Σ Alacak − Σ Borc.
Rows boxTotals(Db &db);
// Per HESADI, Tarih and Q_odemetipi of one day, the same three sums.
Rows dailyTotals(Db &db, const QDate &day);
// Every row of every box, by KAYIT_NO.
Rows allRows(Db &db, Day day);
// Per Tarih and Q_odemetipi over every row, the same three sums.
Rows dayTotals(Db &db);
// The lookups of the expense grid: payment type names and expense places.
QStringList paymentTypes(Db &db);
QStringList expensePlaces(Db &db);

// A row of the expense grid as it is posted.
struct ExpenseDraft {
    std::optional<qint64> kayitNo; // empty: a new row
    QDate tarih;
    QString saat;
    QString detay;
    QString aadi; // the expense place
    QString odemetipi;
    QString borc; // the amount as entered
    // The day as typed when tarih is not a date: empty becomes today, any other is BadDay.
    QString typedDay = {};
};

// What stands in the way of posting an expense.
enum class ExpenseStop { None, Incomplete, BadAmount, OutOfRule, BadDay };

inline const QString ExpenseDayFormat = QStringLiteral("dd.MM.yyyy");
inline const QString BadExpenseDayText = QStringLiteral("'Tarih' geçerli bir tarih değil (gg.aa.yyyy)");

// Posts an expense row (masrafBeforePost, then the write): an empty day becomes today; an empty payment
// type, amount or place cancels the post (Incomplete); the time is the current time; Alacak 0,
// CARIHESAP_ID 0 and HESADI the current box. An amount that is not a number is BadAmount, one beyond
// the amount rule of app/numbers.h OutOfRule (expenseRefusal() says why), a typed day that is not a
// "dd.MM.yyyy" date BadDay; nothing is written then. Detay is cut to ExpenseDetailWidth characters.
ExpenseStop postExpense(Db &db, ExpenseDraft draft, const QString &box);

// The notice of an amount that is OutOfRule, naming the field "Tutar".
QString expenseRefusal(const ExpenseDraft &draft);
void deleteExpense(Db &db, qint64 kayitNo);

} // namespace cashdesk

} // namespace molvet
