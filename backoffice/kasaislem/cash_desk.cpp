#include "cash_desk.h"

#include "app/db/db.h"
#include "app/numbers.h"
#include "platform/clock.h"

#include <QSqlRecord>

namespace molvet::cashdesk {

namespace {

const QString Collection = QStringLiteral("COALESCE(Borc, 0) = 0 AND CARIHESAP_ID IS NULL");
const QString Payment = QStringLiteral("COALESCE(Alacak, 0) = 0 AND CARIHESAP_ID IS NULL");
const QString Expense = QStringLiteral("CARIHESAP_ID IS NOT NULL");
const QString Sums = QStringLiteral("COALESCE(SUM(Borc), 0) AS Borc, COALESCE(SUM(Alacak), 0) AS Alacak, "
                                    "COALESCE(SUM(Alacak), 0) - COALESCE(SUM(Borc), 0) AS Bakiye");

// A day column read back as a day on both databases (SQLite returns its text).
QVariant dayValue(const QVariant &value) {
    if (value.isNull() || value.typeId() == QMetaType::QDate)
        return value;
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    const QDate day = QDate::fromString(value.toString().left(10), Qt::ISODate);
    return day.isValid() ? QVariant(day) : value;
}

Rows read(Db &db, const QStringList &fields, const QString &sql, const QVariantList &values = {}) {
    Rows rows;
    for (const QSqlRecord &record : db.rows(sql, values)) {
        QVariantList row;
        row.reserve(fields.size());
        for (int c = 0; c < fields.size(); ++c) {
            const QVariant value = record.value(c);
            row << (fields.at(c).compare(QLatin1String("Tarih"), Qt::CaseInsensitive) == 0 ? dayValue(value) : value);
        }
        rows << row;
    }
    return rows;
}

Rows ofBox(Db &db, const QStringList &fields, const QString &kind, const QString &order, const QString &box, Day day) {
    QString sql = QStringLiteral("SELECT %1 FROM Q_Kasa_Detay WHERE %2 AND HESADI = ?").arg(fields.join(u", "), kind);
    QVariantList values{box};
    if (day) {
        sql += QStringLiteral(" AND Tarih = ?");
        values << *day;
    }
    return read(db, fields, sql + QStringLiteral(" ORDER BY ") + order, values);
}

QStringList names(Db &db, const QString &sql) {
    QStringList list;
    for (const QSqlRecord &record : db.rows(sql))
        list << record.value(0).toString();
    return list;
}

} // namespace

const QStringList &boxFields() {
    static const QStringList f = {QStringLiteral("KASAADI"), QStringLiteral("ACIKLAMA")};
    return f;
}
const QStringList &collectionFields() {
    static const QStringList f = {QStringLiteral("Tarih"),       QStringLiteral("Saat"),   QStringLiteral("Detay"),
                                  QStringLiteral("Q_odemetipi"), QStringLiteral("Alacak"), QStringLiteral("AHESAP"),
                                  QStringLiteral("AADI"),        QStringLiteral("AGRUP"),  QStringLiteral("KAYIT_NO"),
                                  QStringLiteral("DOVIZ_ID")};
    return f;
}
const QStringList &paymentFields() {
    static const QStringList f = {QStringLiteral("Tarih"),       QStringLiteral("Saat"),  QStringLiteral("Detay"),
                                  QStringLiteral("Q_odemetipi"), QStringLiteral("Borc"),  QStringLiteral("AHESAP"),
                                  QStringLiteral("AADI"),        QStringLiteral("AGRUP"), QStringLiteral("KAYIT_NO"),
                                  QStringLiteral("DOVIZ_ID")};
    return f;
}
const QStringList &expenseFields() {
    static const QStringList f = {QStringLiteral("Tarih"),    QStringLiteral("Saat"),        QStringLiteral("Detay"),
                                  QStringLiteral("AADI"),     QStringLiteral("Q_odemetipi"), QStringLiteral("Borc"),
                                  QStringLiteral("KAYIT_NO"), QStringLiteral("DOVIZ_ID")};
    return f;
}
const QStringList &boxTotalFields() {
    static const QStringList f = {QStringLiteral("HESADI"), QStringLiteral("Q_odemetipi"), QStringLiteral("Borc"),
                                  QStringLiteral("Alacak"), QStringLiteral("Bakiye")};
    return f;
}
const QStringList &dailyTotalFields() {
    static const QStringList f = {QStringLiteral("HESADI"), QStringLiteral("Q_odemetipi"), QStringLiteral("Tarih"),
                                  QStringLiteral("Borc"),   QStringLiteral("Alacak"),      QStringLiteral("Bakiye")};
    return f;
}
const QStringList &allRowFields() {
    static const QStringList f = {QStringLiteral("KAYIT_NO"), QStringLiteral("HESADI"), QStringLiteral("Q_odemetipi"),
                                  QStringLiteral("Saat"),     QStringLiteral("Tarih"),  QStringLiteral("Detay"),
                                  QStringLiteral("Borc"),     QStringLiteral("Alacak"), QStringLiteral("AADI")};
    return f;
}
const QStringList &dayTotalFields() {
    static const QStringList f = {QStringLiteral("tarih"), QStringLiteral("Q_odemetipi"), QStringLiteral("Borc"),
                                  QStringLiteral("Alacak"), QStringLiteral("Bakiye")};
    return f;
}

Rows boxes(Db &db) {
    return read(db, boxFields(), QStringLiteral("SELECT KASAADI, ACIKLAMA FROM Q_Kasa ORDER BY KASAADI DESC, KASA_ID"));
}

Rows collections(Db &db, const QString &box, Day day) {
    return ofBox(db, collectionFields(), Collection, QStringLiteral("Tarih, KAYIT_NO"), box, day);
}

Rows payments(Db &db, const QString &box, Day day) {
    return ofBox(db, paymentFields(), Payment, QStringLiteral("Tarih DESC, KAYIT_NO"), box, day);
}

Rows expenses(Db &db, const QString &box, Day day) {
    return ofBox(db, expenseFields(), Expense, QStringLiteral("Tarih, KAYIT_NO"), box, day);
}

Rows boxTotals(Db &db) {
    return read(db, boxTotalFields(),
                QStringLiteral("SELECT HESADI, Q_odemetipi, %1 FROM Q_Kasa_Detay GROUP BY HESADI, Q_odemetipi "
                               "ORDER BY HESADI, Q_odemetipi")
                    .arg(Sums));
}

Rows dailyTotals(Db &db, const QDate &day) {
    return read(db, dailyTotalFields(),
                QStringLiteral("SELECT HESADI, Q_odemetipi, Tarih, %1 FROM Q_Kasa_Detay WHERE Tarih = ? "
                               "GROUP BY HESADI, Tarih, Q_odemetipi ORDER BY HESADI, Q_odemetipi")
                    .arg(Sums),
                {day});
}

Rows allRows(Db &db, Day day) {
    QString sql = QStringLiteral("SELECT %1 FROM Q_Kasa_Detay").arg(allRowFields().join(u", "));
    QVariantList values;
    if (day) {
        sql += QStringLiteral(" WHERE Tarih = ?");
        values << *day;
    }
    return read(db, allRowFields(), sql + QStringLiteral(" ORDER BY KAYIT_NO"), values);
}

Rows dayTotals(Db &db) {
    return read(db, dayTotalFields(),
                QStringLiteral("SELECT Tarih, Q_odemetipi, %1 FROM Q_Kasa_Detay GROUP BY Tarih, Q_odemetipi "
                               "ORDER BY Tarih, Q_odemetipi")
                    .arg(Sums));
}

QStringList paymentTypes(Db &db) {
    return names(db, QStringLiteral("SELECT odemetipi FROM Q_odemetipi ORDER BY odemetipi"));
}

QStringList expensePlaces(Db &db) {
    return names(db, QStringLiteral("SELECT MASRAFYERI FROM Q_masraflar ORDER BY MASRAFYERI"));
}

ExpenseStop postExpense(Db &db, ExpenseDraft draft, const QString &box) {
    if (!draft.tarih.isValid() && !draft.typedDay.trimmed().isEmpty()) {
        draft.tarih = QDate::fromString(draft.typedDay.trimmed(), ExpenseDayFormat);
        if (!draft.tarih.isValid())
            return ExpenseStop::BadDay;
    }
    if (!draft.tarih.isValid())
        draft.tarih = Clock::today();
    if (draft.odemetipi.trimmed().isEmpty() || draft.borc.trimmed().isEmpty())
        return ExpenseStop::Incomplete;
    draft.saat = Clock::now().time().toString(QStringLiteral("HH:mm:ss"));
    if (draft.aadi.trimmed().isEmpty())
        return ExpenseStop::Incomplete;
    const AmountEntry entry = readAmount(draft.borc.trimmed());
    if (entry.fault == AmountFault::NotANumber)
        return ExpenseStop::BadAmount;
    if (!entry.ok())
        return ExpenseStop::OutOfRule;
    const std::optional<double> amount = entry.value;
    const QString detay = draft.detay.left(49);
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
    return amountRefusal(QStringLiteral("Tutar"), readAmount(draft.borc.trimmed()).fault);
}

void deleteExpense(Db &db, qint64 kayitNo) {
    db.exec(QStringLiteral("DELETE FROM Q_Kasa_Detay WHERE KAYIT_NO = ? AND CARIHESAP_ID IS NOT NULL"), {kayitNo});
}

} // namespace molvet::cashdesk
