/*
 * Reads the cash-book lists and totals, and posts or deletes expense rows. Each list is a Dataset
 * joining a statement to its grid columns; the reading functions add a day condition and an order
 * where the list needs them, and bind values in the order of the question marks. A row's kind is
 * not stored as such but follows from Borc, Alacak and CARIHESAP_ID, so the conditions used for
 * reading and the values written by postExpense have to agree.
 */
#include "cash_desk.h"

#include "app/db/db.h"
#include "app/db/record.h"
#include "app/numbers.h"
#include "platform/clock.h"

#include <QSqlRecord>

namespace molvet::cashdesk {

namespace {

// COALESCE makes NULL count as 0: a row with Alacak 100 and Borc NULL is a collection. A bare Borc
// = 0 would drop it, because comparing NULL is never true in SQL.
const QString Collection = QStringLiteral("COALESCE(Borc, 0) = 0 AND CARIHESAP_ID IS NULL");
const QString Payment = QStringLiteral("COALESCE(Alacak, 0) = 0 AND CARIHESAP_ID IS NULL");
// A CARIHESAP_ID of 0 counts too, and it is the value postExpense writes. Changing one without the
// other would make newly posted expenses vanish from this list and turn up among the payments.
const QString Expense = QStringLiteral("CARIHESAP_ID IS NOT NULL");
// SUM gives NULL for a group whose values are all NULL, so each sum is brought to 0 before the
// subtraction; otherwise Bakiye would be NULL as well. Alacak 500 and Borc 120 give Bakiye 380.
const QString Sums = QStringLiteral("COALESCE(SUM(Borc), 0) AS Borc, COALESCE(SUM(Alacak), 0) AS Alacak, "
                                    "COALESCE(SUM(Alacak), 0) - COALESCE(SUM(Borc), 0) AS Bakiye");

using Format = GridColumn::Format;
using Footer = GridColumn::Footer;

GridColumn col(const char *field, const QString &caption = {}, Format format = Format::Text,
               Footer footer = Footer::None) {
    return gridColumn(QString::fromLatin1(field), caption, format, footer);
}

// A list of Q_Kasa_Detay's own fields: its statement selects them in the columns' order.
Dataset detailList(QList<GridColumn> columns, const QString &where) {
    Dataset d{{}, std::move(columns)};
    // The columns must be in place first, because fields() supplies the SELECT list from them. The
    // statement ends with the condition, which lets ofBox append a further AND and the ORDER BY.
    d.sql = QStringLiteral("SELECT %1 FROM Q_Kasa_Detay WHERE %2").arg(d.fields().join(u", "), where);
    return d;
}

const QString PaymentTypeCaption = QStringLiteral("Ödemetipi");

// The lists of one box: the box is bound, a day adds its condition.
Rows ofBox(Db &db, const Dataset &list, const QString &order, const QString &box, Day day) {
    QString tail;
    // The box goes first because its question mark is already in the list's statement, ahead of
    // the day's. With a day the text ends "HESADI = ? AND Tarih = ? ORDER BY ..." and the values
    // are box, day; without one, just the box.
    QVariantList values{box};
    if (day) {
        tail += QStringLiteral(" AND Tarih = ?");
        values << *day;
    }
    return record::datasetRows(db, list, tail + QStringLiteral(" ORDER BY ") + order, values);
}

QStringList names(Db &db, const QString &sql) {
    return record::firstColumn(db, sql);
}

} // namespace

// Built at the first call and kept until the program ends, as the other lists are, so the
// reference stays valid. KASA_ID settles the order of boxes with equal names.
const Dataset &boxList() {
    static const Dataset d{QStringLiteral("SELECT KASAADI, ACIKLAMA FROM Q_Kasa ORDER BY KASAADI DESC, KASA_ID"),
                           {col("KASAADI", QStringLiteral("Kasa Adı")), col("ACIKLAMA", QStringLiteral("Açıklama"))}};
    return d;
}

const Dataset &collectionList() {
    static const Dataset d =
        detailList({col("Tarih", {}, Format::Date), col("Saat"), col("Detay"), col("Q_odemetipi", PaymentTypeCaption),
                    col("Alacak", QStringLiteral("Tahsilat"), Format::Money, Footer::Sum),
                    col("AHESAP", QStringLiteral("Cari Hesap Kodu")), col("AADI", QStringLiteral("Cari Hesap")),
                    col("AGRUP", QStringLiteral("Grup")), col("KAYIT_NO", {}, Format::Integer),
                    col("DOVIZ_ID", {}, Format::Integer)},
                   Collection + QStringLiteral(" AND HESADI = ?"));
    return d;
}

const Dataset &paymentList() {
    static const Dataset d =
        detailList({col("Tarih", {}, Format::Date), col("Saat"), col("Detay"), col("Q_odemetipi", PaymentTypeCaption),
                    col("Borc", QStringLiteral("Tutar"), Format::Money, Footer::Sum),
                    col("AHESAP", QStringLiteral("Cari Hesap Kodu")), col("AADI", QStringLiteral("Cari Hesap")),
                    col("AGRUP", QStringLiteral("Grup")), col("KAYIT_NO", {}, Format::Integer),
                    col("DOVIZ_ID", {}, Format::Integer)},
                   Payment + QStringLiteral(" AND HESADI = ?"));
    return d;
}

const Dataset &expenseList() {
    // Built in a lambda because the Detay column needs its length limit set after the list exists
    // but before it becomes const.
    static const Dataset d = [] {
        Dataset list =
            detailList({col("Tarih", {}, Format::Date), col("Saat"), col("Detay"),
                        col("AADI", QStringLiteral("Masraf Yeri")), col("Q_odemetipi", QStringLiteral("Ödeme Tipi")),
                        col("Borc", QStringLiteral("Tutar"), Format::Money, Footer::Sum),
                        col("KAYIT_NO", {}, Format::Integer), col("DOVIZ_ID", {}, Format::Integer)},
                       Expense + QStringLiteral(" AND HESADI = ?"));
        // The same limit as the cut in postExpense, so the grid's limit and the stored length
        // agree.
        columnNamed(list.columns, QStringLiteral("Detay")).maxLength = ExpenseDetailWidth;
        return list;
    }();
    return d;
}

const Dataset &boxTotalList() {
    static const Dataset d{
        QStringLiteral("SELECT HESADI, Q_odemetipi, %1 FROM Q_Kasa_Detay GROUP BY HESADI, Q_odemetipi "
                       "ORDER BY HESADI, Q_odemetipi")
            .arg(Sums),
        {col("HESADI", QStringLiteral("Kasa")), col("Q_odemetipi", QStringLiteral("işlem Tipi")),
         col("Borc", {}, Format::Money), col("Alacak", {}, Format::Money), col("Bakiye", {}, Format::Money)}};
    return d;
}

const Dataset &dailyTotalList() {
    // Tarih is grouped although the condition leaves a single day, because it is selected outside
    // a sum. The statement already ends with its ORDER BY, so dailyTotals passes an empty tail and
    // binds just the day.
    static const Dataset d{QStringLiteral("SELECT HESADI, Q_odemetipi, Tarih, %1 FROM Q_Kasa_Detay WHERE Tarih = ? "
                                          "GROUP BY HESADI, Tarih, Q_odemetipi ORDER BY HESADI, Q_odemetipi")
                               .arg(Sums),
                           {col("HESADI", QStringLiteral("Kasa")), col("Q_odemetipi", QStringLiteral("P.Birim")),
                            col("Tarih", {}, Format::Date), col("Borc", {}, Format::Money),
                            col("Alacak", {}, Format::Money), col("Bakiye", {}, Format::Money)}};
    return d;
}

const Dataset &allRowList() {
    static const Dataset d = [] {
        Dataset list{{},
                     {col("KAYIT_NO", {}, Format::Integer), col("HESADI", QStringLiteral("Kasa")),
                      col("Q_odemetipi", PaymentTypeCaption, Format::Text, Footer::Count), col("Saat"),
                      col("Tarih", {}, Format::Date), col("Detay"), col("Borc", {}, Format::Money, Footer::Sum),
                      col("Alacak", {}, Format::Money, Footer::Sum),
                      col("AADI", QStringLiteral("Dty"), Format::Text, Footer::Count)}};
        // Has no WHERE of its own, which is why allRows starts its day condition with WHERE where
        // ofBox uses AND.
        list.sql = QStringLiteral("SELECT %1 FROM Q_Kasa_Detay").arg(list.fields().join(u", "));
        return list;
    }();
    return d;
}

const Dataset &dayTotalList() {
    static const Dataset d{QStringLiteral("SELECT Tarih, Q_odemetipi, %1 FROM Q_Kasa_Detay GROUP BY Tarih, Q_odemetipi "
                                          "ORDER BY Tarih, Q_odemetipi")
                               .arg(Sums),
                           {col("tarih", QStringLiteral("Tarih"), Format::Date),
                            col("Q_odemetipi", QStringLiteral("Ödeme Tipi")),
                            col("Borc", {}, Format::Money, Footer::Sum), col("Alacak", {}, Format::Money, Footer::Sum),
                            col("Bakiye", {}, Format::Money, Footer::Sum)}};
    return d;
}

Rows boxes(Db &db) {
    return record::datasetRows(db, boxList());
}

Rows collections(Db &db, const QString &box, Day day) {
    return ofBox(db, collectionList(), QStringLiteral("Tarih, KAYIT_NO"), box, day);
}

Rows payments(Db &db, const QString &box, Day day) {
    // The latest day comes first here, unlike collections and expenses; within a day the rows
    // still run by ascending KAYIT_NO.
    return ofBox(db, paymentList(), QStringLiteral("Tarih DESC, KAYIT_NO"), box, day);
}

Rows expenses(Db &db, const QString &box, Day day) {
    return ofBox(db, expenseList(), QStringLiteral("Tarih, KAYIT_NO"), box, day);
}

Rows boxTotals(Db &db) {
    return record::datasetRows(db, boxTotalList());
}

Rows dailyTotals(Db &db, const QDate &day) {
    return record::datasetRows(db, dailyTotalList(), {}, {day});
}

Rows allRows(Db &db, Day day) {
    QString tail;
    QVariantList values;
    if (day) {
        tail += QStringLiteral(" WHERE Tarih = ?");
        values << *day;
    }
    return record::datasetRows(db, allRowList(), tail + QStringLiteral(" ORDER BY KAYIT_NO"), values);
}

Rows dayTotals(Db &db) {
    return record::datasetRows(db, dayTotalList());
}

QStringList paymentTypes(Db &db) {
    return names(db, QStringLiteral("SELECT odemetipi FROM Q_odemetipi ORDER BY odemetipi"));
}

QStringList expensePlaces(Db &db) {
    return names(db, QStringLiteral("SELECT MASRAFYERI FROM Q_masraflar ORDER BY MASRAFYERI"));
}

// The checks run in a fixed order and the first failure returns before the database is touched.
// The draft is a copy, so the day and time filled in here do not reach the caller.
ExpenseStop postExpense(Db &db, ExpenseDraft draft, const QString &box) {
    // The typed text matters only when tarih is no date. A typed "abc" ends as BadDay, while
    // blanks fall through to the next test and become today.
    if (!draft.tarih.isValid() && !draft.typedDay.trimmed().isEmpty()) {
        draft.tarih = QDate::fromString(draft.typedDay.trimmed(), ExpenseDayFormat);
        if (!draft.tarih.isValid())
            return ExpenseStop::BadDay;
    }
    if (!draft.tarih.isValid())
        draft.tarih = Clock::today();
    if (draft.odemetipi.trimmed().isEmpty() || draft.borc.trimmed().isEmpty())
        return ExpenseStop::Incomplete;
    // Set for corrections as well as new rows, so a corrected expense carries the time of its last
    // post, whatever saat the draft brought.
    draft.saat = Clock::now().time().toString(QStringLiteral("HH:mm:ss"));
    if (draft.aadi.trimmed().isEmpty())
        return ExpenseStop::Incomplete;
    const AmountEntry entry = readAmount(draft.borc.trimmed());
    // Told apart from the other faults because the window words it differently: this one with the
    // conversion text, the rest through expenseRefusal.
    if (entry.fault == AmountFault::NotANumber)
        return ExpenseStop::BadAmount;
    if (!entry.ok())
        return ExpenseStop::OutOfRule;
    const std::optional<double> amount = entry.value;
    // A detail of 60 characters loses its last 11 here, whatever limit the grid applied.
    const QString detay = draft.detay.left(ExpenseDetailWidth);
    // A number in the draft means a correction of that row, none a new row. Both write Alacak 0
    // and CARIHESAP_ID 0, which keeps the row an expense, and both set HESADI, so a corrected row
    // belongs to the box passed in.
    if (draft.kayitNo)
        db.exec(QStringLiteral("UPDATE Q_Kasa_Detay SET Tarih = ?, Saat = ?, Detay = ?, AADI = ?, Q_odemetipi = ?, "
                               "Borc = ?, Alacak = 0, CARIHESAP_ID = 0, HESADI = ? WHERE KAYIT_NO = ?"),
                {draft.tarih, draft.saat, detay, draft.aadi, draft.odemetipi, *amount, box, *draft.kayitNo});
    else
        db.exec(QStringLiteral("INSERT INTO Q_Kasa_Detay (Tarih, Saat, Detay, AADI, Q_odemetipi, Borc, Alacak, "
                               "CARIHESAP_ID, HESADI) VALUES (?, ?, ?, ?, ?, ?, 0, 0, ?)"),
                {draft.tarih, draft.saat, detay, draft.aadi, draft.odemetipi, *amount, box});
    return ExpenseStop::None;
}

QString expenseRefusal(const ExpenseDraft &draft) {
    // postExpense returns no more than the stop, so the amount is read again to learn the fault.
    // It has to be trimmed the same way to reach the same result.
    return amountRefusal(QStringLiteral("Tutar"), readAmount(draft.borc.trimmed()).fault);
}

void deleteExpense(Db &db, qint64 kayitNo) {
    // The second condition limits the deletion to expenses: the number of a collection or payment
    // matches nothing.
    db.exec(QStringLiteral("DELETE FROM Q_Kasa_Detay WHERE KAYIT_NO = ? AND CARIHESAP_ID IS NOT NULL"), {kayitNo});
}

} // namespace molvet::cashdesk
