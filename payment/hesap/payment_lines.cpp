/*
 * Keeps the amounts entered per payment type as Q_sanal rows keyed by hall and table, so the state
 * lives in the database and not in the object. prepare lays down one numbered row per offered
 * type, setAmount fills a row by that number, and the other methods read them back. A null amount
 * means nothing was entered and stays distinct from a stored 0 until lines() flattens it.
 */
#include "payment_lines.h"

#include "app/db/db.h"
#include "app/numbers.h"

#include <QSqlRecord>
#include <QVariant>

namespace molvet {

bool PaymentRow::hasAmount() const {
    return tutar && cents(*tutar) != 0;
}

QList<OfferedType> offeredTypes(Db &db) {
    QList<OfferedType> out;
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT odemetipi, ask_pwd, kasasira FROM Q_odemetipi "
                                                      "WHERE POS = 1 ORDER BY SIRA, auto_no")))
        out << OfferedType{r.value(0).toString(), r.value(1).toString(), r.value(2).toInt()};
    return out;
}

void PaymentLines::prepare() {
    const QList<OfferedType> types = offeredTypes(m_db);
    m_db.transaction([&] {
        drop();
        int sira = 0;
        for (const OfferedType &t : types)
            m_db.exec(QStringLiteral("INSERT INTO Q_sanal (sira, odeme, hall_name, Masa) VALUES (?, ?, ?, ?)"),
                      {++sira, t.odemetipi, m_table.hall, m_table.table});
    });
}

QList<PaymentRow> PaymentLines::rows() {
    QList<PaymentRow> out;
    for (const QSqlRecord &r : m_db.rows(QStringLiteral("SELECT sira, odeme, tutar FROM Q_sanal "
                                                        "WHERE hall_name = ? AND Masa = ? ORDER BY sira, S_ID"),
                                         {m_table.hall, m_table.table})) {
        PaymentRow line{r.value(0).toInt(), r.value(1).toString(), std::nullopt};
        if (!r.value(2).isNull())
            line.tutar = r.value(2).toDouble();
        out << line;
    }
    return out;
}

QList<PaymentLine> PaymentLines::lines() {
    QList<PaymentLine> out;
    for (const PaymentRow &row : rows())
        out << PaymentLine{row.odeme, row.tutar.value_or(0)};
    return out;
}

bool PaymentLines::setAmount(int sira, std::optional<double> amount) {
    // The sign is judged in cents: -5.00 is refused, while 0 and an empty amount go through.
    if (amount && cents(*amount) < 0)
        return false;
    // An empty amount is bound as a null of type double, which clears the column. A position
    // without a row changes nothing and still returns true.
    m_db.exec(QStringLiteral("UPDATE Q_sanal SET tutar = ? WHERE hall_name = ? AND Masa = ? AND sira = ?"),
              {amount ? QVariant(*amount) : QVariant(QMetaType(QMetaType::Double)), m_table.hall, m_table.table, sira});
    return true;
}

std::optional<double> PaymentLines::storedSum() {
    const QVariant sum = m_db.scalar(QStringLiteral("SELECT SUM(tutar) FROM Q_sanal WHERE hall_name = ? AND Masa = ?"),
                                     {m_table.hall, m_table.table});
    // SQL gives null for a sum over no rows or over nulls alone; nulls beside amounts are skipped,
    // so 20, null and 30 give 50.
    if (sum.isNull())
        return std::nullopt;
    return sum.toDouble();
}

double PaymentLines::remaining(double due) {
    // The result goes below zero when more is stored than due: 100 due with 120 stored leaves -20.
    const std::optional<double> sum = storedSum();
    return sum ? due - *sum : due;
}

void PaymentLines::drop() {
    m_db.exec(QStringLiteral("DELETE FROM Q_sanal WHERE hall_name = ? AND Masa = ?"), {m_table.hall, m_table.table});
}

} // namespace molvet
