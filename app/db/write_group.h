#pragma once

// Rows of one table written together: one INSERT with a VALUES list per row, so a posting costs one
// statement per table however many rows it has.

#include "app/db/db.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <utility>

namespace molvet {

class RowBatch {
public:
    RowBatch(QString table, QStringList columns);

    // One row, its values in the order of the columns.
    void add(const QVariantList &values);
    qsizetype size() const { return m_values.size() / m_columns.size(); }
    bool isEmpty() const { return m_values.isEmpty(); }

    // Inserts the rows in the order they were added (identity columns follow that order) and empties
    // the batch. Rows beyond what one statement may bind go into a further statement.
    void write(Db &db);

    // The statements write() runs, each with its values, without running them; empties the batch.
    QList<std::pair<QString, QVariantList>> take(Db &db);

    // How many values one statement binds at most on this connection's database.
    static qsizetype valueLimit(Db &db);

private:
    QString m_table;
    QStringList m_columns;
    QVariantList m_values;
};

// Writes that do not depend on one another's effects, sent together: on PostgreSQL as one statement (the
// first ones its data-modifying WITH items), where each write sees the rows as they were before the group
// and no two change the same row; on SQLite one after the other, in the order added. The group costs
// one round trip. The values are bound as they are: the writes bind typed values, no text for a number
// column.
class WriteGroup {
public:
    void add(const QString &sql, const QVariantList &values = {});
    void add(Db &db, RowBatch &batch);
    bool isEmpty() const { return m_statements.isEmpty(); }
    // Runs the writes and empties the group.
    void write(Db &db);

private:
    QList<std::pair<QString, QVariantList>> m_statements;
};

} // namespace molvet
