#pragma once

#include "platform/grid_column.h"
#include "platform/grid_source.h"

#include <QDate>
#include <QStringList>

#include <optional>

namespace molvet {

class Db;

// The audit log's rows (Q_bugs) of one day, or all of them, for the viewer's grid: ordered by day
// (GUN) and, within a day, in the order they were written (S_ID); rows without a day come last. The
// rows are read a page at a time, each page continuing from the last row read, so showing every
// row of a long log reads only what is looked at; the number of rows and the footer figures come
// from one aggregate statement.
class AuditLogRows : public GridSource {
public:
    // The viewer's columns over the fields of Q_bugs, in order, and their fields.
    static const QList<GridColumn> &columns();
    static const QStringList &fields();

    // day empty = every row.
    AuditLogRows(Db &db, std::optional<QDate> day);

    int rowCount() override { return m_count; }
    QList<QVariantList> rows(int first, int count) override;
    // Σ ADET and the number of rows with a product name, an item transfer and a bill transfer.
    QVariantList totals() override { return m_totals; }

private:
    QList<QVariantList> page(const QString &where, const QVariantList &values, int count);

    Db &m_db;
    std::optional<QDate> m_day;
    int m_count = 0;
    QVariantList m_totals;
    // Where the next page starts: the rows read so far, the last row's day and number, and whether
    // the rows without a day are being read.
    int m_read = 0;
    QDate m_lastDay;
    qint64 m_lastId = 0;
    bool m_undated = false;
};

} // namespace molvet
