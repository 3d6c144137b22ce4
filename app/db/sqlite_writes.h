#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

namespace molvet {

// Writes on the embedded file bound straight through SQLite's own interface, on the connection's own
// handle, as statements prepared once per text and kept until clear(). Qt's binding names every value
// it binds, which costs more than the statement itself for a wide insert of many rows (a close's stock
// movements). The values come as Db binds them through Qt (days, times and flags already turned into
// their texts and numbers), so the rows stored are the same.
class SqliteWrites {
public:
    explicit SqliteWrites(const QSqlDatabase &connection);
    ~SqliteWrites();
    SqliteWrites(const SqliteWrites &) = delete;
    SqliteWrites &operator=(const SqliteWrites &) = delete;

    struct Outcome {
        bool ok = true;
        bool prepared = false; // the statement was prepared by this call
        QString message;       // SQLite's message when not ok
        QString code;          // SQLite's extended result code when not ok
    };
    // Runs one write that returns no rows. No handle (not an open SQLite connection): not ok, no code.
    Outcome run(const QString &sql, const QVariantList &values);

    // Finalizes the statements kept (before the connection closes, or after a change of the schema).
    void clear();

private:
    Outcome failure(int code, bool prepared) const;

    sqlite3 *m_handle = nullptr;
    QHash<QString, sqlite3_stmt *> m_statements;
};

} // namespace molvet
