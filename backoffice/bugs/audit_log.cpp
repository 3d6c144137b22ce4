#include "audit_log.h"

#include "app/db/db.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace molvet {

namespace {

const QString Select = QStringLiteral(
    "SELECT GUN, ZAMAN, PCNAME, garson, username, hall_name, masa, sebep, URUN_ADI, ADET, deta, total, indirim, "
    "adisyon, item_trans, bill_trans, S_ID FROM Q_bugs ");

// A day as a QDate whichever way the driver hands it over (PostgreSQL a date, SQLite its text).
QDate dayOf(const QVariant &value) {
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    return QDate::fromString(value.toString().left(10), Qt::ISODate);
}

} // namespace

const QStringList &AuditLogRows::fields() {
    static const QStringList list = {
        QStringLiteral("GUN"),        QStringLiteral("ZAMAN"),    QStringLiteral("PCNAME"),
        QStringLiteral("garson"),     QStringLiteral("username"), QStringLiteral("hall_name"),
        QStringLiteral("masa"),       QStringLiteral("sebep"),    QStringLiteral("URUN_ADI"),
        QStringLiteral("ADET"),       QStringLiteral("deta"),     QStringLiteral("total"),
        QStringLiteral("indirim"),    QStringLiteral("adisyon"),  QStringLiteral("item_trans"),
        QStringLiteral("bill_trans"),
    };
    return list;
}

AuditLogRows::AuditLogRows(Db &db, std::optional<QDate> day) : m_db(db), m_day(std::move(day)) {
    const QString filledText = QStringLiteral("SUM(CASE WHEN TRIM(COALESCE(%1, '')) <> '' THEN 1 ELSE 0 END)");
    const QString sql = QStringLiteral("SELECT COUNT(*) AS n, CAST(SUM(ADET) AS DOUBLE PRECISION) AS adet, ") +
                        filledText.arg(QStringLiteral("URUN_ADI")) + QStringLiteral(" AS urun, ") +
                        filledText.arg(QStringLiteral("item_trans")) + QStringLiteral(" AS item, ") +
                        filledText.arg(QStringLiteral("bill_trans")) + QStringLiteral(" AS bill FROM Q_bugs") +
                        (m_day ? QStringLiteral(" WHERE GUN = ?") : QString());
    const QList<QSqlRecord> result = m_db.rows(sql, m_day ? QVariantList{*m_day} : QVariantList{});
    const QSqlRecord r = result.isEmpty() ? QSqlRecord() : result.first();
    m_count = r.value(0).toInt();
    for (const QString &field : fields()) {
        QVariant figure;
        if (field == QLatin1String("ADET"))
            figure = r.value(1).toDouble();
        else if (field == QLatin1String("URUN_ADI"))
            figure = r.value(2).toInt();
        else if (field == QLatin1String("item_trans"))
            figure = r.value(3).toInt();
        else if (field == QLatin1String("bill_trans"))
            figure = r.value(4).toInt();
        m_totals << figure;
    }
}

namespace {

// A grid row from the query standing on it: a long log is read without a record per row.
QVariantList gridRow(const QSqlQuery &q, int columns) {
    QVariantList row;
    row.reserve(columns);
    row << QVariant(dayOf(q.value(0)));
    for (int c = 1; c < columns; ++c)
        row << q.value(c);
    return row;
}

} // namespace

QList<QVariantList> AuditLogRows::page(const QString &where, const QVariantList &values, int count) {
    QVariantList bound = values;
    bound << count;
    QList<QVariantList> out;
    out.reserve(count);
    const int columns = int(fields().size());
    m_db.forEachRow(Select + where + QStringLiteral(" LIMIT ?"), bound, [&](const QSqlQuery &q) {
        out << gridRow(q, columns);
        m_lastDay = out.last().first().toDate();
        m_lastId = q.value(columns).toLongLong();
    });
    m_read += int(out.size());
    return out;
}

QList<QVariantList> AuditLogRows::rows(int first, int count) {
    if (first != m_read) {
        // Not where the last page ended (the grid reads in order, so this is rare): by position.
        const QString order = m_day ? QStringLiteral("WHERE GUN = ? ORDER BY S_ID")
                                    : QStringLiteral("ORDER BY CASE WHEN GUN IS NULL THEN 1 ELSE 0 END, GUN, S_ID");
        QVariantList values;
        if (m_day)
            values << *m_day;
        values << count << first;
        QList<QVariantList> out;
        m_db.forEachRow(Select + order + QStringLiteral(" LIMIT ? OFFSET ?"), values,
                        [&](const QSqlQuery &q) { out << gridRow(q, int(fields().size())); });
        return out;
    }
    if (m_day) {
        return page(m_read == 0 ? QStringLiteral("WHERE GUN = ? ORDER BY S_ID")
                                : QStringLiteral("WHERE GUN = ? AND S_ID > ? ORDER BY S_ID"),
                    m_read == 0 ? QVariantList{*m_day} : QVariantList{*m_day, m_lastId}, count);
    }
    QList<QVariantList> out;
    if (!m_undated) {
        out = m_read == 0
                  ? page(QStringLiteral("WHERE GUN IS NOT NULL ORDER BY GUN, S_ID"), {}, count)
                  : page(QStringLiteral("WHERE (GUN, S_ID) > (?, ?) ORDER BY GUN, S_ID"), {m_lastDay, m_lastId}, count);
        if (out.size() == count)
            return out;
        m_undated = true;
        m_lastId = 0;
    }
    out += page(QStringLiteral("WHERE GUN IS NULL AND S_ID > ? ORDER BY S_ID"), {m_lastId}, count - int(out.size()));
    return out;
}

} // namespace molvet
