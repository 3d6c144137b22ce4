/*
 * Gathers writes in memory and sends them in as few statements as the limit on bound values
 * allows. RowBatch keeps its rows as one flat list of values and cuts that list into multi-row
 * INSERTs. WriteGroup queues statements, including those taken from a batch, and off SQLite joins
 * neighbours into one WITH statement. Both are emptied when their statements are handed over, and
 * neither starts a transaction itself.
 */
#include "write_group.h"

#include <QMutex>

#include <algorithm>
#include <utility>

namespace molvet {

RowBatch::RowBatch(QString table, QStringList columns) : m_table(std::move(table)), m_columns(std::move(columns)) {}

void RowBatch::add(const QVariantList &values) {
    // Row boundaries are not stored; they follow from the column count alone, so one short row
    // would shift every value after it.
    Q_ASSERT(values.size() == m_columns.size());
    m_values += values;
}

qsizetype RowBatch::valueLimit(Db &db) {
    if (!db.isSqlite())
        return 65535; // the protocol's count of parameters is 16 bits
    // SQLite binds 32766 values since 3.32, 999 before; the library is the process's one.
    static QMutex mutex;
    // Zero means not asked yet. The lock is held across the query too, so a second thread waits
    // for the answer instead of asking again.
    static qsizetype limit = 0;
    QMutexLocker lock(&mutex);
    if (limit == 0) {
        const QStringList parts =
            db.scalar(QStringLiteral("SELECT sqlite_version()")).toString().split(QLatin1Char('.'));
        const int major = parts.value(0).toInt(), minor = parts.value(1).toInt();
        // Compared as numbers, since as text "8" sorts after "32": 3.8.11 gives 999, 3.45.1 gives
        // 32766.
        limit = major > 3 || (major == 3 && minor >= 32) ? 32766 : 999;
    }
    return limit;
}

void RowBatch::write(Db &db) {
    for (const auto &[sql, values] : take(db))
        db.write(sql, values);
}

QList<std::pair<QString, QVariantList>> RowBatch::take(Db &db) {
    QList<std::pair<QString, QVariantList>> statements;
    if (m_values.isEmpty())
        return statements;
    const qsizetype width = m_columns.size();
    const qsizetype rows = m_values.size() / width;
    // With 16 columns and a limit of 999 this is 62 rows (992 values), so 100 rows become
    // statements of 62 and 38. The minimum of 1 keeps the loop below advancing.
    const qsizetype perStatement = std::max<qsizetype>(1, valueLimit(db) / width);
    QString row = QStringLiteral("(?");
    for (qsizetype c = 1; c < width; ++c)
        row += QStringLiteral(", ?");
    row += QLatin1Char(')');
    const QString head = QStringLiteral("INSERT INTO ") + m_table + QStringLiteral(" (") +
                         m_columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES ");
    for (qsizetype first = 0; first < rows; first += perStatement) {
        const qsizetype count = std::min(perStatement, rows - first);
        QString sql = head;
        sql.reserve(head.size() + count * (row.size() + 2));
        for (qsizetype r = 0; r < count; ++r) {
            if (r > 0)
                sql += QStringLiteral(", ");
            sql += row;
        }
        statements.append({sql, m_values.mid(first * width, count * width)});
    }
    m_values.clear();
    return statements;
}

void WriteGroup::add(const QString &sql, const QVariantList &values) {
    m_statements.append({sql, values});
}

void WriteGroup::add(Db &db, RowBatch &batch) {
    m_statements += batch.take(db);
}

void WriteGroup::write(Db &db) {
    // The group is emptied before anything runs, so an exception midway does not leave writes
    // queued for a second run.
    const QList<std::pair<QString, QVariantList>> statements = std::exchange(m_statements, {});
    if (db.isSqlite()) {
        for (const auto &[sql, values] : statements)
            db.write(sql, values);
        return;
    }
    // As many writes to a statement as its values allow; a write of more values than that goes alone.
    const qsizetype limit = RowBatch::valueLimit(db);
    qsizetype next = 0;
    while (next < statements.size()) {
        qsizetype end = next + 1;
        qsizetype bound = statements[next].second.size();
        // Takes neighbours greedily without reordering: with a limit of 65535, writes of 40000,
        // 20000 and 10000 values give one statement of the first two, then the third alone.
        while (end < statements.size() && bound + statements[end].second.size() <= limit)
            bound += statements[end++].second.size();
        if (end == next + 1) {
            db.exec(statements[next].first, statements[next].second);
        } else {
            QString sql = QStringLiteral("WITH ");
            QVariantList values;
            values.reserve(bound);
            // Three writes A, B and C become "WITH w0 AS (A), w1 AS (B) C". The placeholders are
            // positional, so the values are appended in the same order as the texts.
            for (qsizetype i = next; i < end - 1; ++i) {
                sql += QStringLiteral("w%1 AS (%2), ").arg(i - next).arg(statements[i].first);
                values += statements[i].second;
            }
            sql.chop(2);
            sql += QLatin1Char(' ') + statements[end - 1].first;
            values += statements[end - 1].second;
            // Through rows(), which keeps the statement prepared (exec() prepares a WITH each time).
            db.rows(sql, values);
        }
        next = end;
    }
}

} // namespace molvet
