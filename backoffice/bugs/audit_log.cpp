/*
 * Feeds the grid from Q_bugs by seeking past the last row read, with the footer worked out
 * beforehand by one aggregate query. The constructor fixes the row count and totals; rows() then
 * either continues through page() or, for any other position, runs a separate OFFSET query. The
 * column list drives the select text, the cell formats and the order of the totals, so the three
 * stay in step. The reading position lives in m_read, m_lastDay, m_lastId and m_undated, which the
 * OFFSET path leaves alone.
 */
#include "audit_log.h"

#include "app/db/db.h"
#include "app/db/record.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace molvet {

namespace {

using Format = GridColumn::Format;
using Footer = GridColumn::Footer;

GridColumn col(const char *field, const QString &caption, Format format = Format::Text, Footer footer = Footer::None) {
    return gridColumn(QString::fromLatin1(field), caption, format, footer);
}

// The columns' fields, then the row's S_ID, where the next page goes on from.
const QString &select() {
    // S_ID follows the 16 columns, so it sits at index 16, where page() picks it up without it
    // becoming a grid cell.
    static const QString sql =
        QStringLiteral("SELECT %1, S_ID FROM Q_bugs ").arg(AuditLogRows::fields().join(QStringLiteral(", ")));
    return sql;
}

// A grid row from the query standing on it: the select's fields are the columns in their order, so a
// long log is read without a record per row.
QVariantList gridRow(const QSqlQuery &q, const QList<GridColumn> &columns) {
    QVariantList row;
    row.reserve(columns.size());
    for (int c = 0; c < columns.size(); ++c)
        row << record::columnValue(q.value(c), columns.at(c).format);
    return row;
}

} // namespace

// GUN must stay first, because page() takes the day to continue from out of a row's first cell.
const QList<GridColumn> &AuditLogRows::columns() {
    static const QList<GridColumn> list = {
        col("GUN", QStringLiteral("GUN"), Format::Date),
        col("ZAMAN", QStringLiteral("Saat")),
        col("PCNAME", QStringLiteral("Host-name")),
        col("garson", QStringLiteral("Garson")),
        col("username", QStringLiteral("Kullanıcı")),
        col("hall_name", QStringLiteral("Salon")),
        col("masa", QStringLiteral("Masa")),
        col("sebep", QStringLiteral("Not")),
        col("URUN_ADI", QStringLiteral("Ürün Adı"), Format::Text, Footer::Count),
        col("ADET", QStringLiteral("F/Değiş/Adet"), Format::Number, Footer::Sum),
        col("deta", QStringLiteral("DT")),
        col("total", QStringLiteral("Toplam"), Format::Money),
        col("indirim", QStringLiteral("indirim"), Format::Money),
        col("adisyon", QStringLiteral("Adisyon"), Format::Number),
        col("item_trans", QStringLiteral("Ürün Trans."), Format::Text, Footer::Count),
        col("bill_trans", QStringLiteral("Hesap Trans."), Format::Text, Footer::Count),
    };
    return list;
}

const QStringList &AuditLogRows::fields() {
    static const QStringList list = [] {
        QStringList f;
        for (const GridColumn &c : columns())
            f << c.field;
        return f;
    }();
    return list;
}

AuditLogRows::AuditLogRows(Db &db, std::optional<QDate> day) : m_db(db), m_day(std::move(day)) {
    // NULL and blank texts both count as empty: COALESCE turns NULL into '' and TRIM reduces
    // spaces to it.
    const QString filledText = QStringLiteral("SUM(CASE WHEN TRIM(COALESCE(%1, '')) <> '' THEN 1 ELSE 0 END)");
    const QString sql = QStringLiteral("SELECT COUNT(*) AS n, CAST(SUM(ADET) AS DOUBLE PRECISION) AS adet, ") +
                        filledText.arg(QStringLiteral("URUN_ADI")) + QStringLiteral(" AS urun, ") +
                        filledText.arg(QStringLiteral("item_trans")) + QStringLiteral(" AS item, ") +
                        filledText.arg(QStringLiteral("bill_trans")) + QStringLiteral(" AS bill FROM Q_bugs") +
                        (m_day ? QStringLiteral(" WHERE GUN = ?") : QString());
    const QList<QSqlRecord> result = m_db.rows(sql, m_day ? QVariantList{*m_day} : QVariantList{});
    const QSqlRecord r = result.isEmpty() ? QSqlRecord() : result.first();
    m_count = r.value(0).toInt();
    // One entry per column, in column order; a column without a figure gets an invalid QVariant so
    // that later figures keep their places.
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

// Runs one seek query and moves the reading position to its last row. The placeholders in where
// must match values in order, since count is bound last, for the LIMIT. An empty result leaves
// m_lastDay and m_lastId as they were.
QList<QVariantList> AuditLogRows::page(const QString &where, const QVariantList &values, int count) {
    QVariantList bound = values;
    bound << count;
    QList<QVariantList> out;
    out.reserve(count);
    const QList<GridColumn> &cols = columns();
    const int idAt = int(cols.size());
    m_db.forEachRow(select() + where + QStringLiteral(" LIMIT ?"), bound, [&](const QSqlQuery &q) {
        out << gridRow(q, cols);
        m_lastDay = out.last().first().toDate();
        m_lastId = q.value(idAt).toLongLong();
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
        m_db.forEachRow(select() + order + QStringLiteral(" LIMIT ? OFFSET ?"), values,
                        [&](const QSqlQuery &q) { out << gridRow(q, columns()); });
        return out;
    }
    if (m_day) {
        return page(m_read == 0 ? QStringLiteral("WHERE GUN = ? ORDER BY S_ID")
                                : QStringLiteral("WHERE GUN = ? AND S_ID > ? ORDER BY S_ID"),
                    m_read == 0 ? QVariantList{*m_day} : QVariantList{*m_day, m_lastId}, count);
    }
    QList<QVariantList> out;
    if (!m_undated) {
        // The pair comparison goes by day first, then S_ID: after (5 March, 40) come (5 March, 41)
        // and (6 March, 7). A NULL GUN makes it NULL, so undated rows stay out.
        out = m_read == 0
                  ? page(QStringLiteral("WHERE GUN IS NOT NULL ORDER BY GUN, S_ID"), {}, count)
                  : page(QStringLiteral("WHERE (GUN, S_ID) > (?, ?) ORDER BY GUN, S_ID"), {m_lastDay, m_lastId}, count);
        if (out.size() == count)
            return out;
        // A short page means the dated rows are used up. The id starts again from 0 because an
        // undated row may have a lower S_ID than the last dated one and would otherwise be
        // skipped.
        m_undated = true;
        m_lastId = 0;
    }
    // Fills the rest of the page: with count 100 and 30 dated rows left, up to 70 undated ones
    // follow in the same result.
    out += page(QStringLiteral("WHERE GUN IS NULL AND S_ID > ? ORDER BY S_ID"), {m_lastId}, count - int(out.size()));
    return out;
}

} // namespace molvet
