#pragma once

#include "platform/grid_column.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>
#include <QtGlobal>

namespace molvet {

class Db;

namespace expense {

// The longest detail and amount the "." key extends.
inline constexpr int DetailDotLimit = 50;
inline constexpr int AmountDotLimit = 10;

// The notices of the save checks.
inline const QString IncompleteText = QStringLiteral("Eksiksiz Bilgi Girişi Yapınız ");
inline const QString ZeroAmountText = QStringLiteral("Tutar Sıfır ve Boş Olamaz");

// The outcome of the save checks, in their order.
enum class Check {
    Incomplete, // neither an expense place nor an amount
    ZeroAmount, // the amount is empty or equal to 0 ("0", "0.00", "00")
    NoPlace,    // an amount but no expense place: nothing is saved, nothing said
    NotANumber, // the amount is not a number
    OutOfRule,  // a number beyond the amount rule (app/numbers.h): refusal() says why
    Ok,
};
Check check(const QString &place, const QString &amount);

// The notice of an amount that is OutOfRule, naming the field "Tutar".
QString refusal(const QString &amount);

// The text after the "." key: "0" is replaced, the key appends "." while the text is shorter than limit.
QString dot(const QString &text, int limit);

// The expense places, by name.
QStringList places(Db &db);

// Books an expense of the cashier's box: one cash-book row marked as an expense (CARIHESAP_ID 1), paid in
// cash, "POS ODEME" when no detail is given.
void book(Db &db, const QString &cashier, const QString &place, const QString &detail, double amount, const QDate &day,
          const QString &time);

// Today's list: the expense lines of a box on a day, in the order they were booked. Its last column,
// KAYIT_NO, is the line's key, which the window keeps without showing it.
const Dataset &lineList();
QList<QVariantList> lines(Db &db, const QDate &day, const QString &cashier);

// Deletes one expense line of the cash book.
void remove(Db &db, qint64 kayitNo);

} // namespace expense

} // namespace molvet
